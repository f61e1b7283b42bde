#pragma once
// The create-your-own-story records: the document's "Customization" section (texts and pictures the
// child chooses, branches, the avatar's and surprise's places, goals), what the host hands in, the
// results of the choices, and the actions that record them.

#include <memory>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "framework/Flux/FluxInterfaces.h"
#include "storyplayer/model/Story.h"

namespace vta {

struct StoryTextChoiceOption {
  // May contain "{text_input}": the child types a word in its place.
  StoryString Text;
  VTA_FIELDS(Text)
};

struct StoryTextChoice {
  // Written in story texts as "{" + Code + "}".
  std::string Code;
  std::vector<StoryTextChoiceOption> Options;
  VTA_FIELDS(Code, Options)
};

struct StoryImageChoiceOption {
  StoryImageResource FullImage;
  StoryImageResource SelectionImage;
  VTA_FIELDS(FullImage, SelectionImage)
};

struct StoryImageChoice {
  StoryImageResource ImageToReplace;
  StoryString ChoiceTitle;
  std::vector<StoryImageChoiceOption> ChoiceOptions;
  // The older form: full pictures only.
  std::vector<StoryImageResource> Options;
  bool DirectChoiceByUser = false;

  // Not in the document: that of ImageToReplace.
  std::string UniqueIdentifier;

  void OnAfterDeserialize();
  VTA_FIELDS(ImageToReplace, ChoiceTitle, ChoiceOptions, Options, DirectChoiceByUser)
};

struct StoryPathBranchChoiceOption {
  StoryString DisplayTitle;
  StoryImageResource BackgroundImage;
  // Set after reading: the position in BranchPages.
  int IndexInArray = 0;
  VTA_FIELDS(DisplayTitle, BackgroundImage, IndexInArray)
};

struct StoryPath {
  std::vector<int> ChooseBranchWhenLeavingPages;
  std::vector<StoryPathBranchChoiceOption> BranchPages;
  std::vector<int> CanGoToPages;
  int EndStory = 0;

  void OnAfterDeserialize();
  VTA_FIELDS(ChooseBranchWhenLeavingPages, BranchPages, CanGoToPages, EndStory)
};

struct StoryExternalImage {
  StoryImageResource ImageToReplace;
  VTA_FIELDS(ImageToReplace)
};

struct StoryExternalStringCode {
  std::string CodeToReplace;
  VTA_FIELDS(CodeToReplace)
};

struct StoryGoal {
  int ReachPage = 0;
  bool operator==(const StoryGoal&) const = default;
  VTA_FIELDS(ReachPage)
};

struct StoryGoalImage {
  StoryImageResource ImageToReplace, ImageBeforeGoalsReached, ImageAfterOneGoalReached, ImageAfterTwoGoalsReached,
      ImageAfterThreeGoalsReached, ImageAfterFourGoalsReached;
  VTA_FIELDS(ImageToReplace, ImageBeforeGoalsReached, ImageAfterOneGoalReached, ImageAfterTwoGoalsReached,
             ImageAfterThreeGoalsReached, ImageAfterFourGoalsReached)
};

struct StoryGoalText {
  std::string TextCodeToReplace;
  std::string TextWithoutAnyGoal, TextAfterOneGoal, TextAfterTwoGoals, TextAfterThreeGoals, TextAfterFourGoals;
  VTA_FIELDS(TextCodeToReplace, TextWithoutAnyGoal, TextAfterOneGoal, TextAfterTwoGoals, TextAfterThreeGoals,
             TextAfterFourGoals)
};

class StoryCustomization {
 public:
  std::vector<StoryTextChoice> TextChoices;
  std::vector<StoryImageChoice> ImageChoices;
  vta::StoryPath StoryPath;
  StoryExternalImage UserAvatarImage;
  StoryExternalImage SurpriseImage;
  StoryExternalStringCode AvatarName;
  StoryExternalStringCode SurpriseName;
  std::vector<StoryGoal> StoryGoals;
  std::vector<StoryGoalImage> GoalImages;
  std::vector<StoryGoalText> GoalTexts;
  StoryImageResource LastVisitedBranchBackgroundImagePlaceholder;
  StoryImageResource UnvisitedBranchBackgroundImagePlaceholder;

  // Not in the document: the owning story.
  const vta::Story* Story = nullptr;

  // Every picture of the section (for address resolution and loading), non-empty ones only.
  std::vector<StoryImageResource*> GetAllCustomizationResources();

  VTA_FIELDS(TextChoices, ImageChoices, StoryPath, UserAvatarImage, SurpriseImage, AvatarName, SurpriseName,
             StoryGoals, GoalImages, GoalTexts, LastVisitedBranchBackgroundImagePlaceholder,
             UnvisitedBranchBackgroundImagePlaceholder)
};

// The story's section read into its records, once per story object (an empty section reads as empty).
StoryCustomization& GetCustomization(Story& story);

// The story's full resource list, followed for a create-your-own story by the section's pictures.
std::vector<StoryResource*> GetAllResourcesInlcudingCustomizable(Story& story);

// ---- what the host hands in, and the results ------------------------------------------------------

enum class MyOwnStoryPerspective { None = 0, Creating = 1, Playing = 2 };

struct MyOwnStoryAvatar {
  std::string Name;
  StoryImageResource Image;
  VTA_FIELDS(Name, Image)
};

struct MyOwnStorySurprise {
  std::string Name;
  StoryImageResource Image;
  VTA_FIELDS(Name, Image)
};

struct StoryImageChoiceResult {
  std::string ChoiceUniqueIdentifier;
  int SelectedOptionIndex = 0;
  VTA_FIELDS(ChoiceUniqueIdentifier, SelectedOptionIndex)
};

struct StoryPathBranchChoiceResult {
  int FromPage = 0;
  int WentTo = 0;
  int OptionIndex = 0;
  VTA_FIELDS(FromPage, WentTo, OptionIndex)
};

struct StoryTextChoiceResult {
  std::string ChoiceCode;
  std::string ChoiceResult;
  VTA_FIELDS(ChoiceCode, ChoiceResult)
};

struct StoryChoicesResults {
  std::vector<StoryImageChoiceResult> ImageChoiceResults;
  std::vector<StoryPathBranchChoiceResult> PathBranchResults;
  std::vector<StoryTextChoiceResult> TextChoiceResults;

  // Appends the other's three lists, in order.
  void CombineWith(const StoryChoicesResults& other);
  VTA_FIELDS(ImageChoiceResults, PathBranchResults, TextChoiceResults)
};

struct MyOwnStorySettings {
  MyOwnStoryAvatar MyAvatar;
  MyOwnStorySurprise MySurprise;
  std::shared_ptr<StoryChoicesResults> ChoicesMade;
  MyOwnStoryPerspective Perspective = MyOwnStoryPerspective::None;
};

// ---- actions (on the story player's dispatcher) ------------------------------------------------------

struct ChooseImagePayload {
  StoryImageChoice Choice;
  StoryImageChoiceResult ChoiceResult;
};

class STORYPLAYER_CYOS_CHOOSE_IMAGE : public Flux::IFluxAction {
 public:
  explicit STORYPLAYER_CYOS_CHOOSE_IMAGE(ChooseImagePayload image) : Image(std::move(image)) {}
  ChooseImagePayload Image;
};

class STORYPLAYER_CYOS_CHOOSE_PATH_BRANCH : public Flux::IFluxAction {
 public:
  explicit STORYPLAYER_CYOS_CHOOSE_PATH_BRANCH(StoryPathBranchChoiceResult result) : Result(result) {}
  StoryPathBranchChoiceResult Result;
};

class STORYPLAYER_CYOS_CHOOSE_TEXT : public Flux::IFluxAction {
 public:
  explicit STORYPLAYER_CYOS_CHOOSE_TEXT(StoryTextChoiceResult result) : Result(std::move(result)) {}
  StoryTextChoiceResult Result;
};

class STORYPLAYER_CYOS_REACHED_GOAL : public Flux::IFluxAction {
 public:
  explicit STORYPLAYER_CYOS_REACHED_GOAL(StoryGoal goal) : Goal(goal) {}
  StoryGoal Goal;
};

}  // namespace vta
