// The create-your-own-story section, the choices store and its queries, and the picture lists a page
// loads: read from a document, driven through the store's actions.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "storyplayer/cyos/StoryCustomizationStore.h"
#include "storyplayer/navigation/STORYPLAYER_LOAD_STORY.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "tests/storyplayer/StoryTestScene.h"

namespace vta::test {
namespace {

// Pages 0..4; page 1 is a branch page; page 2 shows the goal picture and the two choosable pictures.
const char* kStory = R"({"Type":1,"Pages":[
  {"BackgroundImage":{"URL":"bg/zero"}},
  {"BackgroundImage":{"URL":"bg/forest"},"Elements":[{"Text":{"_String":{"Value":"Hi {hero}, {mood}"}}}]},
  {"Elements":[{"BackgroundImage":{"URL":"goal"}},{"BackgroundImage":{"URL":"hat"}},{"BackgroundImage":{"URL":"pet"}}]},
  {"BackgroundImage":{"URL":"bg/forest"}},
  {"BackgroundImage":{"URL":"bg/sea"}}],
 "Customization":{
  "TextChoices":[{"Code":"hero","Options":[{"Text":{"Value":"Tom"}},{"Text":{"Value":"{text_input}"}}]},
                 {"Code":"mood","Options":[{"Text":{"Value":"happy"}}]}],
  "ImageChoices":[{"ImageToReplace":{"URL":"hat"},"DirectChoiceByUser":true,
                   "ChoiceOptions":[{"FullImage":{"URL":"hat/red"},"SelectionImage":{"URL":"hat/red/small"}},
                                    {"FullImage":{"URL":"hat/blue"}}]},
                  {"ImageToReplace":{"URL":"pet"},"Options":[{"URL":"pet/x"},{"URL":"pet/y"}]}],
  "StoryPath":{"ChooseBranchWhenLeavingPages":[1],"CanGoToPages":[3,4],"EndStory":4,
               "BranchPages":[{"BackgroundImage":{"URL":"branch/a"}},{"BackgroundImage":{"URL":"branch/b"}},
                              {"BackgroundImage":{"URL":"branch/c"}}]},
  "UserAvatarImage":{"ImageToReplace":{"URL":"avatar"}},
  "SurpriseImage":{"ImageToReplace":{"URL":"surprise"}},
  "AvatarName":{"CodeToReplace":"name"},
  "StoryGoals":[{"ReachPage":3},{"ReachPage":4}],
  "GoalImages":[{"ImageToReplace":{"URL":"goal"},"ImageBeforeGoalsReached":{"URL":"goal/0"},
                 "ImageAfterTwoGoalsReached":{"URL":"goal/2"}}],
  "GoalTexts":[{"TextCodeToReplace":"weather","TextWithoutAnyGoal":"X","TextAfterTwoGoals":"Z"}],
  "LastVisitedBranchBackgroundImagePlaceholder":{"URL":"last"},
  "UnvisitedBranchBackgroundImagePlaceholder":{"URL":"unvisited"}}})";

// Only the URL is filled in and nothing is loaded. The store queries below still match such a
// fresh object, so they go by URL and not by which object is passed.
StoryImageResource Picture(const std::string& url) {
  StoryImageResource picture;
  picture.URL = url;
  return picture;
}

// Each test starts on page 0 with the story loaded, an avatar from the host and "mood" already
// answered; "hero", both pictures and the branch are still open. The tests then change the store
// through dispatched actions and read it back through its queries.
class StoryCustomizationStoreTest : public StoryTestFixture {
 protected:
  void SetUp() override {
    StoryTestFixture::SetUp();
    // The perspective, avatar and earlier results go into the context before the load action is
    // dispatched, so they are in place by the time the story is loaded.
    context->MyOwnStory.CurrentPerspective = MyOwnStoryPerspective::Creating;
    context->MyOwnStory.Avatar = {"Mia", Picture("mia.png")};
    auto earlier = std::make_shared<StoryChoicesResults>();
    earlier->TextChoiceResults.push_back({"mood", "sleepy"});
    context->MyOwnStory.ChoicesMade = earlier;
    store = StoryCustomizationStore::Instance();
    // The result is dropped because the call only has to make sure the instance exists before the
    // load action below goes out.
    StoryNavigationStore::Instance();
    story = std::make_shared<Story>(ReadStory(kStory));
    Dispatch(std::make_shared<STORYPLAYER_LOAD_STORY>(story, 0, StoryProgress::Empty()));
    TickFrames(1);
  }
  void Dispatch(Flux::ActionPtr action) { StoryPlayerDispatcher::Instance().Dispatch(std::move(action)); }
  // `from` and `to` are page indexes, while `option` is the zero-based place in BranchPages.
  // ChooseBranch(1, 3, 1) means that page 1 was left for page 3 by way of "branch/b". No page
  // change is performed here; only the result is recorded.
  void ChooseBranch(int from, int to, int option) {
    Dispatch(std::make_shared<STORYPLAYER_CYOS_CHOOSE_PATH_BRANCH>(StoryPathBranchChoiceResult{from, to, option}));
  }
  // The page need not be one of the document's StoryGoals (3 and 4): the goal test below reports
  // pages 10, 11 and 12, and they all count.
  void ReachGoal(int page) { Dispatch(std::make_shared<STORYPLAYER_CYOS_REACHED_GOAL>(StoryGoal{page})); }
  // This is a reference into the loaded story, so the choices and pictures taken from it are the
  // story's own objects and live as long as `story` does.
  StoryCustomization& Section() { return GetCustomization(*story); }

  StoryCustomizationStore* store = nullptr;
  std::shared_ptr<Story> story;
};

TEST_F(StoryCustomizationStoreTest, TheSectionReadsWithItsAfterReadSteps) {
  StoryCustomization& section = Section();
  // The link must point to the Story owned by the shared pointer, not to the temporary that
  // ReadStory returned.
  EXPECT_EQ(section.Story, story.get());
  // The older form: one option per picture, full pictures only.
  const StoryImageChoice& pets = section.ImageChoices[1];
  // This has to be an ASSERT, because the next lines index both options and would read past the
  // end of a shorter list.
  ASSERT_EQ(pets.ChoiceOptions.size(), 2u);
  EXPECT_EQ(pets.ChoiceOptions[0].FullImage.URL, "pet/x");
  EXPECT_EQ(pets.ChoiceOptions[1].FullImage.URL, "pet/y");
  EXPECT_TRUE(pets.ChoiceOptions[1].SelectionImage.IsEmpty());
  // The document gives no identifier; it equals the URL of the picture to replace. Image results
  // refer to their choice by this value.
  EXPECT_EQ(pets.UniqueIdentifier, "pet");
  // The index is not in the document either but follows from the position. It still names the
  // right branch once a filtered list has shifted the positions.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(section.StoryPath.BranchPages[static_cast<size_t>(i)].IndexInArray, i);

  std::vector<std::string> urls;
  // The order is fixed: avatar, surprise, the two placeholders, each choice's placeholder followed
  // by its options, the branches, then the goal pictures. Pictures the document leaves out are
  // skipped, such as the small one of "hat/blue" and the goal picture after one goal, which gives
  // 17 entries.
  for (StoryImageResource* image : section.GetAllCustomizationResources()) urls.push_back(image->URL);
  EXPECT_EQ(urls, (std::vector<std::string>{"avatar", "surprise", "last", "unvisited", "hat", "hat/red", "hat/red/small",
                                            "hat/blue", "pet", "pet/x", "pet/y", "branch/a", "branch/b", "branch/c",
                                            "goal", "goal/0", "goal/2"}));
  // Only a create-your-own story adds them to its resources.
  EXPECT_EQ(GetAllResourcesInlcudingCustomizable(*story).size(), StoryUtilExtensions::GetAllResources(*story).size() + 17);
  // The same document is read again with only the type changed. The section is still there, so it
  // is the type that decides whether its 17 pictures are added.
  Story normal = ReadStory(kStory);
  normal.Type = StoryType::Normal;
  EXPECT_EQ(GetAllResourcesInlcudingCustomizable(normal).size(), StoryUtilExtensions::GetAllResources(normal).size());
}

TEST_F(StoryCustomizationStoreTest, GoalsChangeTextsAndPicturesByTheirCount) {
  // The document holds the code bare, as "weather", and the text holds it in braces. The entry
  // found is handed back to GetStringBasedOnGoals below.
  const StoryGoalText* text = store->IsStringDependentOnGoals("It is {weather} today");
  ASSERT_NE(text, nullptr);
  const StoryImageResource goal = Picture("goal");
  const StoryGoalImage* image = store->IsImageDependentOnGoals(goal);
  ASSERT_NE(image, nullptr);
  // The document has nothing for exactly one goal, and the two kinds fall back differently: the
  // text keeps its wording for no goals ("X"), while the picture goes back to the placeholder
  // "goal". Three goals still give what two gave.
  struct Case {
    int goals;
    const char* text;
    const char* picture;
  } cases[] = {{0, "It is X today", "goal/0"}, {1, "It is X today", "goal"}, {2, "It is Z today", "goal/2"},
               {3, "It is Z today", "goal/2"}};
  // Goals are only ever added, so the rows must stay in rising order. Each new page is 10 plus the
  // current count, giving 10, 11 and 12. A repeated page would not raise the count, and the inner
  // loop would never end.
  for (const Case& c : cases) {
    while (store->NumGoalsReached() < c.goals) ReachGoal(10 + store->NumGoalsReached());
    EXPECT_EQ(store->GetStringBasedOnGoals("It is {weather} today", *text), c.text) << c.goals;
    EXPECT_EQ(store->GetImageToReplaceByBasedOnGoals(goal, *image)->URL, c.picture) << c.goals;
  }
  // The same goal twice counts once.
  ReachGoal(10);
  EXPECT_EQ(store->NumGoalsReached(), 3);
  EXPECT_EQ(store->IsStringDependentOnGoals("no code"), nullptr);
}

TEST_F(StoryCustomizationStoreTest, TextChoicesAndTheResultsHandedIn) {
  const StoryTextChoice* hero = store->DoesStringContainTextChoice("Hi {hero}");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->Code, "hero");
  std::string code;
  EXPECT_TRUE(StoryCustomizationStore::DoesStringContainTextChoiceInput("I am {text_input}", code));
  // The code comes back with its braces, unlike the bare Code of a text choice above.
  EXPECT_EQ(code, "{text_input}");
  // The host's earlier result is in; the page still waits for the hero.
  ASSERT_NE(store->HasTextChoiceBeenMade(Section().TextChoices[1]), nullptr);
  EXPECT_EQ(store->HasTextChoiceBeenMade(Section().TextChoices[1])->ChoiceResult, "sleepy");
  // Page 1 reads "Hi {hero}, {mood}". "mood" is answered, but one open code is enough to make the
  // page wait.
  EXPECT_TRUE(store->DoesPageContainAnyUnsansweredTextChoice(story->Pages[1]));
  Dispatch(std::make_shared<STORYPLAYER_CYOS_CHOOSE_TEXT>(StoryTextChoiceResult{"hero", "Tom"}));
  Dispatch(std::make_shared<STORYPLAYER_CYOS_CHOOSE_TEXT>(StoryTextChoiceResult{"hero", "Ann"}));
  // Appended twice; the first counts.
  EXPECT_EQ(store->ChoicesResults->TextChoiceResults.size(), 3u);
  // The three results are "sleepy", "Tom" and "Ann". The lookup takes the first one with a
  // matching code, so a later answer to the same code is stored without changing the text.
  EXPECT_EQ(store->HasTextChoiceBeenMade(*hero)->ChoiceResult, "Tom");
  EXPECT_FALSE(store->DoesPageContainAnyUnsansweredTextChoice(story->Pages[1]));
}

TEST_F(StoryCustomizationStoreTest, PicturesChosenReplaceTheirPlaces) {
  // The avatar's place is filled from the host's context, with no choice by the child.
  EXPECT_EQ(store->GetImageChosenToReplace(Picture("avatar"))->URL, "mia.png");
  EXPECT_TRUE(store->IsImageCustomizable(Picture("hat")));
  EXPECT_TRUE(store->IsImageCustomizable(Picture("surprise")));
  // Goal pictures change with the goal count through their own query, so they are not customizable
  // in this sense.
  EXPECT_FALSE(store->IsImageCustomizable(Picture("goal")));
  // Before a choice is made the answer is null, not the placeholder itself, so callers have to
  // handle null.
  EXPECT_EQ(store->GetImageChosenToReplace(Picture("hat")), nullptr);

  // Both pictures of page 2 wait for the child, in document order... only the direct one is offered.
  auto before = StoryCustomizationExtensions::IsThereAnyCustomizableImageToBeChosenBeforeRenderingPage(story->Pages[2]);
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0]->UniqueIdentifier, "hat");
  const StoryImageChoice& hats = Section().ImageChoices[0];
  // The payload carries the choice together with its result. Option 1 is the second entry, so the
  // full picture "hat/blue" takes the place of "hat".
  Dispatch(std::make_shared<STORYPLAYER_CYOS_CHOOSE_IMAGE>(ChooseImagePayload{hats, {hats.UniqueIdentifier, 1}}));
  EXPECT_TRUE(store->HasImageChoiceBeenMade(hats));
  EXPECT_EQ(store->GetImageChosenToReplace(Picture("hat"))->URL, "hat/blue");
  EXPECT_TRUE(StoryCustomizationExtensions::IsThereAnyCustomizableImageToBeChosenBeforeRenderingPage(story->Pages[2]).empty());

  // A result naming an option the choice lacks chooses nothing.
  const StoryImageChoice& pets = Section().ImageChoices[1];
  // "pet" has two options, so index 5 lies outside the list. The lookup then gives null, just as
  // if nothing had been chosen.
  Dispatch(std::make_shared<STORYPLAYER_CYOS_CHOOSE_IMAGE>(ChooseImagePayload{pets, {pets.UniqueIdentifier, 5}}));
  EXPECT_EQ(store->GetImageChosenToReplace(Picture("pet")), nullptr);

  // Only while creating.
  context->MyOwnStory.CurrentPerspective = MyOwnStoryPerspective::Playing;
  Dispatch(std::make_shared<STORYPLAYER_CYOS_CHOOSE_IMAGE>(ChooseImagePayload{hats, {"other", 0}}));
  EXPECT_TRUE(StoryCustomizationExtensions::IsThereAnyCustomizableImageToBeChosenBeforeRenderingPage(story->Pages[2]).empty());
}

TEST_F(StoryCustomizationStoreTest, BranchesOfferWhatIsLeftAndReplaceBackgrounds) {
  const StoryPath& path = Section().StoryPath;
  EXPECT_TRUE(StoryCustomizationExtensions::ContainsPathBranchChoice(story->Pages[1]));
  EXPECT_FALSE(StoryCustomizationExtensions::ContainsPathBranchChoice(story->Pages[2]));
  // Nothing chosen: the unvisited placeholder shows the first branch; the last-visited one nothing.
  EXPECT_EQ(store->IsPathBranchPageBackgroundImage(0, Picture("unvisited"))->URL, "branch/a");
  EXPECT_EQ(store->IsPathBranchPageBackgroundImage(0, Picture("last")), nullptr);

  ChooseBranch(1, 3, 1);
  auto offered = store->GetPathChoiceOptionsToRender(path);
  ASSERT_EQ(offered.size(), 2u);
  // Branch 1 is taken, which leaves 0 and 2. The second offer sits at position 1 but keeps
  // IndexInArray 2, so a result must be built from IndexInArray and not from the position in this
  // list.
  EXPECT_EQ(offered[0]->IndexInArray, 0);
  EXPECT_EQ(offered[1]->IndexInArray, 2);
  int wentTo = 0;
  EXPECT_TRUE(store->HasPathBranchChoiceBeenMade(story->Pages[1], wentTo));
  EXPECT_EQ(wentTo, 3);
  EXPECT_FALSE(store->HasPathBranchChoiceBeenMade(story->Pages[2], wentTo));
  // A failed lookup writes -1, so the 3 left by the call before does not survive as a stale page.
  EXPECT_EQ(wentTo, -1);

  // Page 1's background is that of page 3, where the branch led: it shows the chosen branch's picture.
  EXPECT_EQ(store->IsPathBranchPageBackgroundImage(1, Picture("bg/forest"))->URL, "branch/b");
  // Page 0's own background is neither a placeholder nor the background of the page the branch led
  // to, so there is no replacement.
  EXPECT_EQ(store->IsPathBranchPageBackgroundImage(0, Picture("bg/zero")), nullptr);
  // Both placeholders are answered here for page 0, although the branch was chosen on page 1.
  // "last" follows the chosen option 1, and "unvisited" stays on index 0, which is still free.
  EXPECT_EQ(store->IsPathBranchPageBackgroundImage(0, Picture("last"))->URL, "branch/b");
  EXPECT_EQ(store->IsPathBranchPageBackgroundImage(0, Picture("unvisited"))->URL, "branch/a");
}

// Loading covers only what the coming choice screen shows, while preloading also takes in full
// pictures, placeholders and goal pictures. With no branch chosen yet, three are free but only the
// first two are loaded.
TEST_F(StoryCustomizationStoreTest, PagesLoadAndPreloadTheirExtraPictures) {
  const auto urls = [](const std::vector<StoryImageResource*>& images) {
    std::vector<std::string> out;
    for (const StoryImageResource* image : images) out.push_back(image->URL);
    return out;
  };
  // The branch page loads the two offered branch pictures.
  EXPECT_EQ(urls(StoryCustomizationExtensions::GetImageCustomizationResourcesToLoad(story->Pages[1])),
            (std::vector<std::string>{"branch/a", "branch/b"}));
  // Page 2 loads the selection pictures of the choice to be made (the default image delegate adds nothing).
  EXPECT_EQ(urls(StoryCustomizationExtensions::GetImageCustomizationResourcesToLoad(story->Pages[2])),
            (std::vector<std::string>{"hat/red/small"}));
  // The list starts with the page's three element pictures and goes on with the options of both
  // choices, including "pet", which is not offered directly. Repeats are kept: "goal" appears once
  // as an element and once as the picture its goal entry replaces.
  EXPECT_EQ(urls(StoryCustomizationExtensions::GetImageCustomizationResourcesToPreload(story->Pages[2])),
            (std::vector<std::string>{"goal", "hat", "pet", "hat/red", "hat/red/small", "hat/blue", "pet/x", "pet/y",
                                      "avatar", "surprise", "last", "unvisited", "goal", "goal/0", "goal/2"}));
}

}  // namespace
}  // namespace vta::test
