/*
 * On waking, toggles the referenced story root; an empty reference is skipped.
 */
#include "content/storyplayer/StoryPlayerScene.h"

namespace vta {

void StoryPlayerScene::Awake() {
  if (engine::SceneObject* root = NonCustomizableStoryRoot.Get()) {
    root->SetActive(false);
    root->SetActive(true);
  }
}

}  // namespace vta
