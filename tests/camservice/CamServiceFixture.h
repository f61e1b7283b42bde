#pragma once
// The camera service as the launcher opens it, against the local app-server double: the content manager
// with SurpriseLand, a module that lists its own codes and a content module opened by a code; the surprise
// store with one surprise (id 5, code "OWL-1", an AR game); the service's resource bundle naming a fake AR
// module; a guest with the guest child; and a recorder of every dispatched action. Once its catalog is in,
// the surprise store leaves the dispatcher: the tests play its download and load answers themselves.

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "appbase/dialogs/MessageBox.h"
#include "appbase/dialogs/ScreenlockHelper.h"
#include "camservice/ARBaseModule.h"
#include "camservice/CamServiceScene.h"
#include "camservice/CameraServiceInterface.h"
#include "camservice/QRBaseModule.h"
#include "appbase/model/AppServiceInfo.h"
#include "content/surprises/SurpriseStore.h"
#include "engine/core/Time.h"
#include "engine/device/capture/ARSession.h"
#include "engine/device/system/Permissions.h"
#include "engine/io/Base64.h"
#include "engine/io/Settings.h"
#include "engine/ui/Text.h"
#include "framework/App/AnalyticsActions.h"
#include "services/ServicesTemplates.h"
#include "services/accounts/Child.h"
#include "services/accounts/LocalClock.h"
#include "services/userstore/UserStore.h"
#include "shell/ShellTemplates.h"
#include "shell/navigation/AppNavigationStore.h"
#include "tests/content/AlwaysAvailableDescriptor.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/UiDriver.h"

namespace vta::test {

// Stands in for the AR presentation: records what the host hands it.
class FakeARModule : public ARBaseModule {
 public:
  void SetARView(engine::Camera*) override { view = "AR"; }
  void SetFallbackView(engine::Camera*, std::shared_ptr<engine::DeviceCamera> camera) override {
    view = "Fallback";
    hadCamera = camera != nullptr;
  }
  void Initialize() override { initialized = true; }
  void Run(int surpriseID, std::shared_ptr<SurpriseLoadResult>, CompletionCallback onComplete, bool bypass) override {
    ranWith = surpriseID;
    done = std::move(onComplete);
    bypassed = bypass;
  }
  void OnClose() override { ++closed; }

  std::string view;
  bool hadCamera = false;
  bool initialized = false;
  int ranWith = 0;
  bool bypassed = false;
  int closed = 0;
  CompletionCallback done;
};

class CamServiceFixture : public ContentFixture {
 protected:
  static constexpr const char* kMaker = "http://qr.example.test/";
  static constexpr const char* kBrand = "https://codes.example.test/";
  static constexpr int kSurprise = 5;
  static constexpr const char* kSurpriseCode = "OWL-1";
  static constexpr const char* kModuleCode = "MOD-1";
  static constexpr const char* kContentCode = "BOOK-1";
  static constexpr const char* kUnavailableCode = "FREE-1";

  void SetUp() override {
    ContentFixture::SetUp();
    RegisterShellTemplates(Eng().Templates());
    RegisterServicesTemplates(Eng().Templates());
    RegisterCamServiceScenes(Eng().Scenes(), Eng().Templates());
    Eng().Templates().Register("Test/FakeARModule", [](engine::SceneObject& root) { root.AddComponent<FakeARModule>(); });
    engine::Settings::Set("qr.codeLinkBiz", kMaker);
    engine::Settings::Set("qr.codeLinkPellow", kBrand);
    engine::Settings::Set("camera.source", "test");
    Server().Route("GET", "v3/surprisery", Credential::None, [](const LoggedRequest&) {
      return Reply{200, R"({"Timestamp":"100","SurpriseList":[{"SurpriseID":5,"Name":"Owl","AssetName":"Owl",
        "IslandType":1,"AssetVersion":1,"GameType":1,"QRCodes":["OWL-1"]}]})", {}};
    });
    Server().Route("GET", "v3/validateqr", Credential::None, [this](const LoggedRequest&) { return answer; });
    Server().Route("GET", "v3/unlocksurprise", Credential::None, [this](const LoggedRequest&) { return answer; });
    Touch(Shipped() + "camservice_res",
          R"({"name":"camservice_res","assets":[{"name":"ARModule","type":"template","data":")" +
              engine::Base64::Encode(std::string_view("Test/FakeARModule")) +
              R"("},{"name":"ARFallbackModule","type":"template","data":")" +
              engine::Base64::Encode(std::string_view("Test/FakeARModule")) + R"("}]})");
    StaticContentInfo opener = AlwaysAvailableDescriptor(3, ContentType::DrawingsMagic, "MagicScene");
    opener.m_QRList = {kModuleCode, "MOD-2"};
    StaticContentInfo book = AlwaysAvailableDescriptor(4, ContentType::StoryPlayer, "StoryScene");
    book.m_QRList = {kContentCode};
    // A downloadable module stays unavailable while the server's version table is missing.
    StaticContentInfo remote = Descriptor(6, ContentType::DrawingsFree, ContentBootType::Downloadable, "free_bundle");
    remote.m_QRList = {kUnavailableCode};
    versionReply = Reply{503, "", {}};
    Start({AlwaysAvailableDescriptor(1, ContentType::Surpriseland, "SurpriselandScene"), opener, book, remote});
    UserStore::Instance();
    store = SurpriseStore::Instance();
    Frames(1);
    RunUntil([&] { return !store->IsFetching(); }, 60);
    ASSERT_NE(store->GetSurprise(kSurprise), nullptr);
    ASSERT_NE(Child::Current(), nullptr);
    // The last game answer the store kept for the surprise (the child does not own it yet).
    auto kept = std::make_shared<SvSurpriseState>();
    kept->SurpriseID = kSurprise;
    kept->State = -1;
    kept->Timestamp = 77;
    kept->GameType = 1;
    store->OnDispatch(std::make_shared<SPUpdateSurprise>(kept, std::string()));
    ASSERT_EQ(store->GetSurprise(kSurprise)->GameDataTimestamp(), 77);
    VTDispatcher::Instance().UnregisterStore(store);
    EnsureEventSystem();
    recorder.Attach();
  }

  void TearDown() override {
    recorder.Detach();
    engine::ARSession::Reset();
    engine::Permissions::Reset();
    ContentFixture::TearDown();
  }

  // Opens the service as the launcher does; confirms the parent warning unless told not to.
  CameraServiceInterface& Open(CamServiceMode mode, std::any payload = {}, bool confirmWarning = true) {
    context = std::make_shared<CamServiceContext>([this] { ++exits; },
                                                  [this](const std::string& code) { handedBack.push_back(code); },
                                                  mode, std::move(payload));
    auto service = std::make_shared<AppServiceInfo>();
    service->SceneName = CamServiceNames::Scene;
    service->ResourcesBundleName = "camservice_res";
    service->ServiceContext = context;
    AppNavigationStore::Instance().ActiveService = service;
    Eng().SceneLoader().LoadScene(CamServiceNames::Scene);
    Frames(2);
    host = engine::FindObjectOfType<CameraServiceInterface>();
    EXPECT_NE(host, nullptr);
    if (confirmWarning) ConfirmMessage();
    return *host;
  }
  CameraServiceInterface& OpenScanner() { return Open(CamServiceMode::QRScan); }
  CameraServiceInterface& OpenARGame(int surpriseID, bool forceFallback = false, bool bypassUnlock = false) {
    auto parameters = std::make_shared<ARGameStartParameters>();
    parameters->SurpriseID = surpriseID;
    parameters->ForceFallback = forceFallback;
    parameters->BypassUnlock = bypassUnlock;
    return Open(CamServiceMode::ARGame, std::any(parameters), !bypassUnlock);
  }
  // Opens the service over the module that lists its own codes.
  void OverTheCodeModule(bool alwaysSend = false) {
    auto opener = manager->GetContentInfo(ContentType::DrawingsMagic);
    opener->AlwaysSendQR = alwaysSend;
    AppNavigationStore::Instance().ActiveContent = opener;
  }

  // The message box's text while it is shown, else "".
  static std::string Message() {
    MessageBox* box = MessageBox::Instance();
    return box->Active && box->m_TextMessage ? box->m_TextMessage->text : std::string();
  }
  // Presses OK and lets the box fade out, so that the next message can show.
  void ConfirmMessage() {
    MessageBox::Instance()->Apply();
    RunFor(1.0f);
  }
  static bool Locked() { return ScreenlockHelper::Active(); }

  // Moves the wall clock to `hours` after the fixture's start.
  static void ClockAt(double hours) {
    engine::Clock::SetFixed(kWallClockStartMs + static_cast<int64_t>(hours * 3600.0 * 1000.0));
  }

  void Dispatch(Flux::ActionPtr action) { VTDispatcher::Instance().Dispatch(std::move(action)); }
  // The child owns the surprise, as an earlier unlock left it.
  void Own(int surpriseID) {
    auto state = std::make_shared<SvSurpriseState>();
    state->SurpriseID = surpriseID;
    state->State = 1;
    Dispatch(std::make_shared<SPUpdateSurprise>(state, std::string()));
  }

  // The analytics events reported through the host, as "category/action/label".
  std::vector<std::string> Analytics() const {
    std::vector<std::string> events;
    for (const auto& a : recorder.Of<TrackAnalyticsEventAction>())
      events.push_back(a->Event->Category + "/" + a->Event->Action + "/" + a->Event->Label);
    return events;
  }
  FakeARModule* ARModule() const { return host ? dynamic_cast<FakeARModule*>(host->CurrentModule()) : nullptr; }

  template <class A>
  size_t Count() const {
    return recorder.Of<A>().size();
  }
  size_t Sent(const std::string& path) { return Server().RequestsTo(path).size(); }

  Reply answer{200, R"({"Timestamp":900,"SurpriseID":5,"State":1,"GameType":1})", {}};
  ActionRecorder recorder;
  SurpriseStore* store = nullptr;
  CameraServiceInterface* host = nullptr;
  std::shared_ptr<CamServiceContext> context;
  int exits = 0;
  std::vector<std::string> handedBack;
};

}  // namespace vta::test
