#pragma once
// Particle systems as data: the main module (duration, looping, start colour, size, speed, lifetime, max
// particles), emission (rate over time, bursts) and a particle count that follows the engine clock.
// Nothing is drawn; callers and tests read the state.

#include <vector>

#include "engine/media/images/Gradient.h"
#include "engine/media/drawing/Renderer.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public Component {
 public:
  struct MainModule {
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
  };
  struct Burst {
    float time = 0.0f;
    int count = 0;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
  };

  // The particles' colour over their life: the start colour times the gradient at age / lifetime.
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;
  };

  MainModule main;
  EmissionModule emission;
  ColorOverLifetimeModule colorOverLifetime;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits `count` particles at once (up to maxParticles), also while stopped.
  void Emit(int count);
  void Simulate(float seconds, bool withChildren = true, bool restart = true);

  bool IsPlaying() const { return m_state == State::Playing; }
  bool IsPaused() const { return m_state == State::Paused; }
  // Stopped and no particle left.
  bool IsStopped() const { return m_state == State::Stopped; }
  bool IsEmitting() const { return m_state == State::Playing && m_emitting; }
  // Particles living or still to come (named apart from the component's own liveness).
  bool HasParticlesAlive() const { return ParticleCount() > 0 || IsEmitting(); }
  int ParticleCount() const { return static_cast<int>(m_particles.size()); }
  // Seconds into the current cycle.
  float Time() const { return m_time; }
  // Colours of the living particles (oldest first): their start colour, tinted over their life when
  // colorOverLifetime is enabled.
  std::vector<Color> ParticleColors() const;

  void Awake() override;
  void Update() override;

 private:
  enum class State { Stopped, Playing, Paused };
  struct Particle {
    float age = 0;
    float lifetime = 0;
    Color color;
  };
  void Step(float dt);
  std::vector<ParticleSystem*> Children(bool withChildren);
  void Spawn(int count);

  State m_state = State::Stopped;
  bool m_emitting = false;
  float m_time = 0;
  float m_delayLeft = 0;
  float m_emitAccumulator = 0;
  size_t m_nextBurst = 0;
  std::vector<Particle> m_particles;
};

}  // namespace engine
