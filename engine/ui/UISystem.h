#pragma once
// Bookkeeping shared by the UI's components: the change counters that tell the
// canvases what to redo, the live canvases, and the frame hooks. Components
// bump a counter when something changes; canvases compare and redo only what
// the counters say changed. Game code does not need this header.
#include "engine/core/Screen.h"

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class UIDrawList;

class UISystem {
 public:
  // A UI component was enabled, disabled, added or removed: the canvases
  // re-read their element lists.
  static void StructureChanged() {
    ++structure_;
    ++interaction_;
  }
  // A canvas group's interactable switch changed.
  static void InteractionChanged() { ++interaction_; }
  static uint64_t interactionVersion() { return interaction_; }
  // A rect transform, layout element or layout group changed.
  static void LayoutChanged() { ++layout_; }
  // Something drawn changed (colour, sprite, fill, text, tint, ...).
  static void DrawChanged() { ++draw_; }

  static void Register(Canvas* canvas);
  static void Unregister(Canvas* canvas);
  // Root canvases, back to front (sorting order, then creation).
  static const std::vector<Canvas*>& canvases();

  // Brings the layout of every canvas up to date; next to nothing when no
  // counter moved. Getters of computed values call it.
  static void EnsureLayout();
  // Everything a frame needs: layout, the check for moved transforms and
  // changed child lists, and the draw lists. The UILayout phase calls it, and
  // the event system before it looks under the pointer.
  static void Refresh();

  static void EnsureHooked();

  // The list the UI fills for the renderer.
  static UIDrawList& drawList();

  // For tests and the benchmark.
  static uint64_t drawBuilds() { return drawBuilds_; }

 private:
  friend class Canvas;
  static inline uint64_t structure_ = 1;
  static inline uint64_t layout_ = 1;
  static inline uint64_t draw_ = 1;
  static inline uint64_t interaction_ = 1;
  static inline uint64_t structureSeen_ = 0;
  static inline uint64_t layoutSeen_ = 0;
  static inline uint64_t drawSeen_ = 0;
  static inline bool drewLast_ = true;  // the last build had a device that draws
  static inline uint64_t drawBuilds_ = 0;
  static inline int screenW_ = -1;
  static inline int screenH_ = -1;
  static inline ScreenInsets insets_{};
  static inline bool inLayout_ = false;
  static void SortCanvases();
};

}  // namespace engine
