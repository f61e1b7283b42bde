#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using vta::test::EngineFixture;

namespace {

std::vector<std::string>* g_trace = nullptr;

struct LateRecorder : Component {
  void Update() override {
    g_trace->push_back(std::string("Update touches=") + std::to_string(Input::TouchCount()));
  }
  void LateUpdate() override { g_trace->push_back("LateUpdate"); }
};

// An input source that puts a finger down on its first poll, as a window's event queue would.
struct ScriptedInput : InputSource {
  int polls = 0;
  void Poll() override {
    g_trace->push_back("Poll");
    if (polls++ == 0) Input::BeginTouch(0, {10, 20});
  }
};

// A time source that moves one second per reading.
struct SteppingTime : TimeSource {
  double now = 100;
  double Now() override { return now += 1; }
  void WaitUntil(double) override {}
};

class PlatformTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_trace = &trace;
  }
  void TearDown() override {
    EngineFixture::TearDown();
    g_trace = nullptr;
  }
  std::vector<std::string> trace;
};

TEST_F(PlatformTest, TheDefaultPartsAreNullAndAFrameStillRuns) {
  Platform& platform = Eng().GetPlatform();
  EXPECT_FALSE(platform.GetWindow().IsOpen());
  EXPECT_EQ(platform.GetWindow().Width(), 0);
  EXPECT_FALSE(platform.GetWindow().CloseRequested());
  EXPECT_GT(platform.GetAudioDevice().SampleRate(), 0);
  const float samples[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  platform.GetAudioDevice().Queue(samples);

  // The null time source jumps when waited on and never goes back.
  TimeSource& time = platform.GetTimeSource();
  const double start = time.Now();
  time.WaitUntil(start + 3600);
  EXPECT_DOUBLE_EQ(time.Now(), start + 3600);
  time.WaitUntil(start);
  EXPECT_DOUBLE_EQ(time.Now(), start + 3600);

  TickFrames(2);
  EXPECT_EQ(Time::FrameCount(), 2);
}

TEST_F(PlatformTest, InputIsPolledAtTheStartOfEachFrame) {
  Eng().GetPlatform().SetInputSource(std::make_unique<ScriptedInput>());
  SceneObject::Create("Probe")->AddComponent<LateRecorder>();

  TickFrames(1);
  // The touch polled at the start of the frame is already seen by Update.
  EXPECT_EQ(trace, (std::vector<std::string>{"Poll", "Update touches=1", "LateUpdate"}));

  trace.clear();
  TickFrames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"Poll", "Update touches=1", "LateUpdate"}));

  // A null pointer puts the null part back.
  Eng().GetPlatform().SetInputSource(nullptr);
  trace.clear();
  TickFrames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"Update touches=1", "LateUpdate"}));
}

TEST(PlatformRealTime, WithoutTheVirtualClockRealTimeIsThePlatformsTimeSource) {
  Engine eng(Engine::Options{.virtualClock = false});
  auto time = std::make_unique<SteppingTime>();
  eng.GetPlatform().SetTimeSource(std::move(time));
  eng.Tick(1.0f / 30);
  EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 101);
  eng.Tick(1.0f / 30);
  EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 102);
}

}  // namespace
