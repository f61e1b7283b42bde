// The album book: turning with the cover, the arrows and the tabs (ignored while a turn animates), page
// interfaces made on first need, the stickers shown on them (the one just drawn held back), counters,
// colours and the taps it reports.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "musicgame/album/AlbumItem.h"
#include "musicgame/album/AlbumPage.h"
#include "musicgame/album/AlbumTable.h"
#include "musicgame/game/GameController.h"
#include "tests/musicgame/album/AlbumScene.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tessant::Gnombles;

using namespace album_test;

// Each test gets a fresh book, an album of three stickers per genre and listeners that record the
// book's signals in selections and addPresses. A press on the cover, a tab or an arrow changes the
// genre at once, while touches return only when the leaf has finished turning. The tests therefore
// check the genre straight after a press, wait two frames to read the animator's state, and wait a
// little more than kTurn before checking touches or pressing again.
class AlbumItemTest : public vta::test::EngineFixture {
 protected:
  // The page template is registered before the book is built, as the book makes its pages from it
  // later. The album is handed over by address, so stickers a test unlocks afterwards show up on
  // the pages.
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterPageTemplate(Eng());
    book = MakeBook();
    animator = book->GetComponent<engine::Animator>();
    book->SetAlbumTable(&album);
    selected = book->onStickerSelected.ConnectScoped([this](int index) { selections.push_back(index); });
    added = book->onAddSticker.ConnectScoped([this] { ++addPresses; });
    TickSeconds(0.3f);  // the cover has settled
  }

  // Name of the current state on the animator's layer 0. A trigger shows here only after frames
  // have run, hence the TickFrames(2) before each check.
  std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
  // False both for a page that does not exist yet and for one that is blocked; tests that need to
  // tell them apart check GetAlbumPage for null.
  bool Touchable(GenreType genre) const {
    AlbumPage* page = book->GetAlbumPage(genre);
    return page && page->IsInteractable();
  }
  // The slots of the page whose stickers are shown.
  std::vector<int> ShownSlots(GenreType genre) const {
    std::vector<int> shown;
    // The page must already have been made, since it is used without a null check. Slots are
    // listed in ascending order.
    const auto& buttons = book->GetAlbumPage(genre)->GetStickerButtons();
    for (size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i]->Object().ActiveSelf()) shown.push_back(static_cast<int>(i));
    return shown;
  }

  // Five genres with three stickers each, which gives the total of 15 the counter test expects.
  AlbumTable album = Album(3);
  AlbumItem* book = nullptr;
  engine::Animator* animator = nullptr;
  std::vector<int> selections;
  int addPresses = 0;
  // Declared last, so they are destroyed first, before the vector and counter their callbacks
  // write to.
  engine::Connection selected, added;
};

TEST_F(AlbumItemTest, TheCoverOpensThePopPageOnceAndTheArrowsTurnLeaves) {
  EXPECT_EQ(book->GetGenreType(), GenreType::None);
  book->coverAction->onMouseDown();  // not connected yet
  EXPECT_EQ(book->GetGenreType(), GenreType::None);
  book->AddCoverAction();
  book->coverAction->onMouseDown();
  EXPECT_EQ(book->GetGenreType(), GenreType::Pop);
  ASSERT_NE(book->GetAlbumPage(GenreType::Pop), nullptr);
  EXPECT_EQ(book->GetAlbumPage(GenreType::Pop)->Object().GetTransform().Parent(), &book->popPage->GetTransform());
  TickFrames(2);
  EXPECT_EQ(State(), "TurnForward");
  EXPECT_FALSE(Touchable(GenreType::Pop)) << "no touches while the leaf turns";
  // The extra 0.2 s carries the clock past the end of the one-second turn, when touches are
  // allowed again.
  TickSeconds(kTurn + 0.2f);
  EXPECT_TRUE(Touchable(GenreType::Pop));
  // Pressed after the turn is over, so it is the cover itself that ignores the press and not the
  // block on a turning leaf.
  book->coverAction->onMouseDown();
  TickSeconds(kTurn + 0.2f);
  EXPECT_EQ(book->GetGenreType(), GenreType::Pop) << "later presses on the cover do nothing";

  book->GetAlbumPage(GenreType::Pop)->GetForwardButton()->onClick.Invoke();
  EXPECT_EQ(book->GetGenreType(), GenreType::Techno);
  // The page being left loses its touches at the press, not at the end of the turn.
  EXPECT_FALSE(Touchable(GenreType::Pop));
  TickSeconds(kTurn + 0.2f);
  EXPECT_TRUE(Touchable(GenreType::Techno));
  EXPECT_FALSE(Touchable(GenreType::Pop));
  book->GetAlbumPage(GenreType::Techno)->GetBackwardButton()->onClick.Invoke();
  TickSeconds(kTurn + 0.2f);
  EXPECT_EQ(book->GetGenreType(), GenreType::Pop);
  EXPECT_TRUE(Touchable(GenreType::Pop));

  // Backward on the first page turns the leaf but stays.
  book->Backward();
  TickFrames(2);
  EXPECT_EQ(State(), "TurnBackward");
  TickSeconds(kTurn + 0.2f);
  EXPECT_EQ(book->GetGenreType(), GenreType::Pop);
}

TEST_F(AlbumItemTest, TabsGoStraightToAGenreButNotWhileALeafTurns) {
  book->funkAction->onMouseDown();
  EXPECT_EQ(book->GetGenreType(), GenreType::Funk);
  // Jumping to Funk also makes the pages of the leaves turned over on the way, though none of them
  // may take touches. Rock lies behind Funk and stays unmade.
  for (GenreType earlier : {GenreType::Pop, GenreType::Techno, GenreType::Country}) {
    ASSERT_NE(book->GetAlbumPage(earlier), nullptr) << ToString(earlier);
    EXPECT_FALSE(Touchable(earlier));
  }
  EXPECT_EQ(book->GetAlbumPage(GenreType::Rock), nullptr);
  TickFrames(2);
  EXPECT_EQ(State(), "TurnFunk");
  book->rockAction->onMouseDown();
  EXPECT_EQ(book->GetGenreType(), GenreType::Funk) << "a tab pressed while the leaf turns does nothing";
  TickSeconds(kTurn + 0.2f);
  EXPECT_TRUE(Touchable(GenreType::Funk));

  book->rockAction->onMouseDown();
  TickSeconds(kTurn + 0.2f);
  EXPECT_EQ(book->GetGenreType(), GenreType::Rock);
  // Forward on the last page still plays the turn but keeps the genre, and the page has to become
  // touchable again afterwards.
  book->Forward();
  TickFrames(2);
  EXPECT_EQ(State(), "TurnForward");
  TickSeconds(kTurn + 0.2f);
  EXPECT_EQ(book->GetGenreType(), GenreType::Rock) << "no page after Rock";
  EXPECT_TRUE(Touchable(GenreType::Rock));
}

TEST_F(AlbumItemTest, PagesShowUnlockedStickersButHoldBackTheOneJustDrawn) {
  album.UnlockSticker(GenreType::Country, "Country_0");
  album.UnlockSticker(GenreType::Country, "Country_2");
  album.UnlockSticker(GenreType::Pop, "Pop_1");
  const std::string drawn = album.UnlockSticker(GenreType::Country);  // the last locked one: slot 1
  // With slots 0 and 2 already unlocked the draw has one candidate left, so its result is certain.
  // It returns the sticker's graphics name, not the lock name "Country_1".
  ASSERT_EQ(drawn, "Sticker_Country_1");

  // The index of the sticker just drawn, 1, tells the book which slot to leave hidden, so Country
  // shows only 0 and 2 although all three are unlocked.
  book->ShowPageWithSticker(GenreType::Country, album.GetUnlockedStickerIndex());
  EXPECT_EQ(ShownSlots(GenreType::Pop), std::vector<int>{1}) << "the leaves turned over show theirs";
  EXPECT_EQ(ShownSlots(GenreType::Country), (std::vector<int>{0, 2}));
  // The selection is reported when the turn ends; reporting it at once would present the sticker
  // while the leaf is still moving.
  EXPECT_TRUE(selections.empty());
  TickSeconds(kTurn + 0.2f);
  EXPECT_EQ(selections, std::vector<int>{1}) << "the opened book presents the sticker";
  // Reveals the slot held back until now.
  book->ShowSticker(1);
  EXPECT_EQ(ShownSlots(GenreType::Country), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(book->GetStickerSprite(1), "Sticker_Country_1");
  // A page has twelve sticker buttons however few stickers its genre holds, here three.
  EXPECT_EQ(book->GetStickerButtons().size(), 12u);

  AlbumPage* country = book->GetAlbumPage(GenreType::Country);
  // Country has 3 of 3 stickers, so adding is locked there, while Pop with 1 of 3 stays open.
  EXPECT_TRUE(book->GetAlbumPage(GenreType::Country)->addStickerLock->Object().ActiveSelf()) << "the page is complete";
  EXPECT_FALSE(book->GetAlbumPage(GenreType::Pop)->addStickerLock->Object().ActiveSelf());
  EXPECT_EQ(country->genreTitleText->text, "COUNTRY");
  // Three Country stickers and one Pop sticker make 4.
  EXPECT_EQ(country->unlockedStickersText->text, "4") << "the counters count the whole album";
  EXPECT_EQ(country->totalStickersText->text, "15");
  // Album() gives each genre pure red, green and blue as main, secondary and tertiary colours, so
  // a mix-up shows at once: the title's background takes the secondary, its underlay the tertiary
  // and the arrow the main one.
  EXPECT_EQ(country->genreTitleBackground->color, (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(country->genreTitleText->material->GetColor("_UnderlayColor"), (engine::Color{0, 0, 1, 1}));
  EXPECT_EQ(country->addStickerArrow->color, (engine::Color{1, 0, 0, 1}));
  EXPECT_FALSE(book->GetAlbumPage(GenreType::Pop)->backwardImage->Object().ActiveSelf()) << "nothing before Pop";
  EXPECT_TRUE(country->backwardImage->Object().ActiveSelf());

  // The new sticker belongs to Funk, whose page was never opened, yet the count on the Pop page
  // has to rise from 4 to 5.
  album.UnlockSticker(GenreType::Funk);
  book->UpdateStickerCount(album.GetUnlockedStickerCount());
  EXPECT_EQ(book->GetAlbumPage(GenreType::Pop)->unlockedStickersText->text, "5");

  country->GetStickerButtons()[2]->onClick.Invoke();
  country->GetAddStickerButton()->onClick.Invoke();
  // The 1 is from the presentation after the turn and the 2 from the button press: both arrive
  // through the same signal.
  EXPECT_EQ(selections, (std::vector<int>{1, 2}));
  EXPECT_EQ(addPresses, 1);
}

}  // namespace
