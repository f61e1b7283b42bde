// The substitute host: which operations it installs, the star rules, the test context and its save path,
// scenes, permissions, and its bundle loading.

#include <gtest/gtest.h>

#include <set>

#include "devtools/SampleClass.h"
#include "devtools/VTInterfaceTester.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

using VTExternal::VTExternalInterface;

// The host's operations are callable fields that stay empty until someone assigns them. The tests
// therefore ask a field whether it is set, call it like a function, or replace it with a recorder
// of their own.
class VTInterfaceTesterTest : public EngineFixture {
 protected:
  VTExternalInterface& Host() { return VTExternalInterface::Instance(); }
};

TEST_F(VTInterfaceTesterTest, InstallsItsSixteenOperationsAndLeavesTheRest) {
  bool literalKept = false;
  // Placed before `Initialize` as a marker. Calling it at the end shows that the field still holds
  // this very function and was not replaced by another.
  Host().SetLiteralText = [&](engine::Text*, const std::string&) { literalKept = true; };
  ASSERT_FALSE(Host().GetAppContext) << "a module alone finds no context";
  VTInterfaceTester::Instance().Initialize();
  std::set<std::string> set;
  // The lambda is generic because each operation has its own function type. An unset field
  // converts to false and is left out.
  Host().ForEachOperation([&](const char* name, const auto& field) {
    if (field) set.insert(name);
  });
  // Compared as a whole set, so one operation too many fails just as one too few does.
  const std::set<std::string> installed{
      "UseStars",   "AddStars",         "GetStars",       "CloseExternalApp", "GetAppContext",   "OpenQRService",
      "OpenVideoService", "TrackAnalyticsEvent", "OpenAvatar", "AddStarsAvatar", "UseStarsAvatar", "CloseAvatar",
      "OpenScene",  "ClearMemory",      "GetLocalizedString", "RequestPermission", "SetLiteralText"};
  EXPECT_EQ(set, installed) << "the sixteen, and SetLiteralText as it was";
  // The tester has a `LoadResource` of its own, used directly in a later test, but does not
  // install it on the host.
  EXPECT_FALSE(Host().LoadResource);
  Host().SetLiteralText(nullptr, "x");
  EXPECT_TRUE(literalKept);
}

TEST_F(VTInterfaceTesterTest, StarsHaveNoLowerBoundAndAvatarOperationsDoNothing) {
  VTInterfaceTester::Initialize();
  EXPECT_EQ(Host().GetStars(), 500);
  Host().UseStars(600, "Content - unlocked something");
  // The balance starts at 500 and is not held at zero: 500 - 600 = -100, and adding 50 gives -50.
  EXPECT_EQ(Host().GetStars(), -100);
  Host().AddStars(50, "Content - did something");
  EXPECT_EQ(Host().GetStars(), -50);
  bool completed = false;
  // The avatar variants neither change the balance nor report back, so a module that waits for
  // this callback keeps waiting on this host.
  Host().AddStarsAvatar(20, {}, "r", nullptr, [&] { completed = true; });
  Host().UseStarsAvatar(20, {}, "r", nullptr, [&] { completed = true; });
  EXPECT_EQ(Host().GetStars(), -50);
  EXPECT_FALSE(completed);
  // Installing again keeps the balance and the folder.
  VTInterfaceTester::SaveFolder = "Planet";
  // Only the first call sets the starting values; a later one must not reset a balance or folder
  // already in use.
  VTInterfaceTester::Initialize();
  EXPECT_EQ(Host().GetStars(), -50);
  EXPECT_EQ(VTInterfaceTester::SaveFolder, "Planet");
}

TEST_F(VTInterfaceTesterTest, TheTestContextAndItsSavePath) {
  VTInterfaceTester::Initialize();
  const std::string root = engine::Application::PersistentDataPath() + "/ContentManager/";
  VTExternal::VTAppContextData first = Host().GetAppContext();
  EXPECT_EQ(VTInterfaceTester::SaveFolder, "TestContent");
  EXPECT_EQ(first.ContentSavePath, root + "TestContent/");
  EXPECT_TRUE(engine::Files::IsDirectory(first.ContentSavePath));

  // The folder is a static member, so setting it through the instance is the same as setting it on
  // the class.
  VTInterfaceTester::Instance().SaveFolder = "Planet";
  VTExternal::VTAppContextData context = Host().GetAppContext();
  // The path is worked out on each call, and asking for the context also creates the folder. A
  // module may therefore write to the path right away.
  EXPECT_EQ(context.ContentSavePath, root + "Planet/");
  EXPECT_TRUE(engine::Files::IsDirectory(root + "Planet"));
  EXPECT_EQ(context.LanguageCode, "EN");
  EXPECT_EQ(context.CountryCode, "UK");
  EXPECT_EQ(context.DeviceUDID, "");
  EXPECT_EQ(context.ParentID, 0);
  EXPECT_EQ(context.ChildID, 1);
  EXPECT_EQ(context.ChildAge, 3);
  EXPECT_EQ(context.ChildName, "");
  EXPECT_EQ(context.ChildPortrait, "");
  EXPECT_EQ(context.Gender, "M");
  EXPECT_FALSE(context.ScannedQRCode.has_value());
  EXPECT_FALSE(context.Payload.has_value());
  EXPECT_EQ(context.GameData, "");
  // Every call builds a new record.
  context.ChildName = "changed";
  EXPECT_EQ(Host().GetAppContext().ChildName, "");
}

TEST_F(VTInterfaceTesterTest, ServicesAnswerNothingAndPermissionsAreGranted) {
  VTInterfaceTester::Initialize();
  int calls = 0;
  // One counter serves all the callbacks, so a single check shows that none of them ran.
  auto count = [&] { ++calls; };
  Host().OpenQRService(count, [&](const std::string&) { ++calls; }, count);
  Host().OpenVideoService({}, true, count);
  Host().OpenAvatar(count, nullptr, "UI", engine::ScreenOrientation::LandscapeLeft);
  Host().CloseAvatar();
  Host().TrackAnalyticsEvent("Content name", "Unlocked", "something", std::nullopt);
  // The accepted callback is null and the denied one counts: granting must cope with a missing
  // callback and must not fall back to denial.
  Host().RequestPermission(VTExternal::RequestPermissionType::Micro, nullptr, count);
  EXPECT_EQ(calls, 0);
  Host().RequestPermission(VTExternal::RequestPermissionType::Camera, count, count);
  EXPECT_EQ(calls, 1) << "accepted before the call returns, never denied";
  EXPECT_EQ(Host().GetLocalizedString("level_cleared", "en"), "");
  // The counter is kept by the engine and may not start at zero, so only the difference is
  // checked.
  const int before = engine::Resources::UnloadUnusedAssetsRequests();
  Host().ClearMemory();
  EXPECT_EQ(engine::Resources::UnloadUnusedAssetsRequests(), before + 1);
}

TEST_F(VTInterfaceTesterTest, ScenesOpenAloneAndClosingStaysPut) {
  Eng().Scenes().Register("Planet_Globe", [](engine::Scene&) { engine::SceneObject::Create("Globe"); });
  VTInterfaceTester::Initialize();
  engine::SceneObject::Create("Module");
  Host().CloseExternalApp("{\"score\":1}");
  TickFrames(1);
  EXPECT_NE(engine::Find("Module"), nullptr) << "closing leaves the module's scene open";
  std::string loadedWhenFinished;
  // The callback notes the active scene at the moment it runs, which shows that it comes after the
  // switch and not when the request is made.
  Host().OpenScene("Planet_Globe", [&] { loadedWhenFinished = Eng().SceneLoader().GetActiveScene()->Name(); }, true);
  TickFrames(2);
  EXPECT_EQ(Eng().SceneLoader().GetActiveScene()->Name(), "Planet_Globe");
  EXPECT_EQ(engine::Find("Module"), nullptr) << "single mode replaces what was loaded";
  EXPECT_EQ(loadedWhenFinished, "Planet_Globe") << "the module hears of its scene once it is there";
}

// Has no behaviour. It only gives the asynchronous load a component to run on.
class Owner : public engine::Component {};

TEST_F(VTInterfaceTesterTest, LoadsResourcesFromItsBundleFile) {
  const std::string bundle = DataDir() + "/TestBundle";
  engine::Files::CreateDirectories(bundle);
  // The manifest maps the asset name to a file beside it, so resources are asked for as "Catalog"
  // and not by file name.
  engine::Files::WriteText(bundle + "/manifest.json",
                           R"({"name":"TestBundle","assets":[{"name":"Catalog","type":"text","file":"catalog.json"}]})");
  engine::Files::WriteText(bundle + "/catalog.json", "{}");

  EXPECT_FALSE(VTInterfaceTester::LoadResource("Catalog").has_value()) << "no bundle set";
  VTInterfaceTester::ResourcebundlePath = bundle;
  auto text = VTExternal::HostObjectAs<std::string>(VTInterfaceTester::LoadResource("Catalog"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text, "{}");
  EXPECT_FALSE(VTInterfaceTester::LoadResource("Missing").has_value());

  std::vector<std::string> loaded;
  // An empty or differently typed result is noted as "none", so a callback that ran without an
  // asset can be told from one that did not run.
  auto onLoaded = [&](VTExternal::HostObject asset) {
    auto t = VTExternal::HostObjectAs<std::string>(asset);
    loaded.push_back(t ? *t : "none");
  };
  VTInterfaceTester::LoadResourceAsync("Catalog", onLoaded);
  // Without an owner the callback still runs, at once and with nothing.
  EXPECT_EQ(loaded, std::vector<std::string>{"none"}) << "no owner component to run on";
  VTInterfaceTester::OwnerComponent = engine::Ref<engine::Component>(engine::SceneObject::Create("Owner")->AddComponent<Owner>());
  VTInterfaceTester::LoadResourceAsync("Catalog", onLoaded);
  // With an owner the load is spread over frames, so the result appears only after some ticks.
  TickFrames(5);
  EXPECT_EQ(loaded, (std::vector<std::string>{"none", "{}"}));
}

}  // namespace
}  // namespace vta::test

namespace vta::test {
namespace {

TEST_F(VTInterfaceTesterTest, TheSampleModuleRunsOnTheSubstituteHost) {
  auto* sample = engine::SceneObject::Create("Sample")->AddComponent<Sample::SampleClass>();
  sample->Initialize();
  EXPECT_EQ(sample->ChildIdText, "1");
  EXPECT_EQ(VTInterfaceTester::SaveFolder, "TestContent");
  // 500 - 30 + 10 leaves the 480 checked below.
  sample->UnlockSample(30);
  sample->AwardSample(10);
  EXPECT_EQ(VTInterfaceTester::GetStars(), 480);

  std::vector<std::string> calls;
  // Replaces the installed operation with a recorder that writes the arguments into the text: a
  // call with a callback and hiding would read "name with callback hidden". The bare name expected
  // below thus also proves that neither was passed.
  Host().OpenScene = [&](const std::string& name, VTExternal::Callback onFinish, bool hide) {
    calls.push_back(name + (onFinish ? " with callback" : "") + (hide ? " hidden" : ""));
  };
  Host().ClearMemory = [&] { calls.push_back("clear"); };
  sample->NavigateToScene("Level2");
  EXPECT_EQ(calls, std::vector<std::string>{"Content_TransitionScene"});
  // The memory is cleared a frame after the transition scene is asked for, not in the same call.
  // Up to this point "Level2" itself has not been requested from the host.
  TickFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"Content_TransitionScene", "clear"}));
}

}  // namespace
}  // namespace vta::test
