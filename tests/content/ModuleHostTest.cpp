/*
 * Exercises the host side of the module interface: a started ContentManager fills the operations
 * of VTExternalInterface, and the tests call those operations or the manager's static openers.
 * Results are read from the actions sent through VTDispatcher, which the fixture's recorder
 * collects as a registered store. Opening a module only yields a VTOpenContent action, so a test
 * that needs an active module calls LastOpened, which puts the record into AppNavigationStore.
 * Delayed behaviour is checked by advancing engine time between two looks at the recorder.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/manager/AppServiceManager.h"
#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "appbase/model/StoryPlayerParams.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Settings.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/App/VTDeprecatedCodeException.h"
#include "services/accounts/User.h"
#include "shell/navigation/AppNavigationStore.h"
#include "tests/content/AlwaysAvailableDescriptor.h"
#include "tests/shell/navigation/NavigationFixture.h"

namespace vta::test {
namespace {

using VTExternal::VTExternalInterface;

class ModuleHostTest : public EngineFixture {
 protected:
  // The recorder is registered before the manager exists, so actions sent during its start are
  // captured too. The play room and the database are filled in before StartManager, since the
  // later lookups by content type depend on them.
  void SetUp() override {
    EngineFixture::SetUp();
    User::SetCurrent(User::CreateGuest());
    VTDispatcher::Instance().RegisterStore(&recorder);
    manager = engine::SceneObject::Create("ContentManager")->AddComponent<ContentManager>();
    auto story = AlwaysAvailableDescriptor(5, ContentType::StoryPlayer, "StoryScene");
    story.m_QRList = {"STORY-QR"};
    auto photo = AlwaysAvailableDescriptor(170, ContentType::DrawingsPhoto, "PhotoScene");
    // Makes the photo module the only gated one, so the story can open at once while this one goes
    // through the permission request.
    photo.m_RequiresPermission = true;
    auto gone = AlwaysAvailableDescriptor(3, ContentType::AvatarGallery, "GalleryScene");
    gone.m_AlwaysAvailable = false;
    manager->m_PlayRoomInfo = AlwaysAvailableDescriptor(0, ContentType::PlayRoom, "PlayRoomScene");
    manager->m_ContentDB.m_Database = {story, photo, gone};
    manager->StartManager();
    // No version table arrives here, so every module counts as available in the country; the gallery is
    // made one that is not.
    TickFrames(1);
    // Set after the start, on the live record and not on the descriptor. With m_AlwaysAvailable
    // also false, nothing is left to make the gallery available, and the openers see it as
    // Unavailable.
    manager->GetContentInfo(ContentType::AvatarGallery)->AvailableForActiveCountry = false;
  }
  // The recorder is a member of the fixture and the askers capture locals of a test by reference,
  // so both are detached from the shared objects before they go out of scope.
  void TearDown() override {
    VTDispatcher::Instance().UnregisterStore(&recorder);
    AppServiceManager::SetPermissionAsker({});
    User::SetCurrent(nullptr);
    EngineFixture::TearDown();
  }
  // What the navigation store does with VTOpenContent: the opened record becomes the active one.
  std::shared_ptr<ContentInfo> LastOpened() {
    auto opens = recorder.Of<VTOpenContent>();
    // With nothing opened, ActiveContent stays as it was and the caller gets null, which the tests
    // assert on before using the record.
    if (opens.empty()) return nullptr;
    AppNavigationStore::Instance().ActiveContent = opens.back()->Content;
    return opens.back()->Content;
  }

  ActionRecorder recorder;
  ContentManager* manager = nullptr;
};

TEST_F(ModuleHostTest, StartFillsTheHostOperationsAndLeavesTheOthersUnset) {
  std::set<std::string> unset;
  // The auto& parameter lets one lambda visit operations of different signatures; an operation
  // nobody filled tests false.
  VTExternalInterface::Instance().ForEachOperation([&](const char* name, auto& field) {
    if (!field) unset.insert(name);
  });
  // The video, AR and orientation operations have no host behaviour; camera and permission belong to the
  // app-service launcher.
  EXPECT_EQ(unset, (std::set<std::string>{"OpenQRService", "OpenVideoService", "OpenVideoServiceWithName",
                                          "OpenARService", "SetScreenOrientation", "RequestPermission"}));

  auto& host = VTExternalInterface::Instance();
  struct Retired {
    std::function<void()> call;
    std::string message;
  };
  // The expected message does not always carry the operation's own name: OpenAvatar reports
  // ShowAvatarRenderer, and SaveDrawing reports SaveChildDrawing. That is why each call is paired
  // with its text.
  for (const Retired& r : std::vector<Retired>{
           {[&] { host.OpenAvatar({}, nullptr, "", engine::ScreenOrientation::Portrait); }, "ShowAvatarRenderer is deprecated"},
           {[&] { host.AddStarsAvatar(1, {}, "", nullptr, {}); }, "AddStarsAvatar is deprecated"},
           {[&] { host.UseStarsAvatar(1, {}, "", nullptr, {}); }, "UseStarsAvatar is deprecated"},
           {[&] { host.PingAvatarStars(); }, "PingAvatarStars is deprecated"},
           {[&] { host.IsAvatarShowing(); }, "IsAvatarShowing is deprecated"},
           {[&] { host.CloseAvatar(); }, "CloseAvatarRenderer is deprecated"},
           {[&] { host.CloseAndUnloadAvatar(); }, "CloseAndUnloadAvatar is deprecated"},
           {[&] { host.SaveDrawing(VTExternal::DrawingCategory::Free, "", ""); }, "SaveChildDrawing is deprecated"},
           {[&] { host.GetDrawings(VTExternal::DrawingCategory::Free); }, "GetChildDrawings is deprecated"},
       }) {
    // A try block instead of EXPECT_THROW, because the message is compared as well as the type. A
    // call that returns normally reaches ADD_FAILURE.
    try {
      r.call();
      ADD_FAILURE() << r.message << ": nothing thrown";
    } catch (const VTDeprecatedCodeException& e) {
      EXPECT_EQ(std::string(e.what()), r.message);
    }
  }
  EXPECT_THROW(host.OpenRetiredModule(), VTDeprecatedCodeException);
}

TEST_F(ModuleHostTest, TheOpeningCodeReachesTheModuleAndIsGoneAfterClosing) {
  // The code is the one listed in the story's m_QRList, and the payload is handed over as a
  // std::string, the exact type the any_cast below has to name.
  ContentManager::OpenContent(ContentType::StoryPlayer, "", "", "STORY-QR", std::string("payload"));
  auto record = LastOpened();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(recorder.Of<VTOpenContent>().back()->SceneName, "StoryScene");
  VTExternal::VTAppContextData context = VTExternalInterface::Instance().GetAppContext();
  EXPECT_EQ(context.ScannedQRCode, std::optional<std::string>("STORY-QR"));
  EXPECT_EQ(std::any_cast<std::string>(context.Payload), "payload");
  EXPECT_EQ(context.ContentSavePath, ContentManager::GetPersistentDir(ContentType::StoryPlayer));
  // No country table: the user's country id is passed on unchanged.
  EXPECT_EQ(context.CountryCode, User::Current()->CountryID());
  EXPECT_EQ(context.ChildPortrait, "");

  // Closing with no game data hands nothing back but still goes back.
  recorder.Clear();
  // The recorder was just cleared, so the counts that follow belong to this close alone. The
  // record is still held here, which lets the test see that its payload was emptied.
  VTExternalInterface::Instance().CloseExternalApp("");
  EXPECT_TRUE(recorder.Of<VTUpdateContentGameData>().empty());
  EXPECT_EQ(recorder.Of<VTOpenPreviousContent>().size(), 1u);
  EXPECT_FALSE(record->Payload.has_value());

  ContentManager::OpenContent(ContentType::StoryPlayer, "", "", "", {});
  // Called for its side effect: it makes the reopened record the active one, so GetAppContext
  // describes this opening, made without a code.
  LastOpened();
  EXPECT_FALSE(VTExternalInterface::Instance().GetAppContext().ScannedQRCode.has_value());

  // Game data handed back travels with the module's type.
  VTExternalInterface::Instance().UpdateContentGameData("data");
  // The close above sent no update, so the single one expected here comes from the call just made.
  auto updates = recorder.Of<VTUpdateContentGameData>();
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0]->ContentType, ContentType::StoryPlayer);
  EXPECT_EQ(updates[0]->GameData, "data");
}

TEST_F(ModuleHostTest, ContextWithoutAnActiveModuleIsAnError) {
  // The store is a shared instance, so the missing module is set up explicitly and not assumed.
  AppNavigationStore::Instance().ActiveContent = nullptr;
  try {
    VTExternalInterface::Instance().GetAppContext();
    ADD_FAILURE() << "nothing thrown";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "[ContentManager] GetAppContext - Current context is null");
  }
}

TEST_F(ModuleHostTest, APermissionGatedModuleOpensOneSecondAfterTheConsent) {
  engine::Settings::Set("camera.source", "test");  // the device has a camera
  int asked = 0;
  AppServiceManager::SetPermissionAsker([&](VTExternal::RequestPermissionType, std::function<void(bool)> answer) {
    ++asked;
    // The answer comes within the request itself, so both questions have been asked and granted by
    // the time OpenDrawingMode returns.
    answer(true);
  });
  VTExternalInterface::Instance().OpenDrawingMode(VTExternal::DrawingCategory::Photography, "cat");
  EXPECT_EQ(asked, 2);  // the photo module's own request and the module's permission
  // Brackets the one-second delay: nothing has opened after 0.9 s, and 0.2 s later, at 1.1 s, the
  // module has.
  TickSeconds(0.9f);
  EXPECT_TRUE(recorder.Of<VTOpenContent>().empty());
  TickSeconds(0.2f);
  auto record = LastOpened();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->ContentType, ContentType::DrawingsPhoto);
  EXPECT_EQ(std::any_cast<std::string>(record->Payload), "cat");
}

// A device with no camera has no camera to allow: the photo module opens at once, without a request
// that a refusal would answer with the "camera not allowed" message, and shows there is no camera.
TEST_F(ModuleHostTest, WithoutACameraThePhotoModuleOpensWithoutAsking) {
  int asked = 0;
  AppServiceManager::SetPermissionAsker([&](VTExternal::RequestPermissionType, std::function<void(bool)> answer) {
    ++asked;
    answer(false);
  });
  VTExternalInterface::Instance().OpenDrawingMode(VTExternal::DrawingCategory::Photography, "cat");
  EXPECT_EQ(asked, 0);
  // No time is advanced before this look, so the one-second wait that follows a consent must not
  // apply here.
  auto record = LastOpened();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->ContentType, ContentType::DrawingsPhoto);
}

TEST_F(ModuleHostTest, APhotoModuleThatIsNotReadyAsksForNoPermission) {
  int asked = 0;
  AppServiceManager::SetPermissionAsker([&](VTExternal::RequestPermissionType, std::function<void(bool)>) { ++asked; });
  // Both flags are cleared, as for the gallery in SetUp; availability through either one would
  // defeat the case.
  manager->GetContentInfo(ContentType::DrawingsPhoto)->AlwaysAvailable = false;
  manager->GetContentInfo(ContentType::DrawingsPhoto)->AvailableForActiveCountry = false;
  VTExternalInterface::Instance().OpenDrawingMode(VTExternal::DrawingCategory::Photography, "cat");
  VTExternalInterface::Instance().OpenDrawingMode(VTExternal::DrawingCategory::Free, "cat");  // not registered
  // Two seconds outlast the one-second delay after a consent, so a late opening would be recorded
  // as well.
  TickSeconds(2);
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(recorder.Of<VTOpenContent>().empty());
}

TEST_F(ModuleHostTest, FixedOpenersNeedAReadyModule) {
  try {
    ContentManager::OpenAvatarGallery({});
    ADD_FAILURE() << "nothing thrown";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "AvatarGallery was not properly initialized: Unavailable");
  }
  // The story module is ready, so this exception is about the null parameters and not about
  // availability.
  EXPECT_THROW(ContentManager::OpenStoryPlayer(nullptr), std::invalid_argument);
  // Gnombles is not in the database, and an unregistered type throws, whereas the registered but
  // unavailable gallery below is passed over silently.
  EXPECT_THROW(ContentManager::OpenContent(ContentType::Gnombles, "", "", "", {}), std::runtime_error);
  // OpenContent on an unavailable module does nothing.
  ContentManager::OpenContent(ContentType::AvatarGallery, "", "", "", {});
  EXPECT_TRUE(recorder.Of<VTOpenContent>().empty());
  ContentManager::OpenStoryPlayer(std::make_shared<StoryPlayerParams>());
  EXPECT_EQ(recorder.Of<VTOpenContent>().size(), 1u);
}

TEST_F(ModuleHostTest, DragThresholdGrowsWithTheScreenDensityAndNeverDrops) {
  Eng().Scenes().Register("Scene", [](engine::Scene& scene) {
    scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
  });
  struct Case {
    float dpi;
    int expected;
  };
  // Starting from 10, 320 dpi gives 10 * 320 / 160 = 20 and 160 dpi gives 10. At 100 dpi the same
  // scaling would give 6.25, but the threshold stays at 10.
  for (auto [dpi, expected] : {Case{320, 20}, Case{160, 10}, Case{100, 10}}) {
    engine::Screen::SetDpi(dpi);
    Eng().SceneLoader().LoadScene("Scene");
    TickFrames(1);
    auto* events = engine::EventSystem::Current();
    ASSERT_NE(events, nullptr);
    // The starting value is set by hand on the event system of the scene just loaded, so each case
    // scales from 10 and not from an earlier result.
    events->pixelDragThreshold = 10;
    // The adjustment is delayed: the value is still untouched after 1.5 s and has to be in place
    // after 2.5 s.
    TickSeconds(1.5f);
    EXPECT_EQ(events->pixelDragThreshold, 10);
    TickSeconds(1.0f);
    EXPECT_EQ(events->pixelDragThreshold, expected) << dpi;
  }
}

}  // namespace
}  // namespace vta::test
