#pragma once
// The catch game's hint renderer. It completes the drag hint at the bucket's first move and hides the
// hand once the hint store says so; it also carries the item introduction panel: up to three good and
// three bad items, each popped in under its caption while the game loads, closed at the first move.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "storygames/catchitems/BucketGameStore.h"
#include "storygames/hints/GameHintRenderer.h"
#include "storygames/kit/AnimatedSprite.h"

namespace engine {
class Image;
}

namespace vta {

class BucketOnBoarding : public GameHintRenderer<BucketGameStore> {
 public:
  static constexpr const char* POOL_ONBOARDING = "Onboarding";

  // Set in the template.
  engine::Ref<engine::SceneObject> m_ItemsPanel;
  engine::Ref<engine::Transform> m_GoodGroup, m_BadGroup, m_Recycler;
  engine::Ref<engine::Image> m_Correct, m_Wrong;
  std::string m_ItemTemplate;

  void LoadItems(const std::vector<std::shared_ptr<AnimatedSprite>>& goodItems,
                 const std::vector<std::shared_ptr<AnimatedSprite>>& badItems);
  // Switches the panel off.
  void CloseItems();
  void Refresh(Flux::EventPtr refreshEvent) override;

  const std::vector<engine::Ref<engine::Image>>& GoodImages() const { return m_goodImages; }
  const std::vector<engine::Ref<engine::Image>>& BadImages() const { return m_badImages; }

 private:
  std::vector<engine::Ref<engine::Image>> m_goodImages, m_badImages;
  engine::Sequence m_show;
};

}  // namespace vta
