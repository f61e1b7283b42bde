// The daily scan screen on the running module: a card found gives a sticker pack of its genre (or the
// daily stars when the page is full), the fallback scene's fake find, and leaving without a find.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "musicgame/album/StickerPack.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/scan/State_DailyScan.h"
#include "musicgame/scan/View_DailyScan.h"
#include "musicgame/ui/StarPanel.h"
#include "studiokit/ui/Popup.h"
#include "tests/support/games/MusicGameFixture.h"

namespace {

using namespace Tessant::Gnombles;

// Drives the daily scan screen through a hand-built view and checks what a find leaves in the
// persistent data, the album and the screen flow. SetUp starts the module first; OpenDailyScan
// then builds the view and adds the state that listens to it. The tests fire a find with
// OnIsmiraFound or let the fake scan make one, then advance time by ticks, because the effects
// come only after the found sound has run. A full page, the fake scan flag and the unreadable save
// are all prepared before the screen opens.
class DailyScanTest : public vta::test::MusicGameFixture {
 protected:
  void SetUp() override {
    MusicGameFixture::SetUp();
    // The finds fired by hand use Ismira, whose genre is Rock; these small textures give that
    // genre's stickers a picture, which the pack test checks as a sprite that is not null.
    for (int i = 1; i <= 3; ++i) resources["Sticker_Rock_" + std::to_string(i)] = std::make_shared<engine::Texture2D>(4, 4);
    StartModule();
  }

  void OpenDailyScan() {
    engine::SceneObject* root = engine::SceneObject::Create("DailyScanView");
    view = root->AddComponent<View_DailyScan>();
    view->markerMask = engine::SceneObject::Create("Mask", &root->GetTransform());
    view->backButton = AddPart<engine::Button>(*root, "Back");
    view->audioMarkerFound = engine::AudioClip::Create("Found", 22050, 1, 44100);  // half a second
    view->stickerPanel = engine::SceneObject::Create("StickerPanel", &root->GetTransform());
    // The panels and the popup start hidden, so a later check that one of them is active proves
    // that the find switched it on.
    view->stickerPanel->SetActive(false);
    view->stickerPack = AddPart<StickerPack>(*view->stickerPanel, "Pack");
    view->stickerPack->sticker = AddPart<engine::Image>(view->stickerPack->Object(), "Sticker");
    view->stickerPack->stickerButton = view->stickerPack->sticker->Object().AddComponent<engine::Button>();
    view->starPanel = AddPart<StarPanel>(*root, "StarPanel");
    view->starPanel->Object().SetActive(false);
    view->saveErrorPopup = AddPart<Tessant::StudioKit::Music::UIPopup>(*root, "SaveErrorPopup");
    view->saveErrorPopup->Object().SetActive(false);
    TickFrames(2);
    EXPECT_FALSE(view->LooksForCards()) << "no card counts before the screen's state listens";

    // The two names are the exits of the flow; leaving through them shows up in Flow() as ToAlbum
    // or ToBackward.
    state = AddScreenFlow<State_DailyScan>("DailyScan", {"Album", "Backward"}, flow);
    TickSeconds(1.0f);
    EXPECT_TRUE(view->LooksForCards());
    // Drops whatever opening the screen has logged, so the tests can compare the whole list with
    // what the find alone adds.
    events.clear();
  }

  std::string Flow() const { return flow->GetCurrentAnimatorStateInfo(0).name; }
  AlbumTable& Album() { return app->GetAlbumTable(); }

  View_DailyScan* view = nullptr;
  State_DailyScan* state = nullptr;
  engine::Animator* flow = nullptr;
};

TEST_F(DailyScanTest, AFoundCardGivesAStickerPackOfItsGenreAndTheStickerOpensTheAlbum) {
  OpenDailyScan();
  EXPECT_TRUE(app->GetPersistentData().tutorialCompleted);
  view->OnIsmiraFound();
  // The found clip lasts 0.5 s: at 0.4 s the scan is not counted yet, at 0.8 s it is.
  TickSeconds(0.4f);
  EXPECT_EQ(app->GetPersistentData().dailyScans, 0) << "the found sequence is still running";
  TickSeconds(0.4f);
  EXPECT_EQ(app->GetPersistentData().dailyScans, 1);
  EXPECT_EQ(state->GnombleTypeFound(), GnombleType::Ismira);
  EXPECT_EQ(Album().GetUnlockedGenreType(), GenreType::Rock);
  EXPECT_EQ(Album().GetUnlockedStickerCount(), 1);
  EXPECT_TRUE(view->stickerPanel->ActiveSelf());
  EXPECT_NE(view->stickerPack->sticker->sprite, nullptr);
  EXPECT_FALSE(view->markerMask->ActiveSelf());
  EXPECT_EQ(events, (std::vector<std::string>{"GnombleDailyScan|Ismira|1", "StickerPackUnlocked|Rock|-"}));

  // Saved at once.
  const int slot = Album().GetUnlockedStickerIndex();
  // Locks the sticker again in memory, so the count is back at 1 after Load only if the find had
  // already reached the save file.
  Album().GetGenre(GenreType::Rock)->stickersList[slot].lockContent.SetUnlocked(false);
  app->Load();
  EXPECT_EQ(Album().GetUnlockedStickerCount(), 1);
  EXPECT_EQ(app->GetPersistentData().dailyScans, 1);

  view->stickerPack->stickerButton->onClick.Invoke();
  TickSeconds(2.0f);
  EXPECT_EQ(Flow(), "ToAlbum");
  EXPECT_EQ(Album().GetUnlockedGenreType(), GenreType::Rock) << "the album will present it";
}

// The frame the pack appears in is drawn with the pack alone: its sticker waits for the burst.
TEST_F(DailyScanTest, ThePackAppearsWithoutItsSticker) {
  OpenDailyScan();
  view->OnIsmiraFound();
  // Steps a single frame at a time and stops at the first one with the panel active, since a
  // longer tick could run past the moment to be checked. The limit of 120 frames ends the loop if
  // the panel does not appear.
  for (int frame = 0; frame < 120 && !view->stickerPanel->ActiveSelf(); ++frame) TickFrames(1);
  ASSERT_TRUE(view->stickerPanel->ActiveSelf());
  EXPECT_FALSE(view->stickerPack->sticker->Object().ActiveSelf()) << "the sticker shows only once the pack bursts";
}

TEST_F(DailyScanTest, AFullPageGivesTheDailyStarsAndTheScreenGoesBack) {
  // With the whole Rock page unlocked, the find has no sticker of that genre left to give.
  for (auto& sticker : Album().GetGenre(GenreType::Rock)->stickersList) sticker.lockContent.SetUnlocked(true);
  OpenDailyScan();
  view->OnIsmiraFound();
  TickSeconds(1.0f);
  EXPECT_EQ(app->GetPersistentData().dailyScans, 1);
  EXPECT_FALSE(view->stickerPanel->ActiveSelf());
  EXPECT_TRUE(view->starPanel->Object().ActiveSelf());
  EXPECT_EQ(view->starPanel->StarsToAdd(), app->GetGameParameters().starsDailyScan);
  // The pack event is expected here too, although stars take the place of the sticker.
  EXPECT_EQ(events, (std::vector<std::string>{"GnombleDailyScan|Ismira|1", "StickerPackUnlocked|Rock|-"}));
  // Calls the panel's callback by hand; the way back is expected once it has run.
  view->starPanel->onAllStarsGained();
  TickSeconds(2.0f);
  EXPECT_EQ(Flow(), "ToBackward");
}

// While the save file cannot be read no save of the run replaces it: a sticker found then would be gone at
// the next start, so the pack stays closed, the child is told, and confirming leaves the screen.
TEST_F(DailyScanTest, ACardFoundWhileTheSaveCannotBeReadOpensNoPackAndSaysSo) {
  const std::string save = MakeSaveUnreadable();
  OpenDailyScan();
  view->OnIsmiraFound();
  TickSeconds(1.0f);
  EXPECT_EQ(Album().GetUnlockedStickerCount(), 0) << "no sticker is unlocked";
  EXPECT_FALSE(view->stickerPanel->ActiveSelf());
  EXPECT_TRUE(view->saveErrorPopup->Object().ActiveSelf());
  view->saveErrorPopup->OnConfirmButtonPressed();
  TickSeconds(2.0f);
  EXPECT_EQ(Flow(), "ToBackward");
  // The save path is itself a directory here, so a save written in its place would have removed
  // this inner one.
  EXPECT_TRUE(std::filesystem::is_directory(save + "/unreadable")) << "what could not be read is left alone";
}

TEST_F(DailyScanTest, TheFakeFindComesAfterFiveSecondsAndBackBeforeAnyFindCountsNothing) {
  app->SetIsFakeScan(true);
  OpenDailyScan();
  // OpenDailyScan has already used 1.0 s, so this reaches 4.5 s. The next 1.5 s reach 6.0 s, past
  // the find at 5 s and the end of its sound at 5.5 s.
  TickSeconds(3.5f);  // five seconds after the screen opened, less the second of the fade
  EXPECT_EQ(app->GetPersistentData().dailyScans, 0);
  TickSeconds(1.5f);
  EXPECT_EQ(app->GetPersistentData().dailyScans, 1);
  EXPECT_NE(state->GnombleTypeFound(), GnombleType::None);
  // The test does not fix which character the fake find picks, so the expected genre is derived
  // from the state's own result.
  EXPECT_EQ(Album().GetUnlockedGenreType(), Utils::GetGenreType(state->GnombleTypeFound()));
}

TEST_F(DailyScanTest, LeavingByTheBackButtonBeforeAFindChangesNoCounter) {
  OpenDailyScan();
  view->backButton->onClick.Invoke();
  TickSeconds(2.0f);
  EXPECT_EQ(Flow(), "ToBackward");
  EXPECT_EQ(app->GetPersistentData().dailyScans, 0);
  EXPECT_TRUE(events.empty());
}

}  // namespace
