#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppRunner.h"
#include "app/RunOptions.h"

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

// A fake clock: sleeping moves it to the wake-up time; `work` is added by each frame's own work.
TEST(FramePacerTest, WallClockWaitsForTheNextFrameAndCapsALateOne) {
  int64_t now = 1'000'000;
  std::vector<int64_t> sleeps;
  vta::FramePacer pacer(true, {[&] { return now; }, [&](int64_t until) {
                                 sleeps.push_back(until);
                                 now = until;
                               }});
  EXPECT_FLOAT_EQ(pacer.NextFrame(50), 0.02f);  // the first frame starts at once
  EXPECT_TRUE(sleeps.empty());
  now += 5'000;  // a quick frame: the pacer sleeps out the rest of the 20 ms
  EXPECT_FLOAT_EQ(pacer.NextFrame(50), 0.02f);
  ASSERT_EQ(sleeps.size(), 1u);
  EXPECT_EQ(sleeps[0], 1'020'000);
  now += 50'000;  // a slow frame: no sleep, the real time passed
  EXPECT_NEAR(pacer.NextFrame(50), 0.05f, 1e-6);
  EXPECT_EQ(sleeps.size(), 1u);
  now += 5'000'000;  // a stall: at most a third of a second
  EXPECT_NEAR(pacer.NextFrame(50), 1.0f / 3.0f, 1e-6);

  vta::FramePacer fast(false, {[&] { return now; }, [&](int64_t) { ADD_FAILURE() << "slept"; }});
  EXPECT_FLOAT_EQ(fast.NextFrame(25), 0.04f);
  EXPECT_FLOAT_EQ(fast.NextFrame(25), 0.04f);
}
