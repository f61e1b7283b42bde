// The host interface as a content module sees it: empty operations until a host fills them, replacement
// instead of chaining, retired operations that throw, and nothing left behind when the engine goes.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "framework/App/VTDeprecatedCodeException.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "tests/support/EngineFixture.h"

namespace VTExternal {
namespace {

using vta::VTDeprecatedCodeException;

class VTExternalInterfaceTest : public vta::test::EngineFixture {};

TEST_F(VTExternalInterfaceTest, EveryOperationIsEmptyUntilAHostFillsIt) {
  VTExternalInterface& host = VTExternalInterface::Instance();
  std::vector<std::string> names;
  host.ForEachOperation([&](const char* name, auto& operation) {
    names.push_back(name);
    EXPECT_FALSE(operation) << name << " is filled before any host ran";
  });
  // The fixed order of the contract, first and last fields included, with no name twice.
  ASSERT_EQ(names.size(), 36u);
  EXPECT_EQ(names.front(), "UseStars");
  EXPECT_EQ(names[4], "GetAppContext");
  EXPECT_EQ(names[17], "OpenScene");
  EXPECT_EQ(names.back(), "SetLiteralText");
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());

  host.GetStars = [] { return 7; };
  EXPECT_TRUE(host.GetStars);
  EXPECT_FALSE(host.AddStars);
  EXPECT_EQ(host.GetStars(), 7);
  EXPECT_EQ(&VTExternalInterface::Instance(), &host);
}

TEST_F(VTExternalInterfaceTest, ASecondAssignmentReplacesTheFirst) {
  VTExternalInterface& host = VTExternalInterface::Instance();
  std::vector<std::string> calls;
  host.AddStars = [&](int amount, const std::string& reason) { calls.push_back("first " + reason + std::to_string(amount)); };
  host.AddStars = [&](int amount, const std::string& reason) { calls.push_back("second " + reason + std::to_string(amount)); };
  host.AddStars(5, "quiz");
  EXPECT_EQ(calls, std::vector<std::string>{"second quiz5"});
}

TEST_F(VTExternalInterfaceTest, RetiredOperationsThrowWithTheirName) {
  VTExternalInterface& host = VTExternalInterface::Instance();
  host.OpenAvatar = [](Callback, engine::Component*, const std::string&, engine::ScreenOrientation) {
    throw VTDeprecatedCodeException::ForOperation("ShowAvatarRenderer");
  };
  host.PingAvatarStars = [] { throw VTDeprecatedCodeException::ForOperation("PingAvatarStars"); };

  bool shown = false;
  try {
    host.OpenAvatar([&] { shown = true; }, nullptr, "UI", engine::ScreenOrientation::LandscapeLeft);
    FAIL() << "a retired operation returned";
  } catch (const VTDeprecatedCodeException& e) {
    EXPECT_STREQ(e.what(), "ShowAvatarRenderer is deprecated");
  }
  EXPECT_FALSE(shown);
  EXPECT_THROW(host.PingAvatarStars(), VTDeprecatedCodeException);

  // The exception also carries what led to it.
  VTDeprecatedCodeException wrapped("outer", std::make_exception_ptr(std::runtime_error("inner")));
  ASSERT_TRUE(wrapped.InnerException());
  EXPECT_THROW(std::rethrow_exception(wrapped.InnerException()), std::runtime_error);
}

TEST(VTExternalInterfaceShutdown, TheHostsOperationsGoWithItsEngine) {
  VTExternalInterface& host = VTExternalInterface::Instance();
  {
    engine::Engine engine;
    auto manager = std::make_shared<int>(3);
    host.GetStars = [manager] { return *manager; };
    host.CloseExternalApp = [](const std::string&) {};
    EXPECT_EQ(host.GetStars(), 3);
  }
  // A closure that pointed into the finished run must not survive into the next one.
  EXPECT_FALSE(host.GetStars);
  EXPECT_FALSE(host.CloseExternalApp);
  EXPECT_EQ(&VTExternalInterface::Instance(), &host);
}

TEST(VTExternalRecords, ContextAndPayloadCrossTheBoundary) {
  struct StoryParams {
    std::string StoryURL;
  };
  VTAppContextData context;
  EXPECT_FALSE(context.ScannedQRCode.has_value());
  EXPECT_FALSE(context.Payload.has_value());

  auto params = std::make_shared<StoryParams>(StoryParams{"https://example.test/story.json"});
  context.Payload = params;
  // The module sees the host's object, not a copy; asking for another type yields null.
  auto seen = HostObjectAs<StoryParams>(context.Payload);
  ASSERT_EQ(seen.get(), params.get());
  EXPECT_EQ(HostObjectAs<std::string>(context.Payload), nullptr);
  EXPECT_EQ(HostObjectAs<StoryParams>(HostObject{}), nullptr);
}

TEST(VTExternalRecords, VideoItemWithoutANameHasAnEmptyOne) {
  ExternalVideoItem unnamed("v1", "https://example.test/v1.mp4", true, false, true);
  EXPECT_EQ(unnamed.VideoName, "");
  EXPECT_EQ(unnamed.Url, "https://example.test/v1.mp4");
  EXPECT_TRUE(unnamed.IsVideo360);
  EXPECT_FALSE(unnamed.HasStarReward);
  EXPECT_TRUE(unnamed.IsDRMProtected);

  ExternalVideoItem named("v2", "Song", "https://example.test/v2.mp4", false, true, false);
  EXPECT_EQ(named.VideoName, "Song");
  EXPECT_EQ(named.Url, "https://example.test/v2.mp4");
  EXPECT_TRUE(named.HasStarReward);
}

}  // namespace
}  // namespace VTExternal
