/*
 * Keeps bubbles rising beside the centred panel by reusing idle ones before building new ones.
 * Update decides when a bubble is due and Spawn takes one from the idle queue or the template,
 * places it and lists it as flying. Recycle moves it from the flying list back to the queue, so
 * the next Spawn can pick it up. Start must run first, because Spawn relies on the panel edges it
 * works out.
 */
#include "playroom/BubbleSpawner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/ui/RectTransform.h"
#include "playroom/BubbleControl.h"

namespace vta {

void BubbleSpawner::Start() {
  m_LastBubbleTime = engine::Time::RealtimeSinceStartup();
  const float width = RTContainer ? RTContainer->GetRect().width : 0.0f;
  // The panel is centred in the container: a width of 1000 gives edges at 385 and 615.
  m_PanelLeft = width / 2 - PanelHalfWidth;
  m_PanelRight = width / 2 + PanelHalfWidth;
}

void BubbleSpawner::Update() {
  if (static_cast<int>(m_BubbleList.size()) >= MaxBubbles) return;
  if (engine::Time::RealtimeSinceStartup() - m_LastBubbleTime <= SpawnInterval) return;
  Spawn();
}

void BubbleSpawner::Spawn() {
  // Stamped before anything can fail, so a bad template is tried and logged once per interval, not
  // on every frame.
  m_LastBubbleTime = engine::Time::RealtimeSinceStartup();
  BubbleControl* bubble = nullptr;
  // Queued references may have gone null; those are dropped until a live bubble turns up or the
  // queue is empty.
  while (!bubble && !m_RecycledBubbles.empty()) {
    bubble = m_RecycledBubbles.front().Get();
    m_RecycledBubbles.pop_front();
  }
  if (!bubble) {
    engine::SceneObject* object = engine::Instantiate(BubbleTemplate);
    bubble = object ? object->GetComponent<BubbleControl>() : nullptr;
    if (!bubble) {
      engine::Log::Error("[BubbleSpawner] The bubble template " + BubbleTemplate + " holds no bubble");
      if (object) engine::Destroy(object);
      return;
    }
  }
  const float width = RTContainer ? RTContainer->GetRect().width : 0.0f;
  const float height = RTContainer ? RTContainer->GetRect().height : 0.0f;
  if (RTContainer) bubble->Object().GetTransform().SetParent(RTContainer.Get(), false);
  // Picks the left or right strip; in a container 1000 wide, x lies between 50 and 385 or between
  // 615 and 950.
  const float x = engine::Random::Range(0, 2) == 0 ? engine::Random::Range(EdgeMargin, m_PanelLeft)
                                                   : engine::Random::Range(m_PanelRight, width - EdgeMargin);
  bubble->ResetBubble(this, x, -Overshoot, height + Overshoot);
  m_BubbleList.emplace_back(bubble);
}

void BubbleSpawner::Recycle(BubbleControl* bubble) {
  if (!bubble || !RecycleBin) return;
  // Also sweeps out references gone null, which would otherwise count towards MaxBubbles.
  m_BubbleList.erase(std::remove_if(m_BubbleList.begin(), m_BubbleList.end(),
                                    [bubble](const engine::Ref<BubbleControl>& b) { return b.Get() == bubble || !b; }),
                     m_BubbleList.end());
  bubble->Object().GetTransform().SetParent(&RecycleBin->GetTransform(), false);
  // A popping bubble may also reach the top before its pop ends: it waits in the queue once.
  const bool queued = std::any_of(m_RecycledBubbles.begin(), m_RecycledBubbles.end(),
                                  [bubble](const engine::Ref<BubbleControl>& b) { return b.Get() == bubble; });
  if (!queued) m_RecycledBubbles.emplace_back(bubble);
}

void BubbleSpawner::OnDisable() {
  // Iterates over a copy because Recycle erases from m_BubbleList, which would invalidate the
  // loop's iterators if a click led there.
  const std::vector<engine::Ref<BubbleControl>> flying = m_BubbleList;
  for (const engine::Ref<BubbleControl>& bubble : flying)
    if (bubble) bubble->Click();
}

}  // namespace vta
