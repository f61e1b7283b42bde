/*
 * Turns the customization section of a create-your-own story into records and lists the pictures
 * they hold. GetCustomization reads the section on the first call and keeps the records on the
 * story, so later calls and the resource listing share one object. The lists hold pointers into
 * those records, which must therefore outlive them.
 */
#include "storyplayer/cyos/StoryCustomization.h"

namespace vta {
namespace {

void AddIfNotEmpty(std::vector<StoryImageResource*>& list, StoryImageResource& image) {
  if (!image.IsEmpty()) list.push_back(&image);
}

}  // namespace

void StoryImageChoice::OnAfterDeserialize() {
  // Options is converted only when ChoiceOptions is empty; if a document fills both, ChoiceOptions
  // wins.
  if (ChoiceOptions.empty() && !Options.empty()) {
    for (const StoryImageResource& full : Options) {
      StoryImageChoiceOption option;
      // SelectionImage stays empty for a converted option, so code that loads it has to test for
      // that.
      option.FullImage = full;
      ChoiceOptions.push_back(std::move(option));
    }
  }
  UniqueIdentifier = ImageToReplace.UniqueIdentifier();
}

void StoryPath::OnAfterDeserialize() {
  // Overwrites any index read from the document: three branches get 0, 1 and 2. Branch results are
  // matched against these numbers.
  for (size_t i = 0; i < BranchPages.size(); ++i) BranchPages[i].IndexInArray = static_cast<int>(i);
}

std::vector<StoryImageResource*> StoryCustomization::GetAllCustomizationResources() {
  std::vector<StoryImageResource*> all;
  AddIfNotEmpty(all, UserAvatarImage.ImageToReplace);
  AddIfNotEmpty(all, SurpriseImage.ImageToReplace);
  AddIfNotEmpty(all, LastVisitedBranchBackgroundImagePlaceholder);
  AddIfNotEmpty(all, UnvisitedBranchBackgroundImagePlaceholder);
  for (StoryImageChoice& choice : ImageChoices) {
    AddIfNotEmpty(all, choice.ImageToReplace);
    for (StoryImageChoiceOption& option : choice.ChoiceOptions) {
      AddIfNotEmpty(all, option.FullImage);
      AddIfNotEmpty(all, option.SelectionImage);
    }
  }
  for (StoryPathBranchChoiceOption& branch : StoryPath.BranchPages) AddIfNotEmpty(all, branch.BackgroundImage);
  for (StoryGoalImage& goal : GoalImages)
    for (StoryImageResource* image : {&goal.ImageToReplace, &goal.ImageBeforeGoalsReached, &goal.ImageAfterOneGoalReached,
                                      &goal.ImageAfterTwoGoalsReached, &goal.ImageAfterThreeGoalsReached,
                                      &goal.ImageAfterFourGoalsReached})
      AddIfNotEmpty(all, *image);
  return all;
}

StoryCustomization& GetCustomization(Story& story) {
  if (!story.CustomizationRecords) {
    auto records = std::make_shared<StoryCustomization>();
    if (!story.Customization.IsEmpty()) engine::json::Read(story.Customization.Json(), *records);
    records->Story = &story;
    // Stored only after the section is read and the owner set, so the story never holds
    // half-filled records.
    story.CustomizationRecords = std::move(records);
  }
  return *story.CustomizationRecords;
}

std::vector<StoryResource*> GetAllResourcesInlcudingCustomizable(Story& story) {
  std::vector<StoryResource*> all = StoryUtilExtensions::GetAllResources(story);
  // Other story types never have their section read here.
  if (story.Type == StoryType::CreateYourOwn)
    for (StoryImageResource* image : GetCustomization(story).GetAllCustomizationResources()) all.push_back(image);
  return all;
}

// Duplicates are kept; lookups that take the first match therefore prefer the entries already
// present.
void StoryChoicesResults::CombineWith(const StoryChoicesResults& other) {
  ImageChoiceResults.insert(ImageChoiceResults.end(), other.ImageChoiceResults.begin(), other.ImageChoiceResults.end());
  PathBranchResults.insert(PathBranchResults.end(), other.PathBranchResults.begin(), other.PathBranchResults.end());
  TextChoiceResults.insert(TextChoiceResults.end(), other.TextChoiceResults.begin(), other.TextChoiceResults.end());
}

}  // namespace vta
