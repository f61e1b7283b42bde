#pragma once
// Same-coloured drawings burst when they touch: a particle effect at the contact, scaled by their
// combined area, an explosion object that pushes nearby bodies away and against gravity, the explosion
// sound, and both drawings gone one physics step later.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/physics2d/Collision2D.h"
#include "shapedrawing/physics/PDSheets.h"

namespace VTPhysicsDrawings {

class PDDrawnClassification;

class PDShapeCollisionDetector : public engine::Component, public engine::ICollision2DHandler {
 public:
  engine::Color Color = engine::Color::White();
  // Template path of the particle effect shown when this drawing bursts; empty: it never starts one.
  std::string ParticleSystem;
  bool Exploded = false;
  // Area in square world units: 1 until a recognised shape sets its own.
  float Size = 1.0f;
  engine::Ref<PDDrawnClassification> DrawnClassification;

  // The particle scale for a combined area: 4 above 30, 3 above 20, 2 above 10, else 1.
  static float ParticleScale(float combinedSize);
  // Frame task: waits one physics step, then destroys the object if it still exists.
  static engine::Routine DestroyObject(engine::Ref<engine::SceneObject> object);

  void Start() override;
  void OnCollisionEnter2D(engine::Collision2D& collision) override;
  void OnCollisionStay2D(engine::Collision2D& collision) override;
  bool ChecksLastingContacts() const { return _CheckForCollisions; }

 protected:
  // What differs between the activities: where the explosion comes from, its sound, leaving the sheet.
  virtual std::string ExplosionTemplate() const;
  virtual void PlayExplosionSound() const;
  virtual void LeaveSheet();

 private:
  engine::Routine StopCheckingLastingContacts();
  void Touch(engine::Collision2D& collision);
  bool _CheckForCollisions = false;
};

// On the explosion object: lives 0.1 s, its area effector pushing against gravity.
class PDExplosion : public PDSheetSceneObject {
 public:
  static constexpr float LifeTime = 0.1f;
  // The signed angle in degrees from one vector to the other, seen along the depth axis.
  static float AngleSigned(engine::Vector3 from, engine::Vector3 to);

  // Turns the first area effector of the object against gravity (the gyroscope's while it is on).
  static void AimAgainstGravity(engine::SceneObject& object);
  // Frame task: after LifeTime the object goes (`leave` runs first).
  static engine::Routine Expire(engine::Ref<engine::SceneObject> object, std::function<void()> leave);

  void Start() override;
};

}  // namespace VTPhysicsDrawings
