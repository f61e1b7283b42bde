/*
 * Advances particle systems through time: Update or Simulate feeds Step, which ages particles,
 * removes the expired and emits new ones through Spawn. Play, Stop and Pause steer it through two
 * values, the state and a separate emitting flag, so a system can go on playing while its last
 * particles die out. Calls that reach child systems loop over the list from Children and treat
 * each system on its own.
 */
#include "engine/media/drawing/ParticleSystem.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

std::vector<ParticleSystem*> ParticleSystem::Children(bool withChildren) {
  if (!withChildren) return {this};
  return Object().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Awake() {
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* ps : Children(withChildren)) {
    // Resuming keeps the clock, the remaining delay and the emission progress; they are reset
    // further down only for a stopped system.
    if (ps->m_state == State::Paused) {
      ps->m_state = State::Playing;
      continue;
    }
    if (ps->m_state == State::Playing) continue;
    ps->m_state = State::Playing;
    ps->m_emitting = true;
    ps->m_time = 0;
    ps->m_delayLeft = ps->main.startDelay;
    ps->m_emitAccumulator = 0;
    ps->m_nextBurst = 0;
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  for (ParticleSystem* ps : Children(withChildren)) {
    ps->m_emitting = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps->m_particles.clear();
    // Living particles finish their lives; the system counts as stopped once they are gone.
    if (ps->m_particles.empty()) ps->m_state = State::Stopped;
  }
}

void ParticleSystem::Pause(bool withChildren) {
  for (ParticleSystem* ps : Children(withChildren))
    if (ps->m_state == State::Playing) ps->m_state = State::Paused;
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* ps : Children(withChildren)) ps->m_particles.clear();
}

void ParticleSystem::Spawn(int count) {
  // At the cap the rest of the request is dropped: 995 living particles and a limit of 1000 let 5
  // of 10 in. Lifetime and colour are copied at birth, so later changes to main affect new
  // particles only.
  for (int i = 0; i < count && static_cast<int>(m_particles.size()) < main.maxParticles; ++i)
    m_particles.push_back({0.0f, main.startLifetime, main.startColor});
}

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
  for (ParticleSystem* ps : Children(withChildren)) {
    if (restart) {
      // The state has to be Stopped before Play, which would otherwise skip its reset. Play gets
      // false because this loop already visits the children.
      ps->m_particles.clear();
      ps->m_state = State::Stopped;
      ps->Play(false);
    }
    ps->m_state = State::Playing;
    const float step = 1.0f / 60.0f;
    // Small steps keep emission and expiry in order over a long span, and the last one is cut to
    // fit: 0.04 s runs as two full steps and one of about 0.0067 s. The speed factor in main is
    // applied by Update, not here.
    for (float t = 0; t < seconds; t += step) ps->Step(std::min(step, seconds - t));
    // Simulate leaves the system paused, as a preview would.
    ps->m_state = State::Paused;
  }
}

std::vector<Color> ParticleSystem::ParticleColors() const {
  std::vector<Color> out;
  for (auto& p : m_particles) {
    // A lifetime of zero or less would make the division below meaningless, so the start colour is
    // used untinted.
    if (!colorOverLifetime.enabled || p.lifetime <= 0) {
      out.push_back(p.color);
      continue;
    }
    out.push_back(p.color * colorOverLifetime.color.Evaluate(p.age / p.lifetime));
  }
  return out;
}

void ParticleSystem::Update() {
  if (m_state != State::Playing) return;
  float dt = main.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  Step(dt * main.simulationSpeed);
}

void ParticleSystem::Step(float dt) {
  // Ageing comes before emission, so particles born in this step start at age 0.
  for (auto& p : m_particles) p.age += dt;
  std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
  if (m_emitting) {
    if (m_delayLeft > 0) {
      m_delayLeft -= dt;
      if (m_delayLeft > 0) return;
      // Only the time left after the delay counts as emission: 0.01 s of delay and a step of 0.03
      // s leave 0.02 s.
      dt = -m_delayLeft;
      m_delayLeft = 0;
    }
    float before = m_time;
    m_time += dt;
    // The bursts need ascending times, because the cursor waits at the first one still ahead.
    while (m_nextBurst < emission.bursts.size() && emission.bursts[m_nextBurst].time <= m_time) {
      if (emission.enabled && emission.bursts[m_nextBurst].time >= before) Spawn(emission.bursts[m_nextBurst].count);
      ++m_nextBurst;
    }
    if (emission.enabled && emission.rateOverTime > 0) {
      // The fraction carries over to later steps: at rate 10 a step of 0.25 s gives 2.5, so 2 are
      // spawned and 0.5 is kept.
      m_emitAccumulator += dt * emission.rateOverTime;
      int n = static_cast<int>(m_emitAccumulator);
      m_emitAccumulator -= static_cast<float>(n);
      Spawn(n);
    }
    if (m_time >= main.duration) {
      if (main.loop) {
        // Subtracting instead of zeroing keeps the overshoot: 5.02 with a duration of 5 becomes
        // 0.02.
        m_time -= main.duration;
        m_nextBurst = 0;
      } else {
        m_emitting = false;
      }
    }
  }
  if (!m_emitting && m_particles.empty()) m_state = State::Stopped;
}

}  // namespace engine
