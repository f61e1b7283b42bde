#pragma once
// Tweens: values that move from where they are to an end value over a duration, eased, on the engine clock.
//
//   engine::Tween::Move(obj->GetTransform(), {3, 0, 0}, 0.5f).SetEase(engine::Ease::OutBack)
//       .SetDelay(0.2f).OnComplete([] { ... });
//
//   engine::Sequence seq = engine::Tween::NewSequence();
//   seq.Append(engine::Tween::Scale(t, 1.2f, 0.2f)).AppendInterval(0.1f).AppendCallback([] { ... });
//
// A tween starts playing on its own and is advanced once per frame by the engine (before the components'
// Update), by the scaled frame time or, with SetUpdate(true), the unscaled one. Its start value is read when
// its delay has passed. A finished tween is killed unless SetAutoKill(false). A `Tween` is a handle: copies
// name the same tween, and a handle to a killed tween does nothing.
//
// Targets are reached through setters. A tween linked to an engine object (the transform factories link
// their transform; SetLink links any object) is killed, without callbacks, once that object is destroyed, and
// is never applied to it afterwards.

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Ease.h"
#include "engine/math/Math.h"

namespace engine {

class Transform;
class Lifetime;
class Sequence;
struct TweenAccess;

namespace detail {
struct TweenCore;
struct SequenceCore;
}  // namespace detail

enum class LoopType { Restart, Yoyo, Incremental };
// Fast: the shortest way to each end angle. FastBeyond360: straight from the start angles to the end angles
// (full turns included). LocalAxisAdd / WorldAxisAdd: the end angles are added to the rotation about the
// local / world axes.
enum class RotateMode { Fast, FastBeyond360, LocalAxisAdd, WorldAxisAdd };

class Tween {
 public:
  Tween() = default;

  // ---- factories ---------------------------------------------------------------------------------------
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                  float duration);
  static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                  float duration);
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
  // A value that lives only in the tween: `onValue` receives it each update.
  static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
  static Tween Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onValue);
  // Moves only the alpha of a colour-bearing target.
  static Tween Fade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                    float duration);
  // Reveals `text` letter by letter (UTF-8 aware), starting from an empty text.
  static Tween Typing(std::function<void(const std::string&)> setter, std::string text, float duration);

  static Tween Move(Transform& t, Vector3 end, float duration, bool snapping = false);
  static Tween MoveX(Transform& t, float end, float duration, bool snapping = false);
  static Tween MoveY(Transform& t, float end, float duration, bool snapping = false);
  static Tween MoveZ(Transform& t, float end, float duration, bool snapping = false);
  static Tween LocalMove(Transform& t, Vector3 end, float duration, bool snapping = false);
  static Tween LocalMoveX(Transform& t, float end, float duration, bool snapping = false);
  static Tween LocalMoveY(Transform& t, float end, float duration, bool snapping = false);
  static Tween LocalMoveZ(Transform& t, float end, float duration, bool snapping = false);
  static Tween Scale(Transform& t, Vector3 end, float duration);
  static Tween Scale(Transform& t, float end, float duration);
  static Tween Rotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);

  // Punch: a push by `punch` that swings back to the start value, `vibrato` swings per second, each
  // `elasticity` (0..1) times as wide as the last on the far side. Shake: random jolts within `strength`,
  // `vibrato` per second, each new direction within `randomness` degrees of the opposite of the last; with
  // fadeOut the jolts shrink to nothing. Both end on the start value.
  static Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                     float duration, int vibrato = 10, float elasticity = 1.0f);
  static Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                     Vector3 strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
  static Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  static Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  static Tween PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  static Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);
  static Tween ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);
  static Tween ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                          float randomness = 90.0f, bool fadeOut = true);

  // Calls `fn` once after `delay` seconds.
  static Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false);
  static Sequence NewSequence();

  // ---- settings (chainable) ------------------------------------------------------------------------------
  Tween& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);
  Tween& SetEase(AnimationCurve curve);  // evaluated over 0..1
  Tween& SetEase(std::function<float(float)> fn);
  Tween& SetDelay(float seconds);
  // loops: how many times the tween runs (-1 forever).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // True: advanced by unscaled time (goes on while the time scale is 0).
  Tween& SetUpdate(bool ignoreTimeScale);
  // The end value is added to the start value.
  Tween& SetRelative(bool relative = true);
  // Runs from the given end value back to the current value; the target jumps to that value now.
  Tween& From();
  Tween& SetAutoKill(bool autoKill);
  Tween& SetId(std::string id);
  // The thing this tween is about, for Kill(target) and IsTweening(target).
  Tween& SetTarget(const void* target);
  // Kills the tween (without callbacks) once `object` is destroyed. Also sets it as the target when none is.
  Tween& SetLink(const Lifetime& object);
  Tween& SetTimeScale(float scale);
  Tween& SetSnapping(bool snapping);

  Tween& OnStart(std::function<void()> fn);       // when it first starts, after its delay
  Tween& OnPlay(std::function<void()> fn);        // each time it starts or resumes playing
  Tween& OnPause(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);      // after each change of value
  Tween& OnStepComplete(std::function<void()> fn);  // at the end of each loop
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnKill(std::function<void()> fn);
  Tween& OnRewind(std::function<void()> fn);

  // ---- control ------------------------------------------------------------------------------------------
  void Play();
  void Pause();
  void TogglePause();
  void PlayForward();
  void PlayBackwards();
  // Back to the start (the delay runs again when includeDelay) and playing.
  void Restart(bool includeDelay = true);
  // Back to the start, paused.
  void Rewind(bool includeDelay = true);
  // Jumps to the end: end value, OnComplete (and the kill, unless SetAutoKill(false)).
  void Complete();
  // Stops the tween for good; with complete, jumps to the end first (OnComplete runs).
  void Kill(bool complete = false);
  // Jumps to `position` seconds (loops included, delay excluded).
  void Goto(float position, bool andPlay = false);

  // ---- state ----------------------------------------------------------------------------------------------
  bool Valid() const { return static_cast<bool>(m_core); }
  // Not killed.
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  bool IsBackwards() const;
  bool IsInSequence() const;
  // One loop (includeLoops false) or all loops (infinite for endless loops); delay excluded.
  float Duration(bool includeLoops = true) const;
  // Seconds played, of the current loop (includeLoops false) or of all loops.
  float Elapsed(bool includeLoops = true) const;
  float ElapsedPercentage(bool includeLoops = true) const;
  float ElapsedDelay() const;
  int CompletedLoops() const;
  int Loops() const;
  const std::string& Id() const;
  bool operator==(const Tween& o) const { return m_core == o.m_core; }

  // ---- all tweens -----------------------------------------------------------------------------------------
  // Each returns how many tweens it touched.
  static int Kill(const void* target, bool complete = false);
  static int KillById(const std::string& id, bool complete = false);
  static int KillAll(bool complete = false);
  static int Pause(const void* target);
  static int Play(const void* target);
  static int Complete(const void* target);
  static bool IsTweening(const void* target, bool alsoPaused = false);
  static int ActiveCount();
  static int PlayingCount();
  // The ease used by tweens that set none (sequences are linear unless they set one).
  static void SetDefaultEase(Ease ease);
  static Ease DefaultEase();
  // A global factor on every tween's time.
  static void SetGlobalTimeScale(float scale);
  static float GlobalTimeScale();
  // Advances every tween by hand (the engine does this each frame).
  static void Step(float scaledDelta, float unscaledDelta);

 protected:
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : m_core(std::move(core)) {}
  friend class Sequence;
  friend struct TweenAccess;
  std::shared_ptr<detail::TweenCore> m_core;
};

// A tween of tweens: each child placed at a time on the sequence's own timeline. Children added to a sequence
// are run by it alone (they no longer play on their own); their delays count as part of their placement.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the end of the sequence.
  Sequence& Append(Tween tween);
  // At the start; everything already there moves later by its duration.
  Sequence& Prepend(Tween tween);
  // At the start time of the last appended or prepended child.
  Sequence& Join(Tween tween);
  Sequence& Insert(float atPosition, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& PrependCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atPosition, std::function<void()> fn);

 private:
  friend class Tween;
  friend struct TweenAccess;
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
  detail::SequenceCore* Seq() const;
};

}  // namespace engine
