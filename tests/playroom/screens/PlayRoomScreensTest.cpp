// The play room's screens: which prompt the room offers, the download panel's sequence and the onboarding
// tooltips' order.

#include <gtest/gtest.h>

#include "appbase/model/ContentInfo.h"
#include "engine/util/DateTime.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "playroom/PlayRoomActions.h"
#include "services/analytics/TrackedActions.h"
#include "playroom/PlayRoomDrawingRenderer.h"
#include "playroom/screens/DownloadRenderer.h"
#include "playroom/screens/PLTooltipManager.h"
#include "tests/playroom/PlayRoomSceneFixture.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/RenderFixture.h"
#include "appbase/dialogs/VTClicktip.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/media/images/Texture2D.h"
#include "engine/render/RenderDevice.h"

namespace vta::test {
namespace {

using Main = PlayRoomMainRenderer;

// The rows pin both sides of each limit: the rater is refused at 2 sessions and due at 3, while
// the reason to register is refused to a guest at 3 and due at 4. "US" and "us" both suppress the
// rater, so the country check has to ignore case.
TEST(PlayRoomPromptsTest, WhichPromptIsDueBySessionsAccountAndCountry) {
  struct Case {
    int sessions;
    bool guest, answered;
    const char* country;
    bool rater, reason;
  };
  const Case cases[] = {
      {4, true, false, "fr", true, true},    // a guest's 4th start outside "us": both qualify
      {10, false, false, "US", false, false},  // registered, in "us": neither
      {20, true, true, "fr", false, true},   // the rater was answered: only the reason to register
      {2, true, false, "fr", false, false},  // too early for either
      {3, true, false, "fr", true, false},
      {30, true, false, "us", false, true},
      {0, true, false, "fr", false, false},
  };
  // The trace names the failing row, since all rows share the same two expectations. The account
  // type feeds only the reason to register; the answered flag and the country feed only the rater.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sessions) + " sessions, country " + c.country);
    EXPECT_EQ(Main::RaterIsDue(c.sessions, c.answered, c.country), c.rater);
    EXPECT_EQ(Main::ReasonToRegisterIsDue(c.sessions, c.guest), c.reason);
  }
}

// Worked through, the running value goes 2026, 2041, 2050, 53300, 746200 and ends at 746735, the
// literal seed used below. An odd part is added and an even one multiplied, so the order of the
// parts matters. The month takes no part.
TEST(PlayRoomPromptsTest, TheDrawIsSeededFromTheClock) {
  // 2026-03-14 15:09:26.535: 2026, +15 (odd), +9 (odd), x26 (even), x14 (even), +535.
  engine::Clock::SetFixed(std::chrono::duration_cast<std::chrono::milliseconds>(
                              engine::DateTimes::Utc(2026, 3, 14, 15, 9, 26, 535) - engine::DateTimes::UnixEpoch())
                              .count());
  Main::SetRandomSeed();
  // Drawn before the generator is seeded again, so both values compared are the first after their
  // seeding. The same seed gives the same float, which is why exact equality is fine here.
  const float drawn = engine::Random::Value();
  engine::Random::InitState(746735);
  EXPECT_EQ(drawn, engine::Random::Value());
  // The fixed time is global state; without this reset it would stay frozen for whatever runs next
  // in the process.
  engine::Clock::SetFixed(std::nullopt);
}

// Runs a real download against the fixture's server, with the panel's widgets built by hand
// instead of loaded from a scene. Tests steer the outcome through mainReply and by stalling the
// main bundle, then read the result from the callbacks, the root's active flag and the recorded
// download actions.
class DownloadPanelTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    // The handler reads mainReply when the request arrives, so a test can still change the answer
    // after SetUp, as long as it does so before the bundle is requested.
    Server().Route("GET", "bundles/main", Credential::None, [this](const LoggedRequest&) { return mainReply; });
    Server().Route("GET", "bundles/res", Credential::None, [](const LoggedRequest&) { return Reply{200, "R", {}}; });
    // The table's content id has to match the descriptor's 201905 below, as that is what ties
    // these bundle addresses to the content.
    versionReply.body = Table("[{\"_ContentID\":201905,\"_VersionList\":[{\"_CodeVersion\":1,\"_AssetVersion\":7,\"_URL\":\"" +
                              Api("bundles/main") + "\",\"_ResourceURL\":\"" + Api("bundles/res") + "\"}]}]");
    auto descriptor = Descriptor(201905, ContentType::Gnombles, ContentBootType::Downloadable, "gnombles");
    descriptor.m_AnalyticsScreenName = "Gnombles";
    StartAndFetch({descriptor});
    manager->GetState(ContentType::Gnombles);
    record = manager->GetContentInfo(ContentType::Gnombles);
    panel = engine::SceneObject::Create("Panel")->AddComponent<DownloadRenderer>();
    // The root is a child of the panel's object, so hiding it leaves the object carrying the
    // DownloadRenderer active.
    engine::SceneObject* root = engine::SceneObject::Create("Root", &panel->GetTransform());
    panel->_Root = root;
    panel->_ProgressText = root->AddComponent<engine::Text>();
    panel->_ProgressBar = engine::SceneObject::Create("Bar")->AddComponent<engine::RectTransform>();
    panel->_CancelButton = engine::SceneObject::Create("Cancel")->AddComponent<engine::Button>();
    // Attached only after the content fetch, so the recorder holds what happens from here on.
    observed.Attach();
    TickFrames(1);
  }
  void TearDown() override {
    observed.Detach();
    ContentFixture::TearDown();
  }
  // Keeps the recorded order and repeats, so a test can compare the whole sequence or just look at
  // the last step.
  std::vector<VTDownloadChange::DownloadState> Steps() const {
    std::vector<VTDownloadChange::DownloadState> out;
    for (const auto& a : observed.Of<VTDownloadChange>()) out.push_back(a->State);
    return out;
  }

  Reply mainReply{200, "MAIN", {}};
  std::shared_ptr<ContentInfo> record;
  DownloadRenderer* panel = nullptr;
  ActionRecorder observed;
};

// The bar's width falls linearly from 480 to 80, that is 480 - 400 * progress: 0.5 gives 280 and
// 0.999 gives 80.4. The percentage is cut, not rounded, so 0.999 reads "99%" and "100%" appears
// only at the end.
TEST_F(DownloadPanelTest, ProgressShowsAsAShrinkingBarAndAWholePercentage) {
  panel->UpdateProgress(0.5f);  // hidden: nothing
  EXPECT_EQ(panel->_ProgressText->text, "");
  panel->Show(*record);
  TickFrames(1);
  ASSERT_TRUE(panel->IsShown());
  struct Case {
    float progress;
    float width;
    const char* text;
  };
  for (const Case& c : {Case{0, 480, "0%"}, Case{0.5f, 280, "50%"}, Case{0.999f, 80.4f, "99%"}, Case{1, 80, "100%"}}) {
    panel->UpdateProgress(c.progress);
    EXPECT_NEAR(panel->_ProgressBar->SizeDelta().x, c.width, 1e-3f);
    EXPECT_EQ(panel->_ProgressText->text, c.text);
  }
}

TEST_F(DownloadPanelTest, FinishedDownloadOpensAfterTheClosingAnimation) {
  int finished = 0, failed = 0;
  panel->Show(*record, [&] { ++finished; }, [&] { ++failed; });
  EXPECT_FALSE(panel->_Root->ActiveSelf());  // shown one frame later
  TickFrames(1);
  EXPECT_TRUE(panel->_Root->ActiveSelf());
  // Success is dispatched before the finished callback runs, so waiting for the second step stops
  // at the start of the closing animation, where finished must still be 0.
  ASSERT_TRUE(RunUntil([&] { return Steps().size() >= 2; }, 30));
  EXPECT_EQ(Steps(), (std::vector{VTDownloadChange::DownloadState::Start, VTDownloadChange::DownloadState::Success}));
  EXPECT_EQ(finished, 0);  // 1.3 s of the finishing animation first
  RunFor(1.4f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_FALSE(panel->_Root->ActiveSelf());
  EXPECT_EQ(record->State, ContentState::Ready);
}

TEST_F(DownloadPanelTest, FailedOrCancelledDownloadsCloseInEightTenthsOfASecond) {
  // The server holds the answer until the panel is up, so the failure always meets an open panel.
  mainReply = {404, "gone", {}};
  // The stall has to be set before Show, which starts the request.
  Server().StallNext(1, "bundles/main");
  int finished = 0, failed = 0, cancelled = 0;
  panel->Show(*record, [&] { ++finished; }, [&] { ++failed; });
  ASSERT_TRUE(RunUntil([&] { return Server().StalledCount() == 1 && panel->_Root->ActiveSelf(); }, 30));
  Server().ReleaseStalled();
  // Unlike success, failure is reported at once: the callback has run while the root is still
  // visible, and the panel closes afterwards.
  ASSERT_TRUE(RunUntil([&] { return failed > 0; }, 30));
  EXPECT_TRUE(panel->_Root->ActiveSelf());
  RunFor(0.9f);
  EXPECT_FALSE(panel->_Root->ActiveSelf());
  EXPECT_EQ(Steps().back(), VTDownloadChange::DownloadState::Fail);

  // Cancelled while the server holds the bundle.
  mainReply = {200, "MAIN", {}};
  // The same panel and record are used again, so this also covers a new download after a failed
  // one.
  Server().StallNext(1, "bundles/main");
  panel->Show(*record, [&] { ++finished; }, [&] { ++failed; }, {}, [&] { ++cancelled; });
  ASSERT_TRUE(RunUntil([&] { return Server().StalledCount() == 1; }, 30));
  // No frame passes between the click and the checks, so the cancel callback and the Cancel action
  // must both happen inside the click handler.
  panel->_CancelButton->onClick.Invoke();
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(Steps().back(), VTDownloadChange::DownloadState::Cancel);
  // The held answer is a good one and arrives after the cancel; finished staying 0 shows that a
  // late success does not open the content.
  Server().ReleaseStalled();
  RunFor(1.0f);
  EXPECT_FALSE(panel->IsShown());
  EXPECT_EQ(finished, 0);
}

class PlayRoomTooltipTest : public PlayRoomSceneFixture {
 protected:
  // Passing true includes inactive objects, which the last tooltip test needs because the
  // manager's object is switched off there. The result can be null, so tests check it before going
  // through Active().
  PLTooltipManager* Tips() const { return engine::FindObjectOfType<PLTooltipManager>(true); }
  std::optional<VTToolTipType> Active() const {
    auto& a = Tips()->ActiveTooltip();
    return a ? std::optional(a->ToolTipType) : std::nullopt;
  }
};

// Each step depends on the one before: a tip counts as used as soon as it begins, which frees the
// next one, and the room's state decides which tip may show. The dispatches take effect at once,
// so no frames are run between an action and its checks.
TEST_F(PlayRoomTooltipTest, QrThenIslandsInTheMenuThenTheMapWhenBackInTheRoom) {
  OpenRoom();
  ASSERT_TRUE(Tips() && Tips()->IsActiveAndEnabled());
  EXPECT_EQ(Active(), VTToolTipType::QRButton);
  EXPECT_TRUE(UserStore::Instance()->IsToolTipUsed(VTToolTipType::QRButton));  // recorded when it begins
  RunFor(2.5f);
  EXPECT_TRUE(Tips()->CanClick());  // the hand points at the QR button
  // One guide at a time: the overlay's click tip stays away while the room's guide runs.
  EXPECT_FALSE(VTClicktip::HasInstance() && VTClicktip::Instance()->IsActive());

  VTDispatcher::Instance().Dispatch(std::make_shared<PlayRoomOpenMap>());
  EXPECT_EQ(store->State(), PlayRoomState::MainMenu);
  EXPECT_EQ(Active(), VTToolTipType::IslandButton);
  // The new tip starts its own lead-in, so the clickable state reached by the QR tip must not
  // carry over.
  EXPECT_FALSE(Tips()->CanClick());

  VTDispatcher::Instance().Dispatch(std::make_shared<VTMainMenuClosed>());
  EXPECT_EQ(store->State(), PlayRoomState::None);
  EXPECT_EQ(Active(), VTToolTipType::MiniMapButton);
}

// The tips are registered as seen before the room opens, because the manager picks its first tip
// on opening. It still exists in the scene, but with its object inactive and no tip chosen.
TEST_F(PlayRoomTooltipTest, NothingShowsOnceEveryTipWasSeen) {
  for (auto type : {VTToolTipType::IslandButton, VTToolTipType::MiniMapButton, VTToolTipType::QRButton,
                    VTToolTipType::KidsRoomButton})
    VTDispatcher::Instance().Dispatch(std::make_shared<VTRegisterToolTip>(type));
  OpenRoom();
  ASSERT_TRUE(Tips());
  EXPECT_FALSE(Tips()->Object().ActiveSelf());
  EXPECT_FALSE(Tips()->ActiveTooltip());
}

}  // namespace
}  // namespace vta::test

namespace vta::test {
namespace {

// The child's last saved painting hangs in the room as a picture, not as a blank frame.
class PlayRoomDrawingsTest : public PlayRoomSceneFixture {};

// Covers the whole path from a PNG on disk, through the saved drawing list, to pixels on the wall.
// The list must be stored before OpenRoom, and the final check needs a real render, so the test is
// skipped where no render device exists.
TEST_F(PlayRoomDrawingsTest, ASavedPaintingShowsOnTheWall) {
  if (!engine::RenderDevice::Available()) GTEST_SKIP() << engine::RenderDevice::Get().Description();
  engine::Texture2D red(8, 8);
  red.SetPixels32(std::vector<engine::Color32>(64, engine::Color32(220, 30, 30, 255)));
  const std::string path = savePath + "painting.png";
  engine::Files::WriteBytes(path, red.EncodeToPNG());
  // As free paint hands its list back to the app.
  VTDispatcher::Instance().Dispatch(
      std::make_shared<VTUpdateContentGameData>(ContentType::DrawingsFree, R"({"Drawings":[")" + path + R"("]})", false));
  OpenRoom();
  PlayRoomDrawingRenderer* slot = nullptr;
  // Only one painting was saved, so a loaded slot is the one showing it; the others are passed
  // over.
  for (PlayRoomDrawingRenderer* s : engine::FindObjectsOfType<PlayRoomDrawingRenderer>())
    if (s->Loaded()) slot = s;
  ASSERT_NE(slot, nullptr);
  // A camera right in front of the picture sees its colour.
  engine::Transform& picture = slot->GetTransform();
  auto target = std::make_shared<engine::RenderTexture>(32, 32, 24);
  engine::SceneObject* eye = engine::SceneObject::Create("Eye");
  // The eye sits half a unit back against the picture's forward axis and looks along it, so the
  // picture lies straight ahead.
  eye->GetTransform().SetPosition(picture.Position() - picture.Forward() * 0.5f);
  eye->GetTransform().SetRotation(engine::Quaternion::LookRotation(picture.Forward()));
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->targetTexture = target;
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  // Blue is far from the painting's red, so a camera that misses the picture fails the check
  // instead of passing by chance.
  camera->backgroundColor = engine::Color32(0, 0, 255, 255);
  camera->Render();
  // Samples the middle of the 32 by 32 target, where the picture's centre lands, with a tolerance
  // of 8 instead of an exact match.
  EXPECT_TRUE(PixelNear(*target, 16, 16, engine::Color32(220, 30, 30, 255), 8));
}

}  // namespace
}  // namespace vta::test
