#pragma once
// A component of the story scene: when it wakes it switches the story's fixed root off and on again, so
// the objects below it start afresh.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace vta {

class StoryPlayerScene : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> NonCustomizableStoryRoot;

  void Awake() override;
};

}  // namespace vta
