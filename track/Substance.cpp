/*
 * Works out where the next track piece attaches. Straight pieces are measured from the mesh of
 * their first child, while turns add a constant offset to their own position. Builders read the
 * point right after placing a piece to advance along the track.
 */
#include "track/Substance.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

using engine::Vector3;

namespace {

// Length of a straight piece: its ground child's mesh measured along the
// mesh's own y axis, times the child's world scale on y.
bool GroundLength(const engine::Transform* ground, float& length) {
  if (ground == nullptr) return false;
  auto* renderer = ground->gameObject()->GetComponent<engine::MeshRenderer>();
  if (renderer == nullptr || !renderer->sharedMesh()) return false;
  length = renderer->sharedMesh()->bounds().size().y * ground->lossyScale().y;
  return true;
}

}  // namespace

Vector3 Substance::GetEndPos() const {
  switch (type) {
    case SubstanceType::Straight:
    case SubstanceType::DownStraight: {
      engine::Transform* ground = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
      float length = 0.0f;
      if (!GroundLength(ground, length)) {
        engine::Log::Error("track piece '{}' has no ground mesh as its first child", name());
        // Without a measurable mesh the piece adds no length: the next one attaches where the
        // ground child stands, or at the root if there is no child.
        return ground ? ground->position() : transform()->position();
      }
      Vector3 end = ground->position() + transform()->forward() * length;
      // Together with the 0.23 rise below, a down piece ends 1.52 lower than its level forward
      // end.
      if (type == SubstanceType::DownStraight) end = end - Vector3(0.0f, 1.75f, 0.0f);
      return end + Vector3(0.0f, 0.23f, 0.0f);
    }
    // World offsets that ignore the piece's rotation: a left turn at (0, 0, 20) ends at (-15.71,
    // 0, 25.3).
    case SubstanceType::LeftTurn: return transform()->position() + Vector3(-15.71f, 0.0f, 5.3f);
    case SubstanceType::RightTurn: return transform()->position() + Vector3(5.25f, 0.0f, 15.71f);
  }
  engine::Log::Error("get wrong end Pos");
  return Vector3(0.0f, 0.0f, 0.0f);
}

const char* ToString(SubstanceType type) {
  switch (type) {
    case SubstanceType::Straight: return "Straight";
    case SubstanceType::LeftTurn: return "LeftTurn";
    case SubstanceType::RightTurn: return "RightTurn";
    case SubstanceType::DownStraight: return "DownStraight";
  }
  return "Unknown";
}

std::string Substance::Describe() const { return name() + " (Substance " + ToString(type) + ")"; }
