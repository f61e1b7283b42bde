/*
 * Links are queued when opened and handed to the receiver on the main thread, either on the next
 * frame or as soon as a receiver is set. The fixture's frame ticks stand in for the main loop, so
 * a test decides when delivery happens.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/device/services/DeepLink.h"
#include "engine/io/Settings.h"
#include "tests/support/EngineFixture.h"

namespace {

class DeepLinkTest : public vta::test::EngineFixture {};

TEST_F(DeepLinkTest, LinksFromAnotherThreadArriveOnTheMainThreadInOrder) {
  std::vector<std::string> got;
  std::vector<bool> onMain;
  engine::DeepLink::SetReceiver([&](const std::string& url) {
    got.push_back(url);
    onMain.push_back(engine::MainThread::IsMainThread());
  });
  std::thread platform([] {
    engine::DeepLink::Open("a://1");
    engine::DeepLink::Open("a://2");
  });
  // After the join both Open calls have returned, so an empty list proves that they only queued
  // their links.
  platform.join();
  EXPECT_TRUE(got.empty());
  TickFrames(1);
  EXPECT_EQ(got, (std::vector<std::string>{"a://1", "a://2"}));
  EXPECT_EQ(onMain, (std::vector<bool>{true, true}));
}

TEST_F(DeepLinkTest, AFailingReceiverIsLoggedAndLaterLinksStillArrive) {
  std::vector<std::string> got;
  engine::DeepLink::Open("a://bad");
  engine::DeepLink::Open("a://good");
  // Setting the receiver delivers the waiting links inside this call, without a tick; the
  // exception from the first must not escape or stop the second.
  engine::DeepLink::SetReceiver([&](const std::string& url) {
    if (url == "a://bad") throw std::runtime_error("receiver failed");
    got.push_back(url);
  });
  EXPECT_EQ(got, std::vector<std::string>{"a://good"});
  EXPECT_EQ(CountLogged(engine::LogLevel::Exception, "receiver failed"), 1);
}

TEST_F(DeepLinkTest, TheLaunchLinkIsDeliveredOncePerRun) {
  engine::Settings::Set(engine::DeepLink::LaunchUrlSetting, "a://launch");
  int calls = 0;
  engine::DeepLink::SetReceiver([&](const std::string&) { ++calls; });
  engine::DeepLink::SetReceiver([&](const std::string&) { ++calls; });
  EXPECT_EQ(calls, 1);
  // Reset begins a new run: the launch link is read from the setting again and waits for a
  // receiver.
  engine::DeepLink::Reset();
  EXPECT_EQ(engine::DeepLink::Deferred(), std::vector<std::string>{"a://launch"});
}

}  // namespace
