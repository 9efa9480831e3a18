#pragma once
// The root component of every track piece: its shape, and where the next
// piece attaches.
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>

enum class SubstanceType : int32_t { Straight = 0, LeftTurn = 1, RightTurn = 2, DownStraight = 3 };

class Substance : public engine::Component {
 public:
  SubstanceType type = SubstanceType::Straight;

  // The world point where the next piece attaches; read right after the
  // piece was placed. Turns use fixed world offsets (the builder places each
  // kind of turn one way only).
  engine::Vector3 GetEndPos() const;

  // "Substance(Straight)" and the like, for the builder's log.
  std::string Describe() const;
};

const char* ToString(SubstanceType type);
