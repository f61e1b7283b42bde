/*
 * Makes two touching drawings of the same colour burst and pushes their neighbours away. The
 * physics callbacks lead to Touch, which takes both drawings off their page, marks them, creates
 * the particles and the explosion and destroys the pair one fixed step later. The explosion then
 * aims its push against gravity and removes itself after its lifetime. The Exploded flags on both
 * sides keep one pair from bursting twice.
 */
#include "shapedrawing/recognition/PDCollisions.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/device/input/Input.h"
#include "engine/media/drawing/Camera.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Effector2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "shapedrawing/physics/PDStore.h"
#include "shapedrawing/recognition/PDDrawnClassification.h"

namespace VTPhysicsDrawings {

namespace {

// The other side's body object (the collider's own object without a body).
engine::SceneObject* BodyObject(engine::Collision2D& collision) {
  if (engine::Rigidbody2D* body = collision.Rigidbody()) return &body->Object();
  return collision.GameObject();
}

}  // namespace

// The limits are exclusive: a combined size of 30 gives 3, and 10 still gives 1.
float PDShapeCollisionDetector::ParticleScale(float e) {
  if (e > 30) return 4;
  if (e > 20) return 3;
  if (e > 10) return 2;
  return 1;
}

engine::Routine PDShapeCollisionDetector::DestroyObject(engine::Ref<engine::SceneObject> object) {
  // Both drawings outlive the current physics step, so its remaining contact callbacks still find
  // them. The Ref is checked afterwards because the object may have gone in the meantime.
  co_yield engine::WaitForFixedUpdate{};
  if (engine::SceneObject* o = object.Get()) engine::Destroy(o);
}

void PDShapeCollisionDetector::Start() {
  _CheckForCollisions = true;
  StartCoroutine(StopCheckingLastingContacts());
}

engine::Routine PDShapeCollisionDetector::StopCheckingLastingContacts() {
  co_yield engine::WaitForFixedUpdate{};
  // From here on a lasting contact no longer counts; new contacts still do, through
  // OnCollisionEnter2D.
  _CheckForCollisions = false;
}

void PDShapeCollisionDetector::OnCollisionEnter2D(engine::Collision2D& collision) { Touch(collision); }

void PDShapeCollisionDetector::OnCollisionStay2D(engine::Collision2D& collision) {
  // Drawings that already touch when they are classified burst within their first step.
  if (_CheckForCollisions) Touch(collision);
}

void PDShapeCollisionDetector::Touch(engine::Collision2D& collision) {
  engine::SceneObject* otherObject = BodyObject(collision);
  if (!otherObject) return;
  // Both drawings may report the same contact, and the second report stops here since both flags
  // are set. One flag alone does not stop it: if A and B have burst and B also touches C of the
  // same colour, C bursts too.
  auto* other = otherObject->GetComponentInChildren<PDShapeCollisionDetector>();
  if (!other || other == this || !(other->Color == Color) || ParticleSystem.empty() || (Exploded && other->Exploded))
    return;
  LeaveSheet();
  other->LeaveSheet();

  // Without a contact point, this drawing's own position serves instead.
  const engine::Vector2 contact = collision.ContactCount() > 0 ? collision.GetContact(0).point
                                                               : engine::Vector2(GetTransform().Position().x,
                                                                                 GetTransform().Position().y);
  const float e = Size + other->Size;
  engine::Vector3 burstAt(contact.x, contact.y, 0);
  if (engine::SceneObject* particle = engine::Instantiate(ParticleSystem)) {
    engine::Transform& t = particle->GetTransform();
    if (engine::Camera* camera = engine::Camera::Main()) t.SetParent(&camera->GetTransform(), true);
    // The contact is a world position used as a local one, which agrees because the scene's camera
    // sits at x 0, y 0 without rotation. Moving the camera would shift the bursts.
    t.SetLocalPosition({contact.x, contact.y, t.LocalPosition().z});
    const float scale = ParticleScale(e);
    t.SetLocalScale({scale, scale, scale});
    burstAt = t.Position();
  }
  Exploded = true;
  other->Exploded = true;

  const std::string explosionTemplate = ExplosionTemplate();
  // Without a template or an instance there is no push, but the sound and the removal below still
  // follow.
  if (engine::SceneObject* explosion = explosionTemplate.empty()
                                           ? nullptr
                                           : engine::Instantiate(explosionTemplate, burstAt, engine::Quaternion::Identity())) {
    // Sizes 2 and 3 give e = 5, hence a radius of 2.5 and a force of 5000.
    for (auto* circle : explosion->GetComponentsInChildren<engine::CircleCollider2D>(true)) circle->SetRadius(e * 0.5f);
    if (auto* point = explosion->GetComponentInChildren<engine::PointEffector2D>(true)) point->forceMagnitude = e * 1000.0f;
  }
  PlayExplosionSound();
  StartCoroutine(DestroyObject(engine::Ref<engine::SceneObject>(&Object())));
  StartCoroutine(DestroyObject(engine::Ref<engine::SceneObject>(otherObject)));
}

std::string PDShapeCollisionDetector::ExplosionTemplate() const {
  return PDStore::InstanceExists() ? PDStore::Instance()->ExplosionTemplate() : std::string();
}

void PDShapeCollisionDetector::PlayExplosionSound() const {
  PDDispatcher::Instance().Dispatch(std::make_shared<PDPlayAudioShot>(PDAudioType::Explosion, false));
}

void PDShapeCollisionDetector::LeaveSheet() {
  if (auto* classification = DrawnClassification.Get()) classification->RemoveFromSheet();
}

// Degrees from one vector to the other, positive clockwise because the normal points along -z.
// Neither needs unit length, as atan2 uses only the ratio.
float PDExplosion::AngleSigned(engine::Vector3 from, engine::Vector3 to) {
  const engine::Vector3 n(0, 0, -1);
  return std::atan2(engine::Vector3::Dot(n, engine::Vector3::Cross(from, to)), engine::Vector3::Dot(from, to)) *
         57.29578f;
}

void PDExplosion::Start() {
  PDSheetSceneObject::Start();
  AimAgainstGravity(Object());
  StartCoroutine(Expire(engine::Ref<engine::SceneObject>(&Object()), [this] { RemoveFromSheet(); }));
}

void PDExplosion::AimAgainstGravity(engine::SceneObject& object) {
  if (auto* area = object.GetComponentInChildren<engine::AreaEffector2D>(true)) {
    engine::Vector3 g;
    if (engine::Input::GyroEnabled()) {
      g = engine::Input::Gyro().gravity;
    } else {
      const engine::Vector2 gravity = engine::Physics2D::Gravity();
      g = {gravity.x, gravity.y, 0};
    }
    // Measuring from the upward vector to the x axis gives that vector's usual angle: gravity (0,
    // -9.81) yields 90, straight up. A z part from the gyroscope drops out.
    area->forceAngle = AngleSigned(g * -1.0f, {1, 0, 0});
  }
}

engine::Routine PDExplosion::Expire(engine::Ref<engine::SceneObject> object, std::function<void()> leave) {
  co_yield engine::WaitForSeconds{LifeTime};
  // Leaves the page before the object is destroyed, so the page's list does not keep a dead entry.
  if (leave) leave();
  if (engine::SceneObject* o = object.Get()) engine::Destroy(o);
}

}  // namespace VTPhysicsDrawings
