/*
 * Plays one state machine per layer, keeping the changing data in m_values and m_layers, which
 * match the controller's parameters and layers index by index. Initialize rebuilds both from the
 * controller's defaults. Parameter setters and Play only store values and requests; Step acts on
 * them, with StepLayer entering, advancing and leaving states on each layer and asking
 * TryTransitions for a change when no fade is running. Root motion and then the IK pass follow
 * once the layers are done. Behaviours and clip events are called in the middle of a step, so they
 * see a layer partway through its update.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Callers that passed a hash have no name to show, so the warning falls back to the number.
std::string Describe(int hash, std::string_view name) {
  return name.empty() ? "hash " + std::to_string(hash) : "'" + std::string(name) + "'";
}

bool IsBoolLike(AnimatorControllerParameterType t) {
  return t == AnimatorControllerParameterType::Bool || t == AnimatorControllerParameterType::Trigger;
}

}  // namespace

// Accepts either form of the name: the state's own, or the layer-qualified "Layer.State" that Info
// hashes into fullPathHash.
bool AnimatorStateInfo::IsName(std::string_view n) const {
  int h = Animator::StringToHash(n);
  return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view t) const { return Animator::StringToHash(t) == tagHash; }

int Animator::StringToHash(std::string_view name) {
  // FNV-1a, 32 bits.
  uint32_t h = 2166136261u;
  // Reading bytes as unsigned keeps characters above 127 from being sign-extended, which would
  // change the upper bits of the hash. The multiplication wraps modulo 2^32, and the result may be
  // negative as an int.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  m_controller = std::move(controller);
  Initialize();
}

// Drops all playing states without calling OnStateExit. Each layer is left with state -1, which
// StepLayer takes as the cue to enter the default state on the next step.
void Animator::Initialize() {
  m_values.clear();
  m_layers.clear();
  m_initialized = static_cast<bool>(m_controller);
  if (!m_controller) return;
  for (auto& p : m_controller->Parameters()) {
    // The three defaults are copied whatever the parameter's type; the typed getters and setters
    // then use just their own slot. The order of pushes must follow Parameters(), since ParamIndex
    // results index both lists.
    ParamValue v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.defaultBool;
    m_values.push_back(v);
  }
  for (size_t i = 0; i < m_controller->Layers().size(); ++i) {
    LayerState ls;
    // The base layer gets full weight, whatever its defaultWeight says.
    ls.weight = i == 0 ? 1.0f : m_controller->Layers()[i].defaultWeight;
    m_layers.push_back(ls);
  }
}

void Animator::ResetRuntime() { Initialize(); }
void Animator::Rebind() { Initialize(); }

// The flag limits the reset to a real off-and-on cycle, so parameters set before the first enable
// survive it.
void Animator::OnEnable() {
  if (m_wasDisabled && !keepStateOnDisable) ResetRuntime();
  m_wasDisabled = false;
}

void Animator::OnDisable() { m_wasDisabled = true; }

void Animator::Update() {
  Step(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

// ---- parameters -------------------------------------------------------------------------------------------

const std::vector<AnimatorControllerParameter>& Animator::Parameters() const {
  // The function returns a reference, so the empty list has to outlive the call.
  static const std::vector<AnimatorControllerParameter> none;
  return m_controller ? m_controller->Parameters() : none;
}

// Gives the first match, or -1. The index is valid for Parameters(); callers also check it against
// m_values before reading a value, unless FindParam has done so.
int Animator::ParamIndex(int hash) const {
  const auto& ps = Parameters();
  for (size_t i = 0; i < ps.size(); ++i)
    if (ps[i].nameHash == hash) return static_cast<int>(i);
  return -1;
}

bool Animator::HasParameter(std::string_view name) const {
  for (auto& p : Parameters())
    if (p.name == name) return true;
  return false;
}

bool Animator::HasParameter(int hash) const { return ParamIndex(hash) >= 0; }

// The shared gate for the typed accessors: a null result means a warning was logged and the caller
// must not touch m_values. `op` is the method name shown in that warning, and `typed` false skips
// the type check.
const AnimatorControllerParameter* Animator::FindParam(int hash, std::string_view name,
                                                       AnimatorControllerParameterType type, bool typed,
                                                       const char* op) const {
  int i = ParamIndex(hash);
  // m_values is a snapshot sized by Initialize, so a parameter added to the controller later has
  // an index but no value yet.
  if (i < 0 || static_cast<size_t>(i) >= m_values.size()) {
    Log::Warning(std::string("Animator.") + op + ": parameter " + Describe(hash, name) + " does not exist.");
    return nullptr;
  }
  const auto& p = Parameters()[i];
  // Bool and Trigger share the b slot and may stand in for each other, so SetBool works on a
  // trigger. Int and Float are not interchangeable.
  bool ok = !typed || p.type == type || (IsBoolLike(p.type) && IsBoolLike(type));
  if (!ok) {
    Log::Warning(std::string("Animator.") + op + ": parameter " + Describe(hash, name) + " is of another type.");
    return nullptr;
  }
  return &p;
}

void Animator::SetBool(int hash, bool value, std::string_view name) {
  if (FindParam(hash, name, AnimatorControllerParameterType::Bool, true, "SetBool"))
    m_values[ParamIndex(hash)].b = value;
}

bool Animator::GetBool(int hash, std::string_view name) const {
  if (!FindParam(hash, name, AnimatorControllerParameterType::Bool, true, "GetBool")) return false;
  return m_values[ParamIndex(hash)].b;
}

// A trigger is a bool that stays set until ResetTrigger, SetBool or Initialize clears it, or a
// transition that lists it starts.
void Animator::SetTrigger(int hash, std::string_view name) {
  if (FindParam(hash, name, AnimatorControllerParameterType::Trigger, true, "SetTrigger"))
    m_values[ParamIndex(hash)].b = true;
}

void Animator::ResetTrigger(int hash, std::string_view name) {
  if (FindParam(hash, name, AnimatorControllerParameterType::Trigger, true, "ResetTrigger"))
    m_values[ParamIndex(hash)].b = false;
}

void Animator::SetInteger(int hash, int value, std::string_view name) {
  if (FindParam(hash, name, AnimatorControllerParameterType::Int, true, "SetInteger"))
    m_values[ParamIndex(hash)].i = value;
}

int Animator::GetInteger(int hash, std::string_view name) const {
  if (!FindParam(hash, name, AnimatorControllerParameterType::Int, true, "GetInteger")) return 0;
  return m_values[ParamIndex(hash)].i;
}

void Animator::SetFloat(int hash, float value, std::string_view name) {
  if (FindParam(hash, name, AnimatorControllerParameterType::Float, true, "SetFloat")) {
    auto& v = m_values[ParamIndex(hash)];
    v.f = value;
    // A direct set also stops the damping, or the next damped call would carry on with the old
    // momentum.
    v.velocity = 0;
  }
}

float Animator::GetFloat(int hash, std::string_view name) const {
  if (!FindParam(hash, name, AnimatorControllerParameterType::Float, true, "GetFloat")) return 0.0f;
  return m_values[ParamIndex(hash)].f;
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  int hash = StringToHash(name);
  // Checked here as well as in the overload below so that the warning can show the name; the hash
  // overload knows only the number.
  if (!FindParam(hash, name, AnimatorControllerParameterType::Float, true, "SetFloat")) return;
  SetFloat(hash, value, dampTime, deltaTime);
}

// Call it once per frame with the same target to glide there; the velocity kept in the parameter's
// slot links one call to the next.
void Animator::SetFloat(int hash, float target, float dampTime, float dt) {
  if (!FindParam(hash, {}, AnimatorControllerParameterType::Float, true, "SetFloat")) return;
  auto& v = m_values[ParamIndex(hash)];
  // Without a damping time the value jumps to the target. With a damping time but no elapsed time,
  // value and velocity both stay as they are.
  if (dampTime <= 0.0f || dt <= 0.0f) {
    if (dampTime <= 0.0f) {
      v.f = target;
      v.velocity = 0;
    }
    return;
  }
  // A critically damped spring towards the target that never overshoots it.
  const float omega = 2.0f / dampTime;
  const float x = omega * dt;
  // A polynomial approximation of exp(-x), which stays stable for large steps. From 0 at rest
  // towards 1 with dampTime 0.2 and dt 0.1: omega is 10, x is 1, decay is about 0.368, temp is -1,
  // and the value becomes 1 - 2 * 0.368, about 0.26.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = v.f - target;
  const float temp = (v.velocity + omega * change) * dt;
  v.velocity = (v.velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Approaching from below, a result above the target has overshot; approaching from above, one at
  // or below it has arrived. Either way the value lands on the target and the spring comes to
  // rest.
  if ((target - v.f > 0.0f) == (out > target)) {
    out = target;
    v.velocity = 0;
  }
  v.f = out;
}

// ---- states -----------------------------------------------------------------------------------------------

const AnimatorState* Animator::StateAt(int layer, int index) const {
  // Null for a missing controller, a bad layer or a bad index, including the -1 of a layer that
  // has not entered a state. Callers rely on this instead of checking ranges themselves.
  if (!m_controller || layer < 0 || layer >= static_cast<int>(m_controller->Layers().size())) return nullptr;
  const auto& states = m_controller->Layers()[layer].stateMachine.states;
  if (index < 0 || index >= static_cast<int>(states.size())) return nullptr;
  return &states[index];
}

// Clip seconds per animator second. A speed parameter that cannot be found counts as 1 and logs
// nothing, so the state plays at its own speed.
float Animator::StateRate(const AnimatorState& s) const {
  float mult = 1.0f;
  if (!s.speedParameter.empty()) {
    int i = ParamIndex(StringToHash(s.speedParameter));
    if (i >= 0 && static_cast<size_t>(i) < m_values.size()) mult = m_values[i].f;
  }
  return s.speed * mult;
}

AnimatorStateInfo Animator::Info(int layer, const Playing& p) const {
  AnimatorStateInfo info;
  int index = p.state;
  // Before the first step nothing has been entered, so the default state is reported, with a
  // normalized time of 0.
  if (index < 0 && m_controller && layer >= 0 && layer < static_cast<int>(m_controller->Layers().size()))
    index = m_controller->Layers()[layer].stateMachine.DefaultIndex();
  const AnimatorState* s = StateAt(layer, index);
  if (!s) return info;
  info.name = s->Name();
  info.shortNameHash = s->NameHash();
  info.fullPathHash = StringToHash(m_controller->Layers()[layer].name + "." + s->Name());
  info.tagHash = StringToHash(s->tag);
  info.length = s->Length();
  info.speed = s->speed;
  // Divides the state's own speed back out to leave the parameter's factor; a speed of 0 would
  // make that a division by zero, so 1 is reported.
  info.speedMultiplier = s->speed != 0.0f ? StateRate(*s) / s->speed : 1.0f;
  info.loop = s->Loops();
  // Not wrapped for loops: 5 seconds into a 2 second clip gives 2.5, halfway through the third
  // pass.
  info.normalizedTime = p.state < 0 ? 0.0f : p.time / s->Length();
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(m_layers.size())) return {};
  return Info(layer, m_layers[layer].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  // Outside a fade `next` holds state -1, which Info would report as the default state, so an
  // empty info is returned instead.
  if (layer < 0 || layer >= static_cast<int>(m_layers.size()) || !m_layers[layer].inTransition) return {};
  return Info(layer, m_layers[layer].next);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < static_cast<int>(m_layers.size()) && m_layers[layer].inTransition;
}

std::string Animator::GetLayerName(int layer) const {
  if (!m_controller || layer < 0 || layer >= static_cast<int>(m_controller->Layers().size())) return {};
  return m_controller->Layers()[layer].name;
}

int Animator::GetLayerIndex(std::string_view name) const {
  if (!m_controller) return -1;
  const auto& layers = m_controller->Layers();
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == name) return static_cast<int>(i);
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < static_cast<int>(m_layers.size()) ? m_layers[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer >= 0 && layer < static_cast<int>(m_layers.size())) m_layers[layer].weight = Mathf::Clamp01(weight);
}

bool Animator::HasState(int layer, int stateHash) const {
  if (!m_controller || layer < 0 || layer >= static_cast<int>(m_controller->Layers().size())) return false;
  const auto& layerRef = m_controller->Layers()[layer];
  for (auto& s : layerRef.stateMachine.states)
    if (s.NameHash() == stateHash || StringToHash(layerRef.name + "." + s.Name()) == stateHash) return true;
  return false;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  Play(StringToHash(stateName), layer, normalizedTime);
}

// Stores a request on the first matching layer and state; StepLayer carries it out. A second call
// for the same layer before that step replaces the first.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
  if (!m_controller) return;
  if (!m_initialized) Initialize();
  const int layers = static_cast<int>(m_controller->Layers().size());
  // A negative layer searches them all. Otherwise the range holds just that layer, or nothing when
  // it is past the end, which leads to the warning below.
  for (int l = layer < 0 ? 0 : layer; l < (layer < 0 ? layers : std::min(layer + 1, layers)); ++l) {
    const auto& layerRef = m_controller->Layers()[l];
    for (size_t i = 0; i < layerRef.stateMachine.states.size(); ++i) {
      const auto& s = layerRef.stateMachine.states[i];
      if (s.NameHash() != stateHash && StringToHash(layerRef.name + "." + s.Name()) != stateHash) continue;
      auto& ls = m_layers[l];
      ls.pending = true;
      ls.pendingState = static_cast<int>(i);
      // The sign of normalizedTime carries two meanings: below 0 asks to leave an already playing
      // state alone, and the start time itself is then raised to 0.
      ls.pendingKeepIfPlaying = normalizedTime < 0.0f;
      ls.pendingTime = std::max(0.0f, normalizedTime);
      ls.pendingFade = 0;
      return;
    }
  }
  Log::Warning("Animator.Play: state " + std::to_string(stateHash) + " could not be found");
}

void Animator::CrossFade(std::string_view stateName, float seconds, int layer, float normalizedTime) {
  // Raising the time to at least 0 turns off the keep-if-playing rule, so fading to the state that
  // already plays starts it again.
  Play(stateName, layer, std::max(0.0f, normalizedTime));
  for (auto& ls : m_layers)
    if (ls.pending && ls.pendingFade == 0) ls.pendingFade = std::max(0.0f, seconds);
}

// ---- the update -------------------------------------------------------------------------------------------

void Animator::Enter(int layer, Playing& p, int state, float normalizedTime) {
  const AnimatorState* s = StateAt(layer, state);
  p.state = state;
  // The start time and the cycle offset are fractions of the length: 0.25 plus 0.5 in a 2 second
  // state starts at 1.5 seconds.
  p.time = s ? (normalizedTime + s->cycleOffset) * s->Length() : 0.0f;
  // Marks the state as just entered, so Advance lets an event that sits exactly on the start time
  // fire.
  p.prevTime = -1.0f;
  if (!s) return;
  AnimatorStateInfo info = Info(layer, p);
  // Looping over a copy keeps the iteration valid, and the behaviours alive, if a callback changes
  // the state's list.
  auto behaviours = s->behaviours;
  for (auto& b : behaviours) Guarded([&] { b->OnStateEnter(*this, info, layer); });
}

// Must run before the Playing it is given is overwritten, since the info handed to the behaviours
// is built from its state and time.
void Animator::Exit(int layer, const Playing& p) {
  const AnimatorState* s = StateAt(layer, p.state);
  if (!s) return;
  AnimatorStateInfo info = Info(layer, p);
  auto behaviours = s->behaviours;
  for (auto& b : behaviours) Guarded([&] { b->OnStateExit(*this, info, layer); });
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool justEntered) {
  // Time that runs backwards, as with a negative speed, fires no events.
  if (clip.events.empty() || to < from) return;
  const float len = clip.length;
  // The start is excluded because the previous step already included it as its end; otherwise an
  // event on the boundary would fire twice. Right after entry there was no previous step, so the
  // start counts.
  auto passed = [&](float t) { return (justEntered ? t >= from : t > from) && t <= to; };
  // A callback event runs its callback; a named one goes to the object's event receivers.
  auto Send = [this](const AnimationEvent& e) {
    if (e.callback) Guarded(e.callback);
    if (e.functionName.empty()) return;
    for (auto* r : Object().GetComponents<AnimationEventReceiver>()) Guarded([&] { r->OnAnimationEvent(e); });
  };
  for (const auto& e : clip.events) {
    if (!clip.loop || len <= 0.0f) {
      if (passed(e.time)) Send(e);
      continue;
    }
    // Both times are unwrapped, so each pass k of the loop is tested in turn. With length 1, an
    // event at 0.2 and a step from 0.9 to 2.3, k runs from 0 to 2 and the event fires at 1.2 and
    // 2.2.
    for (int k = static_cast<int>(std::floor(from / len)); k <= static_cast<int>(std::floor(to / len)); ++k)
      if (passed(e.time + k * len)) Send(e);
  }
}

void Animator::Advance(int layer, Playing& p, float dt) {
  const AnimatorState* s = StateAt(layer, p.state);
  if (!s) return;
  const bool justEntered = p.prevTime < 0.0f;
  const float from = p.time;
  // Time moves even for a state without a motion, so such a state can still reach an exit time.
  p.time += dt * StateRate(*s);
  p.prevTime = from;
  if (s->motion) {
    FireEvents(*s->motion, from, p.time, justEntered);
    const float len = s->Length();
    // Only the sampling time is wrapped or clamped; p.time keeps growing because loop counts and
    // exit times depend on it. At 2.1 seconds of a 2 second clip, a loop samples 0.1 and a
    // one-shot holds its end at 2.
    const float clipTime = s->Loops() ? Mathf::Repeat(p.time, len) : Mathf::Clamp(p.time, 0.0f, len);
    Guarded([&] { s->motion->Sample(Object(), clipTime); });
  }
  AnimatorStateInfo info = Info(layer, p);
  auto behaviours = s->behaviours;
  for (auto& b : behaviours) Guarded([&] { b->OnStateUpdate(*this, info, layer); });
}

// Only rules out muted transitions and those with neither conditions nor an exit time, which would
// otherwise fire at once. The conditions themselves are tested in TryTransitions.
bool Animator::ConditionsHold(const AnimatorStateTransition& t, const Playing& from) const {
  if (t.mute) return false;
  if (t.conditions.empty() && !t.hasExitTime) return false;
  (void)from;
  return true;
}

// Clears just the triggers this transition lists; others stay set for later transitions. Plain
// bools are left alone.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
  for (auto& c : t.conditions) {
    int i = ParamIndex(StringToHash(c.parameter));
    if (i >= 0 && Parameters()[i].type == AnimatorControllerParameterType::Trigger) m_values[i].b = false;
  }
}

void Animator::StartTransition(int layer, const AnimatorStateTransition& t, int destination) {
  ConsumeTriggers(t);
  LayerState& ls = m_layers[layer];
  const AnimatorState* from = StateAt(layer, ls.current.state);
  // A duration that is not fixed is a fraction of the state being left: 0.25 of a 2 second state
  // fades for 0.5 seconds.
  float duration = t.hasFixedDuration ? t.duration : t.duration * (from ? from->Length() : 1.0f);
  // Without a fade the old state must exit before `current` is reused for the new one. The new
  // state first advances on the next step.
  if (duration <= 0.0f) {
    Exit(layer, ls.current);
    Enter(layer, ls.current, destination, t.offset);
    return;
  }
  Enter(layer, ls.next, destination, t.offset);
  ls.inTransition = true;
  ls.fadeElapsed = 0;
  ls.fadeDuration = duration;
}

// Starts at most one transition and returns true if it did. StepLayer calls it after Advance, so
// exit times are judged on the time just reached.
bool Animator::TryTransitions(int layer) {
  const auto& sm = m_controller->Layers()[layer].stateMachine;
  LayerState& ls = m_layers[layer];
  auto check = [&](const AnimatorStateTransition& t, bool fromAny) {
    int dest = sm.IndexOf(t.destination);
    if (dest < 0) return false;
    // Any-state transitions are tested on every step without a fade, so one that still holds would
    // keep restarting its own destination unless that is allowed.
    if (fromAny && !t.canTransitionToSelf && dest == ls.current.state) return false;
    if (!ConditionsHold(t, ls.current)) return false;
    // Exit time, against the playing state.
    if (t.hasExitTime) {
      const AnimatorState* s = StateAt(layer, ls.current.state);
      if (!s) return false;
      const float len = s->Length();
      const float nt = ls.current.time / len;
      bool reached;
      // Below 1, a looping state can leave in every pass. With exitTime 0.75, a time of 1.8
      // qualifies by its fraction 0.8; a step from 0.7 to 1.1 jumps over the mark, and the change
      // of whole pass catches it.
      if (t.exitTime < 1.0f && s->Loops()) {
        const float prev = ls.current.prevTime < 0.0f ? nt : ls.current.prevTime / len;
        reached = nt - std::floor(nt) >= t.exitTime - 1e-5f || std::floor(nt) > std::floor(prev);
      } else {
        // For one-shots, and for exit times of 1 or more, the total counts: 2.5 means two and a
        // half passes since entry.
        reached = nt >= t.exitTime - 1e-5f;
      }
      if (!reached) return false;
    }
    // All conditions must hold; one that names an unknown parameter blocks the transition without
    // a warning.
    for (auto& c : t.conditions) {
      int i = ParamIndex(StringToHash(c.parameter));
      if (i < 0 || static_cast<size_t>(i) >= m_values.size()) return false;
      const auto& p = Parameters()[i];
      const auto& v = m_values[i];
      const float num = p.type == AnimatorControllerParameterType::Int ? static_cast<float>(v.i) : v.f;
      bool ok = false;
      switch (c.mode) {
        case AnimatorConditionMode::If: ok = v.b; break;
        case AnimatorConditionMode::IfNot: ok = !v.b; break;
        case AnimatorConditionMode::Greater: ok = num > c.threshold; break;
        case AnimatorConditionMode::Less: ok = num < c.threshold; break;
        case AnimatorConditionMode::Equals:
          // Ints are compared as ints, with the threshold's fraction cut off: 2.9 matches the
          // value 2. Floats need an exact match.
          ok = p.type == AnimatorControllerParameterType::Int ? v.i == static_cast<int>(c.threshold) : num == c.threshold;
          break;
        case AnimatorConditionMode::NotEqual:
          ok = p.type == AnimatorControllerParameterType::Int ? v.i != static_cast<int>(c.threshold) : num != c.threshold;
          break;
      }
      if (!ok) return false;
    }
    StartTransition(layer, t, dest);
    return true;
  };
  for (const auto& t : sm.anyStateTransitions)
    if (check(t, true)) return true;
  const AnimatorState* current = StateAt(layer, ls.current.state);
  if (!current) return false;
  for (const auto& t : current->transitions)
    if (check(t, false)) return true;
  return false;
}

void Animator::StepLayer(int layer, float dt) {
  const auto& sm = m_controller->Layers()[layer].stateMachine;
  if (sm.states.empty()) return;
  LayerState& ls = m_layers[layer];

  if (ls.pending) {
    // Cleared before any callback runs, so a Play made inside one stays queued for the next step.
    ls.pending = false;
    const int target = ls.pendingState;
    // During a fade the state is on its way out, so even a keep-if-playing request restarts it.
    const bool keep = ls.pendingKeepIfPlaying && ls.current.state == target && !ls.inTransition;
    if (!keep) {
      // A fade needs a state to fade from; before the first entry the target is entered directly.
      if (ls.pendingFade > 0.0f && ls.current.state >= 0) {
        // Only two states can be held at once. The older one exits and the one fading in becomes
        // the state to fade from, which frees `next` for the target.
        if (ls.inTransition) {
          Exit(layer, ls.current);
          ls.current = ls.next;
        }
        Enter(layer, ls.next, target, ls.pendingTime);
        ls.inTransition = true;
        ls.fadeElapsed = 0;
        ls.fadeDuration = ls.pendingFade;
      } else {
        if (ls.current.state >= 0) Exit(layer, ls.current);
        // A hard cut in the middle of a fade has two entered states to leave, and each gets its
        // exit call.
        if (ls.inTransition) Exit(layer, ls.next);
        ls.inTransition = false;
        Enter(layer, ls.current, target, ls.pendingTime);
      }
    }
  }
  // Comes after the request, so a Play made before the first step replaces the default state
  // instead of following it.
  if (ls.current.state < 0) Enter(layer, ls.current, sm.DefaultIndex(), 0.0f);

  Advance(layer, ls.current, dt);
  if (ls.inTransition) {
    Advance(layer, ls.next, dt);
    ls.fadeElapsed += dt;
    // The small tolerance stops rounding in the summed steps from stretching the fade by one more
    // step.
    if (ls.fadeElapsed >= ls.fadeDuration - 1e-6f) {
      Exit(layer, ls.current);
      ls.current = ls.next;
      ls.next = Playing{};
      ls.inTransition = false;
    }
    // No transitions are looked for while fading, nor on the step that ends the fade.
    return;
  }
  TryTransitions(layer);
}

// The scaled dt drives clip time, fades and root motion alike, so a speed of 0 freezes all three.
// Root motion and IK come after the layers, so they work with the states and pose of this step.
void Animator::Step(float dt) {
  if (!m_controller) return;
  if (!m_initialized) Initialize();
  dt *= speed;
  for (int l = 0; l < static_cast<int>(m_layers.size()); ++l) StepLayer(l, dt);
  ApplyRootMotion(dt);
  RunIK();
}

void Animator::ApplyRootMotion(float dt) {
  // Reset first so that DeltaPosition reports zero on a step that does not move the object.
  m_deltaPosition = Vector3::Zero();
  if (!applyRootMotion || m_layers.empty()) return;
  // Only the base layer moves the object, and during a fade that is the outgoing state's velocity.
  const AnimatorState* state = StateAt(0, m_layers[0].current.state);
  if (!state || state->rootVelocity == Vector3::Zero()) return;
  float scale = 1.0f;
  // GetFloat gives 0 for a missing or non-float parameter, so the object then stands still and a
  // warning is logged.
  if (!state->rootVelocityParameter.empty()) scale = GetFloat(state->rootVelocityParameter);
  // The clip moves the model in its own units: a scaled model walks as far as its scale.
  m_deltaPosition =
      GetTransform().Rotation() * Vector3::Scale(state->rootVelocity * (scale * dt), GetTransform().LossyScale());
  GetTransform().SetPosition(GetTransform().Position() + m_deltaPosition);
}

// Without a hips bone this reads the object's own position, while SetBodyPosition does nothing.
Vector3 Animator::BodyPosition() const {
  Transform* hips = GetBoneTransform(HumanBodyBones::Hips);
  return hips ? hips->Position() : GetTransform().Position();
}

void Animator::SetBodyPosition(Vector3 p) {
  if (Transform* hips = GetBoneTransform(HumanBodyBones::Hips)) hips->SetPosition(p);
}

void Animator::RunIK() {
  // The animated pose: what the bones were before the last pass moved them.
  for (size_t i = 0; i < m_bones.size(); ++i) {
    Transform* t = m_bones[i].Get();
    if (!t) continue;
    BonePose& pose = m_bonePose[i];
    // The first pass records each bone's local pose and later passes put it back, so offsets start
    // from the same pose every time. SetBoneTransform clears the flag so that a new bone is
    // recorded afresh.
    if (pose.kept) {
      t->SetLocalPosition(pose.position);
      t->SetLocalRotation(pose.rotation);
    } else {
      pose = {t->LocalPosition(), t->LocalRotation(), true};
    }
  }
  bool any = false;
  for (auto& c : Object().Components())
    if (auto* handler = dynamic_cast<AnimatorIKHandler*>(c.get()); handler && c->IsAlive()) {
      handler->OnAnimatorIK(0);
      any = true;
    }
  // Goals are applied only when at least one live handler ran, even if weights are still set from
  // before.
  if (!any) return;
  for (auto [goal, bone] : {std::pair{AvatarIKGoal::LeftFoot, HumanBodyBones::LeftFoot},
                            std::pair{AvatarIKGoal::RightFoot, HumanBodyBones::RightFoot}}) {
    Transform* t = GetBoneTransform(bone);
    const IK& ik = m_ik[Idx(goal)];
    if (!t) continue;
    // Read after the handlers, so a change they made to the bones is the starting point. A weight
    // of 0.5 moves the foot half of the remaining way.
    if (ik.positionWeight > 0) t->SetPosition(Vector3::Lerp(t->Position(), ik.position, ik.positionWeight));
    if (ik.rotationWeight > 0) t->SetRotation(Quaternion::Slerp(t->Rotation(), ik.rotation, ik.rotationWeight));
  }
}

}  // namespace engine
