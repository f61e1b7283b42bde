/*
 * Answers what the canvas groups on and above an object permit, and the alpha they multiply to, by
 * walking up the parents anew on each call. A caller that keeps such an answer can compare
 * InteractionGeneration, a counter raised when a group wakes or is destroyed and when polling
 * finds the tree or a group's flags changed. The polled groups are those that Awake has listed and
 * OnDestroy has not yet taken out.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Visits the enabled groups from `object` upwards until one ignores its parents; stops when `fn` says so.
template <class F>
void ForEachGroup(const SceneObject& object, F&& fn) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->Object().GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      if (!fn(*g)) return;
      // The stop waits until this object's remaining groups are visited, so a sibling group still
      // counts whatever the component order.
      if (g->ignoreParentGroups) stop = true;
    }
    if (stop) return;
  }
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    if (!g.interactable) allowed = false;
    return allowed;
  });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    if (!g.blocksRaycasts) allowed = false;
    return allowed;
  });
  return allowed;
}

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    alpha *= g.alpha;
    return true;
  });
  return alpha;
}

namespace {
struct GroupWatch {
  std::vector<CanvasGroup*> groups;  // awake and not yet destroyed
  uint64_t generation = 1;
  int64_t polledFrame = -1;
  uint64_t polledTree = 0;
  const Engine* engine = nullptr;
};
GroupWatch& Watch() { return EngineState<GroupWatch>(); }
}  // namespace

void CanvasGroup::Awake() {
  Watch().groups.push_back(this);
  ++Watch().generation;
}

void CanvasGroup::OnDestroy() {
  std::erase(Watch().groups, this);
  ++Watch().generation;
}

uint64_t CanvasGroup::InteractionGeneration() {
  GroupWatch& w = Watch();
  if (!Engine::Exists()) return w.generation;
  const Engine& e = Engine::Current();
  const int64_t frame = Time::FrameCount();
  // A flag changed after this frame's poll is noticed at the next frame's poll, or sooner if the
  // tree changes.
  if (w.engine == &e && w.polledFrame == frame && w.polledTree == e.TreeVersion()) return w.generation;
  if (w.engine != &e || w.polledTree != e.TreeVersion()) ++w.generation;
  w.engine = &e;
  w.polledFrame = frame;
  w.polledTree = e.TreeVersion();
  for (CanvasGroup* g : w.groups) {
    const Seen now{g->Enabled(), g->interactable, g->ignoreParentGroups};
    // A new group's m_seen is all false, so its first poll normally counts as a change.
    if (now == g->m_seen) continue;
    g->m_seen = now;
    ++w.generation;
  }
  return w.generation;
}

}  // namespace engine
