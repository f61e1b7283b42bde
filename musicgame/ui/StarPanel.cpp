/*
 * Turns a number of reward stars into single flights and credits each one on landing. A click, by
 * hand or from the timed run, lowers the unsent count and queues a flying star; the landing
 * removes it and credits the wallet through the counter. The unsent count and the queue together
 * decide when everything is finished.
 */
#include "musicgame/ui/StarPanel.h"

#include <algorithm>
#include <utility>

#include "engine/anim/Tween.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "musicgame/app/AnalyticsService.h"
#include "musicgame/ui/ScoreVisualizer.h"

namespace Tessant::Gnombles {

namespace {

int HostBalance() {
  auto& host = VTExternal::VTExternalInterface::Instance();
  return host.GetStars ? host.GetStars() : 0;
}

}  // namespace

void StarPanel::SetStarsToAdd(int count) {
  starsToAdd = count;
  // Fixes the ceiling for landings: 3 stars on a balance of 10 give 13, and a star landing once
  // the host holds 13 adds nothing.
  targetStars = count + HostBalance();
  ShowCount();
}

void StarPanel::ShowCount() {
  if (engine::Text* text = starText.Get()) text->text = std::to_string(starsToAdd);
}

void StarPanel::Start() {
  if (engine::Button* button = starButton.Get()) button->onClick.AddListener([this] { OnStarClicked(); });
  ShowCount();
  // The number of clicks is taken now, so the count must be set before the start for the automatic
  // run to send it.
  if (autoRun) StartCoroutine(AutoRun(starsToAdd));
}

// With the default delays, three stars are sent 2.0, 2.5 and 3.0 seconds after the run begins.
engine::Routine StarPanel::AutoRun(int clicks) {
  const engine::WaitForSeconds first{autoStart};
  const engine::WaitForSeconds next{autoFrequency};
  for (int i = 0; i < clicks; ++i) {
    if (i == 0)
      co_yield first;
    else
      co_yield next;
    OnStarClicked();
  }
}

void StarPanel::OnStarClicked() {
  starsToAdd = std::max(starsToAdd - 1, 0);
  // The last star has been sent, so further button clicks do nothing. This removes every listener
  // on the button, not just the panel's own.
  if (starsToAdd == 0)
    if (engine::Button* button = starButton.Get()) button->onClick.RemoveAllListeners();
  ShowCount();

  engine::SceneObject* star = engine::Instantiate(starTemplate, &GetTransform());
  if (!star) return;
  m_flying.emplace_back(star);
  // Without a counter the star keeps its own position as the target, so it still takes its flight
  // time and lands.
  engine::Vector3 target = star->GetTransform().Position();
  if (ScoreVisualizer* counter = scoreVisualizer.Get()) target = counter->GetTransform().Position();
  const float scale = scoreScaleFactor;
  engine::Tween::Scale(star->GetTransform(), engine::Vector3{scale, scale, scale}, FlightTime)
      .SetEase(engine::Ease::InQuad);
  engine::Tween::Move(star->GetTransform(), target, FlightTime)
      .SetEase(engine::Ease::InQuad)
      .OnComplete([this] { OnStarLanded(); });
}

void StarPanel::OnStarLanded() {
  // All flights last equally long, so the star landing now is the one at the front.
  if (!m_flying.empty()) {
    if (engine::SceneObject* oldest = m_flying.front().Get()) engine::Destroy(oldest);
    m_flying.pop_front();
  }
  if (HostBalance() < targetStars)
    if (ScoreVisualizer* counter = scoreVisualizer.Get()) counter->AddStar(StarReason::DailyScan);
  // Both checks are needed: the last star may be sent while others fly, and the queue may be empty
  // between clicks.
  if (starsToAdd == 0 && m_flying.empty()) onAllStarsGained();
}

void StarPanel::OnDestroy() {
  if (starsToAdd <= 0) return;
  const int remaining = std::exchange(starsToAdd, 0);
  if (ScoreVisualizer* counter = scoreVisualizer.Get()) {
    // The counter passes the stars to the host itself, so returning here keeps them from being
    // credited twice.
    counter->AddStars(remaining, StarReason::DailyScan);
    return;
  }
  // The counter went first (the same scene is unloading): the stars still reach the wallet.
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.AddStars) host.AddStars(remaining, StarReason::DailyScan);
}

}  // namespace Tessant::Gnombles
