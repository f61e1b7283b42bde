/*
 * Builds clips from events and curves, and poses an object for a given time. SetterFor turns a
 * property into a setter when the curve is added, so Sample handles setters only. Sample fires no
 * events and hands the time to the curves as it is, without applying the clip's length or loop
 * flag.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/SceneObject.h"

namespace engine {

AnimationClip& AnimationClip::AddEvent(AnimationEvent e) {
  events.push_back(std::move(e));
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::function<void()> callback) {
  AnimationEvent e;
  e.time = time;
  e.callback = std::move(callback);
  return AddEvent(std::move(e));
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName, int intParameter) {
  AnimationEvent e;
  e.time = time;
  e.functionName = std::move(functionName);
  e.intParameter = intParameter;
  return AddEvent(std::move(e));
}

AnimationClip& AnimationClip::SetCurve(std::string path, Setter setter, AnimationCurve curve) {
  bindings.push_back({std::move(path), std::move(setter), std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
  return SetCurve(std::move(path), SetterFor(property), std::move(curve));
}

// Bindings run in the order they were added, so the later of two driving the same property wins.
// Paths are looked up again on every call.
void AnimationClip::Sample(SceneObject& root, float time) const {
  for (const auto& b : bindings) {
    // SetterFor gives an empty setter for a value outside the enum, and calling one would throw.
    if (!b.setter) continue;
    SceneObject* target = &root;
    if (!b.path.empty()) {
      Transform* t = root.GetTransform().Find(b.path);
      if (!t) continue;
      target = &t->Object();
    }
    b.setter(*target, b.curve.Evaluate(time));
  }
}

AnimationClip::Setter AnimationClip::SetterFor(AnimatedProperty property) {
  auto position = [](int axis) {
    // The axis is captured by value because the setter outlives this call. It rewrites the whole
    // vector with one component changed, so axes without a curve keep their value.
    return [axis](SceneObject& o, float v) {
      Vector3 p = o.GetTransform().LocalPosition();
      (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
      o.GetTransform().SetLocalPosition(p);
    };
  };
  auto scale = [](int axis) {
    return [axis](SceneObject& o, float v) {
      Vector3 s = o.GetTransform().LocalScale();
      (axis == 0 ? s.x : axis == 1 ? s.y : s.z) = v;
      o.GetTransform().SetLocalScale(s);
    };
  };
  auto euler = [](int axis) {
    return [axis](SceneObject& o, float v) {
      Vector3 e = o.GetTransform().LocalEulerAngles();
      (axis == 0 ? e.x : axis == 1 ? e.y : e.z) = v;
      o.GetTransform().SetLocalEulerAngles(e);
    };
  };
  switch (property) {
    case AnimatedProperty::LocalPositionX: return position(0);
    case AnimatedProperty::LocalPositionY: return position(1);
    case AnimatedProperty::LocalPositionZ: return position(2);
    case AnimatedProperty::LocalScaleX: return scale(0);
    case AnimatedProperty::LocalScaleY: return scale(1);
    case AnimatedProperty::LocalScaleZ: return scale(2);
    case AnimatedProperty::LocalEulerX: return euler(0);
    case AnimatedProperty::LocalEulerY: return euler(1);
    case AnimatedProperty::LocalEulerZ: return euler(2);
    case AnimatedProperty::Active:
      return [](SceneObject& o, float v) {
        // Exactly 0.5 counts as inactive.
        bool on = v > 0.5f;
        // Sampling repeatedly calls SetActive only when the state changes.
        if (o.ActiveSelf() != on) o.SetActive(on);
      };
  }
  return nullptr;
}

}  // namespace engine
