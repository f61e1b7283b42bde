#pragma once
// A group setting over a sub-tree of UI: its alpha multiplies the graphics' alpha; a group that is not
// interactable makes every control below it non-interactable; one that does not block raycasts lets
// pointers through its graphics. A group with ignoreParentGroups is not affected by groups above it.

#include <cstdint>

#include "engine/core/SceneObject.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Whether the groups above and on `object` allow interaction / raycasts, and the alpha they give.
  static bool AllowsInteraction(const SceneObject& object);
  static bool AllowsRaycasts(const SceneObject& object);
  static float EffectiveAlpha(const SceneObject& object);

  // Changes whenever what AllowsInteraction answers may have changed anywhere: the object tree changed,
  // or a group's enabled, interactable or ignoreParentGroups changed. The groups' flags are plain fields,
  // so they are compared with what was seen at most once a frame (and whenever the tree changed).
  static uint64_t InteractionGeneration();

  void Awake() override;
  void OnDestroy() override;

 private:
  struct Seen {
    bool enabled = false, interactable = false, ignoreParentGroups = false;
    bool operator==(const Seen&) const = default;
  };
  Seen m_seen;
};

}  // namespace engine
