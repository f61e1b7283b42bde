/*
 * Plays timeline assets on the timeline player of the same object, passes its stopped signal on as
 * onAnimationComplete, and runs wired actions by index.
 */
#include "studiokit/flow/AnimationManager.h"

#include "engine/core/Log.h"

namespace Tessant::StudioKit {

engine::TimelinePlayer* AnimationManager::Player() {
  // Looked up on first use and again while the reference is empty, so Play does not depend on
  // Awake having run.
  if (!m_player) m_player = engine::Ref<engine::TimelinePlayer>(GetComponent<engine::TimelinePlayer>());
  return m_player.Get();
}

void AnimationManager::Awake() {
  SceneSingleton::Awake();
  if (engine::TimelinePlayer* player = Player())
    m_stopped = player->stopped.ConnectScoped([this](engine::TimelinePlayer&) { onAnimationComplete(); });
  else
    engine::Log::Error("AnimationManager: no timeline player on " + Object().Name());
}

// The handler captures this, so it must not outlive the object.
void AnimationManager::OnDestroy() { m_stopped.Disconnect(); }

void AnimationManager::Play(std::shared_ptr<engine::TimelineAsset> playableAsset) {
  engine::TimelinePlayer* player = Player();
  if (!player) return;
  player->playableAsset = std::move(playableAsset);
  player->Play();
}

void AnimationManager::Stop() {
  engine::TimelinePlayer* player = Player();
  if (!player) return;
  player->SetTime(player->Duration() - 0.01);
}

void AnimationEvent::InvokeAnimationEvent(int i) {
  // Negative values are refused before the cast to size_t, which would turn -1 into a huge index.
  if (i < 0 || i >= static_cast<int>(AnimationEventList.size())) return;
  if (const auto& entry = AnimationEventList[static_cast<size_t>(i)]) entry();
}

}  // namespace Tessant::StudioKit
