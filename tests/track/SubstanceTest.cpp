/*
 * Checks where each kind of track piece says it ends, which is where the next piece is to start.
 * Pieces are made by hand from a root and a ground child, so the expected ends follow from the
 * type, the position, the yaw and a mesh length of 10.
 */
#include "TrackFixture.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "track/Substance.h"

using namespace engine;

namespace {

// A piece at `at` facing `yaw`, with a ground child whose mesh is `length`
// long on its own y axis, turned to run along the piece.
GameObject* Piece(SubstanceType type, Vector3 at, float yaw = 0.0f, float length = 10.0f) {
  GameObject* root = GameObject::Create("piece");
  root->AddComponent<Substance>()->type = type;
  GameObject* ground = GameObject::Create("ground", root->transform());
  ground->transform()->SetLocalPosition(Vector3(0.0f, -0.23f, 0.0f));
  // A quarter turn about x lays the mesh's y axis along the piece's z, so its length runs
  // forwards.
  ground->transform()->SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
  ground->AddComponent<MeshRenderer>(Primitives::Box(Vector3(3.0f, length, 0.5f)));
  root->transform()->SetPositionAndRotation(at, Quaternion::Euler(0.0f, yaw, 0.0f));
  return root;
}

}  // namespace

TEST_F(TrackTest, EndPositionsOfEveryPieceKind) {
  struct Case {
    const char* what;
    SubstanceType type;
    Vector3 at;
    float yaw;
    Vector3 end;
  };
  // The left turn adds (-15.71, 5.3) in x and z to its position even at a yaw of 37. The last
  // straight, at a yaw of -90, runs its 10 along -x, from -5 to -15.
  const Case cases[] = {
      {"left turn ignores its rotation", SubstanceType::LeftTurn, {0, 0, 10}, 37.0f, {-15.71f, 0, 15.3f}},
      {"right turn", SubstanceType::RightTurn, {-20, 0, 30}, -90.0f, {-14.75f, 0, 45.71f}},
      {"straight", SubstanceType::Straight, {0, 0, 0}, 0.0f, {0, 0, 10}},
      {"down straight", SubstanceType::DownStraight, {0, 0, 0}, 0.0f, {0, -1.75f, 10}},
      {"straight heading -x", SubstanceType::Straight, {-5, 0, 20}, -90.0f, {-15, 0, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* piece = Piece(c.type, c.at, c.yaw);
    EXPECT_TRUE(Approximately(piece->GetComponent<Substance>()->GetEndPos(), c.end, 1e-3f))
        << piece->GetComponent<Substance>()->GetEndPos();
  }
}

TEST_F(TrackTest, UnknownTypeLogsAndGivesTheOrigin) {
  // Placed away from the origin, so that a zero result can't be the piece's own position.
  GameObject* piece = Piece(SubstanceType::Straight, {3, 0, 3});
  piece->GetComponent<Substance>()->type = static_cast<SubstanceType>(7);
  Log::StartCapture();
  EXPECT_EQ(piece->GetComponent<Substance>()->GetEndPos(), Vector3(0, 0, 0));
  auto lines = Log::Captured();
  Log::StopCapture();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("get wrong end Pos"), std::string::npos);
}
