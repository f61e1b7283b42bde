/*
 * Flies a star from one place to another in two seconds and then calls back. MoveTo works out both
 * ends, then runs the flight, arc, turn and shrink in one sequence. The flight moves this object
 * while the other three act on StarChild, so they add up without disturbing each other.
 */
#include "services/avatargallery/AvatarStarTrail.h"

#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"

namespace vta::AvatarGallery {

engine::AudioSource* AvatarStarTrail::Pling() {
  if (!m_Pling) m_Pling = Object().GetComponent<engine::AudioSource>();
  return m_Pling.Get();
}

void AvatarStarTrail::MoveTo(engine::Transform* from, engine::Transform* target, std::function<void()> callback) {
  auto* rect = Object().GetComponent<engine::RectTransform>();
  engine::Transform& self = Object().GetTransform();
  self.SetLocalScale(engine::Vector3{0.5f, 0.5f, 0.5f});
  self.SetLocalRotation(engine::Quaternion());
  if (StarChild) StarChild->SetLocalScale(engine::Vector3{1, 1, 1});
  engine::Vector2 targetAnchored{};
  if (target) {
    // The object visits the target just to read that place as an anchored position; this has to
    // happen before it is put at the start.
    self.SetPosition(target->Position());
    if (rect) targetAnchored = rect->AnchoredPosition();
  }
  if (from) self.SetPosition(from->Position());
  Object().SetActive(true);

  engine::Sequence sequence = engine::Tween::NewSequence();
  if (rect) {
    engine::Ref<engine::RectTransform> r(rect);
    sequence.Insert(0.0f, engine::Tween::To([r] { return r ? r->AnchoredPosition() : engine::Vector2{}; },
                                            [r](engine::Vector2 v) { if (r) r->SetAnchoredPosition(v); },
                                            targetAnchored, FlySeconds));
  }
  if (StarChild) {
    engine::Ref<engine::Transform> star = StarChild;
    const engine::Vector3 origin = star->LocalPosition();
    const float power = engine::Random::Range(-1.5f, 1.5f);
    sequence.Insert(0.0f, engine::Tween::Value(0.0f, 1.0f, FlySeconds, [star, origin, power](float t) {
      // The sine is 0 at both ends and 1 halfway, so a power of 1.5 lifts the star by 1.5 at
      // mid-flight and a negative one dips it.
      if (star) star->SetLocalPosition(origin + engine::Vector3{0, power * std::sin(t * 3.14159265f), 0});
    }));
    sequence.Insert(0.0f, engine::Tween::LocalRotate(*star, engine::Vector3{0, 0, 180}, FlySeconds));
    // Starts at 1.5 and lasts 0.5, so it ends with the flight at 2.0; a new FlySeconds needs a new
    // start here.
    sequence.Insert(1.5f, engine::Tween::Scale(*star, 0.1f, 0.5f));
  }
  if (callback) sequence.OnComplete(std::move(callback));
  sequence.SetLink(*this);
  if (engine::AudioSource* pling = Pling()) pling->Play();
}

}  // namespace vta::AvatarGallery
