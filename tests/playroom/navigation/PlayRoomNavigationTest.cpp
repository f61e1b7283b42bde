// The room's camera navigation and its taps, in the play-room scene as the app builds it.

#include <gtest/gtest.h>

#include <any>
#include <filesystem>

#include "appbase/dialogs/MessageBox.h"
#include "appbase/model/StoryPlayerParams.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Resources.h"
#include "engine/media/drawing/Camera.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "playroom/PlayRoomObject.h"
#include "playroom/navigation/PlayRoomInputManager.h"
#include "tests/playroom/PlayRoomSceneFixture.h"

namespace vta::test {
namespace {

using engine::Input;
using engine::Vector2;
using Type = PlayRoomObjectType;

class PlayRoomInputManagerTest : public EngineFixture {};

TEST_F(PlayRoomInputManagerTest, ATapTravelsAtMostFivePixelsAndLastsLessThanHalfASecond) {
  struct Case {
    float travel;
    int heldFrames;  // of 0.125 s each
    bool tap;
  };
  const Case cases[] = {{0, 1, true}, {5, 2, true}, {5.5f, 2, false}, {0, 3, true}, {0, 4, false}};
  auto* input = engine::SceneObject::Create("Input")->AddComponent<PlayRoomInputManager>();
  for (const Case& c : cases) {
    SCOPED_TRACE("travel " + std::to_string(c.travel) + ", held " + std::to_string(c.heldFrames));
    Input::SetMousePosition({100, 100});
    Input::PressMouseButton(0);
    TickFrames(1, 0.125f);
    Input::SetMousePosition({100 + c.travel, 100});
    TickFrames(c.heldFrames - 1, 0.125f);
    Input::ReleaseMouseButton(0);
    TickFrames(1, 0.125f);
    EXPECT_EQ(input->Click(), c.tap);
    EXPECT_FALSE(input->Click());  // read once
    TickFrames(2, 0.125f);
  }
  // A tap nobody reads is dropped once the pointer rests.
  Input::PressMouseButton(0);
  TickFrames(1, 0.125f);
  Input::ReleaseMouseButton(0);
  TickFrames(3, 0.125f);
  EXPECT_FALSE(input->Click());
}

TEST_F(PlayRoomInputManagerTest, KeyCombinationsFireOnTheirLastKeyWithTheOthersHeld) {
  auto* input = engine::SceneObject::Create("Input")->AddComponent<PlayRoomInputManager>();
  int fired = 0;
  input->AddKeyCombination("debug", {engine::KeyCode::LeftShift, engine::KeyCode::D}, [&] { ++fired; });
  Input::PressKey(engine::KeyCode::D);
  TickFrames(1);
  Input::ReleaseKey(engine::KeyCode::D);
  TickFrames(1);
  EXPECT_EQ(fired, 0);
  Input::PressKey(engine::KeyCode::LeftShift);
  TickFrames(1);
  Input::PressKey(engine::KeyCode::D);
  TickFrames(1);
  TickFrames(2);  // held on: fires once
  EXPECT_EQ(fired, 1);
}

class PlayRoomNavigationTest : public PlayRoomSceneFixture {
 protected:
  void SetUp() override {
    PlayRoomSceneFixture::SetUp();
    // Every onboarding tip was seen, so nothing covers the room.
    for (auto type : {VTToolTipType::IslandButton, VTToolTipType::MiniMapButton, VTToolTipType::QRButton,
                      VTToolTipType::KidsRoomButton})
      VTDispatcher::Instance().Dispatch(std::make_shared<VTRegisterToolTip>(type));
    OpenRoom();
    navigation->SetWaypoint(0);
  }
  void Settle() { RunFor(2.0f); }
  Vector2 Centre() const { return {engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f}; }
  void TapCentre() {
    Input::SetMousePosition(Centre());
    Input::PressMouseButton(0);
    TickFrames(1);
    Input::ReleaseMouseButton(0);
    TickFrames(2);
  }
  void Swipe(Vector2 from, Vector2 to) {
    Input::BeginTouch(0, from);
    TickFrames(1);
    Input::MoveTouch(0, to);
    TickFrames(1);
    Input::EndTouch(0);
    TickFrames(1);
    Settle();
  }
};

TEST_F(PlayRoomNavigationTest, SwipesMoveOneObjectPastTheThresholdAndNeverVertically) {
  navigation->NavMethod = PlayRoomCameraNavigation::NavigationMethod::UserInterface;
  const int free = Waypoint(Type::FreeDraw), photo = Waypoint(Type::CameraDraw);
  navigation->SetWaypoint(free);
  const Vector2 start{1200, 500};
  Swipe(start, start - Vector2{150, 0});  // 150 px: too short
  EXPECT_EQ(navigation->CurrentWaypoint(), free);
  Swipe(start, start - Vector2{151, 0});  // the finger moved left: next
  EXPECT_EQ(navigation->CurrentWaypoint(), photo);
  Swipe(start, start + Vector2{151, 0});  // right: previous
  EXPECT_EQ(navigation->CurrentWaypoint(), free);
  Swipe(start, start + Vector2{-155, 160});  // more vertical than horizontal
  EXPECT_EQ(navigation->CurrentWaypoint(), free);
  EXPECT_EQ(store->State(), PlayRoomState::None);
}

TEST_F(PlayRoomNavigationTest, NextAndPreviousSkipHiddenObjectsCyclically) {
  // No catalog: only the objects always shown (the five easels and SurpriseLand) are active; the
  // television stands between the last easel and SurpriseLand, the planet and the shelves after it.
  ASSERT_FALSE(RoomObject(Type::Videos)->IsActive);
  ASSERT_TRUE(RoomObject(Type::Surpriseland)->IsActive);
  const int magic = Waypoint(Type::MagicDraw), surprise = Waypoint(Type::Surpriseland);
  ASSERT_EQ(Waypoint(Type::Videos), Waypoint(Type::AnimatedDraw) + 1);
  ASSERT_GT(Waypoint(Type::Planet), surprise);
  navigation->SetWaypoint(Waypoint(Type::AnimatedDraw));
  navigation->GoToNextWaypoint();
  EXPECT_EQ(navigation->CurrentWaypoint(), surprise);
  navigation->GoToNextWaypoint();
  EXPECT_EQ(navigation->CurrentWaypoint(), magic);
  navigation->GoToPreviousWaypoint();
  EXPECT_EQ(navigation->CurrentWaypoint(), surprise);
  EXPECT_EQ(store->State(), PlayRoomState::Navigation);
  // A placement interrupting the move hands the room back to None.
  navigation->SetWaypoint(Waypoint(Type::BrandedContent2));
  EXPECT_FALSE(navigation->Moving());
  EXPECT_EQ(store->State(), PlayRoomState::None);
  // Right and left arrow keys.
  navigation->SetWaypoint(magic);
  Input::PressKey(engine::KeyCode::LeftArrow);
  TickFrames(1);
  Input::ReleaseKey(engine::KeyCode::LeftArrow);
  EXPECT_EQ(navigation->CurrentWaypoint(), surprise);
  Settle();
  // Out-of-range placements are ignored.
  navigation->SetWaypoint(99);
  EXPECT_EQ(navigation->CurrentWaypoint(), surprise);
}

TEST_F(PlayRoomNavigationTest, ATapMovesToAnObjectOutOfFocusAndASecondTapOpensIt) {
  // The camera faces the free-paint easel while the magic easel is still in focus.
  engine::Transform& cam = engine::Camera::Main()->GetTransform();
  engine::Transform& view = RoomObject(Type::FreeDraw)->CameraView->GetTransform();
  cam.SetPosition(view.Position());
  cam.SetRotation(view.Rotation());
  TapCentre();
  EXPECT_EQ(navigation->CurrentWaypoint(), Waypoint(Type::FreeDraw));
  EXPECT_EQ(store->State(), PlayRoomState::Navigation);
  EXPECT_TRUE(drawingsOpened.empty());
  TapCentre();  // during the move: ignored
  Settle();
  EXPECT_EQ(store->State(), PlayRoomState::None);
  EXPECT_NEAR(engine::Camera::Main()->fieldOfView, PlayRoomCameraNavigation::FocusFieldOfView, 1e-4f);
  TapCentre();
  ASSERT_EQ(drawingsOpened.size(), 1u);
  EXPECT_EQ(drawingsOpened[0], VTExternal::DrawingCategory::Free);
  EXPECT_EQ(store->PersistentData().LastNavigationIndex(), Waypoint(Type::FreeDraw));
}

TEST_F(PlayRoomNavigationTest, TapsOnTheOverlayOrOnNothingDoNothing) {
  Input::SetMousePosition({5, 5});  // a corner: no object there
  Input::PressMouseButton(0);
  TickFrames(1);
  Input::ReleaseMouseButton(0);
  TickFrames(2);
  EXPECT_EQ(navigation->CurrentWaypoint(), 0);
  EXPECT_TRUE(drawingsOpened.empty());
  EXPECT_EQ(store->State(), PlayRoomState::None);
}

}  // namespace
}  // namespace vta::test

namespace vta::test {
namespace {

TEST_F(PlayRoomNavigationTest, AnObjectWhoseModuleIsNotInTheBuildSaysSo) {
  navigation->SetWaypoint(Waypoint(Type::Surpriseland));  // no scene registered here
  TapCentre();
  ASSERT_TRUE(MessageBox::HasInstance());
  EXPECT_TRUE(MessageBox::Instance()->Active);
  EXPECT_TRUE(drawingsOpened.empty());
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "Surpriseland is not in this build"), 1);
}

}  // namespace
}  // namespace vta::test

namespace vta::test {
namespace {

// The story module is in the build, and the shipped catalog and sample story are the app's own: the
// catalog puts the story on the first shelf.
class PlayRoomStoryShelfTest : public PlayRoomNavigationTest {
 protected:
  void AddModules(std::vector<StaticContentInfo>& modules) override {
    const std::filesystem::path source(VTA_SOURCE_DATA_DIR), shipped(engine::Resources::Root());
    std::filesystem::create_directories(shipped / "PlayRoom");
    std::filesystem::copy(source / "PlayRoom/FallbackCatalog.json", shipped / "PlayRoom/FallbackCatalog.json");
    std::filesystem::copy(source / "StreamingAssets/Stories", shipped / "StreamingAssets/Stories",
                          std::filesystem::copy_options::recursive);
    modules.push_back(Descriptor(5, ContentType::StoryPlayer, ContentBootType::Static, ""));
    modules.back().m_AlwaysAvailable = true;
    Eng().Scenes().Register(modules.back().m_EntrySceneName, [](engine::Scene&) {});
  }
};

TEST_F(PlayRoomStoryShelfTest, TheShelfOpensTheShippedSampleStory) {
  PlayRoomObject* shelf = RoomObject(Type::BrandedContent1);
  ASSERT_NE(shelf, nullptr);
  ASSERT_TRUE(shelf->IsActive);
  int waypoint = 0;
  while (store->NavigationObjects()[static_cast<size_t>(waypoint)].Get() != shelf) ++waypoint;
  navigation->SetWaypoint(waypoint);
  Settle();
  TapCentre();
  const std::any payload = ContentManager::Instance()->GetPayload(ContentType::StoryPlayer);
  const auto* params = std::any_cast<std::shared_ptr<StoryPlayerParams>>(&payload);
  ASSERT_NE(params, nullptr);
  ASSERT_NE(*params, nullptr);
  const std::string address = (*params)->StoryURL;
  EXPECT_EQ(address, "file://" + engine::Application::StreamingAssetsPath() + "/Stories/LittleMoon/story.json");
  EXPECT_TRUE(engine::Files::Exists(address.substr(7)));
  EXPECT_EQ((*params)->EnglishTitle, "The Little Moon");
}

}  // namespace
}  // namespace vta::test
