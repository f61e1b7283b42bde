#include "shell/ShellTemplates.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "services/ParentGate.h"
#include "shell/SleepLock.h"

namespace vta {
namespace {

// A soft snoring loop: a low rumble swelling in and out over 2.5 s.
std::shared_ptr<engine::AudioClip> SnoreClip() {
  static std::shared_ptr<engine::AudioClip> clip = [] {
    const int rate = 11025;
    const int frames = rate * 5 / 2;
    auto c = engine::AudioClip::Create("Snore", frames, 1, rate);
    std::vector<float> data(static_cast<size_t>(frames));
    uint32_t noise = 12345;
    for (int i = 0; i < frames; ++i) {
      noise = noise * 1664525u + 1013904223u;
      const float t = static_cast<float>(i) / rate;
      const float envelope = std::pow(std::sin(3.14159265f * t / 2.5f), 2.0f);
      const float rumble = std::sin(2 * 3.14159265f * 70 * t) * 0.6f +
                           (static_cast<float>(noise >> 8) / 16777216.0f - 0.5f) * 0.4f;
      data[static_cast<size_t>(i)] = 0.3f * envelope * rumble;
    }
    c->SetData(data, 0);
    return c;
  }();
  return clip;
}

void BuildSleepLock(engine::SceneObject& root) {
  engine::SceneObject* panel = engine::SceneObject::Create("Root", &root.GetTransform());
  auto* snore = panel->AddComponent<engine::AudioSource>();
  snore->clip = SnoreClip();
  snore->loop = true;
  snore->playOnAwake = false;
  auto* lock = root.AddComponent<SleepLock>();
  lock->m_Root = panel;
  lock->m_SnoreAudioSource = snore;
}

void BuildParentGate(engine::SceneObject& root) {
  engine::SceneObject* panel = engine::SceneObject::Create("Root", &root.GetTransform());
  auto* gate = root.AddComponent<ParentGate>();
  gate->m_Root = panel;
}

}  // namespace

void RegisterShellTemplates(engine::TemplateRegistry& templates) {
  templates.Register(std::string(SleepLock::Template.Name), BuildSleepLock);
  templates.Register(std::string(ParentGate::Template.Name), BuildParentGate);
}

}  // namespace vta
