#pragma once
// Tweens set up on a component, as a scene builder (or the editor) configures them: the tween is made the
// first time it is asked for, or when the component starts, linked to the component's object, and played
// at once unless autoPlay is off.
//
//   auto* spin = obj->AddComponent<engine::TweenAnimation>();
//   spin->duration = 2;
//   spin->loops = -1;
//   spin->build = [](engine::TweenAnimation& a) { return engine::Tween::LocalRotate(a.GetTransform(), {0, 360, 0},
//                                                 a.duration, engine::RotateMode::FastBeyond360); };
//
// TweenPath moves its object along straight segments from where it stands through its way points, at an
// even speed over the path's length.

#include <functional>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"

namespace engine {

class TweenAnimation : public Component {
 public:
  float duration = 1.0f;
  float delay = 0.0f;
  Ease easeType = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool autoPlay = true;
  bool autoKill = true;
  // What to tween; the settings above are applied to what it returns.
  std::function<Tween(TweenAnimation&)> build;

  // The tween, made on first use. Invalid when there is nothing to tween.
  Tween& GetTween();
  void Start() override { GetTween(); }
  void OnDestroy() override;

 protected:
  virtual Tween MakeTween();

 private:
  Tween m_tween;
  bool m_made = false;
};

class TweenPath : public TweenAnimation {
 public:
  TweenPath() { easeType = Ease::Linear; }

  std::vector<Vector3> wayPoints;
  // Way points in the parent's space (local position) rather than world space.
  bool isLocal = false;

  // The point at `t` (0..1) of the path's length, from `start` through the way points.
  static Vector3 PointAt(const std::vector<Vector3>& points, float t);

 protected:
  Tween MakeTween() override;
};

}  // namespace engine
