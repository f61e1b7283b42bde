#pragma once
// The story player's delegate for create-your-own stories: it substitutes texts and pictures by the
// choices, interrupts a page so the child picks its pictures first, holds a letter-by-letter text until
// its placeholder is chosen, keeps the page's navigation hidden while texts are revealed, turns leaving a
// branch page into a branch choice, records goals and loads the extra pictures. The screens it shows
// are components of the story scene; the delegate reaches them through references.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "storyplayer/player/StoryPlayContext.h"

namespace engine {
class SceneObject;
class TemplateRegistry;
class Transform;
}  // namespace engine

namespace vta {

class StoryImageChoiceRenderer;
class StoryPathBranchChoiceRenderer;
class StoryRenderer;
class StoryTextChoiceRenderer;
struct StorySharedElements;

class CreateYourOwnStoryDelegate : public StoryPlayerDefaultDelegate {
 public:
  engine::Ref<vta::StoryImageChoiceRenderer> StoryImageChoiceRenderer;
  engine::Ref<vta::StoryPathBranchChoiceRenderer> StoryPathBranchChoiceRenderer;
  engine::Ref<vta::StoryTextChoiceRenderer> StoryTextChoiceRenderer;
  engine::Ref<vta::StoryRenderer> StoryRenderer;
  // The canvas object the three screens live under.
  engine::Ref<engine::SceneObject> StoryCustomizationRootCanvas;
  // Set by a host that handles leaving the story itself.
  std::function<void()> OnExitStoryClicked;
  int numberOfTextRenderersWaitingToComplete = 0;

  // Hides every screen (as the scene opens).
  void Wake();

  bool WillRenderPage(const StoryPage& page) override;
  bool ShouldPageNavigationButtonsStartHidden(const StoryPage& page) override;
  void DidAddElementRendererToPage(StoryElementRenderer& elementRenderer, const StoryPage& page) override;
  // A word the child typed, made safe to stand in a story text: shown as typed, never read as markup.
  static std::string TypedWordAsText(std::string word);
  std::optional<std::string> WillRenderText(const std::string& originalText) override;
  StoryNavigationDelegateResponse WillStartLoadingPage(int pageIndex) override;
  StoryNavigationDelegateResponse WillPerformAction(const StoryAction& action) override;
  bool WillPerformAnimationEffect(StoryAnimationEffectRenderer& animationEffectRenderer,
                                  const StoryAnimationEffect& effect, std::function<void()> performCallback) override;
  bool ShouldRenderAlternativeImageResource(const StoryPage& page, const StoryImageResource& imageResource,
                                            const StoryImageResource*& alternative) override;
  bool UseCustomPageLoadOperation(const StoryPage& page, StorySharedFontCache& fontCache,
                                  std::shared_ptr<StoryPageLoadOperation>& operation) override;
  bool UseCustomPagePreloadOperation(const StoryPage& page, StorySharedFontCache& fontCache,
                                     std::shared_ptr<StoryPageLoadOperation>& operation) override;

 private:
  const StorySharedElements& SharedElements() const;
  void ShowCanvas(bool shown);
  std::vector<engine::Connection> m_textWatches;
};

// The customization canvas with its three screens, built under `parent`, and the delegate wired to them.
std::shared_ptr<CreateYourOwnStoryDelegate> BuildCustomizationScreens(engine::Transform* parent,
                                                                      vta::StoryRenderer* storyRenderer);

// Registers the template a further text option row is made from.
void RegisterCustomizationTemplates(engine::TemplateRegistry& templates);

}  // namespace vta
