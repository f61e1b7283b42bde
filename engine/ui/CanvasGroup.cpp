#include "engine/ui/CanvasGroup.h"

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
    alpha *= g.alpha;
    return true;
  });
  return alpha;
}

}  // namespace engine
