// The app-service launcher: the permission queue (one request at a time, oldest first), the device's
// answers and the camera refusal message, the service openers with their contexts, the host operations it
// fills, the avatar models of the shipped bundle, and the video channel's catalog.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "appbase/dialogs/MessageBox.h"
#include "appbase/localization/VTLanguageManager.h"
#include "appbase/model/CamServiceContext.h"
#include "content/manager/AppServiceManager.h"
#include "content/manager/ContentManager.h"
#include "engine/device/system/Application.h"
#include "engine/device/system/Permissions.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/ui/Text.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "shell/ShellTemplates.h"
#include "tests/shell/navigation/NavigationFixture.h"
#include "tests/support/EngineFixture.h"
#include "video/model/VTVideosCatalog.h"
#include "video/model/VideoServiceContext.h"

namespace vta::test {
namespace {

using VTExternal::RequestPermissionType;
using VTExternal::VTExternalInterface;

constexpr const char* kCamera = "android.permission.CAMERA";

// Runs a launcher with two services, camera and video, each behind its own permission. The
// recorder is registered as a store, so opening a service is seen as a VTOpenAppService action and
// no scene has to load.
class AppServiceManagerTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterShellTemplates(Eng().Templates());
    engine::Settings::Set("device.language", "en");
    engine::Settings::Set("device.country", "US");
    VTLanguageManager::Instance();
    VTDispatcher::Instance().RegisterStore(&recorder);
    launcher = engine::SceneObject::Create("AppServiceManager")->AddComponent<AppServiceManager>();
    // The launcher must exist by now, because Service() writes into its database.
    camera = Service(AppServiceType::CamService, "CamServiceScene", true, RequestPermissionType::Camera);
    video = Service(AppServiceType::VideoService, "VideoScene", true, RequestPermissionType::ExternalStorage);
    TickFrames(1);
  }
  void TearDown() override {
    // The dispatcher holds a plain pointer to the recorder, which is a member of this fixture, so
    // it has to be taken out before the fixture goes away.
    VTDispatcher::Instance().UnregisterStore(&recorder);
    EngineFixture::TearDown();
  }
  // The returned object is the very one in the launcher's database. Tests rely on this to change a
  // service after setup, to recognise it by pointer and to read the context an opener put into it.
  std::shared_ptr<AppServiceInfo> Service(AppServiceType type, const std::string& scene, bool needsPermission,
                                          RequestPermissionType permission) {
    auto info = std::make_shared<AppServiceInfo>();
    info->ServiceType = type;
    info->SceneName = scene;
    info->RequiresPermission = needsPermission;
    info->DevicePermission = permission;
    launcher->m_ServiceDB.m_Database.Add({type, info});
    return info;
  }
  // Replaces the device by one whose dialogs stay open until the test answers them.
  void HoldDialogs() {
    // Answers are kept in the order the dialogs were opened, so dialogs[n] is the n-th request
    // that reached the device. The asker captures the fixture and must not be called after it is
    // gone.
    AppServiceManager::SetPermissionAsker([this](RequestPermissionType type, std::function<void(bool)> answer) {
      dialogs.push_back({type, std::move(answer)});
    });
  }
  std::vector<std::shared_ptr<AppServiceInfo>> Opened() {
    std::vector<std::shared_ptr<AppServiceInfo>> opened;
    for (const auto& action : recorder.Of<VTOpenAppService>()) opened.push_back(action->Service);
    return opened;
  }
  // Asks HasInstance() first, so that looking for the message does not depend on a box having been
  // made. The text is compared in the current language, which tells the camera message from any
  // other.
  bool NoCameraMessageShown() {
    if (!MessageBox::HasInstance() || !MessageBox::Instance()->Active) return false;
    return MessageBox::Instance()->m_TextMessage->text ==
           VTLanguageManager::Instance()->GetTextValue(AppServiceManager::NoCameraMessage);
  }
  // Null both when the service has no context and when it has one of another type, so one check
  // for null covers both.
  template <class T>
  static std::shared_ptr<T> ContextOf(const AppServiceInfo& info) {
    return std::dynamic_pointer_cast<T>(info.ServiceContext);
  }
  // The payload is a std::any that has to hold exactly a shared_ptr to the parameters. The pointer
  // form of any_cast gives null on an empty payload or another type, where the reference form
  // would throw.
  static std::shared_ptr<ARGameStartParameters> ParametersOf(const CamServiceContext& context) {
    auto* p = std::any_cast<std::shared_ptr<ARGameStartParameters>>(&context.Payload);
    return p ? *p : nullptr;
  }

  // A request the device has been asked about but that the test has not answered yet. The answer
  // can be called more than once, which one test uses.
  struct Dialog {
    RequestPermissionType type;
    std::function<void(bool)> answer;
  };
  std::vector<Dialog> dialogs;
  ActionRecorder recorder;
  AppServiceManager* launcher = nullptr;
  std::shared_ptr<AppServiceInfo> camera, video;
};

// ---- the permission queue -------------------------------------------------------------------------------

TEST_F(AppServiceManagerTest, RequestsOfOneFrameGetTheirDialogsOneAfterTheOtherInOrder) {
  HoldDialogs();
  std::vector<std::string> heard;
  AppServiceManager::RequestPermission(RequestPermissionType::Micro, [&] { heard.push_back("micro yes"); },
                                       [&] { heard.push_back("micro no"); });
  AppServiceManager::RequestPermission(RequestPermissionType::ExternalStorage, [&] { heard.push_back("storage yes"); },
                                       [&] { heard.push_back("storage no"); });
  EXPECT_TRUE(dialogs.empty());  // requests start only in the frame update
  TickFrames(1);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].type, RequestPermissionType::Micro);
  // A third request while the first dialog is open waits as well.
  AppServiceManager::RequestPermission(RequestPermissionType::Micro, [&] { heard.push_back("micro again"); }, {});
  // However many frames pass, an open dialog blocks the queue.
  TickFrames(10);
  EXPECT_EQ(dialogs.size(), 1u);
  EXPECT_TRUE(launcher->ProcessingPermission());
  // The request whose dialog is open is no longer counted as pending; the two left are storage and
  // the second microphone request.
  EXPECT_EQ(launcher->PendingRequests(), 2u);

  dialogs[0].answer(false);
  // The callback runs inside the answer, and the launcher is free again at once, but the next
  // dialog waits for a frame update.
  EXPECT_EQ(heard, (std::vector<std::string>{"micro no"}));
  EXPECT_FALSE(launcher->ProcessingPermission());
  TickFrames(1);
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[1].type, RequestPermissionType::ExternalStorage);
  dialogs[1].answer(true);
  dialogs[1].answer(false);  // a second answer of the same dialog is not heard
  // Had the second answer been heard, "storage no" would stand in the list compared at the end.
  TickFrames(1);
  ASSERT_EQ(dialogs.size(), 3u);
  dialogs[2].answer(true);
  // A few frames more show that the queue is empty and no request is asked twice.
  TickFrames(3);
  EXPECT_EQ(dialogs.size(), 3u);
  EXPECT_EQ(heard, (std::vector<std::string>{"micro no", "storage yes", "micro again"}));
}

TEST_F(AppServiceManagerTest, AGrantedPermissionIsAnsweredWithoutADialog) {
  // Granted beforehand, so the request is accepted in the frame update and the device's request
  // count stays at zero.
  engine::Permissions::SetGranted(kCamera, true);
  int accepted = 0, denied = 0;
  AppServiceManager::RequestPermission(RequestPermissionType::Camera, [&] { ++accepted; }, [&] { ++denied; });
  TickFrames(1);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(denied, 0);
  EXPECT_EQ(engine::Permissions::RequestCount(kCamera), 0);
  EXPECT_FALSE(launcher->ProcessingPermission());
}

TEST_F(AppServiceManagerTest, TheDeviceDialogAnswersByItsPermissionName) {
  // Only the microphone is given an answer. Storage has none and is refused, which gives one
  // accepted and one denied.
  engine::Permissions::SetAnswer("android.permission.RECORD_AUDIO", true);
  int accepted = 0, denied = 0;
  AppServiceManager::RequestPermission(RequestPermissionType::Micro, [&] { ++accepted; }, [&] { ++denied; });
  AppServiceManager::RequestPermission(RequestPermissionType::ExternalStorage, [&] { ++accepted; }, [&] { ++denied; });
  // Two frames, since each update starts at most one request.
  TickFrames(2);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(denied, 1);
  EXPECT_EQ(engine::Permissions::RequestCount("android.permission.RECORD_AUDIO"), 1);
  EXPECT_EQ(engine::Permissions::RequestCount(engine::Permissions::ExternalStorageWrite), 1);
}

TEST_F(AppServiceManagerTest, ARefusalShowsTheCameraMessageOnlyForACameraRequestWithoutDenialCallback) {
  struct Case {
    RequestPermissionType type;
    bool withDenial;
    bool messageShown;
  };
  for (const Case& c : {Case{RequestPermissionType::Camera, false, true}, Case{RequestPermissionType::Camera, true, false},
                        Case{RequestPermissionType::Micro, false, false},
                        Case{RequestPermissionType::ExternalStorage, false, false}}) {
    // Names the row in a failure: the tens are the permission type, the last digit is 1 when a
    // denial callback was passed.
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.withDenial);
    // The first row leaves its message open. It has to be closed, and given frames to go away, or
    // the next row would find the old message and take it for its own.
    if (MessageBox::HasInstance() && MessageBox::Instance()->Active) MessageBox::Instance()->Apply();
    TickFrames(40);
    ASSERT_FALSE(NoCameraMessageShown());
    int denied = 0;
    // Both branches are spelled out as Callback because a lambda and an empty callback have no
    // common type by themselves. The empty one is what makes the launcher fall back on its own
    // message.
    AppServiceManager::RequestPermission(c.type, {}, c.withDenial ? AppServiceManager::Callback([&] { ++denied; })
                                                                  : AppServiceManager::Callback());
    TickFrames(1);
    EXPECT_EQ(NoCameraMessageShown(), c.messageShown);
    EXPECT_EQ(denied, c.withDenial ? 1 : 0);
  }
}

TEST_F(AppServiceManagerTest, ACallbackThatThrowsDoesNotStallTheQueue) {
  engine::Permissions::SetGranted(kCamera, true);
  int second = 0;
  AppServiceManager::RequestPermission(RequestPermissionType::Camera, [] { throw std::runtime_error("boom"); }, {});
  AppServiceManager::RequestPermission(RequestPermissionType::Camera, [&] { ++second; }, {});
  // The exception ends this update, so the second request is not reached until the next frame.
  TickFrames(1);  // the engine logs what the frame update threw
  EXPECT_EQ(CountLogged(engine::LogLevel::Exception, "boom"), 1);
  // The launcher must be marked free even though the callback threw; a launcher that stays busy
  // starts no further request.
  EXPECT_FALSE(launcher->ProcessingPermission());
  TickFrames(1);
  EXPECT_EQ(second, 1);
}

TEST_F(AppServiceManagerTest, PermissionNamesOfTheDevice) {
  EXPECT_EQ(AppServiceManager::GetAndroidPermission(RequestPermissionType::Camera), "android.permission.CAMERA");
  EXPECT_EQ(AppServiceManager::GetAndroidPermission(RequestPermissionType::Micro), "android.permission.RECORD_AUDIO");
  EXPECT_EQ(AppServiceManager::GetAndroidPermission(RequestPermissionType::ExternalStorage),
            "android.permission.WRITE_EXTERNAL_STORAGE");
  // A value outside the enumeration gives an empty name instead of an error.
  EXPECT_EQ(AppServiceManager::GetAndroidPermission(static_cast<RequestPermissionType>(7)), "");
}

// ---- host operations ------------------------------------------------------------------------------------

TEST_F(AppServiceManagerTest, TheHostOperationsQueueRequestsAndOpenTheScanner) {
  auto& host = VTExternalInterface::Instance();
  // The launcher made in SetUp() has to have filled both operations; they are called below, so the
  // test stops here if one is empty.
  ASSERT_TRUE(host.OpenQRService);
  ASSERT_TRUE(host.RequestPermission);
  HoldDialogs();
  int denied = 0;
  std::string scanned;
  int exited = 0;
  // A module's own denial callback replaces the camera message.
  host.OpenQRService([&] { ++exited; }, [&](const std::string& code) { scanned = code; }, [&] { ++denied; });
  // Waits behind the scanner's camera request and has no callbacks at all; its dialog is the
  // second one, answered further down.
  host.RequestPermission(RequestPermissionType::Micro, {}, {});
  TickFrames(1);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].type, RequestPermissionType::Camera);
  dialogs[0].answer(false);
  EXPECT_EQ(denied, 1);
  EXPECT_FALSE(NoCameraMessageShown());
  // A refusal must not open the scanner, and the module's own callback has taken the place of the
  // camera message.
  EXPECT_TRUE(Opened().empty());
  TickFrames(1);
  EXPECT_EQ(dialogs.size(), 2u);

  // Allowed: the scanner opens with the module's callbacks in its context.
  host.OpenQRService([&] { ++exited; }, [&](const std::string& code) { scanned = code; }, [&] { ++denied; });
  // The microphone dialog is still open, so it is answered first; with an empty accept callback
  // this only frees the queue. The next frame then brings the scanner's camera dialog as
  // dialogs[2].
  dialogs[1].answer(true);
  TickFrames(1);
  dialogs[2].answer(true);
  ASSERT_EQ(Opened().size(), 1u);
  EXPECT_EQ(Opened()[0], camera);
  auto context = ContextOf<CamServiceContext>(*camera);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->Mode, CamServiceMode::QRScan);
  // A plain scan carries no payload; only the AR games put their start parameters there.
  EXPECT_FALSE(context->Payload.has_value());
  // Calling through the context shows that the module's own functions were stored and not
  // exchanged for each other. The refused first attempt left no trace, so one exit is counted.
  context->OnScanSuccessExit("QR-1");
  context->OnExit();
  EXPECT_EQ(scanned, "QR-1");
  EXPECT_EQ(exited, 1);
}

// ---- service openers ------------------------------------------------------------------------------------

TEST_F(AppServiceManagerTest, ARGameOpenersAndTheirPayloads) {
  // Asked and refused: the camera message, nothing opens.
  AppServiceManager::OpenARGameService(7, true);
  // With true as second argument the opener goes through the queue, and the device, having no
  // answer set, refuses. No denial callback is involved, so the launcher's camera message appears.
  TickFrames(1);
  EXPECT_EQ(engine::Permissions::RequestCount(kCamera), 1);
  EXPECT_TRUE(NoCameraMessageShown());
  EXPECT_TRUE(Opened().empty());

  struct Case {
    std::function<void()> open;
    int surprise;
    bool fallback;
    bool bypass;
  };
  // Switching to the fallback sets both flags, forcing the fallback and bypassing the unlock;
  // opening a game directly sets neither.
  for (const Case& c : {Case{[] { AppServiceManager::OpenARGameService(8, false); }, 8, false, false},
                        Case{[] { AppServiceManager::SwitchARtoFallback(9); }, 9, true, true}}) {
    SCOPED_TRACE(c.surprise);
    // Keeps the count to the opener of this row. Both rows use the same camera service, so the
    // second must also replace the context left by the first.
    recorder.actions.clear();
    c.open();  // opens at once, without asking for the camera
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], camera);
    auto context = ContextOf<CamServiceContext>(*camera);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->Mode, CamServiceMode::ARGame);
    // Games are opened without callbacks; these belong to the scanner.
    EXPECT_FALSE(context->OnExit);
    EXPECT_FALSE(context->OnScanSuccessExit);
    auto parameters = ParametersOf(*context);
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->SurpriseID, c.surprise);
    EXPECT_EQ(parameters->ForceFallback, c.fallback);
    EXPECT_EQ(parameters->BypassUnlock, c.bypass);
  }
  TickFrames(2);
  // Still the one request from the start: neither opener has put a late one into the queue.
  EXPECT_EQ(engine::Permissions::RequestCount(kCamera), 1);
}

TEST_F(AppServiceManagerTest, TheVideoServiceOpensWithItsCatalogAfterItsPermission) {
  engine::Permissions::SetAnswer(engine::Permissions::ExternalStorageWrite, true);
  auto catalog = std::make_shared<VTVideosCatalog>();
  auto channel = std::make_shared<CatalogContainer>(4, "Cartoons", "Cartoons", "", "", "", "", "", 0, "", false);
  int exited = 0;
  OpenVideoService(catalog, channel, [&] { ++exited; });
  // The call only queues the permission request; the service opens in the frame update in which
  // the permission is granted.
  EXPECT_TRUE(Opened().empty());
  TickFrames(1);
  ASSERT_EQ(Opened().size(), 1u);
  EXPECT_EQ(Opened()[0], video);
  auto context = ContextOf<VideoServiceContext>(*video);
  ASSERT_NE(context, nullptr);
  // The context holds the same catalog and channel objects, compared by pointer, not by content.
  EXPECT_EQ(context->VideoCatalog, catalog);
  EXPECT_EQ(context->SelectedContainer, channel);
  context->OnExit();
  EXPECT_EQ(exited, 1);
}

TEST_F(AppServiceManagerTest, ServicesMissingFromTheListOrWithoutASceneAreErrors) {
  // Changes the entry inside the launcher's database, as the object is shared with it.
  video->SceneName.clear();
  // Both errors must come out of the call itself and not out of a later frame update, where the
  // engine would log them instead of passing them to the caller. An empty catalog and channel are
  // no error here.
  try {
    OpenVideoService(nullptr, nullptr, {});
    ADD_FAILURE() << "nothing thrown";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Service VideoService has an empty scene name.");
  }
  // The context is therefore set before the scene name is checked.
  EXPECT_NE(ContextOf<VideoServiceContext>(*video), nullptr);  // the context is kept all the same

  launcher->m_ServiceDB.m_Database.clear();
  try {
    AppServiceManager::OpenCamService({}, {}, {});
    ADD_FAILURE() << "nothing thrown";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Tried to access non initialized App service!");
  }
  TickFrames(2);
  // A failed opener must leave nothing in the queue: after two more frames no service has opened
  // and the camera has not been asked for.
  EXPECT_TRUE(Opened().empty());
  EXPECT_EQ(engine::Permissions::RequestCount(kCamera), 0);
}

TEST_F(AppServiceManagerTest, TheShippedListHoldsOneServiceOfEachTypeWithAScene) {
  AppServiceManager* manager = launcher;
  // The fixture's own two services are removed, so whatever is found below comes from the shipped
  // list.
  manager->m_ServiceDB.m_Database.clear();
  ASSERT_TRUE(AppServiceManager::LoadShipped(*manager));
  for (AppServiceType type : {AppServiceType::CamService, AppServiceType::VideoService}) {
    auto found = manager->m_ServiceDB.m_Database.find(type);
    // Stops the test if the type is missing, because the iterator is dereferenced next.
    ASSERT_NE(found, manager->m_ServiceDB.m_Database.end()) << AppServiceTypeName(type);
    EXPECT_EQ(found->second->ServiceType, type);
    EXPECT_FALSE(found->second->SceneName.empty());
  }
  EXPECT_TRUE(manager->m_ServiceDB.m_Database.at(AppServiceType::CamService)->RequiresPermission);
  EXPECT_FALSE(manager->m_AvatarBundleName.empty());
  // Both lists are expected to hold six models; adding one to the shipped data means changing the
  // numbers here too.
  EXPECT_EQ(manager->m_AvatarDictionary.size(), 6u);
  EXPECT_EQ(manager->m_AvatarSimpleDictionary.size(), 6u);
}

// ---- avatar models --------------------------------------------------------------------------------------

TEST_F(AppServiceManagerTest, AvatarModelsComeFromTemplatesNamedByTheBundle) {
  auto* content = engine::SceneObject::Create("ContentManager")->AddComponent<ContentManager>();
  // The path ends in a slash because the bundle's folder name is appended to it directly.
  content->ContentStaticPath = engine::Application::PersistentDataPath() + "/shipped/";
  launcher->m_AvatarBundleName = "avatars";
  // The dictionaries lead from a model type to the name of an asset in the bundle. Scuba is left
  // out of the full one, and the simple one holds only the pilot, for the rows that expect
  // nothing.
  launcher->m_AvatarDictionary.Add({AvatarModelType::Pilot, "Avatar_Pilot"});
  launcher->m_AvatarDictionary.Add({AvatarModelType::Robot, "Avatar_Robot"});
  launcher->m_AvatarDictionary.Add({AvatarModelType::Warrior, "Avatar_Warrior"});
  launcher->m_AvatarSimpleDictionary.Add({AvatarModelType::Pilot, "Simple_Pilot"});
  // The templates build nothing; it is enough that their names are known to the app.
  Eng().Templates().Register("Avatars/Pilot", [](engine::SceneObject&) {});
  Eng().Templates().Register("Avatars/SimplePilot", [](engine::SceneObject&) {});

  // No bundle yet: none, and the load is tried again on the next call.
  EXPECT_EQ(launcher->GetAvatar(AvatarModelType::Pilot), "");
  const std::string folder = content->ContentStaticPath + "avatars/";
  engine::Files::CreateDirectories(folder);
  // A model is found in steps: Pilot gives "Avatar_Pilot", the manifest gives pilot.txt, and the
  // text of that file is the template's name, "Avatars/Pilot". The robot points to the same valid
  // file, so only its type "text" can be the reason it is turned down.
  engine::Files::WriteText(folder + "manifest.json", R"({"name": "avatars", "assets": [
      {"name": "Avatar_Pilot", "type": "template", "file": "pilot.txt"},
      {"name": "Simple_Pilot", "type": "template", "file": "simple.txt"},
      {"name": "Avatar_Robot", "type": "text", "file": "pilot.txt"},
      {"name": "Avatar_Warrior", "type": "template", "file": "warrior.txt"}]})");
  // The line break at the end must not become part of the name; the row for the pilot expects it
  // without.
  engine::Files::WriteText(folder + "pilot.txt", "Avatars/Pilot\n");
  engine::Files::WriteText(folder + "simple.txt", "Avatars/SimplePilot");
  engine::Files::WriteText(folder + "warrior.txt", "Avatars/NotInTheApp");

  struct Case {
    AvatarModelType type;
    bool simple;
    std::string expected;
  };
  for (const Case& c : {Case{AvatarModelType::Pilot, false, "Avatars/Pilot"},
                        Case{AvatarModelType::Pilot, true, "Avatars/SimplePilot"},
                        Case{AvatarModelType::Robot, false, ""},     // not a template
                        Case{AvatarModelType::Warrior, false, ""},   // names no template of the app
                        Case{AvatarModelType::Scuba, false, ""},     // not in the dictionary
                        Case{AvatarModelType::Robot, true, ""}}) {
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.simple);
    EXPECT_EQ(c.simple ? launcher->GetSimpleAvatar(c.type) : launcher->GetAvatar(c.type), c.expected);
  }
  // The name that comes back can be instantiated as it is.
  ASSERT_NE(engine::Instantiate(launcher->GetAvatar(AvatarModelType::Pilot)), nullptr);
}

// ---- the video channel's catalog ------------------------------------------------------------------------

std::shared_ptr<CatalogContainer> Container(int id, CatalogContainerType type, bool thematic = false) {
  // Only the id, the type and the thematic mark matter to the selection under test, so the other
  // fields stay empty.
  auto c = std::make_shared<CatalogContainer>(id, "", "", "", "", "", "", "", 0, "", false);
  c->ContainerType = type;
  c->IsThematicChannel = thematic;
  return c;
}

TEST(VTVideosCatalogTest, TakesTheVideoCategoriesOfTheLastPlainVideoContainer) {
  VTContentCatalog catalog{Locale()};
  // No value at all means that no plain video container was found, which is kept apart from an
  // empty list.
  EXPECT_FALSE(VTVideosCatalog(catalog).Catalog.has_value());

  // The themed channel and the game container each hold a video category, so picking either by
  // mistake would give a list instead of no value.
  auto themed = Container(1, CatalogContainerType::Video, true);
  themed->CatalogItems = {Container(11, CatalogContainerType::VideoCategory)};
  auto games = Container(2, CatalogContainerType::Game);
  games->CatalogItems = {Container(21, CatalogContainerType::VideoCategory)};
  catalog.CatalogItems = {themed, games};
  EXPECT_FALSE(VTVideosCatalog(catalog).Catalog.has_value());

  auto first = Container(3, CatalogContainerType::Video);
  first->CatalogItems = {Container(31, CatalogContainerType::VideoCategory)};
  auto second = Container(4, CatalogContainerType::Video);
  auto video = std::make_shared<CatalogVideo>(42, "", "", "", "", "", "", "", 0, "v.m3u8", false);
  // Of these four only 41 and 44 are video categories; the video and the container of another type
  // have to be left out.
  second->CatalogItems = {Container(41, CatalogContainerType::VideoCategory), video,
                          Container(43, CatalogContainerType::Other), Container(44, CatalogContainerType::VideoCategory)};
  // The last plain container wins and replaces the earlier one, so 31 must not appear. The themed
  // channel between them and the single video at the end do not count as candidates.
  catalog.CatalogItems = {first, themed, second, video};
  VTVideosCatalog videos(catalog);
  ASSERT_TRUE(videos.Catalog.has_value());
  std::vector<int> ids;
  for (const auto& category : *videos.Catalog) ids.push_back(category->ID());
  EXPECT_EQ(ids, (std::vector<int>{41, 44}));

  // A plain video container without categories still replaces the list with an empty one.
  catalog.CatalogItems.push_back(Container(5, CatalogContainerType::Video));
  ASSERT_TRUE(VTVideosCatalog(catalog).Catalog.has_value());
  EXPECT_TRUE(VTVideosCatalog(catalog).Catalog->empty());
}

}  // namespace
}  // namespace vta::test
