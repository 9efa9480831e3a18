/*
 * Gives physics tests short helpers for building colliders and bodies, and a log of the callbacks
 * they cause. A test places objects with Box, makes some of them dynamic with Body, attaches a
 * Journal to those it watches, then runs frames and searches the log. Journals may share one
 * vector, which puts the reports of several objects in a single order of arrival.
 */
#pragma once
#include "tests/support/EngineTest.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// A clean engine with one live scene; frames are 1/60 s.
class PhysicsTest : public EngineTest {
 protected:
  // Tests that loop over cases call FreshScene again themselves, so that nothing carries over
  // between cases.
  void SetUp() override { FreshScene(); }

  // A box collider of `size` at `position`.
  static engine::BoxCollider* Box(const std::string& name, const engine::Vector3& position,
                                  const engine::Vector3& size = engine::Vector3::one(), bool trigger = false) {
    // The size goes on the collider and the transform's scale is left alone. Without a later call
    // to Body, the collider stays static.
    engine::GameObject* o = engine::GameObject::Create(name);
    o->transform()->SetPosition(position);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
  }
  static engine::Rigidbody* Body(engine::Component* on, bool gravity = true) {
    auto* rb = on->gameObject()->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(gravity);
    return rb;
  }
};

// Writes every physics callback its object gets as "object:Event:other".
class Journal : public engine::Component {
 public:
  // The vector is borrowed, so it must outlive every callback that can still arrive.
  explicit Journal(std::vector<std::string>* out) : out_(out) {}
  void OnCollisionEnter(const engine::Collision& c) override {
    Note("CollisionEnter", c.gameObject->name());
    // Kept by value for reading once the step is over; a later enter overwrites it.
    lastEnter = c;
  }
  void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", c.gameObject->name()); }
  void OnTriggerEnter(engine::Collider* other) override { Note("TriggerEnter", other->gameObject()->name()); }
  void OnTriggerStay(engine::Collider* other) override { Note("TriggerStay", other->gameObject()->name()); }
  void OnTriggerExit(engine::Collider* other) override { Note("TriggerExit", other->gameObject()->name()); }

  engine::Collision lastEnter;

 private:
  void Note(const char* what, const std::string& other) {
    out_->push_back(gameObject()->name() + ":" + what + ":" + other);
  }
  std::vector<std::string>* out_;
};

inline int Count(const std::vector<std::string>& log, const std::string& entry) {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}
// A missing entry gives -1, which sorts before any real position, so check with Count first when
// comparing order.
inline int IndexOf(const std::vector<std::string>& log, const std::string& entry) {
  auto it = std::find(log.begin(), log.end(), entry);
  return it == log.end() ? -1 : static_cast<int>(it - log.begin());
}
