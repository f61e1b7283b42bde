#pragma once
// One shown page: its background, its elements in document order (those its milestone rules let show),
// the shared Close, Next and Previous buttons it asks for, and on a game page the hosted mini-game, a
// root object of its own in front of the page. Destroyed with everything on it when the next page is
// shown.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "storyplayer/model/Story.h"

namespace engine {
class RectTransform;
}

namespace vta {

class IGameAsset;
class IStoryGame;
class StoryElementRenderer;
struct StorySharedElements;

class StoryPageRenderer : public engine::Component {
 public:
  // The background is 2436 x 1125 on screens wider than this aspect, else the page's own size.
  static constexpr float WideScreenAspect = 1.8f;
  static constexpr StoryElementSize WideBackgroundSize{2436, 1125};
  static constexpr float NavigationScaleSeconds = 0.4f;

  const StoryPage* Page = nullptr;
  // Where the shared buttons are placed, in a rectangle of the page's size that no game covers; none:
  // on the page itself.
  engine::RectTransform* NavigationParent = nullptr;

  StoryPageRenderer();
  ~StoryPageRenderer() override;

  // The page renderer enabled last; null once that one is disabled.
  static StoryPageRenderer* CurrentPageRenderer();

  void RenderPage(const StoryPage& page, const StorySharedElements& sharedElements);
  void RenderGame(const StoryPage& page);
  // Destroys the game's root, then the page's object.
  void Destroy();

  // The first of the page's own elements with that id (ordinal compare); null when there is none.
  StoryElementRenderer* GetElementRenderer(const std::string& elementId) const;
  const std::vector<StoryElementRenderer*>& ElementRenderers() const { return m_elements; }
  const std::vector<StoryElementRenderer*>& NavigationRenderers() const { return m_navigation; }
  engine::SceneObject* GameRoot() const { return m_gameRoot.Get(); }
  // The page's layer in front of any game, where its shared buttons are (null when the page has them on
  // itself): a rectangle of the page's size.
  engine::Transform* FrontLayer() const;

  // The shared buttons of the page shrink away (InBack) / grow back (OutBack).
  void HideAllNavigationElements();
  void ShowAllNavigationElements();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  StoryElementRenderer* RenderElement(const StoryElement& element, const StoryPage& page, bool hidden,
                                      engine::Transform& parent);
  bool IsElementShown(const StoryElement& element) const;

  std::vector<StoryElementRenderer*> m_elements;
  std::vector<StoryElementRenderer*> m_navigation;
  int m_numbered = 0;
  engine::Ref<engine::SceneObject> m_gameRoot;
  engine::Ref<engine::SceneObject> m_navigationRoot;
};

}  // namespace vta
