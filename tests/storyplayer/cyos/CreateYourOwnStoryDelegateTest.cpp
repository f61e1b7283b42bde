// A create-your-own story played with its delegate and choice screens: pictures chosen before a page,
// texts held until their placeholder is chosen or typed (with the word filter), branches chosen when a
// branch page is left, and what a created story shows when it is read back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "storyplayer/cyos/CreateYourOwnStoryDelegate.h"
#include "storyplayer/cyos/StoryChoiceScreens.h"
#include "storyplayer/cyos/StoryCustomizationStore.h"
#include "storyplayer/effects/StoryTextCharByCharAnimationEffectRenderer.h"
#include "storyplayer/elements/StoryElementRenderer.h"
#include "storyplayer/text/StoryPlayerUIText.h"
#include "tests/storyplayer/StoryTestScene.h"

namespace vta::test {
namespace {

TEST(StoryWordFilterTest, WildcardsMarkWhereAWordMayGoOn) {
  const std::vector<std::string> entries{"Bad", "ugl*", "*poo"};
  struct Case {
    const char* typed;
    bool refused;
  } cases[] = {
      {"bad", true},          // equal, in another case
      {"BAD", true},
      {"badx", false},        // an added letter passes: no entry ending with an asterisk covers "bad"
      {"ugly", true},         // begins with "ugl"
      {"xugly", false},
      {"shampoo", true},      // contains "poo"
      {"very nice bad", true},  // any word counts
      {"ugl*", true},         // the asterisk is a mark, not a letter to find
      {"*", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(StoryWordFilter::IsRefused(c.typed, entries), c.refused) << c.typed;
}

// Page 0: the hero's text revealed letter by letter; page 1: two pictures to choose; page 2: a branch
// page leading to 3 or 4; page 4 ends the story.
const char* kStory = R"({"Type":1,"CloseButton":{"URL":"close"},"NextButton":{"URL":"next"},"PreviousButton":{"URL":"prev"},
 "Pages":[
  {"Elements":[{"Id":"intro","Text":{"_String":{"Value":"Hello {hero}, I am {name}"}},
                "Animations":[{"Trigger":{"Type":1},"Animation":{"Type":8,"Duration":500}}]}]},
  {"Elements":[{"Id":"hat","BackgroundImage":{"URL":"hat"}},{"Id":"pet","BackgroundImage":{"URL":"pet"}}]},
  {"Name":"crossing"},
  {"Name":"forest"},
  {"Name":"sea"}],
 "Customization":{
  "TextChoices":[{"Code":"hero","Options":[{"Text":{"Value":"Tom"}},{"Text":{"Value":"Ann"}},{"Text":{"Value":"Sir {text_input}"}},
                                           {"Text":{"Value":"Max"}}]}],
  "ImageChoices":[{"ImageToReplace":{"URL":"hat"},"DirectChoiceByUser":true,
                   "ChoiceOptions":[{"FullImage":{"URL":"hat/red"},"SelectionImage":{"URL":"hat/red/s"}},
                                    {"FullImage":{"URL":"hat/blue"},"SelectionImage":{"URL":"hat/blue/s"}}]},
                  {"ImageToReplace":{"URL":"pet"},"DirectChoiceByUser":true,
                   "ChoiceOptions":[{"FullImage":{"URL":"pet/cat"},"SelectionImage":{"URL":"pet/cat/s"}}]}],
  "StoryPath":{"ChooseBranchWhenLeavingPages":[2],"CanGoToPages":[3,4],"EndStory":4,
               "BranchPages":[{"BackgroundImage":{"URL":"b/a"}},{"BackgroundImage":{"URL":"b/b"}}]},
  "AvatarName":{"CodeToReplace":"name"},
  "StoryGoals":[{"ReachPage":3}]}})";

class CreateYourOwnStoryDelegateTest : public StoryStageFixture {
 protected:
  void SetUp() override {
    StoryStageFixture::SetUp();
    RegisterCustomizationTemplates(Eng().Templates());
    StoryCustomizationStore::Instance();
    delegate = BuildCustomizationScreens(nullptr, stage.Renderer);
    // The shipped word list is in place; the test uses its own.
    EXPECT_FALSE(delegate->StoryTextChoiceRenderer->ProfanityFilterStrings.empty());
    delegate->StoryTextChoiceRenderer->ProfanityFilterStrings = {"bad"};
    StoryPlayerDefaultDelegate::FillSlots(*context, delegate);
    context->MyOwnStory.Avatar.Name = "Mia";
  }
  void Play(MyOwnStoryPerspective perspective, std::shared_ptr<StoryChoicesResults> earlier = nullptr) {
    context->MyOwnStory.CurrentPerspective = perspective;
    if (earlier) context->MyOwnStory.ChoicesMade = earlier;
    story = std::make_shared<Story>(ReadStory(kStory));
    for (StoryImageResource* button : {&story->NextButton, &story->PreviousButton, &story->CloseButton})
      *button = LoadedPicture(100, 60, 1, button->URL);
    // The loaders' part for the pictures the pages use.
    StoryCustomization& section = GetCustomization(*story);
    for (StoryImageResource* picture : section.GetAllCustomizationResources())
      *picture = LoadedPicture(50, 50, 1, picture->URL);
    for (StoryImageResource* picture : StoryUtilExtensions::GetAllImageResources(*story))
      if (!picture->IsEmpty() && !picture->IsLoaded()) *picture = LoadedPicture(50, 50, 1, picture->URL);
    Start(story);
  }
  void GoTo(int page) {
    StoryAction::GoToPage(page).Perform();
    FinishPageLoad();
  }
  StoryCustomizationStore& Choices() { return *StoryCustomizationStore::Instance(); }
  bool Showing(engine::Component* screen) { return screen->Object().ActiveInHierarchy(); }
  std::vector<StoryActionType> VisibleButtons() {
    std::vector<StoryActionType> out;
    for (StoryElementRenderer* button : Shown()->NavigationRenderers())
      if (button->GetTransform().LocalScale().x > 0.99f) out.push_back(button->Element.OnTapAction.Type);
    return out;
  }

  std::shared_ptr<CreateYourOwnStoryDelegate> delegate;
  std::shared_ptr<Story> story;
};

TEST_F(CreateYourOwnStoryDelegateTest, ATextWaitsForItsChoiceAndTheButtonsForTheText) {
  Play(MyOwnStoryPerspective::Creating);
  vta::StoryTextChoiceRenderer& screen = *delegate->StoryTextChoiceRenderer;
  ASSERT_TRUE(Showing(&screen));
  // Four options, three rows; Done waits for a selection.
  EXPECT_EQ(screen.Rows().size(), 4u);
  int shown = 0;
  for (auto* row : screen.Rows()) shown += row->Object().ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 3);
  EXPECT_FALSE(screen.DoneButton->Interactable());
  // Next stays hidden while the text is held; Close shows.
  EXPECT_EQ(VisibleButtons(), (std::vector{StoryActionType::ExitStory}));

  // A typed word the filter refuses shows the notice for 3 s.
  StoryTextChoiceOptionRenderer& typed = *screen.Rows()[2];
  ASSERT_TRUE(typed.TakesInput());
  typed.CustomTextInputField->SetText("BAD");
  typed.UserFinishedInputEdit();
  EXPECT_TRUE(typed.ProfanityFilterRemainder->ActiveSelf());
  EXPECT_FALSE(typed.CustomTextInputField->Object().ActiveSelf());
  EXPECT_EQ(screen.SelectedOptionIndex(), -1);
  TickSeconds(3.1f);
  EXPECT_FALSE(typed.ProfanityFilterRemainder->ActiveSelf());
  EXPECT_TRUE(typed.CustomTextInputField->Object().ActiveSelf());
  // A tap on the typed row chooses nothing; the word with an added letter passes.
  typed.SelectOption();
  EXPECT_EQ(screen.SelectedOptionIndex(), -1);
  typed.CustomTextInputField->SetText("Badger");
  typed.UserFinishedInputEdit();
  EXPECT_EQ(screen.SelectedOptionIndex(), 2);
  EXPECT_TRUE(screen.Rows()[0]->IsDimmed());
  EXPECT_FALSE(typed.IsDimmed());
  TickSeconds(0.4f);
  EXPECT_TRUE(screen.DoneButton->Interactable());

  screen.OnDoneButtonClicked();
  EXPECT_FALSE(Showing(&screen));
  ASSERT_NE(Choices().HasTextChoiceBeenMade(GetCustomization(*story).TextChoices[0]), nullptr);
  auto* text = Shown()->GetElementRenderer("intro")->GetComponentInChildren<StoryPlayerUIText>();
  EXPECT_EQ(text->text, "Hello Sir Badger, I am Mia");
  // The held reveal runs now; when it ends the navigation buttons grow back.
  EXPECT_EQ(Shown()->GetElementRenderer("intro")->GetComponent<StoryTextCharByCharAnimationEffectRenderer>()
                ->numberOfLettersBeingShown, 0);
  TickSeconds(1.2f);
  EXPECT_EQ(VisibleButtons(), (std::vector{StoryActionType::ExitStory, StoryActionType::GoToNextPage}));
}

TEST_F(CreateYourOwnStoryDelegateTest, PicturesAreChosenOneAfterTheOtherBeforeThePageIsDrawn) {
  Play(MyOwnStoryPerspective::Creating);
  StoryAction::GoToNextPage().Perform();
  FinishPageLoad();
  vta::StoryImageChoiceRenderer& screen = *delegate->StoryImageChoiceRenderer;
  ASSERT_TRUE(Showing(&screen));
  EXPECT_TRUE(Shown()->ElementRenderers().empty());
  EXPECT_EQ(screen.CurrentChoice.UniqueIdentifier, "hat");
  EXPECT_FALSE(screen.PreviousImageButton->Object().ActiveSelf());
  EXPECT_NE(screen.Root->Find("Close button"), nullptr);
  screen.GoToNextImage();
  EXPECT_EQ(screen.CurrentImage->sprite, GetCustomization(*story).ImageChoices[0].ChoiceOptions[1].SelectionImage.MainSprite());
  EXPECT_FALSE(screen.NextImageButton->Object().ActiveSelf());
  screen.ChooseCurrentImage();
  FinishPageLoad();
  // The reload offers the second picture.
  ASSERT_TRUE(Showing(&screen));
  EXPECT_EQ(screen.CurrentChoice.UniqueIdentifier, "pet");
  screen.ChooseCurrentImage();
  FinishPageLoad();
  EXPECT_FALSE(Showing(&screen));
  const StoryCustomization& section = GetCustomization(*story);
  EXPECT_EQ(Shown()->GetElementRenderer("hat")->GetComponent<engine::Image>()->sprite,
            section.ImageChoices[0].ChoiceOptions[1].FullImage.MainSprite());
  EXPECT_EQ(Shown()->GetElementRenderer("pet")->GetComponent<engine::Image>()->sprite,
            section.ImageChoices[1].ChoiceOptions[0].FullImage.MainSprite());
}

TEST_F(CreateYourOwnStoryDelegateTest, LeavingABranchPageAsksForABranchThenEndsWhenAllWereSeen) {
  Play(MyOwnStoryPerspective::Creating);
  delegate->StoryTextChoiceRenderer->Rows()[0]->SelectOption();
  delegate->StoryTextChoiceRenderer->OnDoneButtonClicked();
  GoTo(2);
  // Leaving by Previous, before any branch was chosen: the branch screen instead.
  StoryAction::GoToPreviousPage().Perform();
  EXPECT_EQ(Store().CurrentState, StoryNavigationStore::State::Page);
  vta::StoryPathBranchChoiceRenderer& screen = *delegate->StoryPathBranchChoiceRenderer;
  ASSERT_TRUE(Showing(&screen));
  EXPECT_TRUE(screen.Option1Renderer->Object().ActiveSelf());
  EXPECT_TRUE(screen.Option2Renderer->Object().ActiveSelf());

  screen.Option2Renderer->SelectOption();
  const StoryPathBranchChoiceResult result = Choices().ChoicesResults->PathBranchResults.at(0);
  EXPECT_EQ(result.FromPage, 2);
  EXPECT_EQ(result.OptionIndex, 1);
  EXPECT_TRUE(result.WentTo == 3 || result.WentTo == 4);
  EXPECT_EQ(Store().CurrentPageIndex, result.WentTo);
  FinishPageLoad();
  // Reaching page 3 counts as a goal.
  EXPECT_EQ(Choices().NumGoalsReached(), result.WentTo == 3 ? 1 : 0);

  // Back on the branch page after both pages were seen: leaving goes to the end.
  GoTo(result.WentTo == 3 ? 4 : 3);
  GoTo(2);
  Choices().ChoicesResults->PathBranchResults.clear();
  StoryAction::GoToNextPage().Perform();
  EXPECT_EQ(Store().CurrentPageIndex, 4);
  EXPECT_FALSE(Showing(&screen));
}

TEST_F(CreateYourOwnStoryDelegateTest, ACreatedStoryReadsBackWithItsChoicesAndNoScreens) {
  auto earlier = std::make_shared<StoryChoicesResults>();
  // A typed word is shown as typed, never read as markup.
  earlier->TextChoiceResults.push_back({"hero", "<b>Ann</b>"});
  earlier->ImageChoiceResults.push_back({"hat", 0});
  Play(MyOwnStoryPerspective::Playing, earlier);
  EXPECT_FALSE(Showing(delegate->StoryTextChoiceRenderer.Get()));
  auto* text = Shown()->GetElementRenderer("intro")->GetComponentInChildren<StoryPlayerUIText>();
  EXPECT_EQ(text->VisibleText(), "Hello \u2039b\u203AAnn\u2039/b\u203A, I am Mia");
  StoryAction::GoToNextPage().Perform();
  FinishPageLoad();
  EXPECT_FALSE(Showing(delegate->StoryImageChoiceRenderer.Get()));
  EXPECT_EQ(Shown()->GetElementRenderer("hat")->GetComponent<engine::Image>()->sprite,
            GetCustomization(*story).ImageChoices[0].ChoiceOptions[0].FullImage.MainSprite());
}

TEST_F(CreateYourOwnStoryDelegateTest, AHostCanTakeOverLeavingTheStory) {
  Play(MyOwnStoryPerspective::Playing);
  int asked = 0;
  delegate->OnExitStoryClicked = [&] { ++asked; };
  StoryAction::ExitStory().Perform();
  EXPECT_EQ(asked, 1);
  EXPECT_NE(Store().CurrentState, StoryNavigationStore::State::Exit);
}

}  // namespace
}  // namespace vta::test
