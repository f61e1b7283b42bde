// The album, results and card-scan scenes as the app registers them: each one loads with the module
// running and its view becomes the current one; the album scene's book shows a drawn sticker on its page.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Settings.h"
#include "musicgame/album/AlbumItem.h"
#include "musicgame/album/AlbumPage.h"
#include "musicgame/album/View_Album3D.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/results/View_Congratulations.h"
#include "musicgame/scan/CharacterCardScanner.h"
#include "musicgame/scan/View_DailyScan.h"
#include "musicgame/scan/View_Scanner.h"
#include "musicgame/scenes/CardScenes.h"
#include "tests/support/games/MusicGameFixture.h"

namespace {

using namespace Tessant::Gnombles;

// Loads the registered card scenes through the real scene loader instead of building views by
// hand. SetUp chooses the camera source and registers the scenes before the module starts, and
// Load then switches scene and lets a few frames pass. One test checks the current view after each
// load; the other follows an unlocked sticker from the album table to the book's page.
class CardScenesTest : public vta::test::MusicGameFixture {
 protected:
  void SetUp() override {
    MusicGameFixture::SetUp();
    engine::Settings::Set("camera.source", "test");
    RegisterMusicCardScenes(Eng().Scenes(), Eng().Templates());
    StartModule();
  }
  void Load(const char* scene) {
    Eng().SceneLoader().LoadScene(scene);
    TickFrames(3);
  }
};

TEST_F(CardScenesTest, EachSceneLoadsWithItsViewCurrent) {
  struct Case {
    const char* scene;
    // A plain function pointer is enough, since the lambdas capture nothing; each one tests for
    // the concrete view class of its scene.
    bool (*isView)(Tessant::StudioKit::UIView*);
    bool scanner;
  };
  // The last value tells whether the scene has a card scanner: the two camera scenes do, their
  // fallbacks and the others do not.
  const Case cases[] = {
      {AlbumScene, [](Tessant::StudioKit::UIView* v) { return dynamic_cast<View_Album3D*>(v) != nullptr; }, false},
      {CongratulationsScene, [](Tessant::StudioKit::UIView* v) { return dynamic_cast<View_Congratulations*>(v) != nullptr; }, false},
      {ScannerScene, [](Tessant::StudioKit::UIView* v) { return dynamic_cast<View_Scanner*>(v) != nullptr; }, true},
      {ScannerFallbackScene, [](Tessant::StudioKit::UIView* v) { return dynamic_cast<View_Scanner*>(v) != nullptr; }, false},
      {DailyScanScene, [](Tessant::StudioKit::UIView* v) { return dynamic_cast<View_DailyScan*>(v) != nullptr; }, true},
      {DailyScanFallbackScene, [](Tessant::StudioKit::UIView* v) { return dynamic_cast<View_DailyScan*>(v) != nullptr; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Load(c.scene);
    EXPECT_TRUE(c.isView(app->CurrentView()));
    // The scenes load one after another in the same run, so a count of 0 in a fallback right after
    // a camera scene also shows that the earlier scanner is gone.
    EXPECT_EQ(engine::FindObjectsOfType<CharacterCardScanner>().size(), c.scanner ? 1u : 0u);
  }
}

TEST_F(CardScenesTest, TheAlbumSceneBookBuildsItsPagesFromTheTemplate) {
  const std::string drawn = app->GetAlbumTable().UnlockSticker(GenreType::Pop);
  // Clears the record of a newly drawn sticker but leaves the sticker unlocked, so the page has
  // one to show without an unlock waiting to be presented.
  app->GetAlbumTable().ClearUnlockedSticker();
  Load(AlbumScene);
  auto* view = dynamic_cast<View_Album3D*>(app->CurrentView());
  ASSERT_NE(view, nullptr);
  AlbumItem* book = view->albumItem.Get();
  // The book gets its table before it is sent to a page, as the stickers shown there depend on
  // what the table has unlocked.
  book->SetAlbumTable(&app->GetAlbumTable());
  book->SetPopPage();
  // Gives the book time to reach the Pop page; the page has to be interactable by then.
  TickSeconds(1.5f);
  AlbumPage* pop = book->GetAlbumPage(GenreType::Pop);
  ASSERT_NE(pop, nullptr);
  EXPECT_TRUE(pop->IsInteractable());
  int shown = 0;
  // One sticker was unlocked, so exactly one slot may be active; a higher count would mean that
  // locked stickers show as well.
  for (const auto& slot : pop->GetStickerButtons()) shown += slot->Object().ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
}

}  // namespace
