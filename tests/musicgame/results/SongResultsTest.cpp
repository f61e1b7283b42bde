// The song results screen on the running module: the song's line, stars and rating, the free first
// pack and the paid ones after it, a completed page, and the roads out.

#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Files.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "musicgame/album/StickerPack.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/results/State_Game_Congratulations.h"
#include "musicgame/results/View_Congratulations.h"
#include "studiokit/fade/Faders.h"
#include "studiokit/ui/Popup.h"
#include "tests/support/games/MusicGameFixture.h"

namespace {

using namespace Tessant::Gnombles;
using Tessant::StudioKit::Music::UIObject;
using Tessant::StudioKit::Music::UIPopup;
namespace L10n = Tessant::StudioKit::Localization;

// Runs the song results screen with hand-built parts and checks what its buttons do to stars,
// stickers, saved data and the screen flow. The fixture prepares a finished song, and OpenResults
// then builds the view, lets it start and adds the flow that drives it. Anything that should shape
// the opening screen, such as the star balance or the free pack flag, must therefore be set before
// OpenResults. The tests then press through the view's Select methods and read the app, the wallet
// and the flow's state name.
const char* kCatalog = R"json({
  "defaultLanguage": "en", "supportedLanguages": ["en"],
  "languageOptions": [{"language": "en", "isRightToLeft": false}], "languageOrientations": [],
  "entries": [
    {"textKey": "level_cleared", "localizations": [{"language": "en", "defaultValue": "Song {0} cleared!", "variants": []}]},
    {"textKey": "sticker_pack_cost", "localizations": [{"language": "en", "defaultValue": "A pack for {0}?", "variants": []}]},
    {"textKey": "erorr_page_completed", "localizations": [{"language": "en", "defaultValue": "The {0} page is full", "variants": []}]}
  ]})json";

class SongResultsTest : public vta::test::MusicGameFixture {
 protected:
  // Prepares a finished song but opens no screen, so each test can still change the song or the
  // stars first.
  void SetUp() override {
    MusicGameFixture::SetUp();
    resources["Catalog"] = std::make_shared<std::string>(kCatalog);
    StartModule();
    app->SetCurrentInstrument(InstrumentType::Keytar);  // Parsko: Pop
    // Songs are counted from 0 here, while the screen counts from 1: index 0 reads "Song 1
    // cleared!".
    app->SetCurrentSong(0);
    app->UnlockSong(1, 9, 10);  // 90 %: three stars
    // The stars earned in this song, shown as "12" on the screen. They are separate from the
    // balance that pays for packs.
    app->SetStarsScore(12);
    // Drops what the setup itself logged, so a test can compare the whole list and notice an extra
    // event.
    events.clear();
  }

  // Wires the parts the view works with before the first tick, then adds the flow. It can be
  // called again once the earlier view and flow are destroyed.
  void OpenResults() {
    engine::SceneObject* root = engine::SceneObject::Create("ResultsView");
    view = root->AddComponent<View_Congratulations>();
    auto ratingController = std::make_shared<engine::AnimatorController>();
    for (const char* t : {"OneStar", "TwoStars", "ThreeStars"}) {
      ratingController->AddParameter(t, engine::AnimatorControllerParameterType::Trigger);
      // Each trigger leads from any state to the state of the same name, so the rating the screen
      // fired can be read back as the animator's state name.
      ratingController->AddAnyStateTransition(t).When(engine::AnimatorConditionMode::If, t);
    }
    ratingController->AddState("None", 1.0f, true);
    for (const char* t : {"OneStar", "TwoStars", "ThreeStars"}) ratingController->AddState(t, 1.0f, true);
    view->starEvaluation = AddPart<engine::Image>(*root, "Rating")->Object().AddComponent<engine::Animator>(ratingController);
    view->congratulationText = AddPart<engine::Text>(*root, "Line");
    view->earnedStars = AddPart<engine::Text>(*root, "Earned");
    view->stickerPackButton = AddPart<StickerPackButton>(*root, "PackButton");
    view->stickerPackButton->button = view->stickerPackButton->Object().AddComponent<engine::Button>();
    view->stickerPackButton->Object().AddComponent<engine::Image>();
    view->stickerPackButton->starCost = AddPart<engine::Image>(view->stickerPackButton->Object(), "Star");
    view->stickerPackButton->textCost = AddPart<engine::Text>(view->stickerPackButton->Object(), "Cost");
    view->highlightStickerPackImage = AddPart<engine::Image>(*root, "Highlight");
    view->stickerPanel = &AddPart<UIObject>(*root, "StickerPanel")->Object();
    // Starts closed, so that finding it open later proves that taking the pack opened it.
    view->stickerPanel->SetActive(false);
    view->stickerPack = AddPart<StickerPack>(*view->stickerPanel, "Pack");
    view->stickerPack->sticker = AddPart<engine::Image>(view->stickerPack->Object(), "Sticker");
    view->packCost.push_back(AddPart<engine::Text>(*root, "PackCost"));
    view->addStickerPanel = AddPart<UIObject>(*root, "AddPanel");
    view->addStickerPopup = AddPart<UIPopup>(*root, "AddPopup");
    view->addStickerText = AddPart<engine::Text>(*root, "AddText");
    view->panelPopup = AddPart<UIObject>(*root, "ErrorPanel");
    view->errorPopup = AddPart<UIPopup>(*root, "ErrorPopup");
    // The localizer shares the object with its Text, which is how the page-completed test gets
    // from errorPopupText to the words shown.
    view->errorPopupText = AddPart<engine::Text>(*root, "ErrorText")->Object().AddComponent<L10n::Music::LocalizerTextPro>();
    view->keepPlayingCanvas = AddPart<UIObject>(*root, "KeepPlayingCanvas");
    view->keepPlayingPopup = AddPart<UIPopup>(*root, "KeepPlayingPopup");
    // The view gets its first frames before the flow exists, so it is ready when the state starts
    // to use it.
    TickFrames(2);

    // Fills in flow as well as returning the state. Each name given here ends in a state with "To"
    // in front, so "Home" is reached as "ToHome".
    state = AddScreenFlow<State_Game_Congratulations>("Results", {"Home", "Backward", "Game", "Map", "Album"}, flow);
    // Lets the opening settle, so the rating animator has reached its state before a test reads
    // it.
    TickSeconds(1.0f);
  }

  // Needs flow to be set, so call it only after OpenResults.
  std::string Flow() const { return flow->GetCurrentAnimatorStateInfo(0).name; }
  // Asks the app each time instead of keeping a pointer, so the check after Load reads the song as
  // the app then holds it.
  UnlockableSong& Song() { return *app->GetCurrentSong(); }

  View_Congratulations* view = nullptr;
  State_Game_Congratulations* state = nullptr;
  engine::Animator* flow = nullptr;
};

// Takes the free pack, checks that it survives a reload and follows the burst pack to the album.
TEST_F(SongResultsTest, TheFirstPackIsFreeAndTheNextScreenShowsThePrice) {
  OpenResults();
  EXPECT_EQ(view->congratulationText->text, "Song 1 cleared!");
  EXPECT_EQ(view->earnedStars->text, "12");
  EXPECT_EQ(view->starEvaluation->GetCurrentAnimatorStateInfo(0).name, "ThreeStars");
  EXPECT_FALSE(view->stickerPackButton->textCost->Object().ActiveSelf()) << "no price on the first pack";
  EXPECT_EQ(view->packCost[0]->text, "0");
  EXPECT_TRUE(view->highlightStickerPackImage->Object().ActiveSelf());
  EXPECT_FALSE(view->keepPlayingCanvas->Object().ActiveSelf());

  // Taken as a snapshot because the test sets no balance of its own: what counts is that it does
  // not change.
  const int stars = Stars();
  // The free pack needs no confirmation: this one call unlocks the sticker, opens the panel and
  // puts out the highlight.
  view->SelectStickerPack();
  EXPECT_EQ(Stars(), stars) << "free";
  EXPECT_TRUE(Song().lockContent.IsFirstCompleted());
  EXPECT_TRUE(view->stickerPanel->ActiveSelf());
  EXPECT_FALSE(view->highlightStickerPackImage->Object().ActiveSelf());
  EXPECT_TRUE(app->ContinueToPlay());
  EXPECT_EQ(app->GetAlbumTable().GetUnlockedGenreType(), GenreType::Pop);
  // Order matters: the unlock is logged before the purchase. The genre is Pop because the keytar
  // is the current instrument.
  EXPECT_EQ(events, (std::vector<std::string>{"StickerPackUnlocked|Pop|-", "StickerPackPurchased|Pop|-"}));

  // Saved: a fresh load keeps the sticker and the song's free pack taken.
  Song().lockContent.isFirstCompleted = false;
  // The flag was just cleared in memory, so finding it true again can only come from the saved
  // data.
  app->Load();
  EXPECT_TRUE(Song().lockContent.IsFirstCompleted());
  EXPECT_EQ(app->GetAlbumTable().GetUnlockedStickerCount(), 1);

  // The burst pack leads to the album.
  view->stickerPack->OnPackPressed();
  // The wait grows with the pack's own explosion time, so changing that value doesn't break the
  // test. The extra two seconds leave room for the flow to change state.
  TickSeconds(2 * view->stickerPack->packExplosionTime + 2.0f);
  EXPECT_EQ(Flow(), "ToAlbum");
}

// Walks one screen through a failed save, a paid pack, an empty purse and a full page. The steps
// build on each other's balance and sticker count, so their order matters.
TEST_F(SongResultsTest, LaterPacksCostTheirPriceOrShowWhyNot) {
  // With the free pack already taken before the screen opens, the screen shows a price and the
  // keep-playing offer.
  Song().lockContent.isFirstCompleted = true;
  const int price = app->GetAlbumTable().StickerPackCost();
  // Exactly one pack's worth, so a single purchase must bring the balance to 0 and the next try
  // must fail for lack of stars.
  SetStars(price);
  OpenResults();
  EXPECT_EQ(view->stickerPackButton->textCost->text, std::to_string(price));
  EXPECT_TRUE(view->keepPlayingCanvas->Object().ActiveSelf()) << "the keep-playing offer after a song played before";

  view->SelectStickerPack();
  EXPECT_EQ(view->addStickerText->text, "A pack for " + std::to_string(price) + "?");
  EXPECT_TRUE(view->addStickerPopup->IsVisible());
  // Makes the save fail at its rename step, just for this confirmation. Left on, it would make the
  // second confirmation fail too.
  engine::Files::FailAtomicWritesAt(engine::Files::AtomicWriteStep::Rename);
  view->addStickerPopup->OnConfirmButtonPressed();
  engine::Files::FailAtomicWritesAt(std::nullopt);
  // A failed save must leave no half-done purchase: the full price is still there and the album
  // holds 0 stickers.
  EXPECT_EQ(Stars(), price) << "a sticker that cannot be saved costs nothing";
  EXPECT_EQ(app->GetAlbumTable().GetUnlockedStickerCount(), 0);
  EXPECT_TRUE(view->errorPopup->IsVisible()) << "the child is told";
  // Hidden again so that the visible popup in the short-of-stars step must have been opened by
  // that step.
  view->errorPopup->Hide();

  view->SelectStickerPack();
  view->addStickerPopup->OnConfirmButtonPressed();
  EXPECT_EQ(Stars(), 0) << "exactly the price";
  EXPECT_EQ(wallet.back(), "-" + std::to_string(price) + " sticker pack cost");
  EXPECT_EQ(app->GetAlbumTable().GetUnlockedStickerCount(), 1);

  // Short of stars now: the error popup keeps its own text, nothing is charged.
  view->SelectStickerPack();
  EXPECT_TRUE(view->errorPopup->IsVisible());
  EXPECT_EQ(app->GetAlbumTable().GetUnlockedStickerCount(), 1);

  // A full page with a price: tinted button and the page-completed text.
  for (auto& sticker : app->GetAlbumTable().GetGenre(GenreType::Pop)->stickersList) sticker.lockContent.SetUnlocked(true);
  // Twice the price rules out a lack of stars, so the full page is the one reason left to refuse.
  // The balance must still be price * 2 afterwards.
  SetStars(price * 2);
  view->SelectStickerPack();
  EXPECT_EQ(view->errorPopupText->GetComponent<engine::Text>()->text, "The Pop page is full");
  EXPECT_EQ(Stars(), price * 2);
}

// Opens a new screen for each exit and checks where it leads and whether the music fades.
TEST_F(SongResultsTest, TheRoadsOut) {
  // The button name labels the trace and also picks out retry for the music check, so renaming
  // "retry" would break that comparison.
  struct Case {
    const char* button;
    std::function<void(View_Congratulations&)> select;
    const char* state;
  };
  // The buttons and states don't share names throughout: retry leaves by "ToBackward" and catalog
  // by "ToGame".
  const Case cases[] = {
      {"home", [](View_Congratulations& v) { v.SelectHome(); }, "ToHome"},
      {"retry", [](View_Congratulations& v) { v.SelectRetry(); }, "ToBackward"},
      {"catalog", [](View_Congratulations& v) { v.SelectCatalog(); }, "ToGame"},
      {"map", [](View_Congratulations& v) { v.SelectMap(); }, "ToMap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    OpenResults();
    c.select(*view);
    TickSeconds(2.0f);
    EXPECT_EQ(Flow(), c.state);
    // Half volume merely separates faded from playing. Catalog comes right after retry, so its
    // check also requires the music to be back up by then.
    const bool musicFaded = musicFader->GetComponent<engine::AudioSource>()->Volume() < 0.5f;
    EXPECT_EQ(musicFaded, std::string(c.button) == "retry") << "only retry fades the music out";
    // The view and the flow must both go before the next round, or the old pair would still be
    // there beside the new one. The two ticks let the destruction take effect.
    engine::Destroy(&view->Object());
    engine::Destroy(flow);
    TickFrames(2);
    // Cleared so that it doesn't point at the destroyed animator until OpenResults fills it again.
    flow = nullptr;
  }
}

}  // namespace
