#pragma once
// The store of a create-your-own story's choices (store 0 on the story player's dispatcher): it records
// the pictures, branches and texts chosen and the goals reached, and answers the queries through which
// the delegate substitutes texts and pictures. It emits no refresh events. Beside it, the helpers that
// tell what a page asks for and which extra pictures a page loads.

#include <memory>
#include <string>
#include <vector>

#include "framework/Flux/FluxBaseComponentStore.h"
#include "storyplayer/cyos/StoryCustomization.h"
#include "storyplayer/loading/StoryPageLoading.h"

namespace vta {

struct StoryPlayContext;

class StoryCustomizationStore : public Flux::FluxBaseComponentStore<StoryCustomizationStore> {
 public:
  static constexpr int StoreID = 0;

  std::shared_ptr<StoryChoicesResults> ChoicesResults = std::make_shared<StoryChoicesResults>();
  MyOwnStoryAvatar CurrentAvatar;
  MyOwnStorySurprise CurrentSurprise;
  std::vector<StoryGoal> GoalsReached;

  int FluxStoreID() const override { return StoreID; }
  Flux::IFluxDispatcher& Dispatcher() override;
  void Initialize() override {}
  void OnDispatch(Flux::ActionPtr action) override;

  int NumGoalsReached() const { return static_cast<int>(GoalsReached.size()); }

  // ---- queries (on the navigation store's current story; none without one) ----
  const StoryGoalImage* IsImageDependentOnGoals(const StoryImageResource& image) const;
  const StoryImageResource* GetImageToReplaceByBasedOnGoals(const StoryImageResource& image,
                                                            const StoryGoalImage& goalImage) const;
  const StoryGoalText* IsStringDependentOnGoals(const std::string& text) const;
  std::string GetStringBasedOnGoals(const std::string& text, const StoryGoalText& goalText) const;
  const StoryTextChoice* DoesStringContainTextChoice(const std::string& text) const;
  // The code is then "{text_input}".
  static bool DoesStringContainTextChoiceInput(const std::string& text, std::string& code);
  // The page index is not used.
  const StoryTextChoiceResult* HasTextChoiceBeenMade(const StoryTextChoice& choice, int pageIndex = -1) const;
  bool DoesPageContainAnyUnsansweredTextChoice(const StoryPage& page) const;
  bool HasImageChoiceBeenMade(const StoryImageChoice& choice) const;
  bool IsImageCustomizable(const StoryImageResource& image) const;
  // The picture chosen to replace `image`; none when nothing was chosen.
  const StoryImageResource* GetImageChosenToReplace(const StoryImageResource& image,
                                                    const StoryImageChoice* choice = nullptr) const;
  // wentTo is -1 when no branch was chosen from that page.
  bool HasPathBranchChoiceBeenMade(const StoryPage& page, int& wentTo) const;
  bool HasPathBranchOptionChoiceBeenAlreadySelected(int optionIndex) const;
  // The options no branch result chose yet, in order, at most two.
  std::vector<const StoryPathBranchChoiceOption*> GetPathChoiceOptionsToRender(const StoryPath& path) const;
  const StoryImageResource* IsPathBranchPageBackgroundImage(int pageIndex, const StoryImageResource& image) const;

  // The navigation store's current story's section; null without a story.
  StoryCustomization* Customization() const;
};

namespace StoryCustomizationExtensions {
bool IsCreatingStory(const StoryPlayContext& context);
bool IsReadingCreatedStory(const StoryPlayContext& context);
bool ContainsPathBranchChoice(const StoryPage& page);
// Only while creating: the image choices of the page's pictures with no result yet that the child
// picks directly, in document order.
std::vector<const StoryImageChoice*> IsThereAnyCustomizableImageToBeChosenBeforeRenderingPage(const StoryPage& page);

// The extra pictures of a page's full load, and the pictures whose bundles a preload fetches.
std::vector<StoryImageResource*> GetImageCustomizationResourcesToLoad(const StoryPage& page);
std::vector<StoryImageResource*> GetImageCustomizationResourcesToPreload(const StoryPage& page);
}  // namespace StoryCustomizationExtensions

// A page load of the page's pictures and the extra ones (to load, or for a preload to fetch), its sounds
// and its fonts.
class StoryCustomizablePageLoadOperation : public StoryPageLoadOperation {
 public:
  StoryCustomizablePageLoadOperation(StoryPage& page, const StorySharedFontCache& fontCache, bool preload);
};

}  // namespace vta
