/*
 * Records what the child chose in a create-your-own story and answers which text or picture stands
 * in for another. Actions arrive through OnDispatch and are appended to ChoicesResults or
 * GoalsReached; the queries combine those lists with the records of the navigation store's current
 * story. Without a current story, the queries that need its records find nothing. The helpers at
 * the end work out which pictures a page needs, and the load operation passes that list to its
 * base class.
 */
#include "storyplayer/cyos/StoryCustomizationStore.h"

#include <algorithm>

#include "storyplayer/navigation/STORYPLAYER_LOAD_STORY.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "storyplayer/player/StoryPlayContext.h"
#include "storyplayer/util/StoryPlayerUtils.h"

namespace vta {
namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The braces keep one code from matching inside a longer one: code "A" becomes "{A}", which is not
// found in "{AB}".
std::string Braced(const std::string& code) { return "{" + code + "}"; }

// The page's pictures (background, elements, game), as the page lists them.
std::vector<StoryImageResource*> PageImages(const StoryPage& page) {
  // The cast is needed because GetImageResources takes a page that is not const; the list holds
  // pointers to pictures, not copies.
  return StoryPageUtils::GetImageResources(const_cast<StoryPage&>(page));
}

// Compares with Equals rather than by address, because the customization records hold their own
// picture objects, separate from those of the page.
bool IsAmong(const StoryImageResource& image, const std::vector<StoryImageResource*>& images) {
  return std::any_of(images.begin(), images.end(), [&](const StoryImageResource* i) { return i->Equals(image); });
}

// Gives null while no store exists, which the helpers below turn into a false or a list without
// customization pictures.
StoryCustomizationStore* StoreIfAny() {
  return StoryCustomizationStore::InstanceExists() ? StoryCustomizationStore::Instance() : nullptr;
}

}  // namespace

Flux::IFluxDispatcher& StoryCustomizationStore::Dispatcher() { return StoryPlayerDispatcher::Instance(); }

// Results are appended and never overwritten. The lookups by choice, code or page stop at the
// first match, so for a repeated choice the earliest entry decides, while the last-visited
// placeholder uses the newest branch entry.
void StoryCustomizationStore::OnDispatch(Flux::ActionPtr action) {
  if (auto image = Flux::As<STORYPLAYER_CYOS_CHOOSE_IMAGE>(action)) {
    // ChoicesResults is a public pointer that may have been set to null, so each branch that
    // records a result makes the object again if needed.
    if (!ChoicesResults) ChoicesResults = std::make_shared<StoryChoicesResults>();
    ChoicesResults->ImageChoiceResults.push_back(image->Image.ChoiceResult);
  } else if (auto branch = Flux::As<STORYPLAYER_CYOS_CHOOSE_PATH_BRANCH>(action)) {
    if (!ChoicesResults) ChoicesResults = std::make_shared<StoryChoicesResults>();
    ChoicesResults->PathBranchResults.push_back(branch->Result);
  } else if (Flux::Is<STORYPLAYER_LOAD_STORY>(action)) {
    // Avatar, surprise and earlier choices come from the current play context, so it must be
    // filled in before the load action is dispatched.
    const MyOwnStoryContext& own = StoryPlayContext::Current().MyOwnStory;
    CurrentAvatar = own.Avatar;
    CurrentSurprise = own.Surprise;
    if (own.ChoicesMade) {
      if (!ChoicesResults) ChoicesResults = std::make_shared<StoryChoicesResults>();
      // Copies the entries into the store's own lists behind those already there, so choices
      // recorded later do not change the host's object.
      ChoicesResults->CombineWith(*own.ChoicesMade);
    }
  } else if (auto text = Flux::As<STORYPLAYER_CYOS_CHOOSE_TEXT>(action)) {
    if (!ChoicesResults) ChoicesResults = std::make_shared<StoryChoicesResults>();
    ChoicesResults->TextChoiceResults.push_back(text->Result);
  } else if (auto goal = Flux::As<STORYPLAYER_CYOS_REACHED_GOAL>(action)) {
    // A goal counts once, however often its page is reached. The length of this list selects the
    // goal pictures and texts, so a duplicate would move them on too early.
    if (std::find(GoalsReached.begin(), GoalsReached.end(), goal->Goal) == GoalsReached.end())
      GoalsReached.push_back(goal->Goal);
  }
}

// Looks the story up on every call, so the answer follows the navigation store. The first call for
// a story also reads its section.
StoryCustomization* StoryCustomizationStore::Customization() const {
  if (!StoryNavigationStore::InstanceExists()) return nullptr;
  const auto& story = StoryNavigationStore::Instance()->CurrentStory;
  return story ? &GetCustomization(*story) : nullptr;
}

const StoryGoalImage* StoryCustomizationStore::IsImageDependentOnGoals(const StoryImageResource& image) const {
  const StoryCustomization* c = Customization();
  if (!c) return nullptr;
  for (const StoryGoalImage& goal : c->GoalImages)
    if (goal.ImageToReplace.UniqueIdentifier() == image.UniqueIdentifier()) return &goal;
  return nullptr;
}

// Picks the picture for the number of goals reached, falling back to an earlier stage when one has
// no picture. The result points either at the caller's image or into goalImage, so it lives only
// as long as they do.
const StoryImageResource* StoryCustomizationStore::GetImageToReplaceByBasedOnGoals(
    const StoryImageResource& image, const StoryGoalImage& goalImage) const {
  const int n = NumGoalsReached();
  // ImageBeforeGoalsReached is used only at zero goals. With one or more goals and no later
  // picture set, the original image is returned instead.
  if (n == 0) return goalImage.ImageBeforeGoalsReached.IsEmpty() ? &image : &goalImage.ImageBeforeGoalsReached;
  const StoryImageResource* picture = &image;
  const StoryImageResource* after[] = {&goalImage.ImageAfterOneGoalReached, &goalImage.ImageAfterTwoGoalsReached,
                                       &goalImage.ImageAfterThreeGoalsReached, &goalImage.ImageAfterFourGoalsReached};
  // The last non-empty stage up to n wins. With three goals and only the first two pictures set,
  // the loop takes the first, then the second, and keeps the second. Counts above four use the
  // fourth stage, which also keeps the index inside the array.
  for (int goals = 1; goals <= std::min(n, 4); ++goals)
    if (!after[goals - 1]->IsEmpty()) picture = after[goals - 1];
  return picture;
}

const StoryGoalText* StoryCustomizationStore::IsStringDependentOnGoals(const std::string& text) const {
  const StoryCustomization* c = Customization();
  if (!c) return nullptr;
  for (const StoryGoalText& goal : c->GoalTexts)
    if (Contains(text, Braced(goal.TextCodeToReplace))) return &goal;
  return nullptr;
}

// Works in stages like the pictures, except that the fallback is TextWithoutAnyGoal, even after
// goals were reached. If that is empty as well, the code is replaced by nothing.
std::string StoryCustomizationStore::GetStringBasedOnGoals(const std::string& text, const StoryGoalText& goalText) const {
  const int n = NumGoalsReached();
  const std::string* chosen = &goalText.TextWithoutAnyGoal;
  const std::string* after[] = {&goalText.TextAfterOneGoal, &goalText.TextAfterTwoGoals, &goalText.TextAfterThreeGoals,
                                &goalText.TextAfterFourGoals};
  for (int goals = 1; goals <= std::min(n, 4); ++goals)
    if (!after[goals - 1]->empty()) chosen = after[goals - 1];
  std::string result = text;
  StringExtensions::ReplaceAll(result, Braced(goalText.TextCodeToReplace), *chosen);
  return result;
}

const StoryTextChoice* StoryCustomizationStore::DoesStringContainTextChoice(const std::string& text) const {
  const StoryCustomization* c = Customization();
  if (!c) return nullptr;
  for (const StoryTextChoice& choice : c->TextChoices)
    if (Contains(text, Braced(choice.Code))) return &choice;
  return nullptr;
}

// The out parameter is written only when the marker is found; on false the caller's value is left
// as it was.
bool StoryCustomizationStore::DoesStringContainTextChoiceInput(const std::string& text, std::string& code) {
  static const std::string kInput = "{text_input}";
  if (!Contains(text, kInput)) return false;
  code = kInput;
  return true;
}

// Returns a pointer into the result list, which a later text choice can invalidate by making the
// list grow. Use it before the next dispatch.
const StoryTextChoiceResult* StoryCustomizationStore::HasTextChoiceBeenMade(const StoryTextChoice& choice, int) const {
  if (!ChoicesResults) return nullptr;
  for (const StoryTextChoiceResult& result : ChoicesResults->TextChoiceResults)
    if (result.ChoiceCode == choice.Code) return &result;
  return nullptr;
}

// True as soon as one element's text holds a choice without a result. Elements with empty text are
// skipped before the search.
bool StoryCustomizationStore::DoesPageContainAnyUnsansweredTextChoice(const StoryPage& page) const {
  for (const StoryElement& element : page.Elements) {
    if (element.Text.IsEmpty()) continue;
    const StoryTextChoice* choice = DoesStringContainTextChoice(element.Text.String());
    if (choice && !HasTextChoiceBeenMade(*choice, page.Index)) return true;
  }
  return false;
}

// Only the identifier is compared. A result whose option index is out of range still counts as
// made here, although GetImageChosenToReplace finds no picture for it.
bool StoryCustomizationStore::HasImageChoiceBeenMade(const StoryImageChoice& choice) const {
  if (!ChoicesResults) return false;
  return std::any_of(ChoicesResults->ImageChoiceResults.begin(), ChoicesResults->ImageChoiceResults.end(),
                     [&](const StoryImageChoiceResult& r) { return r.ChoiceUniqueIdentifier == choice.UniqueIdentifier; });
}

// Tells whether a picture can be replaced, not whether a replacement has been chosen. Goal
// pictures are not covered; IsImageDependentOnGoals handles those.
bool StoryCustomizationStore::IsImageCustomizable(const StoryImageResource& image) const {
  const StoryCustomization* c = Customization();
  if (!c) return false;
  if (image.Equals(c->UserAvatarImage.ImageToReplace) || image.Equals(c->SurpriseImage.ImageToReplace)) return true;
  return std::any_of(c->ImageChoices.begin(), c->ImageChoices.end(),
                     [&](const StoryImageChoice& choice) { return image.Equals(choice.ImageToReplace); });
}

// The avatar and surprise are tested first and need no recorded choice; the host's picture is
// returned even if it is empty. Otherwise the image choice is taken from the caller or searched
// for by picture, and its result supplies the option.
const StoryImageResource* StoryCustomizationStore::GetImageChosenToReplace(const StoryImageResource& image,
                                                                           const StoryImageChoice* choice) const {
  const StoryCustomization* c = Customization();
  if (!c) return nullptr;
  if (image.Equals(c->UserAvatarImage.ImageToReplace)) return &CurrentAvatar.Image;
  if (image.Equals(c->SurpriseImage.ImageToReplace)) return &CurrentSurprise.Image;
  if (!choice) {
    for (const StoryImageChoice& candidate : c->ImageChoices)
      if (image.Equals(candidate.ImageToReplace)) {
        choice = &candidate;
        break;
      }
  }
  if (!choice || !ChoicesResults) return nullptr;
  for (const StoryImageChoiceResult& result : ChoicesResults->ImageChoiceResults) {
    // The first result for this choice settles the answer, including an invalid one; later results
    // for the same choice are not tried.
    if (result.ChoiceUniqueIdentifier != choice->UniqueIdentifier) continue;
    // A result naming an option the choice does not have chooses nothing.
    if (result.SelectedOptionIndex < 0 || result.SelectedOptionIndex >= static_cast<int>(choice->ChoiceOptions.size()))
      return nullptr;
    // SelectedOptionIndex counts from zero: with three options, 1 gives the full picture of the
    // second, and 3 was turned away above.
    return &choice->ChoiceOptions[static_cast<size_t>(result.SelectedOptionIndex)].FullImage;
  }
  return nullptr;
}

bool StoryCustomizationStore::HasPathBranchChoiceBeenMade(const StoryPage& page, int& wentTo) const {
  // Set before any return, so the caller never reads an old value on false.
  wentTo = -1;
  if (!ChoicesResults) return false;
  for (const StoryPathBranchChoiceResult& result : ChoicesResults->PathBranchResults)
    if (result.FromPage == page.Index) {
      wentTo = result.WentTo;
      return true;
    }
  return false;
}

// Looks at all branch results whatever page they came from, so an option taken once is used up for
// the whole story.
bool StoryCustomizationStore::HasPathBranchOptionChoiceBeenAlreadySelected(int optionIndex) const {
  if (!ChoicesResults) return false;
  return std::any_of(ChoicesResults->PathBranchResults.begin(), ChoicesResults->PathBranchResults.end(),
                     [&](const StoryPathBranchChoiceResult& r) { return r.OptionIndex == optionIndex; });
}

std::vector<const StoryPathBranchChoiceOption*> StoryCustomizationStore::GetPathChoiceOptionsToRender(
    const StoryPath& path) const {
  std::vector<const StoryPathBranchChoiceOption*> options;
  for (const StoryPathBranchChoiceOption& option : path.BranchPages) {
    // With four branches and option 0 already taken, this offers 1 and 2; once 1 is taken too, it
    // offers 2 and 3. When one is left the list has a single entry, and when none is left it is
    // empty.
    if (options.size() == 2) break;
    if (!HasPathBranchOptionChoiceBeenAlreadySelected(option.IndexInArray)) options.push_back(&option);
  }
  return options;
}

// Three rules are tried in order, and the picture returned may itself be empty. Null means that no
// rule gave a branch.
const StoryImageResource* StoryCustomizationStore::IsPathBranchPageBackgroundImage(int pageIndex,
                                                                                   const StoryImageResource& image) const {
  const StoryCustomization* c = Customization();
  if (!c || !c->Story) return nullptr;
  const auto& pages = c->Story->Pages;
  const auto& branches = c->StoryPath.BranchPages;
  // OptionIndex comes from recorded results, which may not fit this story, so it is checked before
  // it is used as an index.
  const auto branchOf = [&](const StoryPathBranchChoiceResult& result) -> const StoryImageResource* {
    if (result.OptionIndex < 0 || result.OptionIndex >= static_cast<int>(branches.size())) return nullptr;
    return &branches[static_cast<size_t>(result.OptionIndex)].BackgroundImage;
  };
  // An empty list takes the place of missing results so that the rules need no null tests. It is a
  // named local because the reference below may refer to it.
  const std::vector<StoryPathBranchChoiceResult> none;
  const auto& results = ChoicesResults ? ChoicesResults->PathBranchResults : none;
  // 1. The background of this page, when a branch led to a page with the same background.
  if (pageIndex >= 0 && pageIndex < static_cast<int>(pages.size()) &&
      image.Equals(pages[static_cast<size_t>(pageIndex)].BackgroundImage)) {
    // Pages that share a background count as one branch. If option 2 led to page 7 and page 8 has
    // the same background, both pages get the picture of option 2. The earliest such result
    // decides.
    for (const StoryPathBranchChoiceResult& result : results) {
      // A target outside the page list is skipped, and the search goes on with the next result.
      if (result.WentTo < 0 || result.WentTo >= static_cast<int>(pages.size())) continue;
      if (pages[static_cast<size_t>(result.WentTo)].BackgroundImage.Equals(image)) return branchOf(result);
    }
  }
  // 2. The branch chosen last.
  if (image.Equals(c->LastVisitedBranchBackgroundImagePlaceholder) && !results.empty()) return branchOf(results.back());
  // 3. The first branch not chosen yet.
  if (image.Equals(c->UnvisitedBranchBackgroundImagePlaceholder)) {
    // Uses the same test as the options offered to the child, so this is the picture of the first
    // branch still open. With all branches taken, the function ends with null.
    for (const StoryPathBranchChoiceOption& option : branches)
      if (!HasPathBranchOptionChoiceBeenAlreadySelected(option.IndexInArray)) return &option.BackgroundImage;
  }
  return nullptr;
}

namespace StoryCustomizationExtensions {

bool IsCreatingStory(const StoryPlayContext& context) {
  return context.MyOwnStory.CurrentPerspective == MyOwnStoryPerspective::Creating;
}

bool IsReadingCreatedStory(const StoryPlayContext& context) {
  return context.MyOwnStory.CurrentPerspective == MyOwnStoryPerspective::Playing;
}

// Depends only on the document's page list. It stays true after a branch was chosen from the page;
// HasPathBranchChoiceBeenMade answers that.
bool ContainsPathBranchChoice(const StoryPage& page) {
  StoryCustomizationStore* store = StoreIfAny();
  const StoryCustomization* c = store ? store->Customization() : nullptr;
  if (!c) return false;
  const auto& pages = c->StoryPath.ChooseBranchWhenLeavingPages;
  return std::find(pages.begin(), pages.end(), page.Index) != pages.end();
}

std::vector<const StoryImageChoice*> IsThereAnyCustomizableImageToBeChosenBeforeRenderingPage(const StoryPage& page) {
  std::vector<const StoryImageChoice*> choices;
  StoryCustomizationStore* store = StoreIfAny();
  const StoryCustomization* c = store ? store->Customization() : nullptr;
  // While a created story is only being played, nothing is asked, so the list stays empty even if
  // a choice has no result.
  if (!c || !IsCreatingStory(StoryPlayContext::Current())) return choices;
  const std::vector<StoryImageResource*> images = PageImages(page);
  for (const StoryImageChoice& choice : c->ImageChoices)
    if (choice.DirectChoiceByUser && IsAmong(choice.ImageToReplace, images) && !store->HasImageChoiceBeenMade(choice))
      choices.push_back(&choice);
  return choices;
}

// Lists only what the page needs beyond its own pictures in its present state: the branches on
// offer, selection pictures of open choices, and the delegate's replacements. The answer changes
// as choices are recorded.
std::vector<StoryImageResource*> GetImageCustomizationResourcesToLoad(const StoryPage& page) {
  std::vector<StoryImageResource*> list;
  StoryCustomizationStore* store = StoreIfAny();
  StoryCustomization* c = store ? store->Customization() : nullptr;
  if (!c) return list;
  if (ContainsPathBranchChoice(page))
    for (const StoryPathBranchChoiceOption* option : store->GetPathChoiceOptionsToRender(c->StoryPath))
      list.push_back(const_cast<StoryImageResource*>(&option->BackgroundImage));
  // An option of the older form has no selection picture: nothing to load for it.
  for (const StoryImageChoice* choice : IsThereAnyCustomizableImageToBeChosenBeforeRenderingPage(page))
    for (const StoryImageChoiceOption& option : choice->ChoiceOptions)
      if (!option.SelectionImage.IsEmpty()) list.push_back(const_cast<StoryImageResource*>(&option.SelectionImage));
  // The delegate is asked about each picture of the page. Its answer is used only if it says yes
  // and also hands back a picture that is not empty.
  if (const auto& delegate = StoryPlayContext::Current().ImageRendererDelegate) {
    for (StoryImageResource* image : PageImages(page)) {
      const StoryImageResource* alternative = nullptr;
      if (delegate->ShouldRenderAlternativeImageResource(page, *image, alternative) && alternative &&
          !alternative->IsEmpty())
        list.push_back(const_cast<StoryImageResource*>(alternative));
    }
  }
  return list;
}

// Wider than the load list: it ignores the perspective and the choices made so far, so the
// pictures are covered whichever option is picked later. The same picture may appear more than
// once.
std::vector<StoryImageResource*> GetImageCustomizationResourcesToPreload(const StoryPage& page) {
  std::vector<StoryImageResource*> list;
  const auto add = [&list](StoryImageResource& image) {
    if (!image.IsEmpty()) list.push_back(&image);
  };
  const std::vector<StoryImageResource*> images = PageImages(page);
  // The page's own pictures come first and are returned even when there is no store or story.
  for (StoryImageResource* image : images) add(*image);
  StoryCustomizationStore* store = StoreIfAny();
  StoryCustomization* c = store ? store->Customization() : nullptr;
  if (!c) return list;
  // Both pictures of every option are added, but only for choices whose picture appears on this
  // page.
  for (StoryImageChoice& choice : c->ImageChoices)
    if (IsAmong(choice.ImageToReplace, images))
      for (StoryImageChoiceOption& option : choice.ChoiceOptions) {
        add(option.FullImage);
        add(option.SelectionImage);
      }
  // Takes every branch, not just the two that would be offered now.
  if (ContainsPathBranchChoice(page))
    for (StoryPathBranchChoiceOption& option : c->StoryPath.BranchPages) add(option.BackgroundImage);
  // These four are added for every page, whether or not the page shows them.
  add(c->UserAvatarImage.ImageToReplace);
  add(c->SurpriseImage.ImageToReplace);
  add(c->LastVisitedBranchBackgroundImagePlaceholder);
  add(c->UnvisitedBranchBackgroundImagePlaceholder);
  // Goal pictures are added for all stages, since the number of goals reached may still change
  // before the page is shown.
  for (StoryGoalImage& goal : c->GoalImages)
    if (IsAmong(goal.ImageToReplace, images))
      for (StoryImageResource* picture : {&goal.ImageToReplace, &goal.ImageBeforeGoalsReached, &goal.ImageAfterOneGoalReached,
                                          &goal.ImageAfterTwoGoalsReached, &goal.ImageAfterThreeGoalsReached,
                                          &goal.ImageAfterFourGoalsReached})
        add(*picture);
  return list;
}

}  // namespace StoryCustomizationExtensions

// The picture list is worked out once, while the object is being built, so the store, the current
// story and the play context must already be in place. A choice made afterwards does not alter an
// existing operation.
StoryCustomizablePageLoadOperation::StoryCustomizablePageLoadOperation(StoryPage& page,
                                                                       const StorySharedFontCache& fontCache,
                                                                       bool preload)
    : StoryPageLoadOperation(page,
                             preload ? StoryCustomizationExtensions::GetImageCustomizationResourcesToPreload(page)
                                     : StoryCustomizationExtensions::GetImageCustomizationResourcesToLoad(page),
                             fontCache, preload) {}

}  // namespace vta
