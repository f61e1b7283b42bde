// The scan-to-unlock screen on the running module: the price shown, paying with stars, a scanned card
// (the fallback scene's fake scan) leaving forward, callbacks of other characters, and the choice of
// scene by the device's API level.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/scan/State_Scanner.h"
#include "musicgame/scan/View_Scanner.h"
#include "musicgame/ui/Firework.h"
#include "tests/support/games/MusicGameFixture.h"

namespace {

using namespace Tessant::Gnombles;
using Tessant::StudioKit::Music::UIObject;
using Tessant::StudioKit::Music::UIPopup;

// Covers the two ways through the unlock screen, paying and scanning, and the parsing of the API
// level from a system description. The fixture starts the module, picks an instrument, and builds
// the view by hand before it adds the state. The tests then act through the view's buttons and
// callbacks and tick time until the flow reports an exit. The chosen instrument decides which
// character's card counts.
TEST(ScannerLoaderTest, TheApiLevelAfterTheFirstDash) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"Android OS 9 / API-28 (PKQ1.180904.001)", 28},
      {"Android OS 4.4 / API-20 (KTU84P)", 20},
      {"Android OS 5.0 / API- 21", 21},
      {"Android OS 12 / API-31", 31},
      {"Linux 6.1.0 x86_64", std::nullopt},
      {"API-x1", std::nullopt},
  };
  // A blank after the dash is accepted, while text without a dash or with a letter right after it
  // gives no level instead of a wrong one.
  for (const auto& [description, level] : cases) EXPECT_EQ(State_ScannerLoader::ApiLevel(description), level) << description;
}

class ScanToUnlockTest : public vta::test::MusicGameFixture {
 protected:
  void SetUp() override {
    MusicGameFixture::SetUp();
    StartModule();
    app->SetCurrentInstrument(InstrumentType::Keytar);  // Parsko
  }

  void OpenScanner() {
    engine::SceneObject* root = engine::SceneObject::Create("ScannerView");
    view = root->AddComponent<View_Scanner>();
    view->audioMarkerFound = engine::AudioClip::Create("Found", 44100, 1, 44100);  // one second
    view->particles.push_back(AddPart<engine::ParticleSystem>(*root, "Sparks"));
    for (const char* name : {"Firework1", "Firework2"}) view->fireworks.push_back(AddPart<Firework>(*root, name));
    view->tutorialPopup = engine::SceneObject::Create("TutorialPopup", &root->GetTransform());
    view->tutorialUI.push_back(engine::SceneObject::Create("TutorialArrow", &root->GetTransform()));
    view->tinyGnomblesRenderer = AddPart<engine::MeshRenderer>(*root, "TinyGnombles");
    view->tinyGnomblesParskoMaterial = std::make_shared<engine::Material>();
    view->unlockWithStarsText = AddPart<engine::Text>(*root, "Price");
    view->unlockWithStarsButton = AddPart<engine::Button>(*root, "UnlockWithStars");
    // Hidden at first, so the first test can see that closing the tutorial popup brings the button
    // up.
    view->unlockWithStarsButton->Object().SetActive(false);
    view->notEnoughPanel = AddPart<UIObject>(*root, "NotEnoughPanel");
    view->notEnoughPopup = AddPart<UIPopup>(*root, "NotEnoughPopup");
    // The view runs for two frames before the state is added, the same order as on the daily scan
    // screen.
    TickFrames(2);

    // The exits appear in Flow() as ToForward and ToHome; until one is taken the name stays
    // Scanner. `flow` is filled in by this call.
    state = AddScreenFlow<State_Scanner>("Scanner", {"Forward", "Home"}, flow);
    TickSeconds(1.0f);
  }

  std::string Flow() const { return flow->GetCurrentAnimatorStateInfo(0).name; }

  View_Scanner* view = nullptr;
  State_Scanner* state = nullptr;
  engine::Animator* flow = nullptr;
};

TEST_F(ScanToUnlockTest, TheFirstCharacterCostsTheFirstPriceAndStarsEqualToItPay) {
  OpenScanner();
  const int first = app->GetGameParameters().firstGnombleCost;
  EXPECT_EQ(view->unlockWithStarsText->text, std::to_string(first));
  EXPECT_TRUE(view->tutorialPopup->ActiveSelf());
  EXPECT_FALSE(view->tutorialUI[0]->ActiveSelf());
  EXPECT_EQ(view->tinyGnomblesRenderer->SharedMaterial(), view->tinyGnomblesParskoMaterial);

  view->SelectClosePopup();
  EXPECT_FALSE(view->tutorialPopup->ActiveSelf());
  EXPECT_TRUE(view->tutorialUI[0]->ActiveSelf());
  EXPECT_TRUE(view->unlockWithStarsButton->Object().ActiveSelf());

  // One star short is the closest refusal: the panel shows and no star is taken.
  SetStars(first - 1);
  view->unlockWithStarsButton->onClick.Invoke();
  EXPECT_TRUE(view->notEnoughPanel->IsVisible());
  EXPECT_EQ(Stars(), first - 1);
  // The successful purchase below gets the same two seconds to leave, so staying put for that long
  // means that no exit was started.
  TickSeconds(2.0f);
  EXPECT_EQ(Flow(), "Scanner") << "the screen stays";

  SetStars(first);
  view->unlockWithStarsButton->onClick.Invoke();
  EXPECT_EQ(Stars(), 0);
  EXPECT_EQ(wallet.back(), "-" + std::to_string(first) + " gnomble cost");
  // Records that stars paid for the character, which the scan test below expects to be false.
  EXPECT_TRUE(app->UnlockWithStars());
  TickSeconds(2.0f);
  EXPECT_EQ(Flow(), "ToForward");

  // Once a character is unlocked, each further one costs its own price.
  app->GetInstrumentsTable().instrumentList.front().lockContent.SetUnlocked(true);
  // The cost is worked out when asked for: unlocking the first entry of the list is enough to move
  // it from the first price to the current instrument's own.
  EXPECT_EQ(state->GetGnombleCost(), app->GetCurrentInstrumentData()->gnombleCost);
}

TEST_F(ScanToUnlockTest, TheFakeScanFindsTheCardFiveSecondsAfterThePopupAndLeavesForward) {
  app->SetIsFakeScan(true);
  // Set to true beforehand, so the false at the end shows that the scan itself cleared it.
  app->SetUnlockWithStars(true);
  OpenScanner();
  view->TovrinFound();  // another character's card: ignored
  EXPECT_TRUE(view->Object().ActiveSelf());
  // The five seconds run from here, not from the opening: 4.8 s later nothing has been found, and
  // at 5.2 s it has.
  view->SelectClosePopup();
  TickSeconds(4.8f);
  EXPECT_TRUE(view->Object().ActiveSelf());
  TickSeconds(0.4f);
  EXPECT_FALSE(view->Object().ActiveSelf()) << "found: the view goes";
  EXPECT_FALSE(view->tutorialUI[0]->ActiveSelf());
  EXPECT_TRUE(view->particles[0]->IsPlaying());
  // The found sound (1 s), two fireworks half a second apart, then the fade to black.
  TickSeconds(1.8f);
  EXPECT_EQ(Flow(), "Scanner");
  TickSeconds(2.0f);
  EXPECT_EQ(Flow(), "ToForward");
  EXPECT_FALSE(app->UnlockWithStars()) << "a scan, not a purchase";
}

TEST_F(ScanToUnlockTest, HomeLeavesAndOtherCharactersAreIgnoredWithoutFakeScan) {
  OpenScanner();
  view->SelectClosePopup();
  // Six seconds go past the point where the fake scan would have found the card.
  TickSeconds(6.0f);
  EXPECT_TRUE(view->Object().ActiveSelf()) << "the real camera scene has no fake scan";
  // The current character is Parsko, so this callback must leave the view up.
  view->IsmiraFound();
  EXPECT_TRUE(view->Object().ActiveSelf());
  view->SelectHome();
  TickSeconds(2.0f);
  EXPECT_EQ(Flow(), "ToHome");
}

}  // namespace
