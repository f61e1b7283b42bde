#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineState.h"
#include "engine/core/Threads.h"
#include "engine/device/services/DeepLink.h"
#include "engine/device/input/Input.h"
#include "engine/device/system/Permissions.h"
#include "engine/device/screen/Screen.h"
#include "engine/device/input/TouchScreenKeyboard.h"
#include "engine/io/Settings.h"
#include "engine/math/Random.h"

using namespace engine;

namespace {

struct Counter {
  int value = 0;
};

// Each engine is made and destroyed inside a test, one after the other, as a program that restarts its
// engine would.
TEST(EngineState, ASecondEngineSeesNoneOfTheFirstsStateOrWork) {
  std::atomic<int> ranLate{0};
  std::atomic<bool> release{false};
  ThreadPool pool(1);
  auto first = std::make_unique<Engine>();
  Screen::SetResolution(640, 480);
  Permissions::SetGranted(Permissions::ExternalStorageWrite, true);
  Settings::Set("test.marker", "first");
  DeepLink::Open("vta://first");
  TouchScreenKeyboard::SetVisible(true);
  Tween::SetDefaultEase(Ease::Linear);
  Input::BeginTouch(0, {5, 5});
  first->Tick(0.02f);
  ASSERT_EQ(Input::TouchCount(), 1);
  EngineState<Counter>().value = 7;
  // Work that would land after the engine is gone: on the main-thread queue, and posted back by pool work
  // of this engine that runs only once the engine has been destroyed.
  MainThreadQueue::Post([&] { ranLate += 1; });
  pool.Enqueue([&] {
    while (!release) std::this_thread::yield();
    MainThreadQueue::Post([&] { ranLate += 10; });
  });
  pool.Enqueue([&] { MainThreadQueue::Post([&] { ranLate += 100; }); });
  first.reset();
  release = true;
  pool.WaitIdle();

  Engine second;
  second.Tick(0.02f);
  EXPECT_EQ(ranLate, 0) << "work of the first engine ran in the second";
  EXPECT_EQ(EngineState<Counter>().value, 0);
  EXPECT_EQ(Screen::Width(), Settings::GetInt("screen.width", 1920));
  EXPECT_FALSE(Permissions::HasUserAuthorizedPermission(Permissions::ExternalStorageWrite));
  EXPECT_FALSE(Settings::Has("test.marker"));
  EXPECT_TRUE(DeepLink::Deferred().empty());
  EXPECT_FALSE(TouchScreenKeyboard::Visible());
  EXPECT_EQ(Tween::DefaultEase(), Ease::OutQuad);
  EXPECT_EQ(Input::TouchCount(), 0);

  // Work of the running engine still runs.
  MainThreadQueue::Post([&] { ranLate += 1000; });
  second.Tick(0.02f);
  EXPECT_EQ(ranLate, 1000);
}

TEST(EngineState, WhatIsSetBeforeTheEngineStartsIsThereOnceItRuns) {
  Settings::Set("test.before", "yes");
  EngineState<Counter>().value = 3;
  static EngineLocal<int> local{5};
  local = 6;
  int ran = 0;
  MainThreadQueue::Post([&] { ++ran; });
  {
    Engine eng;
    EXPECT_EQ(Settings::GetString("test.before"), "yes");
    EXPECT_EQ(EngineState<Counter>().value, 3);
    EXPECT_EQ(local.Get(), 6);
    eng.Tick(0.02f);
    EXPECT_EQ(ran, 1);
  }
  // The engine took it over and took it away with it.
  EXPECT_FALSE(Settings::Has("test.before"));
  EXPECT_EQ(EngineState<Counter>().value, 0);
  EXPECT_EQ(local.Get(), 5);
}

// Entries go newest first, and one made while the others go is not left behind.
TEST(EngineState, EntriesAreDestroyedNewestFirst) {
  static std::string order;
  struct Older {
    ~Older() { order += "older "; }
  };
  struct Newer {
    ~Newer() {
      order += "newer ";
      EngineState<Counter>().value = 1;  // made again during the clearing
    }
  };
  order.clear();
  {
    Engine eng;
    EngineState<Older>();
    EngineState<Newer>();
    EngineState<Counter>();
  }
  EXPECT_EQ(order, "newer older ");
  EXPECT_EQ(EngineState<Counter>().value, 0);
}

}  // namespace

// The setting random.seed seeds each engine's random numbers, so a scripted run draws the same numbers
// every time; InitState still reseeds.
TEST(EngineState, TheRandomSeedSettingRepeatsEachEnginesNumbers) {
  auto draws = [] {
    std::vector<int> out;
    for (int i = 0; i < 8; ++i) out.push_back(Random::Range(0, 1000000));
    return out;
  };
  std::vector<int> first, second, reseeded, again;
  for (std::vector<int>* run : {&first, &second}) {
    Settings::Set("random.seed", "42");
    Engine engine;
    *run = draws();
  }
  EXPECT_EQ(first, second);
  {
    Settings::Set("random.seed", "43");
    Engine engine;
    EXPECT_NE(draws(), first);
    Random::InitState(7);
    reseeded = draws();
    Random::InitState(7);
    again = draws();
  }
  EXPECT_EQ(reseeded, again);
}
