#pragma once
// The Bullet world behind Physics, Rigidbody and Collider. Internal to the
// physics room: game code talks to those three. Its work is split by job:
//   BulletWorld.cpp    the Bullet subclasses it runs on
//   PhysicsWorld.cpp   set-up, pairing rules, the collider and body registry
//                      with the bodies' compound shapes
//   PhysicsStep.cpp    the step: transforms in and out, contacts and their
//                      callbacks, ray casts
#include "engine/core/Handle.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btConstraintSolver;
class btRigidBody;

namespace engine {

class Collider;
class Dispatcher;
class DynamicsWorld;
class PairFilter;
class Rigidbody;
class Transform;

// What a registered collider owns in the world.
struct ColliderState {
  ColliderState();
  ~ColliderState();  // where Bullet's types are complete
  Collider* owner = nullptr;
  Transform* transform = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // null while a solid part of a body; goes before its shape
  Rigidbody* body = nullptr;                  // the body it moves with, if any
  Vector3 center;                             // scaled centre in the object's frame
  Vector3 scale{1.0f, 1.0f, 1.0f};            // world scale the shape was made for
  Vector3 localPosition;                      // pose in the body's frame, for parts
  Quaternion localRotation;
  uint32_t seenCount = 0;  // transform change count last pushed
  int listIndex = -1;      // place in the world's static list
  bool waiting = false;    // a static not yet entered into Bullet's world
};

struct BodyState {
  BodyState();
  ~BodyState();
  Rigidbody* owner = nullptr;
  Transform* transform = nullptr;
  std::unique_ptr<btCompoundShape> compound;  // children are the parts' shapes
  std::unique_ptr<btRigidBody> body;          // goes before the compound it may hold
  std::vector<Collider*> parts;               // solid colliders, in compound child order
  std::vector<Collider*> riders;              // triggers carried along
  uint32_t seenCount = 0;
  bool wasActive = false;
  bool writeBack = false;  // a kinematic body moved by MovePosition
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  Vector3 movePosition;
  Quaternion moveRotation;
  Vector3 velocityBeforeStep;
};

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();

  void AddCollider(Collider* collider);
  void RemoveCollider(Collider* collider);
  void RebuildCollider(Collider* collider);  // trigger flag changed: starts afresh
  void UpdateShape(Collider* collider);      // size or centre changed
  Bounds BoundsOf(const Collider* collider) const;

  void AddBody(Rigidbody* body);
  void RemoveBody(Rigidbody* body);
  void ApplyBodySettings(Rigidbody* body);  // mass, gravity, constraints, ...
  void SetKinematic(Rigidbody* body);       // re-adds the body: pairing rules change

  // Brings Bullet to the transforms and the bodies' pending moves; does
  // nothing when neither changed since the last sync (ray casts ask often).
  void SyncTransforms();
  // A body was given a move (MovePosition, MoveRotation) for the next sync.
  void NoteMoveRequest() { synced_ = false; }
  void Step(float dt);
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers, RaycastHit* hit);

  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& g);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool LayersCollide(int a, int b) const { return (layerMask_[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u; }

  // Drops every Bullet object and restores the default settings.
  void Clear();

  // Who is behind a Bullet object, for filtering and reporting.
  struct Side {
    Collider* collider = nullptr;  // null for a body (its parts are looked up)
    BodyState* body = nullptr;     // the body it belongs to, if any
    int layer = 0;
    bool trigger = false;
    bool dynamic = false;
  };
  Side Describe(const btCollisionObject* object) const;
  bool ShouldPair(const Side& a, const Side& b) const;
  bool ShouldTouch(const btCollisionObject* a, const btCollisionObject* b) const;

 private:
  PhysicsWorld();
  ~PhysicsWorld();
  void CreateWorld();
  void DestroyWorld();

  void Build(Collider* collider);    // makes its Bullet side, attached or static
  void Unbuild(Collider* collider);  // removes its Bullet side, keeps its state
  // Re-adds every part's shape (full) or only refreshes their poses.
  void RefreshCompound(BodyState& body, bool full);
  bool MeasurePart(BodyState& body, ColliderState& part);    // true if its pose or scale moved
  bool Rescale(ColliderState& state, const Vector3& scale);  // true if the shape object changed
  void PlaceOwnObject(ColliderState& state);
  void PushBody(BodyState& body);
  void WriteBack(BodyState& body);
  // The contact report, in its phases (contract in PhysicsStep.cpp).
  void GatherContacts();
  void CollectPoints();
  void GroupByPair();
  void CompareWithLastStep();
  void Deliver();
  void PurgePairs(const Collider* collider);
  Rigidbody* FindBodyFor(const Collider* collider) const;

  // Bullet's side, made and dropped together (see CreateWorld, DestroyWorld).
  std::unique_ptr<btCollisionConfiguration> config_;
  std::unique_ptr<Dispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<PairFilter> filter_;
  std::unique_ptr<DynamicsWorld> world_;

  // Static colliders with their own Bullet object. What the step polls sits
  // in the list itself: a level has a thousand of them.
  std::vector<ColliderState*> statics_;
  // Static colliders made since the last sync. They enter the broadphase
  // together, in a scrambled order: Bullet's tree grows as deep as the list
  // is long when a track's pieces arrive one after another along it, and
  // then every insertion and removal walks all of it.
  std::vector<ColliderState*> waitingStatics_;
  uint32_t scramble_ = 0x9e3779b9u;
  void EnterWaitingStatics();
  // A static collider's shape and pose brought to its transform's.
  void FollowTransform(ColliderState& s);
  std::vector<Transform*> changed_;  // watched transforms that moved, for one sync
  bool synced_ = false;              // nothing to push since the last sync, as of...
  uint64_t syncedChanges_ = 0;       // ...this count of transform changes
  std::vector<BodyState*> bodies_;
  std::unordered_map<const GameObject*, int> bodyObjects_;  // objects holding a body in the world, and how many

  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  std::array<uint32_t, 32> layerMask_{};

  // Touching collider pairs of the last step, sorted by (lo, hi).
  struct Pair {
    uint64_t lo = 0, hi = 0;  // the colliders' stable ids, ordered
    Handle<Collider> a, b;    // a sits at `lo`
    bool trigger = false;
  };
  // One touching point as found in Bullet's manifolds, keyed by its pair.
  struct RawPoint {
    uint64_t lo = 0, hi = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    ContactPoint point;  // as seen from a
    Vector3 relativeVelocity;
    size_t order = 0;  // place in the manifolds' order
  };
  // A pair seen touching in this step; its contacts sit in contacts_.
  struct Touch {
    uint64_t lo = 0, hi = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    int firstContact = 0, contactCount = 0;
    Vector3 relativeVelocity;  // b's minus a's
  };
  enum class EventKind { Enter, Stay, Exit };
  struct PendingEvent {
    EventKind kind;
    bool trigger;
    Handle<Collider> a, b;
    int firstContact, contactCount;
    Vector3 relativeVelocity;
  };
  void Send(const PendingEvent& e, bool toA);

  std::vector<Pair> pairs_, nextPairs_;
  std::vector<RawPoint> points_;
  std::vector<Touch> touches_;
  std::vector<ContactPoint> contacts_;  // as seen from the touch's `a`
  std::vector<PendingEvent> events_;
  // What Send fills, one set per nesting level (a callback may lead to
  // another delivery), kept to spare two allocations an event.
  struct SendBuffers {
    std::vector<HandleBase> receivers;
    Collision collision;
  };
  std::vector<std::unique_ptr<SendBuffers>> sendBuffers_;
  size_t sendDepth_ = 0;
};

}  // namespace engine
