#pragma once
// A timeline of tweens, intervals and callbacks, played as one tween.
//   auto s = Tweens::Sequence();
//   s->Append(a)->Join(b)->AppendInterval(0.8f)->AppendCallback(fn)->OnComplete(done);
// Steps are added before the sequence first updates; a tween added here
// leaves the running set and is driven by the sequence from then on (set its
// delay and loops before adding it: its length is taken then).
// Callbacks fire as the playhead passes them going forward, in timeline
// order (ties in the order they were added). A sequence's own ease is
// linear unless set.
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

class Sequence final : public FluentTween<Sequence> {
 public:
  struct Key {
   private:
    Key() = default;
    friend struct Tweens;
  };
  explicit Sequence(Key);

  // After everything added so far.
  SequencePtr Append(const TweenPtr& tween);
  // Starting together with the tween added last (appended, joined, inserted
  // or prepended).
  SequencePtr Join(const TweenPtr& tween);
  // At `seconds` from the start of the sequence; may overlap anything.
  SequencePtr Insert(float seconds, const TweenPtr& tween);
  // Before everything, which moves later by the tween's length.
  SequencePtr Prepend(const TweenPtr& tween);
  SequencePtr AppendInterval(float seconds);
  SequencePtr PrependInterval(float seconds);
  SequencePtr AppendCallback(Callback fn);
  SequencePtr InsertCallback(float seconds, Callback fn);

 private:
  struct Item {
    double at = 0.0;
    double span = 0.0;  // the tween's whole timeline, its delay included
    TweenPtr tween;     // or, when empty, a callback
    Callback callback;
  };

  bool Adopt(const TweenPtr& tween);
  void Place(Item item);
  void Shift(double seconds);
  void Render(int prevLoop, double prevLocal, int loop, double local, bool jump) override;
  // Moves the playhead from a to b (seconds on the sequence).
  void Play(double a, double b, bool inclusive, bool jump);
  double LoopStart(int loop) const;
  bool TargetLost() const override;
  bool ActsOn(const Object* target) const override;
  void KillQuietly() override;
  void KillNested() override;
  void Release() override;

  std::vector<Item> items_;  // sorted by `at`
  double lastTweenAt_ = 0.0;
  double head_ = 0.0;      // where the playhead was last put
  bool inclusive_ = true;  // the next forward move fires callbacks right at the head
};

}  // namespace engine
