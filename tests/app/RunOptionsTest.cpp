#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppRunner.h"
#include "app/RunOptions.h"
#include "engine/core/Platform.h"

using vta::ParseRunOptions;

// Every malformed command line is refused with the option it concerns, and nothing after it is applied.
TEST(RunOptionsTest, MalformedOptionsAreRefused) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--frames", "abc"}, "--frames"},
      {{"--frames", "-5"}, "--frames"},
      {{"--frames", "12x"}, "--frames"},
      {{"--frames", ""}, "--frames"},
      {{"--frames"}, "--frames needs a value"},
      {{"--fps", "0"}, "--fps"},
      {{"--fps", "30.5"}, "--fps"},
      {{"--log-level", "loud"}, "--log-level"},
      {{"--set", "novalue"}, "--set"},
      {{"--set", "=x"}, "--set"},
      {{"--fast=yes"}, "--fast takes no value"},
      {{"--input", ""}, "--input"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"frames"}, "unknown option frames"},
  };
  for (const auto& [args, expected] : cases) {
    auto parsed = ParseRunOptions(args);
    ASSERT_TRUE(parsed.error.has_value()) << args[0];
    EXPECT_NE(parsed.error->find(expected), std::string::npos) << *parsed.error;
  }
}

TEST(RunOptionsTest, ValuesAndTheClockTheyChoose) {
  auto parsed = ParseRunOptions({"--frames=12", "--set", "a.b=c=d", "--tap", "Canvas/Ok", "--tap", "10,20",
                                 "--log-level", "DEBUG", "--dump-tree"});
  ASSERT_FALSE(parsed.error) << *parsed.error;
  const vta::RunOptions& o = parsed.options;
  EXPECT_EQ(o.frames, 12);
  ASSERT_EQ(o.settings.size(), 1u);
  EXPECT_EQ(o.settings[0].first, "a.b");
  EXPECT_EQ(o.settings[0].second, "c=d");
  EXPECT_EQ(o.taps, (std::vector<std::string>{"Canvas/Ok", "10,20"}));
  EXPECT_EQ(o.logLevel, engine::LogLevel::Debug);
  EXPECT_TRUE(o.dumpTree);

  // The wall clock paces a plain run; --frames alone or --fast run back to back; --realtime wins.
  const std::vector<std::pair<std::vector<std::string>, bool>> clocks = {
      {{}, false}, {{"--frames", "5"}, true}, {{"--fast"}, true}, {{"--frames", "5", "--realtime"}, false}};
  for (const auto& [args, virtualClock] : clocks)
    EXPECT_EQ(ParseRunOptions(args).options.VirtualClock(), virtualClock) << (args.empty() ? "" : args[0]);
}

// The help lists every option of the table.
TEST(RunOptionsTest, HelpListsEveryOption) {
  const std::string help = vta::HelpText();
  for (const vta::RunOption& option : vta::RunOptionTable())
    EXPECT_NE(help.find(std::string(option.name)), std::string::npos) << option.name;
}

// A fake time source: waiting moves it to the wake-up time; each frame's own work is added by the test.
class FakeTime final : public engine::TimeSource {
 public:
  double Now() override { return now; }
  void WaitUntil(double time) override {
    waits.push_back(time);
    if (time > now) now = time;
  }
  double now = 1.0;
  std::vector<double> waits;
};

TEST(FramePacerTest, WallClockWaitsForTheNextFrameAndCapsALateOne) {
  FakeTime time;
  vta::FramePacer pacer(true, time);
  EXPECT_FLOAT_EQ(pacer.NextFrame(50), 0.02f);  // the first frame starts at once
  EXPECT_TRUE(time.waits.empty());
  time.now += 0.005;  // a quick frame: the pacer waits out the rest of the 20 ms
  EXPECT_FLOAT_EQ(pacer.NextFrame(50), 0.02f);
  ASSERT_EQ(time.waits.size(), 1u);
  EXPECT_DOUBLE_EQ(time.waits[0], 1.02);
  time.now += 0.05;  // a slow frame: no wait, the real time passed
  EXPECT_NEAR(pacer.NextFrame(50), 0.05f, 1e-6);
  EXPECT_EQ(time.waits.size(), 1u);
  time.now += 5.0;  // a stall: at most a third of a second
  EXPECT_NEAR(pacer.NextFrame(50), 1.0f / 3.0f, 1e-6);

  FakeTime still;
  vta::FramePacer fast(false, still);
  EXPECT_FLOAT_EQ(fast.NextFrame(25), 0.04f);
  EXPECT_FLOAT_EQ(fast.NextFrame(25), 0.04f);
  EXPECT_TRUE(still.waits.empty());
}
