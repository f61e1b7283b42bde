/*
 * Moves values over time through shared cores that Tween and Sequence handles point to. A factory
 * builds a core with Make, which registers it with the TweenManager; setters adjust it, and the
 * manager's Tick then spends the delay and hands the new position to Goto. Goto reads the start
 * values on its first call, walks loop by loop through ApplyAt, fires the callbacks, and completes
 * and kills. A sequence is itself such a core and places its children on its own timeline, so the
 * manager skips cores marked inSequence. Callbacks can kill a tween midway, so killed is tested
 * again after them.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace detail {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
// Frame times add up with rounding errors; a position this close to an end counts as the end.
constexpr double kSnap = 1e-5;

// An exception from a callback ends here in the log, so the tweens after it in the same tick still
// move.
void Fire(const std::function<void()>& fn) {
  if (!fn) return;
  try {
    fn();
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

// Both values are read when used, not copied into a tween, so a change also affects tweens already
// running.
struct TweenDefaults {
  Ease defaultEase = Ease::OutQuad;
  float globalScale = 1.0f;
};

TweenDefaults& Defaults() { return EngineState<TweenDefaults>(); }
}  // namespace

// The state behind a handle. Subclasses say how values are read and shown through Capture and
// ApplyAt, while Goto, Kill and RewindCore drive the time. Once set, killed is never cleared.
struct TweenCore {
  virtual ~TweenCore() = default;

  // Settings.
  float duration = 0;
  float delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Unset;
  float overshoot = kDefaultOvershoot;
  float period = 0;
  std::function<float(float)> customEase;
  bool unscaled = false;
  bool relative = false;
  bool autoKill = true;
  bool snapping = false;
  float timeScale = 1.0f;
  std::string id;
  const void* target = nullptr;
  std::shared_ptr<LifeToken> link;

  std::function<void()> onStart, onPlay, onPause, onUpdate, onStepComplete, onComplete, onKill, onRewind;

  // State.
  bool killed = false;
  bool playing = true;
  bool started = false;        // OnStart has run
  bool captured = false;       // start values read
  bool applied = false;        // a value has been applied at `position`
  bool complete = false;
  bool backwards = false;
  bool inSequence = false;
  double elapsedDelay = 0;
  double position = 0;  // loops included
  int loop = 0;         // the loop `position` lies in
  int completedLoops = 0;

  bool LinkDead() const { return link && !link->alive; }
  double Total() const { return loops < 0 ? kInf : static_cast<double>(duration) * loops; }
  float EaseAt(float s) const {
    if (customEase) return customEase(s);
    return EvaluateEase(ease == Ease::Unset ? Defaults().defaultEase : ease, s, overshoot, period);
  }
  // Reads start values (and computes end values).
  virtual void Capture() {}
  // Shows the state at `to` seconds into loop `loopIndex`, having come from `from`.
  virtual void ApplyAt(int loopIndex, float from, float to, bool forward, bool silent) = 0;
  // Called when the play head crosses into loop `loopIndex`.
  virtual void EnterLoop(int /*loopIndex*/, bool /*forward*/, bool /*silent*/) {}
  virtual void KillChildren() {}
  virtual bool IsSequence() const { return false; }
};

// Declared early because Goto and Kill call each other: Goto kills a finished tween, and Kill may
// complete one first.
void Kill(TweenCore& c, bool complete);

// Moves the play head of `c` to `to` (seconds, loops included), loop by loop.
void Goto(TweenCore& c, double to, bool silent = false) {
  if (c.killed) return;
  // Start values are read on the first move, not at creation, so a delayed tween begins from where
  // its target is after the delay. From reads them earlier and sets captured itself.
  if (!c.captured) {
    c.captured = true;
    c.Capture();
  }
  if (!c.started) {
    c.started = true;
    if (!silent) {
      Fire(c.onStart);
      if (c.killed) return;
      Fire(c.onPlay);
      if (c.killed) return;
    }
  }
  const double total = c.Total();
  to = std::clamp(to, 0.0, total);
  // A first move to position 0 passes this test because nothing has been applied yet; zero-length
  // tweens depend on that to complete.
  if (c.applied && to == c.position) return;
  const bool forward = to >= c.position;
  const double d = c.duration;

  // The last loop's index is used, so a yoyo with an even count ends at its start value and an
  // incremental tween at its full offset.
  if (d <= 0) {
    // An instant tween: at its end as soon as it moves forward at all.
    c.ApplyAt(std::max(c.loops, 1) - 1, 0, 0, forward, silent);
    c.applied = true;
    if (c.killed) return;
    if (!c.complete && forward) {
      c.completedLoops = std::max(c.loops, 1);
      if (!silent) Fire(c.onStepComplete);
    }
  } else {
    // Each pass handles the part of the move that lies in one loop. With a duration of 1 and 3
    // loops, a move from 0.8 to 2.3 applies 0.8 to 1 in loop 0, 0 to 1 in loop 1 and 0 to 0.3 in
    // loop 2, with onStepComplete after the first two.
    while (true) {
      const double loopStart = c.loop * d, loopEnd = loopStart + d;
      const double segEnd = forward ? std::min(to, loopEnd) : std::max(to, loopStart);
      c.ApplyAt(c.loop, static_cast<float>(std::clamp(c.position - loopStart, 0.0, d)),
                static_cast<float>(std::clamp(segEnd - loopStart, 0.0, d)), forward, silent);
      c.applied = true;
      if (c.killed) return;
      c.position = segEnd;
      // Landing exactly on a loop's end already counts the loop as done and enters the next one,
      // but the walk then ends without an ApplyAt for the new loop.
      if (forward && to >= loopEnd) {
        c.completedLoops = c.loop + 1;
        if (!silent) {
          Fire(c.onStepComplete);
          if (c.killed) return;
        }
        // The index stays on the last loop here, so Elapsed gives the full duration after
        // completion, not 0.
        if (c.loops >= 0 && c.loop + 1 >= c.loops) break;  // the last loop
        ++c.loop;
        c.EnterLoop(c.loop, true, silent);
        if (c.killed) return;
        if (to > loopEnd) continue;
      } else if (!forward && to <= loopStart && c.loop > 0) {
        c.completedLoops = c.loop;
        --c.loop;
        c.EnterLoop(c.loop, false, silent);
        if (c.killed) return;
        if (to < loopStart) continue;
      }
      break;
    }
  }
  c.position = to;

  if (!silent) {
    Fire(c.onUpdate);
    if (c.killed) return;
  }
  // The complete flag prevents a second onComplete. A tween inside a sequence neither stops nor
  // kills itself, since the sequence may still move it back or loop.
  if (forward && to >= total && !c.complete) {
    c.complete = true;
    if (!c.inSequence) c.playing = false;
    if (!silent) {
      Fire(c.onComplete);
      if (c.killed) return;
    }
    if (c.autoKill && !c.inSequence) Kill(c, false);
  } else if (!forward) {
    // Leaving the end clears complete, so a later forward run can finish again. onRewind fires
    // when the tween was playing backwards; a plain jump to 0 does not raise it.
    c.complete = false;
    if (to <= 0 && c.backwards && !c.inSequence) {
      c.playing = false;
      if (!silent) Fire(c.onRewind);
    }
  }
}

// Jumps to the end through Goto, so the step and completion callbacks on the way still fire. An
// endless tween in loop index 3 is first cut to 4 loops, which gives it a finite Total to jump to.
void CompleteCore(TweenCore& c) {
  if (c.killed || c.complete) return;
  if (c.loops < 0) c.loops = c.loop + 1;  // endless: this loop becomes the last
  c.elapsedDelay = c.delay;
  c.backwards = false;
  Goto(c, c.Total());
}

void Kill(TweenCore& c, bool complete) {
  if (c.killed) return;
  if (complete) {
    CompleteCore(c);
    if (c.killed) return;
  }
  // Set before the callback runs, so an onKill that calls Kill again does nothing. The manager
  // drops the core from its list at the end of its next tick.
  c.killed = true;
  c.playing = false;
  c.KillChildren();
  Fire(c.onKill);
}

// Shows the start silently, then resets the counters that Goto leaves behind. The captured values
// and the started flag stay, so a second run uses the same start and end and does not fire onStart
// again.
void RewindCore(TweenCore& c, bool includeDelay) {
  if (c.killed) return;
  if (c.started && c.applied) Goto(c, 0, true);
  c.complete = false;
  c.completedLoops = 0;
  c.loop = 0;
  c.position = 0;
  c.elapsedDelay = includeDelay ? 0 : c.delay;
  if (c.started) Fire(c.onRewind);
}

// ---- value tweens ------------------------------------------------------------------------------------------

inline float Add(float a, float b) { return a + b; }
inline Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
inline Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
inline Color Add(Color a, Color b) { return a + b; }
inline float Sub(float a, float b) { return a - b; }
inline Vector2 Sub(Vector2 a, Vector2 b) { return a - b; }
inline Vector3 Sub(Vector3 a, Vector3 b) { return a - b; }
inline Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline float Mul(float a, float s) { return a * s; }
inline Vector2 Mul(Vector2 a, float s) { return a * s; }
inline Vector3 Mul(Vector3 a, float s) { return a * s; }
inline Color Mul(Color a, float s) { return a * s; }
inline float Snap(float v) { return std::round(v); }
inline Vector2 Snap(Vector2 v) { return {std::round(v.x), std::round(v.y)}; }
inline Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
inline Color Snap(Color c) { return c; }

// The eased fraction of loop `loopIndex` at `to` seconds, time-reversed on the way back of a yoyo.
float LoopFraction(const TweenCore& c, int loopIndex, float to) {
  // A zero duration counts as the end of the loop. On a yoyo's odd loops the time is reversed
  // before easing, so the way back retraces the same curve: 0.5 s into loop 1 of a 2 s tween gives
  // 0.25, reversed to 0.75.
  float s = c.duration > 0 ? to / c.duration : 1.0f;
  if (c.loopType == LoopType::Yoyo && loopIndex % 2 == 1) s = 1.0f - s;
  return c.EaseAt(s);
}

// Capture fixes start and change once, and ApplyAt computes the value from them afresh, so no
// rounding error builds up over the frames.
template <class T>
struct ValueCore : TweenCore {
  std::function<T()> getter;
  std::function<void(T)> setter;
  T start{}, end{}, change{};
  T endSetting{};
  bool fromMode = false;

  // With a current value of 3 and a setting of 2, the tween runs from 3 to 2, relative from 3 to
  // 5, in from mode from 2 to 3, and with both from 5 to 3.
  void Capture() override {
    T current = getter ? getter() : T{};
    if (fromMode) {
      start = relative ? Add(current, endSetting) : endSetting;
      end = current;
    } else {
      start = current;
      end = relative ? Add(current, endSetting) : endSetting;
    }
    change = Sub(end, start);
  }
  void ApplyAt(int loopIndex, float, float to, bool, bool) override {
    if (LinkDead() || !setter) return;
    float e = LoopFraction(*this, loopIndex, to);
    // Each finished loop adds one whole change: from 0 with a change of 10, an eased 0.5 in loop 2
    // gives e = 2.5 and a value of 25.
    if (loopType == LoopType::Incremental) e += static_cast<float>(loopIndex);
    T v = Add(start, Mul(change, e));
    if (snapping) v = Snap(v);
    setter(v);
  }
};

// Moves only the alpha of a colour.
struct AlphaCore : TweenCore {
  std::function<Color()> getter;
  std::function<void(Color)> setter;
  float start = 0, end = 0, endSetting = 0;
  bool fromMode = false;
  void Capture() override {
    float current = getter ? getter().a : 0.0f;
    if (fromMode) {
      start = relative ? current + endSetting : endSetting;
      end = current;
    } else {
      start = current;
      end = relative ? current + endSetting : endSetting;
    }
  }
  void ApplyAt(int loopIndex, float, float to, bool, bool) override {
    if (LinkDead() || !setter) return;
    float e = LoopFraction(*this, loopIndex, to);
    if (loopType == LoopType::Incremental) e += static_cast<float>(loopIndex);
    // The colour is read again at each step, so red, green and blue changes made elsewhere during
    // the fade survive.
    Color c = getter ? getter() : Color::White();
    c.a = start + (end - start) * e;
    setter(c);
  }
};

// The axis-add modes multiply a growing rotation onto the start rotation, the others interpolate
// Euler angles. The transform is a raw pointer, so Capture and ApplyAt stop when the link is dead.
struct RotateCore : TweenCore {
  Transform* transform = nullptr;
  bool local = false;
  RotateMode mode = RotateMode::Fast;
  Vector3 endSetting, startEuler, endEuler;
  Quaternion startRotation;
  bool fromMode = false;

  Quaternion Read() const { return local ? transform->LocalRotation() : transform->Rotation(); }
  void Write(const Quaternion& q) const {
    if (local) transform->SetLocalRotation(q); else transform->SetRotation(q);
  }
  void Capture() override {
    if (LinkDead()) return;
    startRotation = Read();
    startEuler = startRotation.EulerAngles();
    // These modes need the start rotation alone; endSetting is used directly, so relative and
    // fromMode have no effect on them.
    if (mode == RotateMode::LocalAxisAdd || mode == RotateMode::WorldAxisAdd) return;
    Vector3 target = relative ? startEuler + endSetting : endSetting;
    if (fromMode) std::swap(startEuler, target);
    // Each target angle becomes the start plus the difference given by DeltaAngle. From 350 to 10,
    // a difference of 20 makes the end 370, so the angle moves on by 20 instead of back by 340.
    if (mode == RotateMode::Fast) {
      target = {startEuler.x + Mathf::DeltaAngle(startEuler.x, target.x),
                startEuler.y + Mathf::DeltaAngle(startEuler.y, target.y),
                startEuler.z + Mathf::DeltaAngle(startEuler.z, target.z)};
    }
    endEuler = target;
  }
  void ApplyAt(int loopIndex, float, float to, bool, bool) override {
    if (LinkDead()) return;
    float e = LoopFraction(*this, loopIndex, to);
    if (loopType == LoopType::Incremental) e += static_cast<float>(loopIndex);
    if (mode == RotateMode::LocalAxisAdd) {
      // Multiplying on the right turns around the object's own axes; on the left, as in the next
      // branch, around the outer ones.
      Write(startRotation * Quaternion::Euler(endSetting * e));
    } else if (mode == RotateMode::WorldAxisAdd) {
      Write(Quaternion::Euler(endSetting * e) * startRotation);
    } else {
      Write(Quaternion::Euler(startEuler + (endEuler - startEuler) * e));
    }
  }
};

// Offsets from the start value along equally timed waypoints (punch and shake).
struct PathCore : TweenCore {
  std::function<Vector3()> getter;
  std::function<void(Vector3)> setter;
  std::vector<Vector3> points;  // offsets; the first and last are zero
  Vector3 start;
  void Capture() override { start = getter ? getter() : Vector3{}; }
  void ApplyAt(int loopIndex, float, float to, bool, bool) override {
    if (LinkDead() || !setter || points.size() < 2) return;
    // An ease that overshoots is clamped because there are no points beyond the ends.
    float e = Mathf::Clamp01(LoopFraction(*this, loopIndex, to));
    float f = e * static_cast<float>(points.size() - 1);
    // Capped so that i + 1 stays a valid index at e = 1. With 5 points, e = 0.6 gives f = 2.4, so
    // segment 2 at u = 0.4; e = 1 gives segment 3 at u = 1.
    size_t i = std::min(static_cast<size_t>(f), points.size() - 2);
    float u = f - static_cast<float>(i);
    setter(start + Vector3::LerpUnclamped(points[i], points[i + 1], u));
  }
};

// Shows a growing front part of a text, cut at letter ends. The setter is called when the letter
// count changes, not on each frame; shown starts at -1 so that the first apply passes on even an
// empty text.
struct TypingCore : TweenCore {
  std::function<void(const std::string&)> setter;
  std::string text;
  std::vector<size_t> letterEnds;  // byte offset after each letter
  int shown = -1;
  void ApplyAt(int loopIndex, float, float to, bool, bool) override {
    if (LinkDead() || !setter) return;
    float e = Mathf::Clamp01(LoopFraction(*this, loopIndex, to));
    // The small addition keeps a product that rounding left just below a whole number from losing
    // a letter. With 10 letters, e = 0.35 shows 3.
    int n = static_cast<int>(std::floor(e * static_cast<float>(letterEnds.size()) + 1e-4f));
    n = std::clamp(n, 0, static_cast<int>(letterEnds.size()));
    if (n == shown) return;
    shown = n;
    setter(n == 0 ? std::string() : text.substr(0, letterEnds[n - 1]));
  }
};

struct CallCore : TweenCore {
  void ApplyAt(int, float, float, bool, bool) override {}
};

// ---- sequences ---------------------------------------------------------------------------------------------

struct SequenceCore : TweenCore {
  // An entry holds either a tween or a callback, and MoveLocal tells them apart by whether
  // callback is set. An entry with neither is invalid.
  struct Item {
    double start = 0;
    std::shared_ptr<TweenCore> tween;
    std::function<void()> callback;
    int order = 0;
    double Span() const { return tween ? tween->delay + tween->Total() : 0.0; }
  };
  std::vector<Item> items;  // by start, then by insertion
  // Start of the tween added last, where Join puts the next one; callbacks and intervals do not
  // change it.
  double lastStart = 0;
  int nextOrder = 0;
  double local = -1;  // where the children stand on the sequence's own timeline; -1 before the start

  // Linear, because an ease here bends the sequence's time and with it the speed of the children.
  SequenceCore() { ease = Ease::Linear; }
  bool IsSequence() const override { return true; }

  // Must run after each change to items: MoveLocal depends on the order, and duration is the
  // latest end of an entry.
  void Recompute() {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      return a.start != b.start ? a.start < b.start : a.order < b.order;
    });
    double end = 0;
    for (auto& it : items) end = std::max(end, it.start + it.Span());
    duration = static_cast<float>(end);
  }

  // A callback fires when its time lies in (local, to] going forward or [to, local) going back, so
  // consecutive moves fire it once. A child gets the time since its start and delay, clamped to
  // its length: with a start of 1 and a delay of 0.5, a move to 2 puts it at 0.5.
  void MoveLocal(double to, bool silent) {
    const bool fwd = to >= local;
    auto visit = [&](Item& it) {
      if (killed) return;
      if (it.callback) {
        bool crossed = fwd ? (local < it.start && it.start <= to) : (to <= it.start && it.start < local);
        if (crossed && !silent) Fire(it.callback);
        return;
      }
      TweenCore& child = *it.tween;
      if (child.killed) return;
      const double childStart = it.start + child.delay;
      if (!child.started && to < childStart) return;  // not reached yet
      if (!child.started && !fwd) return;
      Goto(child, std::clamp(to - childStart, 0.0, child.Total()), silent);
    };
    if (fwd) {
      for (size_t i = 0; i < items.size() && !killed; ++i) visit(items[i]);
    } else {
      // Going back visits the entries in reverse, so where two tweens drive the same value the
      // earlier one is applied last and its value remains.
      for (size_t i = items.size(); i-- > 0 && !killed;) visit(items[i]);
    }
    local = to;
  }

  void ApplyAt(int loopIndex, float, float to, bool, bool silent) override {
    // On a yoyo's odd loops LoopFraction shrinks as time passes, so target falls and MoveLocal
    // walks backwards.
    double target = duration > 0 ? static_cast<double>(duration) * LoopFraction(*this, loopIndex, to) : 0.0;
    MoveLocal(target, silent);
  }

  void EnterLoop(int, bool forward, bool) override {
    if (loopType == LoopType::Yoyo) return;
    if (forward) {
      // A new loop plays again from the start: children go back to theirs, callbacks fire again.
      MoveLocal(0, true);
      // Below 0, so that callbacks at exactly 0 count as crossed in the new loop.
      local = -1;
    } else {
      MoveLocal(duration, true);
      local = static_cast<double>(duration) + 1.0;
    }
  }

  // The children are marked directly, not passed through Kill, so their own onKill callbacks do
  // not fire.
  void KillChildren() override {
    for (auto& it : items)
      if (it.tween) it.tween->killed = true;
  }
};

// ---- the manager -------------------------------------------------------------------------------------------

class TweenManager {
 public:
  static TweenManager& Get() { return EngineState<TweenManager>(); }

  // Tweens still held by callers stop with the engine.
  ~TweenManager() {
    for (auto& c : m_tweens) c->killed = true;
  }

  void Add(const std::shared_ptr<TweenCore>& c) {
    Hook();
    m_tweens.push_back(c);
  }

  // Walks a copy of the list, because callbacks may add tweens and so reallocate the real one; a
  // tween added during a tick first moves in the next. The copy also keeps each core alive while
  // its callbacks run.
  void Tick(float scaled, float unscaled) {
    auto snapshot = m_tweens;
    for (auto& p : snapshot) {
      TweenCore& c = *p;
      if (c.killed || c.inSequence) continue;
      if (c.LinkDead()) {
        c.killed = true;  // its object is gone: no callbacks, nothing applied
        continue;
      }
      if (!c.playing) continue;
      double dt = static_cast<double>(c.unscaled ? unscaled : scaled) * c.timeScale * Defaults().globalScale;
      // Backward play ignores the delay and also runs on completed tweens, which is why it comes
      // before the complete test.
      if (c.backwards) {
        double to = c.position - dt;
        if (to < kSnap) to = 0;
        Goto(c, to);
        continue;
      }
      if (c.complete) continue;
      if (c.elapsedDelay < c.delay) {
        c.elapsedDelay += dt;
        if (c.elapsedDelay < c.delay - kSnap) continue;
        // Time left over from the delay goes into the tween: with a delay of 0.5, 0.48 elapsed and
        // a step of 0.05, it starts at 0.03. The max covers a delay cut short by kSnap.
        dt = std::max(0.0, c.elapsedDelay - c.delay);
        c.elapsedDelay = c.delay;
      }
      double to = c.position + dt;
      if (to >= c.Total() - kSnap) to = c.Total();
      Goto(c, to);
    }
    // Cores inside a sequence leave the list; the sequence's items keep them alive.
    std::erase_if(m_tweens, [](const std::shared_ptr<TweenCore>& c) { return c->killed || c->inSequence; });
  }

  // Returns how many tweens fn was run on, whether or not it changed them. A null target matches
  // nothing.
  template <class F>
  int ForTarget(const void* target, F&& fn, bool alsoPaused = true) {
    int n = 0;
    auto snapshot = m_tweens;
    for (auto& p : snapshot) {
      if (p->killed || p->inSequence || p->target != target || !target) continue;
      if (!alsoPaused && !p->playing) continue;
      fn(*p);
      ++n;
    }
    return n;
  }

  std::vector<std::shared_ptr<TweenCore>>& All() { return m_tweens; }

 private:
  // The pointer test prevents a second hook on the same engine, which would move tweens twice per
  // frame. Without an engine nothing is hooked, and the tweens move through Step alone; the next
  // Add tries again.
  void Hook() {
    if (!Engine::Exists()) return;
    Engine* e = &Engine::Current();
    if (e == m_engine) return;
    m_engine = e;
    e->AddHook(FramePhase::Input, [] { Get().Tick(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
  }

  std::vector<std::shared_ptr<TweenCore>> m_tweens;
  Engine* m_engine = nullptr;
};

// Registers the core at once. As playing is true from the start, a tween runs from the next tick
// without a call to Play, so settings belong right after creation.
template <class CoreT>
std::shared_ptr<CoreT> Make(float duration) {
  auto c = std::make_shared<CoreT>();
  c->duration = std::max(0.0f, duration);
  TweenManager::Get().Add(c);
  return c;
}

// Reads the length of each character from the high bits of its first byte. One ASCII letter
// followed by a two-byte letter gives 1 and 3. A stray continuation byte counts as a letter, and a
// character cut off at the end is limited to the string's size.
std::vector<size_t> Utf8LetterEnds(const std::string& s) {
  std::vector<size_t> ends;
  for (size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    i = std::min(s.size(), i + len);
    ends.push_back(i);
  }
  return ends;
}

// One per engine, from the same start, so a shake moves alike in every run, a second engine included.
struct ShakeRandomState {
  std::minstd_rand rng{12345};
};
std::minstd_rand& ShakeRandom() { return EngineState<ShakeRandomState>().rng; }

}  // namespace detail

struct TweenAccess {
  static Tween Wrap(std::shared_ptr<detail::TweenCore> c) { return Tween(std::move(c)); }
  static Sequence WrapSequence(std::shared_ptr<detail::TweenCore> c) { return Sequence(std::move(c)); }
};

using detail::TweenCore;
using detail::TweenManager;

namespace {

template <class T>
Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
  auto c = detail::Make<detail::ValueCore<T>>(duration);
  c->getter = std::move(getter);
  c->setter = std::move(setter);
  c->endSetting = end;
  return TweenAccess::Wrap(c);
}

// The getters and setters built for transforms hold raw pointers; the link makes Tick kill the
// tween once the transform is gone.
Tween Linked(Tween t, Transform& tr) {
  t.SetLink(tr);
  return t;
}

Tween MoveAxis(Transform& t, int axis, float end, float duration, bool snapping, bool local) {
  Transform* p = &t;
  auto get = [p, axis, local] {
    Vector3 v = local ? p->LocalPosition() : p->Position();
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
  };
  // The whole position is read again before one axis is replaced, so tweens on different axes of
  // the same transform can run together.
  auto set = [p, axis, local](float x) {
    Vector3 v = local ? p->LocalPosition() : p->Position();
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = x;
    if (local) p->SetLocalPosition(v); else p->SetPosition(v);
  };
  return Linked(Tween::To(get, set, end, duration).SetSnapping(snapping), t);
}

Tween MakePath(std::function<Vector3()> getter, std::function<void(Vector3)> setter, std::vector<Vector3> points,
               float duration) {
  auto c = detail::Make<detail::PathCore>(duration);
  c->getter = std::move(getter);
  c->setter = std::move(setter);
  c->points = std::move(points);
  // Linear time spaces the waypoints evenly; the default ease would bunch them.
  c->ease = Ease::Linear;
  return TweenAccess::Wrap(c);
}

// The vibrato is a rate per second: 10 over 0.5 s gives 5 swings. At least one is kept, so the
// callers can divide by the count.
int Swings(float duration, int vibrato) {
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
}

std::function<Vector3()> PositionGetter(Transform* p) { return [p] { return p->LocalPosition(); }; }
std::function<void(Vector3)> PositionSetter(Transform* p) { return [p](Vector3 v) { p->SetLocalPosition(v); }; }
std::function<Vector3()> ScaleGetter(Transform* p) { return [p] { return p->LocalScale(); }; }
std::function<void(Vector3)> ScaleSetter(Transform* p) { return [p](Vector3 v) { p->SetLocalScale(v); }; }

// Rotation punches and shakes are offsets of Euler angles from the start rotation.
struct EulerAccess {
  // Shared, because the getter and setter each keep their own copy of this struct but must see the
  // same start rotation.
  std::shared_ptr<Quaternion> start = std::make_shared<Quaternion>();
  std::shared_ptr<bool> read = std::make_shared<bool>(false);
};
// Reading stores the rotation and returns zero, so the path's start is zero and the setter
// receives pure offsets.
std::function<Vector3()> RotationGetter(Transform* p, EulerAccess a) {
  return [p, a] {
    *a.start = p->LocalRotation();
    *a.read = true;
    return Vector3::Zero();
  };
}
std::function<void(Vector3)> RotationSetter(Transform* p, EulerAccess a) {
  // The offset is applied to the stored start, not to the current rotation, so steps do not add
  // up.
  return [p, a](Vector3 offset) { p->SetLocalRotation(*a.start * Quaternion::Euler(offset)); };
}

}  // namespace

Tween Tween::To(std::function<float()> g, std::function<void(float)> s, float end, float duration) {
  return MakeValue<float>(std::move(g), std::move(s), end, duration);
}
Tween Tween::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float duration) {
  return MakeValue<Vector2>(std::move(g), std::move(s), end, duration);
}
Tween Tween::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float duration) {
  return MakeValue<Vector3>(std::move(g), std::move(s), end, duration);
}
Tween Tween::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float duration) {
  return MakeValue<Color>(std::move(g), std::move(s), end, duration);
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
  // The holder stands in for a target: Capture reads the from value out of it, and the setter
  // keeps it up to date.
  auto holder = std::make_shared<float>(from);
  return To([holder] { return *holder; },
            [holder, fn = std::move(onValue)](float v) {
              *holder = v;
              if (fn) fn(v);
            },
            to, duration);
}

Tween Tween::Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onValue) {
  auto holder = std::make_shared<Vector3>(from);
  return To([holder] { return *holder; },
            [holder, fn = std::move(onValue)](Vector3 v) {
              *holder = v;
              if (fn) fn(v);
            },
            to, duration);
}

Tween Tween::Fade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration) {
  auto c = detail::Make<detail::AlphaCore>(duration);
  c->getter = std::move(getter);
  c->setter = std::move(setter);
  c->endSetting = endAlpha;
  return TweenAccess::Wrap(c);
}

Tween Tween::Typing(std::function<void(const std::string&)> setter, std::string text, float duration) {
  auto c = detail::Make<detail::TypingCore>(duration);
  c->setter = std::move(setter);
  c->text = std::move(text);
  // Taken from the core's text, since the parameter has been moved from.
  c->letterEnds = detail::Utf8LetterEnds(c->text);
  c->ease = Ease::Linear;
  return TweenAccess::Wrap(c);
}

Tween Tween::Move(Transform& t, Vector3 end, float duration, bool snapping) {
  Transform* p = &t;
  return Linked(To([p] { return p->Position(); }, [p](Vector3 v) { p->SetPosition(v); }, end, duration)
                    .SetSnapping(snapping),
                t);
}
Tween Tween::MoveX(Transform& t, float end, float duration, bool snapping) {
  return MoveAxis(t, 0, end, duration, snapping, false);
}
Tween Tween::MoveY(Transform& t, float end, float duration, bool snapping) {
  return MoveAxis(t, 1, end, duration, snapping, false);
}
Tween Tween::MoveZ(Transform& t, float end, float duration, bool snapping) {
  return MoveAxis(t, 2, end, duration, snapping, false);
}
Tween Tween::LocalMove(Transform& t, Vector3 end, float duration, bool snapping) {
  Transform* p = &t;
  return Linked(To(PositionGetter(p), PositionSetter(p), end, duration).SetSnapping(snapping), t);
}
Tween Tween::LocalMoveX(Transform& t, float end, float duration, bool snapping) {
  return MoveAxis(t, 0, end, duration, snapping, true);
}
Tween Tween::LocalMoveY(Transform& t, float end, float duration, bool snapping) {
  return MoveAxis(t, 1, end, duration, snapping, true);
}
Tween Tween::LocalMoveZ(Transform& t, float end, float duration, bool snapping) {
  return MoveAxis(t, 2, end, duration, snapping, true);
}
Tween Tween::Scale(Transform& t, Vector3 end, float duration) {
  Transform* p = &t;
  return Linked(To(ScaleGetter(p), ScaleSetter(p), end, duration), t);
}
Tween Tween::Scale(Transform& t, float end, float duration) { return Scale(t, Vector3(end, end, end), duration); }

Tween Tween::Rotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode) {
  auto c = detail::Make<detail::RotateCore>(duration);
  c->transform = &t;
  c->local = false;
  c->mode = mode;
  c->endSetting = endEuler;
  return Linked(TweenAccess::Wrap(c), t);
}
Tween Tween::LocalRotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode) {
  auto c = detail::Make<detail::RotateCore>(duration);
  c->transform = &t;
  c->local = true;
  c->mode = mode;
  c->endSetting = endEuler;
  return Linked(TweenAccess::Wrap(c), t);
}

// Builds a path of n equal stretches: zero, n - 1 shrinking peaks that alternate in direction, and
// zero. With n = 4 and an elasticity of 0.5 the peaks are 1, -0.375 and 0.5 times the punch. With
// n = 1 there is no peak and the value does not move.
Tween Tween::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                   float duration, int vibrato, float elasticity) {
  elasticity = Mathf::Clamp01(elasticity);
  const int n = Swings(duration, vibrato);
  std::vector<Vector3> points{Vector3::Zero()};
  for (int i = 0; i < n; ++i) {
    float decay = 1.0f - static_cast<float>(i) / static_cast<float>(n);
    if (i == n - 1) break;
    points.push_back(i % 2 == 0 ? punch * decay : punch * (-decay * elasticity));
  }
  points.push_back(Vector3::Zero());
  return MakePath(std::move(getter), std::move(setter), std::move(points), duration);
}

// With fadeOut and n = 4 the three jolts have strengths 1, 0.75 and 0.5; without it they keep full
// strength. The points are drawn here, once, so loops and restarts repeat the same shake.
Tween Tween::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                   Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  auto& rng = detail::ShakeRandom();
  std::uniform_real_distribution<float> uni(-1.0f, 1.0f);
  randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
  const int n = Swings(duration, vibrato);
  std::vector<Vector3> points{Vector3::Zero()};
  Vector3 dir = Vector3(uni(rng), uni(rng), uni(rng)).Normalized();
  // A zero vector has no direction to turn, so a fixed one takes its place.
  if (dir == Vector3::Zero()) dir = Vector3::Right();
  for (int i = 0; i < n - 1; ++i) {
    float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
    points.push_back(Vector3::Scale(dir, strength) * fade);
    // The next jolt leaves roughly the opposite way, turned by up to `randomness` degrees.
    Vector3 axis = Vector3(uni(rng), uni(rng), uni(rng)).Normalized();
    if (axis == Vector3::Zero()) axis = Vector3::Up();
    dir = (Quaternion::AngleAxis(uni(rng) * randomness, axis) * -dir).Normalized();
  }
  points.push_back(Vector3::Zero());
  return MakePath(std::move(getter), std::move(setter), std::move(points), duration);
}

Tween Tween::PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Linked(Punch(PositionGetter(&t), PositionSetter(&t), punch, duration, vibrato, elasticity), t);
}
Tween Tween::PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Linked(Punch(ScaleGetter(&t), ScaleSetter(&t), punch, duration, vibrato, elasticity), t);
}
Tween Tween::PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
  EulerAccess a;
  return Linked(Punch(RotationGetter(&t, a), RotationSetter(&t, a), punch, duration, vibrato, elasticity), t);
}
Tween Tween::ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                           bool fadeOut) {
  return Linked(Shake(PositionGetter(&t), PositionSetter(&t), duration, strength, vibrato, randomness, fadeOut), t);
}
Tween Tween::ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                           bool fadeOut) {
  EulerAccess a;
  return Linked(
      Shake(RotationGetter(&t, a), RotationSetter(&t, a), duration, strength, vibrato, randomness, fadeOut), t);
}
Tween Tween::ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                        bool fadeOut) {
  return Linked(Shake(ScaleGetter(&t), ScaleSetter(&t), duration, strength, vibrato, randomness, fadeOut), t);
}

// A zero-length tween whose first move after the delay completes it at once. The function sits in
// onComplete, so setting OnComplete on the returned handle replaces it.
Tween Tween::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
  auto c = detail::Make<detail::CallCore>(0.0f);
  c->delay = std::max(0.0f, delay);
  c->onComplete = std::move(fn);
  c->unscaled = ignoreTimeScale;
  return TweenAccess::Wrap(c);
}

// The new sequence is already registered, so it has to be filled before the next tick; an empty
// one has a length of 0 and would complete and be killed there.
Sequence Tween::NewSequence() {
  auto c = detail::Make<detail::SequenceCore>(0.0f);
  return TweenAccess::WrapSequence(c);
}

// ---- settings -------------------------------------------------------------------------------------------------

namespace {
// Settings that shape the timeline are fixed once a tween has started or joined a sequence.
bool Editable(const std::shared_ptr<TweenCore>& c, const char* what) {
  if (!c || c->killed) return false;
  if (c->started || c->inSequence) {
    Log::Warning(std::string("Tween: ") + what + " ignored on a tween that has started or is in a sequence");
    return false;
  }
  return true;
}
}  // namespace

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (m_core) {
    m_core->ease = ease;
    m_core->overshoot = overshootOrAmplitude;
    m_core->period = period;
    // A custom function left in place would win over the new setting in EaseAt.
    m_core->customEase = nullptr;
  }
  return *this;
}
Tween& Tween::SetEase(AnimationCurve curve) {
  if (m_core) m_core->customEase = [curve = std::move(curve)](float s) { return curve.Evaluate(s); };
  return *this;
}
Tween& Tween::SetEase(std::function<float(float)> fn) {
  if (m_core) m_core->customEase = std::move(fn);
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (Editable(m_core, "SetDelay")) m_core->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (Editable(m_core, "SetLoops")) {
    // A count of 0 becomes 1, and values below -1 become -1, the endless setting.
    m_core->loops = loops == 0 ? 1 : std::max(-1, loops);
    m_core->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (m_core) m_core->unscaled = ignoreTimeScale;
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  if (Editable(m_core, "SetRelative")) m_core->relative = relative;
  return *this;
}
// Makes the tween run from the given value to the current one. Each core type has its own flag,
// hence the casts. The values are read here, so SetRelative has to come before From to have an
// effect.
Tween& Tween::From() {
  if (!Editable(m_core, "From")) return *this;
  auto* c = m_core.get();
  bool ok = true;
  if (auto* v = dynamic_cast<detail::ValueCore<float>*>(c)) v->fromMode = true;
  else if (auto* v2 = dynamic_cast<detail::ValueCore<Vector2>*>(c)) v2->fromMode = true;
  else if (auto* v3 = dynamic_cast<detail::ValueCore<Vector3>*>(c)) v3->fromMode = true;
  else if (auto* vc = dynamic_cast<detail::ValueCore<Color>*>(c)) vc->fromMode = true;
  else if (auto* a = dynamic_cast<detail::AlphaCore*>(c)) a->fromMode = true;
  else if (auto* r = dynamic_cast<detail::RotateCore*>(c)) r->fromMode = true;
  else ok = false;
  if (!ok) {
    Log::Warning("Tween: From is not available for this kind of tween");
    return *this;
  }
  // The target shows the start value at once.
  c->captured = true;
  c->Capture();
  // Calling ApplyAt directly leaves started false, so the delay and onStart are still to come.
  c->ApplyAt(0, 0, 0, true, true);
  return *this;
}
// With autoKill off, a finished tween stays registered and can be restarted or played backwards
// until it is killed.
Tween& Tween::SetAutoKill(bool autoKill) {
  if (m_core) m_core->autoKill = autoKill;
  return *this;
}
Tween& Tween::SetId(std::string id) {
  if (m_core) m_core->id = std::move(id);
  return *this;
}
Tween& Tween::SetTarget(const void* target) {
  if (m_core) m_core->target = target;
  return *this;
}
Tween& Tween::SetLink(const Lifetime& object) {
  if (m_core) {
    m_core->link = object.Token();
    if (!m_core->target) m_core->target = &object;
  }
  return *this;
}
Tween& Tween::SetTimeScale(float scale) {
  // Negative values become 0, which freezes the tween; PlayBackwards is the way to reverse it.
  if (m_core) m_core->timeScale = std::max(0.0f, scale);
  return *this;
}
Tween& Tween::SetSnapping(bool snapping) {
  if (m_core) m_core->snapping = snapping;
  return *this;
}

// Each event holds one function, so a second call replaces the first.
#define VTA_TWEEN_CALLBACK(Name, member)                 \
  Tween& Tween::Name(std::function<void()> fn) {         \
    if (m_core) m_core->member = std::move(fn);          \
    return *this;                                        \
  }
VTA_TWEEN_CALLBACK(OnStart, onStart)
VTA_TWEEN_CALLBACK(OnPlay, onPlay)
VTA_TWEEN_CALLBACK(OnPause, onPause)
VTA_TWEEN_CALLBACK(OnUpdate, onUpdate)
VTA_TWEEN_CALLBACK(OnStepComplete, onStepComplete)
VTA_TWEEN_CALLBACK(OnComplete, onComplete)
VTA_TWEEN_CALLBACK(OnKill, onKill)
VTA_TWEEN_CALLBACK(OnRewind, onRewind)
#undef VTA_TWEEN_CALLBACK

// ---- control --------------------------------------------------------------------------------------------------

namespace {
bool Controllable(const std::shared_ptr<TweenCore>& c) {
  if (!c || c->killed) return false;
  if (c->inSequence) {
    Log::Warning("Tween: a tween inside a sequence is controlled through its sequence");
    return false;
  }
  return true;
}
void Resume(TweenCore& c) {
  if (c.playing) return;
  c.playing = true;
  // Before the first move onPlay is left to Goto, which fires it right after onStart.
  if (c.started) detail::Fire(c.onPlay);
}
}  // namespace

void Tween::Play() {
  if (Controllable(m_core)) Resume(*m_core);
}
void Tween::Pause() {
  if (!Controllable(m_core) || !m_core->playing) return;
  m_core->playing = false;
  detail::Fire(m_core->onPause);
}
void Tween::TogglePause() {
  if (!Controllable(m_core)) return;
  if (m_core->playing) Pause(); else Play();
}
void Tween::PlayForward() {
  if (!Controllable(m_core)) return;
  m_core->backwards = false;
  Resume(*m_core);
}
void Tween::PlayBackwards() {
  if (!Controllable(m_core)) return;
  m_core->backwards = true;
  Resume(*m_core);
}
void Tween::Restart(bool includeDelay) {
  if (!Controllable(m_core)) return;
  detail::RewindCore(*m_core, includeDelay);
  m_core->backwards = false;
  Resume(*m_core);
}
void Tween::Rewind(bool includeDelay) {
  if (!Controllable(m_core)) return;
  detail::RewindCore(*m_core, includeDelay);
  m_core->playing = false;
}
void Tween::Complete() {
  if (Controllable(m_core)) detail::CompleteCore(*m_core);
}
void Tween::Kill(bool complete) {
  if (Controllable(m_core)) detail::Kill(*m_core, complete);
}
// The position includes loops: 2.5 on a 1 s tween is the middle of its third loop. The delay
// counts as over, and callbacks on the way fire.
void Tween::Goto(float position, bool andPlay) {
  if (!Controllable(m_core)) return;
  m_core->elapsedDelay = m_core->delay;
  detail::Goto(*m_core, std::max(0.0, static_cast<double>(position)));
  if (m_core->killed) return;
  if (andPlay) Resume(*m_core);
  else m_core->playing = false;
}

// ---- state ----------------------------------------------------------------------------------------------------

bool Tween::IsActive() const { return m_core && !m_core->killed; }
// A sequence child has playing set by Adopt but reports false here, because it does not run on its
// own.
bool Tween::IsPlaying() const { return IsActive() && m_core->playing && !m_core->inSequence; }
// Stays true after autoKill, since killing does not clear complete.
bool Tween::IsComplete() const { return m_core && m_core->complete; }
bool Tween::IsBackwards() const { return m_core && m_core->backwards; }
bool Tween::IsInSequence() const { return m_core && m_core->inSequence; }
float Tween::Duration(bool includeLoops) const {
  if (!m_core) return 0;
  return includeLoops ? static_cast<float>(m_core->Total()) : m_core->duration;
}
float Tween::Elapsed(bool includeLoops) const {
  if (!m_core) return 0;
  if (includeLoops) return static_cast<float>(m_core->position);
  // At position 2.3 of a looping 1 s tween, loop is 2 and the result is 0.3.
  return static_cast<float>(m_core->position - m_core->loop * static_cast<double>(m_core->duration));
}
float Tween::ElapsedPercentage(bool includeLoops) const {
  float d = Duration(includeLoops);
  if (!m_core || std::isinf(d)) return 0;
  if (d <= 0) return m_core->complete ? 1.0f : 0.0f;
  return Elapsed(includeLoops) / d;
}
float Tween::ElapsedDelay() const { return m_core ? static_cast<float>(m_core->elapsedDelay) : 0.0f; }
int Tween::CompletedLoops() const { return m_core ? m_core->completedLoops : 0; }
int Tween::Loops() const { return m_core ? m_core->loops : 0; }
const std::string& Tween::Id() const {
  static const std::string empty;
  return m_core ? m_core->id : empty;
}

// ---- all tweens -----------------------------------------------------------------------------------------------

int Tween::Kill(const void* target, bool complete) {
  return TweenManager::Get().ForTarget(target, [complete](TweenCore& c) { detail::Kill(c, complete); });
}
int Tween::KillById(const std::string& id, bool complete) {
  int n = 0;
  // The assignment copies the list, since onKill or onComplete may add tweens while it is walked.
  auto snapshot = TweenManager::Get().All();
  for (auto& c : snapshot) {
    if (c->killed || c->inSequence || c->id != id) continue;
    detail::Kill(*c, complete);
    ++n;
  }
  return n;
}
int Tween::KillAll(bool complete) {
  int n = 0;
  auto snapshot = TweenManager::Get().All();
  for (auto& c : snapshot) {
    if (c->killed || c->inSequence) continue;
    detail::Kill(*c, complete);
    ++n;
  }
  return n;
}
// Passing false for alsoPaused means tweens already paused neither fire onPause again nor count.
int Tween::Pause(const void* target) {
  return TweenManager::Get().ForTarget(
      target,
      [](TweenCore& c) {
        c.playing = false;
        detail::Fire(c.onPause);
      },
      false);
}
int Tween::Play(const void* target) {
  return TweenManager::Get().ForTarget(target, [](TweenCore& c) { Resume(c); });
}
int Tween::Complete(const void* target) {
  return TweenManager::Get().ForTarget(target, [](TweenCore& c) { detail::CompleteCore(c); });
}
bool Tween::IsTweening(const void* target, bool alsoPaused) {
  // No callback runs here, so the live list is walked without a copy. Tweens whose linked object
  // is gone are left out even before Tick removes them.
  for (auto& c : TweenManager::Get().All()) {
    if (c->killed || c->inSequence || c->target != target || !target || c->LinkDead()) continue;
    if (alsoPaused || c->playing) return true;
  }
  return false;
}
// Finished tweens kept with autoKill off count as active.
int Tween::ActiveCount() {
  int n = 0;
  for (auto& c : TweenManager::Get().All()) n += (!c->killed && !c->inSequence && !c->LinkDead()) ? 1 : 0;
  return n;
}
int Tween::PlayingCount() {
  int n = 0;
  for (auto& c : TweenManager::Get().All())
    n += (!c->killed && !c->inSequence && !c->LinkDead() && c->playing) ? 1 : 0;
  return n;
}
// Unset as the default would leave EaseAt with no curve to choose, so it turns into OutQuad.
void Tween::SetDefaultEase(Ease ease) { detail::Defaults().defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease; }
Ease Tween::DefaultEase() { return detail::Defaults().defaultEase; }
void Tween::SetGlobalTimeScale(float scale) { detail::Defaults().globalScale = std::max(0.0f, scale); }
float Tween::GlobalTimeScale() { return detail::Defaults().globalScale; }
void Tween::Step(float scaledDelta, float unscaledDelta) { TweenManager::Get().Tick(scaledDelta, unscaledDelta); }

// ---- sequences ------------------------------------------------------------------------------------------------

detail::SequenceCore* Sequence::Seq() const {
  return m_core ? dynamic_cast<detail::SequenceCore*>(m_core.get()) : nullptr;
}

namespace {
// A started child already has captured values and a position of its own, so it is refused. The
// comparison with seq keeps a sequence from containing itself.
bool Adoptable(detail::SequenceCore* seq, const std::shared_ptr<TweenCore>& child) {
  if (!seq || seq->killed) return false;
  if (seq->started) {
    Log::Warning("Sequence: children cannot be added once it has started");
    return false;
  }
  if (!child || child->killed || child->inSequence || child->started || child.get() == seq) {
    Log::Warning("Sequence: only a fresh tween that is in no other sequence can be added");
    return false;
  }
  return true;
}
void Adopt(detail::SequenceCore* seq, const std::shared_ptr<TweenCore>& child, double at) {
  child->inSequence = true;
  child->playing = true;
  child->autoKill = false;
  // Endless loops would make the duration infinite in Recompute, so this comes before it.
  if (child->loops < 0) {
    Log::Warning("Tween: endless loops are not allowed inside a sequence; playing once");
    child->loops = 1;
  }
  detail::SequenceCore::Item it;
  it.start = std::max(0.0, at);
  it.tween = child;
  it.order = seq->nextOrder++;
  seq->items.push_back(std::move(it));
  seq->lastStart = std::max(0.0, at);
  seq->Recompute();
}
void AddCallback(detail::SequenceCore* seq, std::function<void()> fn, double at) {
  if (!seq || seq->killed) return;
  if (seq->started) {
    Log::Warning("Sequence: children cannot be added once it has started");
    return;
  }
  detail::SequenceCore::Item it;
  it.start = std::max(0.0, at);
  // An empty function would look like a tween entry to MoveLocal, so a do-nothing one replaces it.
  it.callback = fn ? std::move(fn) : [] {};
  it.order = seq->nextOrder++;
  seq->items.push_back(std::move(it));
  seq->Recompute();
}
// Equal shifts keep the order, but the duration is stale until the caller runs Recompute.
void ShiftAll(detail::SequenceCore* seq, double by) {
  for (auto& it : seq->items) it.start += by;
}
}  // namespace

// Places the tween at the current end. Appending tweens of 1 s and 2 s puts them at 0 and 1 and
// makes the length 3; a Join after that also starts at 1.
Sequence& Sequence::Append(Tween t) {
  auto* seq = Seq();
  if (Adoptable(seq, t.m_core)) Adopt(seq, t.m_core, seq->duration);
  return *this;
}
Sequence& Sequence::Prepend(Tween t) {
  auto* seq = Seq();
  if (!Adoptable(seq, t.m_core)) return *this;
  ShiftAll(seq, t.m_core->delay + t.m_core->Total());
  // Adopt sets lastStart to 0, so a following Join runs along with the prepended tween.
  Adopt(seq, t.m_core, 0);
  return *this;
}
Sequence& Sequence::Join(Tween t) {
  auto* seq = Seq();
  if (Adoptable(seq, t.m_core)) Adopt(seq, t.m_core, seq->lastStart);
  return *this;
}
// Overlaps are allowed; an insert past the end leaves a gap and lengthens the sequence.
Sequence& Sequence::Insert(float atPosition, Tween t) {
  auto* seq = Seq();
  if (Adoptable(seq, t.m_core)) Adopt(seq, t.m_core, atPosition);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  auto* seq = Seq();
  if (!seq || seq->killed || seq->started) return *this;
  // An interval is an empty stretch at the end: a callback-less marker keeps the length.
  detail::SequenceCore::Item it;
  // With a length of 3, an interval of 0.5 puts the marker at 3.5, where the next Append starts.
  it.start = seq->duration + std::max(0.0f, seconds);
  it.callback = [] {};
  it.order = seq->nextOrder++;
  seq->items.push_back(std::move(it));
  seq->Recompute();
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  auto* seq = Seq();
  if (!seq || seq->killed || seq->started) return *this;
  ShiftAll(seq, std::max(0.0f, seconds));
  // With nothing to shift, the gap would be lost, so a marker holds it.
  if (seq->items.empty()) {
    detail::SequenceCore::Item it;
    it.start = std::max(0.0f, seconds);
    it.callback = [] {};
    it.order = seq->nextOrder++;
    seq->items.push_back(std::move(it));
  }
  seq->Recompute();
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  auto* seq = Seq();
  if (seq) AddCallback(seq, std::move(fn), seq->duration);
  return *this;
}
// Nothing is shifted. Entries already at 0 keep their place before this one, since ties follow the
// order of insertion.
Sequence& Sequence::PrependCallback(std::function<void()> fn) {
  auto* seq = Seq();
  if (seq) AddCallback(seq, std::move(fn), 0);
  return *this;
}
// A time past the end lengthens the sequence, as a callback counts in Recompute with a span of 0.
Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> fn) {
  auto* seq = Seq();
  if (seq) AddCallback(seq, std::move(fn), atPosition);
  return *this;
}

}  // namespace engine
