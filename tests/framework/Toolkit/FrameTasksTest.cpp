// Frame tasks with results, delayed calls, the routine runner and the parallel loop, on the virtual clock.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Threads.h"
#include "framework/Toolkit/ParallelDotNet2.h"
#include "framework/Toolkit/RoutineRunner.h"
#include "framework/Toolkit/TaskWithResult.h"
#include "framework/Toolkit/extensions/BehaviourExt.h"
#include "tests/support/EngineFixture.h"

namespace {

using vta::BehaviourExt;
using vta::RoutineRunner;

// Drives routines and worker threads from the test's own thread by ticking frames, and checks on
// which frame each result, callback or failure arrives. The routines below are small scripts that
// yield nulls, values, waits or an exception; the tests hand them to an owner component or to the
// RoutineRunner. A routine runs up to its first yield as soon as it is started, so frame counts
// begin after that step. Work on other threads follows real time and is awaited with TickUntil.
// The ParallelDotNet2 tests need no engine and call the loop directly.
struct Owner : engine::Component {};

// Each null costs one frame, so the value comes on tick number `nulls`. pastResult is set only if
// someone resumes the routine after it has yielded its value.
engine::Routine NullsThenValue(int nulls, int value, bool* pastResult) {
  for (int i = 0; i < nulls; ++i) co_yield nullptr;
  co_yield engine::Yield(value);
  *pastResult = true;
  co_yield nullptr;
}

// The string takes up a frame but must be passed over by a task that wants an int.
engine::Routine OtherTypeFirst() {
  co_yield engine::Yield(std::string("not the result"));
  co_yield engine::Yield(7);
}

engine::Routine EndsWithoutResult() {
  co_yield nullptr;
  // A float, so a task that wants an int must neither accept nor convert it.
  co_yield engine::Yield(2.5f);
}

engine::Routine ThrowsAtOnce() {
  throw std::runtime_error("boom");
  // Never reached, but it makes the function a coroutine. Without it the exception would leave the
  // call itself, before any task existed to hold it.
  co_yield nullptr;
}

engine::Routine WaitsThenValue(float seconds, int value) {
  co_yield engine::WaitForSeconds{seconds};
  co_yield engine::Yield(value);
}

// Has no end of its own: it counts once at the start and once per frame until whatever runs it is
// stopped, so the total shows how long it lived. The counter must outlive it.
engine::Routine CountFrames(int* frames) {
  while (true) {
    ++*frames;
    co_yield nullptr;
  }
}

class FrameTasksTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Makes the runner's template known, so that RoutineRunner::Instance() can build the runner on
    // first use.
    vta::RegisterToolkitTemplates(Eng().Templates());
    Eng().Scenes().Register("Menu", [](engine::Scene& s) { s.CreateObject("Starter")->AddComponent<Owner>(); });
    Eng().Scenes().Register("Other", [](engine::Scene&) {});
    owner = engine::SceneObject::Create("Owner")->AddComponent<Owner>();
  }
  // Ticks frames until `done` holds, giving worker threads real time to finish (the bound only
  // catches a hung worker: a loaded machine may take seconds).
  bool TickUntil(const std::function<bool()>& done) {
    // Measured on the real clock, because the virtual one moves only with the ticks and would say
    // nothing about a slow worker.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // Frames have to keep running while waiting, since results from workers are delivered on the
      // main thread.
      TickFrames(1);
      std::this_thread::yield();
    }
    return true;
  }
  Owner* owner = nullptr;
};

// ---- TaskWithResult -------------------------------------------------------------------------------

TEST_F(FrameTasksTest, ResultArrivesAfterTheRoutinesWaits) {
  bool past = false;
  auto task = BehaviourExt::StartTaskWithResult<int>(owner, NullsThenValue(2, 42, &past));
  EXPECT_TRUE(task->Handle.IsRunning());
  EXPECT_EQ(task->Value(), 0);  // read early: the default, without waiting
  TickFrames(1);
  EXPECT_EQ(task->Value(), 0);
  // With two nulls, the start reaches the first, tick 1 the second and tick 2 the value.
  TickFrames(1);
  EXPECT_EQ(task->Value(), 42);
  EXPECT_FALSE(task->Handle.IsRunning());
  // Extra frames give a task that kept advancing the routine the chance to set the flag.
  TickFrames(3);
  EXPECT_FALSE(past) << "the routine was advanced past its result";
}

TEST_F(FrameTasksTest, ResultIsTheFirstValueOfTheRequestedType) {
  auto task = BehaviourExt::StartTaskWithResult<int>(owner, OtherTypeFirst());
  EXPECT_EQ(task->Value(), 0);
  TickFrames(1);
  EXPECT_EQ(task->Value(), 7);

  auto none = BehaviourExt::StartTaskWithResult<int>(owner, EndsWithoutResult());
  // The start yields null, tick 1 the float, and tick 2 runs off the end. That is no failure: the
  // value stays at its default and no exception is stored.
  TickFrames(3);
  EXPECT_FALSE(none->Handle.IsRunning());
  EXPECT_EQ(none->Value(), 0);
  EXPECT_EQ(none->e, nullptr);
}

// The routine fails while it is being started, so the task is finished before any tick. Value()
// throws the stored exception again but must not log it a second time.
TEST_F(FrameTasksTest, ThrownExceptionIsKeptLoggedAndRethrownByValue) {
  auto task = BehaviourExt::StartTaskWithResult<int>(owner, ThrowsAtOnce());
  EXPECT_FALSE(task->Handle.IsRunning());
  ASSERT_NE(task->e, nullptr);
  EXPECT_THROW(task->Value(), std::runtime_error);
  EXPECT_EQ(CountLogged(engine::LogLevel::Exception, "boom"), 1);
}

TEST_F(FrameTasksTest, TaskStopsWithItsOwner) {
  bool past = false;
  auto task = BehaviourExt::StartTaskWithResult<int>(owner, NullsThenValue(5, 42, &past));
  TickFrames(1);
  engine::Destroy(&owner->Object());
  // Five nulls need five ticks, so ten would have brought the result had the task lived on. Being
  // stopped this way leaves the default value and no exception.
  TickFrames(10);
  EXPECT_FALSE(task->Handle.IsRunning());
  EXPECT_EQ(task->Value(), 0);
  EXPECT_EQ(task->e, nullptr);
}

TEST_F(FrameTasksTest, AnotherTaskCanWaitOnTheHandle) {
  int seen = -1;
  auto inner = BehaviourExt::StartTaskWithResult<int>(owner, WaitsThenValue(0.5f, 9));
  // The task and the pointer are parameters, not captures: parameters are copied into the
  // coroutine's frame, while captures would die with this temporary lambda as soon as the routine
  // first suspends.
  owner->StartCoroutine([](std::shared_ptr<vta::TaskWithResult<int>> t, int* out) -> engine::Routine {
    co_yield t->Handle;
    *out = t->Value();
  }(inner, &seen));
  TickSeconds(0.4f);
  EXPECT_EQ(seen, -1);
  TickSeconds(0.2f);
  EXPECT_EQ(seen, 9);
}

// ---- DelayedInvoke --------------------------------------------------------------------------------

// Asks for a delayed call in its first Update and notes whether it came before LateUpdate.
struct DelayAsker : engine::Component {
  float delay = 0;
  bool asked = false;
  int calls = 0;
  // -1 means that no LateUpdate has run yet, which keeps it apart from a real count of 0.
  int callsAtLateUpdate = -1;
  void Update() override {
    // Update runs every frame; without this guard each one would ask for another call.
    if (asked) return;
    asked = true;
    BehaviourExt::DelayedInvoke(this, [this] { ++calls; }, delay);
  }
  void LateUpdate() override {
    // Records the first LateUpdate only, so later frames cannot overwrite the count that shows the
    // order.
    if (callsAtLateUpdate < 0) callsAtLateUpdate = calls;
  }
};

// Within one tick, Update asks, LateUpdate still sees 0 calls, and the call follows before the
// tick returns. The further ticks show that it is not repeated.
TEST_F(FrameTasksTest, DelayedInvokeWithoutDelayCallsAtTheEndOfTheSameFrame) {
  auto* asker = engine::SceneObject::Create("Asker")->AddComponent<DelayAsker>();
  TickFrames(1);
  EXPECT_EQ(asker->callsAtLateUpdate, 0);
  EXPECT_EQ(asker->calls, 1);
  TickFrames(3);
  EXPECT_EQ(asker->calls, 1);
}

TEST_F(FrameTasksTest, DelayedInvokeWaitsItsSeconds) {
  int calls = 0;
  BehaviourExt::DelayedInvoke(owner, [&] { ++calls; }, 1.5f);
  TickFrames(44);  // 44/30 s
  EXPECT_EQ(calls, 0);
  // Frame 45 brings the time to 45/30 = 1.5 s, and the call is due on that very frame.
  TickFrames(1);
  EXPECT_EQ(calls, 1);
  // An empty callback is accepted: 0.1 s is three frames, so five ticks go past the moment it
  // would be called.
  BehaviourExt::DelayedInvoke(owner, nullptr, 0.1f);
  EXPECT_NO_THROW(TickFrames(5));
  EXPECT_EQ(CountLogged(engine::LogLevel::Exception), 0);
}

// ---- RoutineRunner --------------------------------------------------------------------------------

TEST_F(FrameTasksTest, RunnerComesFromItsTemplateAndSurvivesSceneLoads) {
  RoutineRunner* runner = RoutineRunner::Instance();
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->Object().Name(), "Templates/Routine Runner");
  Eng().SceneLoader().LoadScene("Other");
  TickFrames(1);
  EXPECT_EQ(RoutineRunner::Instance(), runner);
}

// Starts the same counter in two ways and then leaves the scene. Both count 1 at the start and 2
// in the first ticks; the starter's stops at 3 when its object goes, while the runner's gains 5
// more and reaches 8.
TEST_F(FrameTasksTest, TaskStartedThroughTheRunnerOutlivesItsStartersScene) {
  Eng().SceneLoader().LoadScene("Menu");
  engine::Ref<Owner> starter = engine::Find("Starter")->GetComponent<Owner>();
  int viaRunner = 0, viaStarter = 0;
  RoutineRunner::RunIgnoreResult(CountFrames(&viaRunner));
  starter->StartCoroutine(CountFrames(&viaStarter));
  TickFrames(2);
  Eng().SceneLoader().LoadScene("Other");
  TickFrames(5);
  EXPECT_EQ(starter, nullptr);
  EXPECT_EQ(viaStarter, 3);
  EXPECT_EQ(viaRunner, 8);
}

TEST_F(FrameTasksTest, RunDeliversTheResultAfterTheRoutinesFrames) {
  bool past = false;
  std::vector<int> results;
  // The start yields the first null, ticks 1 and 2 the others, and tick 3 the value, which is
  // passed on in that same tick.
  RoutineRunner::Run<int>(NullsThenValue(3, 5, &past), [&](int v) { results.push_back(v); });
  TickFrames(2);
  EXPECT_TRUE(results.empty());
  TickFrames(1);
  EXPECT_EQ(results, (std::vector<int>{5}));
}

TEST_F(FrameTasksTest, RunWithAFailingRoutineDoesNotCallBack) {
  bool called = false;
  RoutineRunner::Run<int>(ThrowsAtOnce(), [&](int) { called = true; });
  TickFrames(2);
  EXPECT_FALSE(called);
  EXPECT_GE(CountLogged(engine::LogLevel::Exception, "boom"), 1);
}

TEST_F(FrameTasksTest, YieldingRunWaitsForTheRoutineUnderTheRunner) {
  std::string journal;
  Eng().SceneLoader().LoadScene("Menu");
  engine::Ref<Owner> starter = engine::Find("Starter")->GetComponent<Owner>();
  starter->StartCoroutine([](std::string* j) -> engine::Routine {
    // The outer routine waits on what Run returns, so "after;" can be written only once the inner
    // one has ended. At 0.1 s the inner wait of 0.2 s still holds both back; at 0.3 s both have
    // written.
    co_yield RoutineRunner::Run([](std::string* j2) -> engine::Routine {
      co_yield engine::WaitForSeconds{0.2f};
      *j2 += "inner;";
    }(j));
    *j += "after;";
  }(&journal));
  TickSeconds(0.1f);
  EXPECT_EQ(journal, "");
  TickSeconds(0.2f);
  EXPECT_EQ(journal, "inner;after;");
}

TEST_F(FrameTasksTest, RunAsyncWorksOffTheMainThreadAndAnswersOnIt) {
  // Starts as true, so finding false proves that the worker ran and wrote it. It is atomic because
  // another thread writes it; the plain variables are written by the callback on the main thread.
  std::atomic<bool> workerWasMain{true};
  std::thread::id callbackThread;
  int result = 0;
  RoutineRunner::RunAsync<int>(std::function<int()>([&] {
                                 workerWasMain = engine::MainThread::IsMainThread();
                                 return 6 * 7;
                               }),
                               std::function<void(int)>([&](int v) {
                                 callbackThread = std::this_thread::get_id();
                                 result = v;
                               }));
  ASSERT_TRUE(TickUntil([&] { return result != 0; }));
  EXPECT_EQ(result, 42);
  EXPECT_FALSE(workerWasMain);
  EXPECT_EQ(callbackThread, std::this_thread::get_id());

  std::string text;
  // The form with an argument: 3 is handed to the worker function, and its string comes back
  // through the callback.
  RoutineRunner::RunAsync<int, std::string>(std::function<std::string(int)>([](int n) { return std::string(n, 'x'); }),
                                            3, std::function<void(std::string)>([&](std::string s) { text = s; }));
  ASSERT_TRUE(TickUntil([&] { return !text.empty(); }));
  EXPECT_EQ(text, "xxx");
}

TEST_F(FrameTasksTest, RunAsyncFailureReachesTheLogNotTheCallback) {
  bool called = false;
  RoutineRunner::RunAsync<int>(std::function<int()>([]() -> int { throw std::runtime_error("worker failed"); }),
                               std::function<void(int)>([&](int) { called = true; }));
  ASSERT_TRUE(TickUntil([&] { return CountLogged(engine::LogLevel::Exception, "worker failed") > 0; }));
  // Two more frames after the log entry, so that a late callback or a second entry would still be
  // caught.
  TickFrames(2);
  EXPECT_EQ(CountLogged(engine::LogLevel::Exception, "worker failed"), 1);
  EXPECT_FALSE(called);
}

// ---- ParallelDotNet2 ------------------------------------------------------------------------------

TEST(ParallelDotNet2Test, ForRunsEveryIndexOnceInBatchesOfThree) {
  // Guards both the counts and the map, since the body runs on several threads and inserting into
  // a map can restructure it.
  std::mutex m;
  std::map<std::thread::id, std::vector<int>> byThread;
  std::vector<int> calls(10, 0);
  vta::ParallelDotNet2::For(
      0, 10,
      [&](int i) {
        std::lock_guard lock(m);
        ++calls[static_cast<size_t>(i)];
        byThread[std::this_thread::get_id()].push_back(i);
      },
      4);
  EXPECT_EQ(calls, std::vector<int>(10, 1));
  // Each thread's indices are whole batches {0,1,2} {3,4,5} {6,7,8} {9}, each in ascending order.
  std::set<int> batchStarts;
  for (auto& [thread, seq] : byThread) {
    // Reads one thread's indices batch by batch; k moves only in the inner loop. For 0, 1, 2, 9 it
    // takes a start of 0 with length 3, then a start of 9 with length min(3, 10 - 9) = 1.
    for (size_t k = 0; k < seq.size();) {
      const int start = seq[k];
      EXPECT_EQ(start % 3, 0);
      batchStarts.insert(start);
      const int len = std::min(3, 10 - start);
      for (int j = 0; j < len; ++j, ++k) {
        // ASSERT, because a batch cut short would otherwise be read past the end of the vector.
        ASSERT_LT(k, seq.size());
        EXPECT_EQ(seq[k], start + j);
      }
    }
  }
  // Together with the length checks, this shows that no batch was split between threads or left
  // out.
  EXPECT_EQ(batchStarts, (std::set<int>{0, 3, 6, 9}));
}

TEST(ParallelDotNet2Test, EmptyRangeCallsNothing) {
  std::atomic<int> calls{0};
  vta::ParallelDotNet2::For(5, 5, [&](int) { ++calls; });
  // A start beyond the end counts as empty too; it is neither an error nor a loop running
  // backwards.
  vta::ParallelDotNet2::For(7, 3, [&](int) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST(ParallelDotNet2Test, ThrowingBodyReachesTheCallerAfterEveryItemEnded) {
  // The number of bodies running at this moment. Each one lowers it again on its way out, so
  // anything above 0 after For has returned would mean a body was still at work.
  std::atomic<int> inFlight{0};
  std::atomic<int> maxAfterReturn{0};
  try {
    vta::ParallelDotNet2::For(
        0, 300,
        [&](int i) {
          ++inFlight;
          if (i == 31) {
            // Lowered by hand before the throw, which skips the decrement at the end.
            --inFlight;
            throw std::runtime_error("index 31");
          }
          std::this_thread::yield();
          --inFlight;
        },
        4);
    FAIL() << "the failure did not reach the caller";
  } catch (const std::runtime_error& e) {
    // The exception must arrive with its own type and message, although it may have been thrown on
    // another thread.
    EXPECT_STREQ(e.what(), "index 31");
  }
  maxAfterReturn = inFlight.load();
  EXPECT_EQ(maxAfterReturn, 0);
}

// Runs the same check over a vector, which can be indexed, and a list, which can only be walked. A
// multiset is compared because it shows items visited twice as well as items missed, whatever the
// order.
TEST(ParallelDotNet2Test, ForEachVisitsIndexableAndPlainSequences) {
  std::vector<int> v(100);
  for (int i = 0; i < 100; ++i) v[static_cast<size_t>(i)] = i;
  std::list<int> l(v.begin(), v.end());
  for (int pass = 0; pass < 2; ++pass) {
    std::mutex m;
    std::multiset<int> seen;
    auto body = [&](int x) {
      std::lock_guard lock(m);
      seen.insert(x);
    };
    if (pass == 0) vta::ParallelDotNet2::ForEach(v, body); else vta::ParallelDotNet2::ForEach(l, body);
    EXPECT_EQ(seen, std::multiset<int>(v.begin(), v.end())) << (pass == 0 ? "vector" : "list");
  }
  // A single failing item in the middle is enough for the exception to reach the caller with its
  // type kept, here for the sequence without indices.
  EXPECT_THROW(vta::ParallelDotNet2::ForEach(l, [](int x) { if (x == 50) throw std::logic_error("50"); }),
               std::logic_error);
}

}  // namespace
