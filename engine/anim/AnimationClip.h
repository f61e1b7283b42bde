#pragma once
// Animation clips: a length, a loop flag, events at times in the clip and curves that drive properties of the
// animated object or of objects below it (addressed by a relative path such as "Panel/Icon").

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"

namespace engine {

class SceneObject;

// Fired when the clip's time passes `time` (seconds into the clip). Runs `callback` when set; an event with a
// function name goes to every AnimationEventReceiver on the animated object.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  float floatParameter = 0;
  int intParameter = 0;
  std::string stringParameter;
  std::function<void()> callback;
};

// A component that wants to hear a clip's events implements this.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

// Transform properties a curve can drive without a setter of its own.
enum class AnimatedProperty {
  LocalPositionX, LocalPositionY, LocalPositionZ,
  LocalScaleX, LocalScaleY, LocalScaleZ,
  LocalEulerX, LocalEulerY, LocalEulerZ,
  Active,  // the object is active while the value is above 0.5
};

class AnimationClip {
 public:
  using Setter = std::function<void(SceneObject&, float)>;
  struct Binding {
    std::string path;  // relative to the animated object; empty for the object itself
    Setter setter;
    AnimationCurve curve;
  };

  AnimationClip() = default;
  AnimationClip(std::string name, float length, bool loop = false)
      : name(std::move(name)), length(length), loop(loop) {}

  std::string name;
  float length = 1.0f;  // seconds
  bool loop = false;
  std::vector<AnimationEvent> events;
  std::vector<Binding> bindings;

  AnimationClip& AddEvent(AnimationEvent e);
  AnimationClip& AddEvent(float time, std::function<void()> callback);
  AnimationClip& AddEvent(float time, std::string functionName, int intParameter = 0);
  AnimationClip& SetCurve(std::string path, Setter setter, AnimationCurve curve);
  AnimationClip& SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve);

  // Applies every curve at `time` to `root` and the objects below it (missing paths are skipped).
  void Sample(SceneObject& root, float time) const;

  static Setter SetterFor(AnimatedProperty property);
};

}  // namespace engine
