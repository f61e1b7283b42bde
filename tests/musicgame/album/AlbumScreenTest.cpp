// The album screen on the running module: browsing from home, presenting a sticker drawn just before,
// the keep-playing offer after a song, buying a sticker pack and leaving.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/io/Files.h"
#include "engine/media/images/Texture2D.h"
#include "musicgame/album/State_Album3D.h"
#include "musicgame/album/StickerPack.h"
#include "musicgame/album/View_Album3D.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/ui/ScoreVisualizer.h"
#include "studiokit/ui/Popup.h"
#include "tests/musicgame/album/AlbumScene.h"
#include "tests/support/games/MusicGameFixture.h"

namespace {

using namespace album_test;
using Tessant::StudioKit::Music::UIObject;
using Tessant::StudioKit::Music::UIPopup;

// Starts the module with sticker images in place, then leaves it to each test when to open the
// screen. Whatever the album should find on entry, such as a drawn sticker or the keep-playing
// flag, has to be set between SetUp and OpenAlbum.
class AlbumScreenTest : public vta::test::MusicGameFixture {
 protected:
  void SetUp() override {
    MusicGameFixture::SetUp();
    RegisterPageTemplate(Eng());
    // Image numbers start at 1, so Rock gets Sticker_Rock_1 to Sticker_Rock_3.
    for (GenreType genre : AlbumItem::kPageOrder)
      for (int i = 1; i <= 3; ++i)
        resources["Sticker_" + ToString(genre) + "_" + std::to_string(i)] = std::make_shared<engine::Texture2D>(4, 4);
    StartModule();
    // Points at the app's own table, so a sticker unlocked here is the one the screen finds.
    album = &app->GetAlbumTable();
  }

  // Inactive unless asked, so a panel created with the default can only turn up as shown because
  // the screen activated it.
  engine::SceneObject* Panel(engine::SceneObject& parent, const char* name, bool active = false) {
    engine::SceneObject* o = engine::SceneObject::Create(name, &parent.GetTransform());
    o->SetActive(active);
    return o;
  }

  // The album scene's view, then the flow entering the album state.
  void OpenAlbum() {
    engine::SceneObject* root = engine::SceneObject::Create("AlbumView");
    view = root->AddComponent<View_Album3D>();
    view->albumItem = MakeBook(&root->GetTransform());
    view->disableHomeButton = Panel(*root, "DisableHome");
    view->scoreVisualizer = Panel(*root, "Stars", true)->AddComponent<ScoreVisualizer>();
    view->currentStickerPanel = Panel(*root, "CurrentSticker");
    view->currentStickerImage = Panel(*view->currentStickerPanel, "Image", true)->AddComponent<engine::Image>();
    view->unlockConfirmButton = MakeButton(*view->currentStickerPanel, "Confirm");
    // Starts active, so the checks that it is hidden after OpenAlbum hold only if the screen hid
    // it.
    view->keepPlayingPanel = Panel(*root, "KeepPlaying", true);
    view->addStickerPanel = Panel(*root, "AddStickerPanel", true)->AddComponent<UIObject>();
    view->addStickerPopup = Panel(*root, "AddStickerPopup", true)->AddComponent<UIPopup>();
    view->addStickerText = Panel(*root, "AddStickerText", true)->AddComponent<engine::Text>();
    view->starText = Panel(*root, "StarText", true)->AddComponent<engine::Text>();
    view->stickerPackPanel = Panel(*root, "PackPanel");
    // The pack is active inside an inactive panel, so activating stickerPackPanel alone is enough
    // to bring it up.
    engine::SceneObject* pack = Panel(*view->stickerPackPanel, "Pack", true);
    view->stickerPack = pack->AddComponent<StickerPack>();
    view->stickerPack->sticker = Panel(*pack, "Sticker", true)->AddComponent<engine::Image>();
    // The button sits on the same object as the sticker image, which makes the image itself the
    // tap target.
    view->stickerPack->stickerButton = view->stickerPack->sticker->Object().AddComponent<engine::Button>();
    view->notEnoughPanel = Panel(*root, "NotEnoughPanel", true)->AddComponent<UIObject>();
    view->notEnoughPopup = Panel(*root, "NotEnoughPopup", true)->AddComponent<UIPopup>();
    view->saveErrorPopup = Panel(*root, "SaveErrorPopup", true)->AddComponent<UIPopup>();
    // The view gets its frames fully wired, before the flow enters the state that works on it.
    TickFrames(2);

    // Home and Game are the two ways out; once the screen is left, Flow() reads ToHome or ToGame.
    state = AddScreenFlow<State_Album3D>("Album", {"Home", "Game"}, flow);
    TickSeconds(1.0f);  // the screen has faded in
  }

  bool Shown(const engine::Ref<engine::SceneObject>& o) const { return o->ActiveSelf(); }
  std::string Flow() const { return flow->GetCurrentAnimatorStateInfo(0).name; }

  // The album pointer is set by SetUp, the other three only by OpenAlbum, so a test must not touch
  // them earlier. None of them owns its target.
  AlbumTable* album = nullptr;
  View_Album3D* view = nullptr;
  State_Album3D* state = nullptr;
  engine::Animator* flow = nullptr;
};

TEST_F(AlbumScreenTest, FromHomeTheClosedBookOpensOnTheCoverAndHomeLeaves) {
  OpenAlbum();
  AlbumItem* book = view->albumItem.Get();
  // Nothing was drawn before entry, so there is no page to jump to and the book stays closed.
  EXPECT_EQ(book->GetGenreType(), GenreType::None);
  EXPECT_FALSE(Shown(view->disableHomeButton));
  EXPECT_FALSE(Shown(view->keepPlayingPanel));
  EXPECT_TRUE(app->GetPersistentData().tutorialCompleted) << "the tour ends on the album";
  book->coverAction->onMouseDown();
  TickSeconds(kTurn + 0.2f);
  EXPECT_EQ(book->GetGenreType(), GenreType::Pop);
  // A second press on the cover of the opened book must not turn a further page, hence Pop both
  // times.
  book->coverAction->onMouseDown();
  TickSeconds(kTurn + 0.2f);
  EXPECT_EQ(book->GetGenreType(), GenreType::Pop);

  view->SelectHome();
  TickSeconds(2.0f);
  EXPECT_EQ(Flow(), "ToHome");
}

TEST_F(AlbumScreenTest, AStickerFromASongIsPresentedFlownInAndOffersToKeepPlayingOnce) {
  // Unlocking by id leaves no remembered sticker, so the random draw that follows alone decides
  // what is presented.
  album->UnlockSticker(GenreType::Rock, "sticker_Rock_1");
  const std::string drawn = album->UnlockSticker(GenreType::Rock);
  ASSERT_FALSE(drawn.empty());
  // The draw is random, so the slot is read back instead of being written as a fixed number.
  const int slot = album->GetUnlockedStickerIndex();
  // Has to be set before the state is entered; without it the keep-playing panel would not be due
  // after the landing.
  app->SetContinueToPlay(true);
  OpenAlbum();
  AlbumItem* book = view->albumItem.Get();
  EXPECT_EQ(book->GetGenreType(), GenreType::Rock);
  // Home is blocked while the sticker is being presented and is free again once the keep-playing
  // offer is up.
  EXPECT_TRUE(Shown(view->disableHomeButton));
  AlbumPage* rock = book->GetAlbumPage(GenreType::Rock);
  ASSERT_NE(rock, nullptr);
  EXPECT_FALSE(rock->GetStickerButtons()[slot]->Object().ActiveSelf()) << "held back until shown off";
  TickSeconds(kTurn);
  ASSERT_TRUE(Shown(view->currentStickerPanel)) << "the opened book presents the sticker";
  EXPECT_EQ(state->CurrentStickerIndex(), slot);
  EXPECT_NE(view->currentStickerImage->sprite, nullptr);

  // The checks bracket the flight: at 0.3 s the sticker is in the air, at 0.6 s it has landed, and
  // the offer is absent at 0.6 s but there at 1.1 s.
  view->unlockConfirmButton->onClick.Invoke();
  TickSeconds(0.3f);
  EXPECT_TRUE(Shown(view->currentStickerPanel)) << "still flying";
  TickSeconds(0.3f);
  EXPECT_FALSE(Shown(view->currentStickerPanel));
  EXPECT_TRUE(rock->GetStickerButtons()[slot]->Object().ActiveSelf()) << "landed in its slot";
  EXPECT_FALSE(Shown(view->keepPlayingPanel));
  TickSeconds(0.5f);
  EXPECT_TRUE(Shown(view->keepPlayingPanel)) << "half a second after it landed";
  EXPECT_FALSE(Shown(view->disableHomeButton));

  // Aborting only closes the panel and leaves the flow where it is; the keep-playing call after it
  // is what leads to Game.
  view->SelectKeepPlayingAbort();
  EXPECT_FALSE(Shown(view->keepPlayingPanel));
  view->SelectKeepPlaying();
  TickSeconds(2.0f);
  EXPECT_EQ(Flow(), "ToGame");
  EXPECT_EQ(album->GetUnlockedGenreType(), GenreType::None) << "leaving forgets the presented sticker";
}

TEST_F(AlbumScreenTest, APackIsBoughtForItsPriceOrRefusedWhenStarsAreShort) {
  OpenAlbum();
  AlbumItem* book = view->albumItem.Get();
  book->SetCountryPage();
  TickSeconds(kTurn + 0.2f);
  const int price = album->StickerPackCost();

  // One star under the price is the closest case that must be refused.
  SetStars(price - 1);
  book->GetAlbumPage(GenreType::Country)->GetAddStickerButton()->onClick.Invoke();
  // The price is already on the popup before the purchase is confirmed.
  EXPECT_EQ(view->starText->text, std::to_string(price));
  view->addStickerPopup->OnConfirmButtonPressed();
  EXPECT_TRUE(view->notEnoughPanel->IsVisible());
  EXPECT_EQ(Stars(), price - 1) << "nothing spent";
  EXPECT_EQ(album->GetUnlockedStickerCount(), 0);

  // A pack whose sticker cannot be saved is not sold.
  SetStars(price);
  // Renaming is the step that puts the new file in place, so failing there leaves the old save as
  // it was. The failure stays switched on until it is reset with nullopt, which must happen before
  // the purchase that should succeed.
  engine::Files::FailAtomicWritesAt(engine::Files::AtomicWriteStep::Rename);
  book->GetAlbumPage(GenreType::Country)->GetAddStickerButton()->onClick.Invoke();
  view->addStickerPopup->OnConfirmButtonPressed();
  engine::Files::FailAtomicWritesAt(std::nullopt);
  EXPECT_EQ(Stars(), price);
  EXPECT_EQ(album->GetUnlockedStickerCount(), 0);
  EXPECT_FALSE(Shown(view->stickerPackPanel));
  EXPECT_TRUE(view->saveErrorPopup->IsVisible()) << "the child is told";

  // Drops what the two refused attempts may have reported, so the exact list below belongs to the
  // successful purchase.
  events.clear();
  book->GetAlbumPage(GenreType::Country)->GetAddStickerButton()->onClick.Invoke();
  view->addStickerPopup->OnConfirmButtonPressed();
  EXPECT_EQ(Stars(), 0) << "a balance equal to the price buys the pack";
  EXPECT_EQ(wallet.back(), "-" + std::to_string(price) + " sticker pack cost");
  EXPECT_TRUE(Shown(view->stickerPackPanel));
  // The order counts too: the unlock is reported before the purchase.
  EXPECT_EQ(events, (std::vector<std::string>{"StickerPackUnlocked|Country|-", "StickerPackPurchased|Country|-"}));
  EXPECT_EQ(album->GetUnlockedGenreType(), GenreType::Country);
  // Country has three stickers and the pack opened one, which leaves two.
  EXPECT_EQ(album->GetGenre(GenreType::Country)->GetLockedStickersCount(), 2);
  EXPECT_EQ(book->GetAlbumPage(GenreType::Country)->unlockedStickersText->text, "1");

  // The pack bursts, the child taps the sticker: it is presented and flies into its slot.
  view->stickerPack->OnPackPressed();
  // The burst has to run out before the sticker can be tapped.
  TickSeconds(3.2f);
  view->stickerPack->stickerButton->onClick.Invoke();
  EXPECT_FALSE(Shown(view->stickerPackPanel));
  EXPECT_EQ(state->CurrentStickerIndex(), album->GetUnlockedStickerIndex());
  // Nobody presses the confirm button here: the tap on the sticker starts the flight, and 0.7 s
  // covers the 0.6 s within which it lands.
  TickSeconds(0.7f);
  // The album still remembers the sticker, since it is forgotten only on leaving the screen.
  const int slot = album->GetUnlockedStickerIndex();
  EXPECT_TRUE(book->GetAlbumPage(GenreType::Country)->GetStickerButtons()[slot]->Object().ActiveSelf());
}

}  // namespace
