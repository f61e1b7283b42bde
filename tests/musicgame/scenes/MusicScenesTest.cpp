// The music game as the app ships it: the host opens its entry scene, the controller comes up with its
// loading screen and flow, and the screens follow one another behind the loading screen.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/scenes/CardScenes.h"
#include "musicgame/scenes/MusicScenes.h"
#include "musicgame/screens/View_Home.h"
#include "studiokit/ui/Popup.h"
#include "tests/support/games/MusicGameFixture.h"

namespace {

using namespace Tessant::Gnombles;

class MusicScenesTest : public vta::test::MusicGameFixture {
 protected:
  void SetUp() override {
    MusicGameFixture::SetUp();
    RegisterMusicGameScenes(Eng().Scenes(), Eng().Templates());
  }
  std::string Flow() {
    ApplicationController* app = ApplicationController::Instance();
    engine::Animator* flow = app ? app->GetComponent<engine::Animator>() : nullptr;
    return flow ? flow->GetCurrentAnimatorStateInfo(0).name : std::string();
  }
  // Seconds until the flow reaches the state (or the limit).
  float Until(const std::string& state, float limit = 20.0f) {
    float t = 0;
    for (; Flow() != state && t < limit; t += kFrame) TickFrames(1);
    return t;
  }
};

TEST_F(MusicScenesTest, TheEntrySceneLeadsHomeAndOnToTheMap) {
  Eng().SceneLoader().LoadScene(EntrySceneName);
  TickFrames(2);
  ASSERT_NE(ApplicationController::Instance(), nullptr);
  ASSERT_LT(Until("Home"), 20.0f);
  EXPECT_EQ(Eng().SceneLoader().GetActiveScene()->Name(), HomeScene);
  auto* home = dynamic_cast<View_Home*>(ApplicationController::Instance()->CurrentView());
  ASSERT_NE(home, nullptr);
  TickSeconds(1.0f);
  ASSERT_TRUE(home->volumePopup->IsVisible());
  home->volumePopup->OnConfirmButtonPressed();
  home->SelectPlay();
  ASSERT_LT(Until("Map"), 20.0f);
  EXPECT_EQ(Eng().SceneLoader().GetActiveScene()->Name(), MapScene);
}

TEST_F(MusicScenesTest, TheHomeLeadsToTheAlbumAndTheDailyScanAndTheyLeadBack) {
  Eng().SceneLoader().LoadScene(EntrySceneName);
  TickFrames(2);
  ASSERT_LT(Until("Home"), 20.0f);
  auto* home = dynamic_cast<View_Home*>(ApplicationController::Instance()->CurrentView());
  ASSERT_NE(home, nullptr);
  TickSeconds(1.0f);
  if (home->volumePopup->IsVisible()) home->volumePopup->OnConfirmButtonPressed();
  home->SelectAlbum();
  const float t = Until("Album");
  ASSERT_LT(t, 20.0f) << Flow();
  EXPECT_EQ(Eng().SceneLoader().GetActiveScene()->Name(), AlbumScene);

  // The flow's other ways out of the new screens, by their triggers.
  engine::Animator* flow = ApplicationController::Instance()->GetComponent<engine::Animator>();
  flow->SetTrigger("Home");
  ASSERT_LT(Until("Home"), 20.0f);
  flow->SetTrigger("Scan");
  ASSERT_LT(Until("DailyScan"), 20.0f);
  EXPECT_EQ(Eng().SceneLoader().GetActiveScene()->Name(), DailyScanScene);
}

}  // namespace
