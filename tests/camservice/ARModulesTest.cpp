// The AR and fallback presentations of a surprise: the surface search with its hints, the board, the
// reveal and the game in AR; the checks that leave AR; and the fallback view before and after AR gave up.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "camservice/ARFallbackModule.h"
#include "camservice/ARModule.h"
#include "camservice/argames/ARGameEnvironment.h"
#include "camservice/argames/ARGameRotateAround.h"
#include "camservice/argames/ARStoreInterface.h"
#include "camservice/argames/ARSurprise2DToken.h"
#include "camservice/argames/letters/ARLettersActions.h"
#include "content/surprises/SurpriseLoadResult.h"
#include "engine/device/capture/DeviceCamera.h"
#include "engine/device/input/Input.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Sprite.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/controls/Button.h"
#include "tests/camservice/CamServiceFixture.h"

namespace vta::test {
namespace {

using engine::SceneObject;
using engine::Vector3;

// The game of the tests: records how it was loaded.
class SampleARGameStore : public ARGameBaseStore<SampleARGameStore> {
 public:
  int FluxStoreID() const override { return 1998; }
  void OnDispatch(Flux::ActionPtr) override {}
  // Nothing in this class sets the flag, so the module sees an unfinished game, which is what
  // makes closing it count as a quit.
  bool IsGameCompleted() const override { return m_IsGameCompleted; }
  // Counts the calls to Load, so a test can tell one start of the game from a repeated one.
  int loads = 0;
  void Load(bool isAR, std::shared_ptr<SurpriseLoadResult> data, CompletionCallback done,
            engine::SceneObject* surprise) override {
    // The base receives the arguments first, because IsAR() and SurpriseGO(), which the tests
    // read, are its methods. Both data and done are moved from here and must not be used after
    // this line.
    ARGameBaseStore::Load(isAR, std::move(data), std::move(done), surprise);
    ++loads;
  }
};

// Runs the presentations without the service host. A board is found through a chain of names: the
// island type gives "NatureBoard" in Module(), the bundle "ar_res" maps that to "Test/Board", and
// the template registered under that name builds the object. The game and the token skip the
// bundle and are named by their templates directly.
class ARModulesTest : public CamServiceFixture {
 protected:
  void SetUp() override {
    // The base goes first: it prepares the engine and the shipped folder that the lines below
    // write to.
    CamServiceFixture::SetUp();
    auto& templates = Eng().Templates();
    templates.Register("Test/Board", [](SceneObject& root) {
      auto* board = root.AddComponent<ARGameEnvironment>();
      engine::Transform* t = &root.GetTransform();
      board->SurpriseBoardCenter = SceneObject::Create("Center", t);
      board->SurpriseBoardSide = SceneObject::Create("Side", t);
      board->AnchorStart = &SceneObject::Create("Start", t)->GetTransform();
      board->AnchorEnd = &SceneObject::Create("End", t)->GetTransform();
      // Moves the end anchor away, so that the two anchors do not share one point.
      board->AnchorEnd->SetLocalPosition(Vector3(1, 0, 1));
      board->Terrain3D = SceneObject::Create("Terrain", t);
    });
    templates.Register("Test/Game", [](SceneObject& root) { root.AddComponent<SampleARGameStore>(); });
    templates.Register("Test/Token", [](SceneObject& root) {
      auto* token = root.AddComponent<ARSurprise2DToken>();
      // The placeholder gets a renderer with a material of its own, so the token has something to
      // draw the picture on.
      token->PlaceHolder = root.AddComponent<engine::MeshRenderer>();
      token->PlaceHolder->SetSharedMaterial(std::make_shared<engine::Material>());
    });
    // A template asset carries the Base64 text of a registered template's name, not the object
    // itself. A renamed template must therefore be changed here too.
    Touch(Shipped() + "ar_res", R"({"name":"ar_res","assets":[{"name":"NatureBoard","type":"template","data":")" +
                                    engine::Base64::Encode(std::string_view("Test/Board")) + R"("}]})");
    auto service = std::make_shared<AppServiceInfo>();
    service->SceneName = CamServiceNames::Scene;
    service->ResourcesBundleName = "ar_res";
    // Open() would normally set the active service. These tests build their modules by hand, so
    // the bundle name has to be supplied here.
    AppNavigationStore::Instance().ActiveService = service;

    surprise = std::make_shared<SurpriseLoadResult>();
    surprise->SurpriseID = kSurprise;
    surprise->Is2D = true;
    // The game type and the island type are the keys under which Module() enters the game template
    // and the board. Changing one side alone leaves the module without a match.
    surprise->GameType = ARGameType::Letters;
    surprise->IslandType = IslandType::Nature;
    surprise->Thumbnail = engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), engine::Rect{0, 0, 4, 4});
  }
  void TearDown() override {
    // The gyro attitude is global state set by several tests; without the reset a device lying
    // flat would carry over into the next test.
    engine::Input::Reset();
    CamServiceFixture::TearDown();
  }

  template <class M>
  M& Module() {
    // The module and its game placeholder are two separate root objects, so destroying one leaves
    // the other. Fields that belong to a single view, such as the Play button, are added by the
    // test before it calls Initialize.
    SceneObject* root = SceneObject::Create("Module");
    auto* module = root->AddComponent<M>();
    module->GamePlaceholder = SceneObject::Create("GamePlaceholder");
    module->Environments.insert_or_assign(IslandType::Nature, "NatureBoard");
    module->ARGamesTemplateList.insert_or_assign(ARGameType::Letters, "Test/Game");
    module->ARSurprise2DToken = "Test/Token";
    return *module;
  }

  // Runs `seconds` with the camera showing one colour in every frame.
  void Film(float seconds, uint8_t level) {
    engine::ImageCodec::Image picture;
    picture.width = 60;
    picture.height = 30;
    picture.rgba.assign(static_cast<size_t>(picture.width * picture.height * 4), level);
    // The fill above also wrote the level into the alpha bytes, at 3, 7, 11 and so on; they go
    // back to 255 so that only the colour varies, even for a picture of level 3.
    for (size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
    // A picture is pushed ahead of every engine frame, so the module has a fresh one to judge each
    // time. With zero seconds the loop does not run and no frame passes.
    for (float t = 0; t < seconds; t += kFrame) {
      engine::DeviceCamera::PushTestFrame(picture);
      Frames(1);
    }
  }

  // An AR module that found the surface, revealed the surprise and started the game.
  vta::ARModule& PlayingInAR(uint8_t level = 200, bool flat = false) {
    // The availability has to be in the settings before the session runs, and the session runs
    // before it is given a point to find.
    engine::Settings::Set("ar.availability", "ready");
    EXPECT_TRUE(engine::ARSession::Run());
    engine::ARSession::AddFeaturePoint(Vector3(0, 0, 2));
    // Upright, unless lying flat.
    engine::Input::SetGyroAttitude(flat ? engine::Quaternion::Identity() : engine::Quaternion::Euler(0, 90, 0));
    vta::ARModule& module = Module<vta::ARModule>();
    module.Initialize();
    module.Run(kSurprise, surprise, [this] { ++completions; }, false);
    // Long enough for the search, the reveal and the start of the game. The whole time is filmed
    // at the given level, so a dark picture is already there during the search.
    Film(24.0f, level);
    return module;
  }

  // Null as long as no module has created the game, which the fallback tests use to prove that it
  // has not started yet.
  SampleARGameStore* Game() const { return engine::FindObjectOfType<SampleARGameStore>(true); }
  // Picks the automatic switches out of the reported events. One looks like
  // "ARGame/ARtoFallback_Auto_DarkCamera/", with nothing after the last slash because its label is
  // empty.
  std::vector<std::string> Switches() const {
    std::vector<std::string> found;
    for (const std::string& e : Analytics())
      if (e.find("ARtoFallback") != std::string::npos) found.push_back(e);
    return found;
  }

  std::shared_ptr<SurpriseLoadResult> surprise;
  // Raised by the callback handed to Run, so it tells how often a module declared itself finished.
  int completions = 0;
};

TEST_F(ARModulesTest, InARTheBoardStandsWhereTheSurfaceWasFoundAndTheGameStartsAfterTheReveal) {
  vta::ARModule& module = PlayingInAR();
  EXPECT_EQ(module.CurrentStage, ARModuleStage::StartGame);
  // The anchor may lie slightly off the feature point, by less than 0.06, but the placeholder
  // below must match the anchor exactly.
  EXPECT_LT(Vector3::Distance(module.AnchorPosition, Vector3(0, 0, 2)), 0.06f);
  EXPECT_EQ(module.GamePlaceholder->GetTransform().Position(), module.AnchorPosition);
  ASSERT_NE(module.ArGameEnvironment, nullptr);
  EXPECT_FALSE(module.ArGameEnvironment->Is3D);
  ASSERT_NE(module.SurpriseInstance, nullptr);
  EXPECT_NE(module.SurpriseInstance->GetComponent<ARSurprise2DToken>(), nullptr);
  // The surprise hangs on the side of the board, so it moves along with it.
  EXPECT_EQ(module.SurpriseInstance->GetTransform().Parent(), &module.ArGameEnvironment->SurpriseBoardSide->GetTransform());

  SampleARGameStore* game = Game();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->loads, 1);
  EXPECT_TRUE(game->IsAR());
  EXPECT_EQ(game->SurpriseGO(), module.SurpriseInstance.Get());
  // The letters game learns about the board through an action, which must come once and carry this
  // very board.
  ASSERT_EQ(recorder.Count<ARLettersRegisterEnvProperties>(), 1);
  EXPECT_EQ(recorder.Of<ARLettersRegisterEnvProperties>()[0]->Properties.Get(), module.ArGameEnvironment.Get());
  // The reveal is remembered, so the congratulation is heard only once.
  ASSERT_FALSE(recorder.Of<SPUpdateSurpriseData>().empty());
  EXPECT_TRUE(recorder.Of<SPUpdateSurpriseData>().back()->ChildData->UnlockedAnimation);
  EXPECT_EQ(module.ValidationState, ARValidationType::Ready);
  EXPECT_TRUE(Switches().empty());

  // Closing with the game unfinished reports it as quit; its completion ends the service.
  module.OnClose();
  EXPECT_EQ(Analytics().back(), "ARGame/Letters/Quit");
  // Loads the game a second time with a callback that leads back to the module. Loading alone
  // completes nothing, so the count is still 0 on the next line.
  game->Load(true, surprise, [&] { module.OnGameComplete(); }, nullptr);
  EXPECT_EQ(completions, 0);
  module.OnGameComplete();
  EXPECT_EQ(completions, 1);
}

// No feature point is added, so the search cannot succeed. The checks fall at 11, 13 and 25
// seconds, just before the first hint at 12, just after it, and just after the second at 24.
TEST_F(ARModulesTest, WithoutASurfaceTheLightAndFlatHintsAlternateEveryTwelveSeconds) {
  engine::Settings::Set("ar.availability", "ready");
  ASSERT_TRUE(engine::ARSession::Run());
  vta::ARModule& module = Module<vta::ARModule>();
  module.Initialize();
  // Either hint may come first. The choice is read before any time passes, and the expected order
  // is derived from it.
  const bool lightFirst = module.SuggestLight;
  RunFor(11.0f);
  EXPECT_EQ(module.CurrentStage, ARModuleStage::FindFloor);
  RunFor(2.0f);
  const ARModuleStage first = lightFirst ? ARModuleStage::SuggestLight : ARModuleStage::SuggestFlat;
  const ARModuleStage second = lightFirst ? ARModuleStage::SuggestFlat : ARModuleStage::SuggestLight;
  EXPECT_EQ(module.CurrentStage, first);
  RunFor(12.0f);
  EXPECT_EQ(module.CurrentStage, second);
  EXPECT_FALSE(module.AREnvironmentScanned);
  // Without a surface there is no place for the board, so it must not exist yet.
  EXPECT_EQ(module.ArGameEnvironment, nullptr);
}

TEST_F(ARModulesTest, AChecksFailureDuringTheGameReopensTheServiceInTheFallbackViewOnce) {
  // One situation and the switch it should cause. The seconds are counted after the game has
  // started, on top of the time PlayingInAR takes.
  struct Case {
    const char* name;
    bool badFromTheStart;  // the conditions below hold from the surface search on
    uint8_t level;         // the camera's picture
    bool flat;             // the device lies flat
    bool walkUp;           // the camera comes to the board's anchor
    float seconds;
    const char* label;  // "" when AR goes on
  };
  // The pair of covered cameras encloses the time limit: 4 seconds of darkness are forgiven, 6.5
  // are not. When darkness and a flat device hold together, the dark camera is the one reported.
  const Case cases[] = {
      {"AllWell", false, 200, false, false, 10, ""},
      {"CoveredDuringTheGame", false, 3, false, false, 6.5f, "DarkCamera"},
      {"CoveredForFourSeconds", false, 3, false, false, 4, ""},
      {"LaidFlatDuringTheGame", false, 200, true, false, 9, "Horizontal"},
      // The timers count from the engine's start: the first check of the game switches.
      {"DarkFromTheStart", true, 3, false, false, 0, "DarkCamera"},
      {"DarkAndFlatFromTheStart", true, 3, true, false, 0, "DarkCamera"},
      {"FlatFromTheStart", true, 200, true, false, 0, "Horizontal"},
      {"WalkedUpToTheBoard", false, 200, false, true, 2, "TooClose"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Switches() reads the whole record, so events left from the previous case would be counted in
    // this one.
    recorder.Clear();
    // Cases that turn bad later start bright and upright; their conditions are applied only once
    // the game is running.
    vta::ARModule& module = c.badFromTheStart ? PlayingInAR(c.level, c.flat) : PlayingInAR();
    if (c.flat) engine::Input::SetGyroAttitude(engine::Quaternion::Identity());
    if (c.walkUp) {
      engine::ARPose pose;
      // Puts the camera exactly on the anchor, at distance 0, while the picture stays bright and
      // the device upright, so no other check can fire.
      pose.position = module.AnchorPosition;
      engine::ARSession::SetCameraPose(pose);
    }
    Film(c.seconds, c.level);
    // An empty label begins with the terminating zero, which counts as false and marks the cases
    // where AR goes on.
    if (*c.label) {
      // Comparing the whole list also rules out a second switch for another reason.
      EXPECT_EQ(Switches(), std::vector<std::string>{std::string("ARGame/ARtoFallback_Auto_") + c.label + "/"});
      EXPECT_EQ(module.ValidationState, ARValidationType::Idle);
    } else {
      EXPECT_TRUE(Switches().empty());
    }
    // Eight dark seconds exceed the 6.5 that caused a switch above. Cases that stayed in AR may
    // rightly switch now, so their count is not checked.
    Film(8.0f, 3);  // no second switch, whatever follows
    if (*c.label) {
      EXPECT_EQ(Switches().size(), 1u);
    }
    // Drops the feature point and the camera pose; otherwise the next case would start with the
    // camera still standing at the anchor.
    engine::ARSession::Reset();
    engine::Destroy(&module.Object());
    // The placeholder is not a child of the module and has to be destroyed separately.
    engine::Destroy(module.GamePlaceholder.Get());
    Frames(1);
  }
}

TEST_F(ARModulesTest, TheFallbackViewWaitsForPlayThenPlaysOnA3DBoardSeenByTheOrbitCamera) {
  ARFallbackModule& module = Module<ARFallbackModule>();
  module.SurpriseShow = SceneObject::Create("SurpriseShow");
  auto* play = SceneObject::Create("Play")->AddComponent<engine::Button>();
  // Starts hidden, so that finding it active later proves that the module showed it.
  play->Object().SetActive(false);
  module.Play = play;
  module.CamFeed = SceneObject::Create("CamFeed")->AddComponent<engine::RawImage>();
  auto* sceneCamera = SceneObject::Create("SceneCamera")->AddComponent<engine::Camera>();
  // Guards the front() below, which is undefined on an empty list.
  ASSERT_FALSE(engine::DeviceCamera::Devices().empty());
  auto camera = std::make_shared<engine::DeviceCamera>(engine::DeviceCamera::Devices().front().name);
  // The camera must be running first, or the later check that Play stops it would prove nothing.
  camera->Play();
  module.SetFallbackView(sceneCamera, camera);
  module.Initialize();
  module.Run(kSurprise, surprise, [this] { ++completions; }, false);
  Frames(2);
  ASSERT_NE(module.Surprise, nullptr);
  EXPECT_EQ(module.Surprise->GetTransform().Parent(), &module.SurpriseShow->GetTransform());
  EXPECT_FALSE(play->Object().ActiveSelf());
  // The button was still hidden after two frames and must be there after a little more than a
  // second, leaving the surprise a moment alone on screen.
  RunFor(1.2f);
  EXPECT_TRUE(play->Object().ActiveSelf());
  RunFor(20.0f);
  EXPECT_EQ(module.ArGameEnvironment, nullptr);  // nothing happens before Play
  EXPECT_EQ(Game(), nullptr);

  play->onClick.Invoke();
  Frames(1);
  EXPECT_FALSE(play->Object().ActiveSelf());
  EXPECT_FALSE(module.CamFeed->Object().ActiveSelf());
  // The orbit camera takes over the view, so both the picture's image and the device camera behind
  // it are switched off.
  EXPECT_FALSE(camera->IsPlaying());
  ASSERT_NE(module.RotateCamera, nullptr);
  EXPECT_EQ(module.RotateCamera->Target.Get(), &module.GamePlaceholder->GetTransform());
  EXPECT_NEAR(module.RotateCamera->Distance, 7.0f, 1e-5f);
  ASSERT_NE(module.ArGameEnvironment, nullptr);
  EXPECT_TRUE(module.ArGameEnvironment->Is3D);
  EXPECT_TRUE(module.ArGameEnvironment->Terrain3D->ActiveSelf());
  RunFor(16.0f);
  SampleARGameStore* game = Game();
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(game->IsAR());
  // The game receives the same object that was on show before Play, not a second copy.
  EXPECT_EQ(game->SurpriseGO(), module.Surprise.Get());
}

TEST_F(ARModulesTest, ReopenedAfterARGaveUpTheBoardComesWithTheSurpriseAtItsSideAndNoPlayButton) {
  ARFallbackModule& module = Module<ARFallbackModule>();
  module.SurpriseShow = SceneObject::Create("SurpriseShow");
  auto* play = SceneObject::Create("Play")->AddComponent<engine::Button>();
  // Left active, unlike in the test above, so that finding it hidden proves that the module did
  // it.
  module.Play = play;
  // There is no device camera here: this path goes straight to the board, and the module has to
  // cope with null.
  module.SetFallbackView(SceneObject::Create("SceneCamera")->AddComponent<engine::Camera>(), nullptr);
  module.Initialize();
  // The last argument, true, is what skips the show and the wait for Play; the board must be there
  // one frame later.
  module.Run(kSurprise, surprise, [this] { ++completions; }, true);
  Frames(1);
  EXPECT_FALSE(play->Object().ActiveSelf());
  ASSERT_NE(module.ArGameEnvironment, nullptr);
  ASSERT_NE(module.Surprise, nullptr);
  EXPECT_TRUE(module.Surprise->ActiveSelf());
  EXPECT_EQ(module.Surprise->GetTransform().Parent(), &module.ArGameEnvironment->SurpriseBoardSide->GetTransform());
  // The game starts between 1.5 and 2.5 seconds after the board, so the surprise is seen at its
  // side first.
  RunFor(1.5f);
  EXPECT_EQ(Game(), nullptr);
  RunFor(1.0f);
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(Game()->loads, 1);
}

}  // namespace
}  // namespace vta::test
