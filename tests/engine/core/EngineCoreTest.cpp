/*
 * Drives the engine's core through whole frames on a virtual clock: component lifecycle, routines
 * and timed calls, scenes and templates, transforms, and work handed between threads. Most tests
 * build objects, tick, and compare a log of what ran with the exact order expected. Components log
 * through one global pointer, which the fixture aims at the current test's own vector; routines
 * log into a vector passed to them. Destruction waits for the end of a frame and a routine takes
 * its first step at once, so the place of each tick decides the expected log.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Threads.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using vta::test::EngineFixture;

namespace {

// Points at the running test's log and is null outside a CoreTest. The components write through it
// without a check, so they may only live inside such a test.
std::vector<std::string>* g_events = nullptr;

// Outside a build scope, Awake and OnEnable run inside AddComponent, before the caller can set the
// tag. They are then logged as "r", and only later calls carry the new tag.
struct Recorder : Component {
  std::string tag = "r";
  void Awake() override { g_events->push_back(tag + ":Awake"); }
  void OnEnable() override { g_events->push_back(tag + ":OnEnable"); }
  void Start() override { g_events->push_back(tag + ":Start"); }
  void Update() override { g_events->push_back(tag + ":Update"); }
  void LateUpdate() override { g_events->push_back(tag + ":LateUpdate"); }
  void OnDisable() override { g_events->push_back(tag + ":OnDisable"); }
  void OnDestroy() override { g_events->push_back(tag + ":OnDestroy"); }
};

class CoreTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_events = &events;
  }
  void TearDown() override {
    // The fixture is torn down first, because a component destroyed there still logs its OnDisable
    // and OnDestroy through the pointer.
    EngineFixture::TearDown();
    g_events = nullptr;
  }
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(CoreTest, LifecycleRunsInOrderAndDestroyIsDeferredToFrameEnd) {
  SceneObject* o = SceneObject::Create("A");
  o->AddComponent<Recorder>();
  // Awake and OnEnable have already run when AddComponent returns; Start waits for the first
  // frame.
  EXPECT_EQ(events, (Events{"r:Awake", "r:OnEnable"}));
  TickFrames(1);
  EXPECT_EQ(events, (Events{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
  events.clear();

  Ref<SceneObject> ref(o);
  Destroy(o);
  EXPECT_TRUE(ref) << "destroyed objects stay usable until the end of the frame";
  TickFrames(1);
  // An object queued for destruction still gets its Update and LateUpdate in that frame, and only
  // then the two closing calls.
  EXPECT_EQ(events, (Events{"r:Update", "r:LateUpdate", "r:OnDisable", "r:OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ref == nullptr);
}

// The frame loop calls only the frame calls a component's type overrides, found when the type is
// compiled: overrides kept private or protected, or made by a base class, count as well.
TEST_F(CoreTest, FrameCallsReachEveryTypeThatOverridesThem) {
  struct OnlyLate : Component {
    void Start() override { g_events->push_back("late:Start"); }
    void LateUpdate() override { g_events->push_back("late:LateUpdate"); }
  };
  struct HiddenUpdate : Component {
   protected:
    void Update() override { g_events->push_back("hidden:Update"); }

   private:
    void FixedUpdate() override { g_events->push_back("hidden:FixedUpdate"); }
  };
  struct Inherited : HiddenUpdate {};
  // Overrides nothing. It is added first, so a type without frame calls must not upset the calls
  // of those after it.
  struct Quiet : Component {};
  SceneObject* o = SceneObject::Create("A");
  o->AddComponent<Quiet>();
  o->AddComponent<OnlyLate>();
  o->AddComponent<Inherited>();
  TickFrames(2, Eng().TimeData().fixedDelta);  // a fixed step a frame, the first before anything started
  // The fixed step comes before Start within a frame, and a component that has not started gets
  // none. So FixedUpdate is missing from the first frame and leads the second.
  EXPECT_EQ(events, (Events{"late:Start", "hidden:Update", "late:LateUpdate", "hidden:FixedUpdate", "hidden:Update",
                            "late:LateUpdate"}));
}

TEST_F(CoreTest, AnObjectIsGoingOnceItOrAnObjectAboveItIsToBeDestroyed) {
  SceneObject* parent = SceneObject::Create("Parent");
  SceneObject* child = SceneObject::Create("Child", &parent->GetTransform());
  SceneObject* other = SceneObject::Create("Other");
  Destroy(other, 1.0f);
  EXPECT_FALSE(IsGoing(*child));
  EXPECT_FALSE(IsGoing(*other)) << "not yet: a second later";
  Destroy(parent);
  EXPECT_TRUE(IsGoing(*parent));
  // Only the parent was queued; the child counts as going because the question takes in the
  // objects above it.
  EXPECT_TRUE(IsGoing(*child));
  TickFrames(1);
  // Parent and child are gone after this tick, so only the third object may still be asked. Its
  // delay of one second has hardly begun.
  EXPECT_FALSE(IsGoing(*other));
}

TEST_F(CoreTest, InactiveObjectsAwakeWhenFirstActivated) {
  SceneObject* parent = SceneObject::Create("P");
  SceneObject* child = SceneObject::Create("C", &parent->GetTransform());
  parent->SetActive(false);
  child->AddComponent<Recorder>();
  TickFrames(2);
  // The child itself is active, but an inactive parent holds back Awake and the frame calls alike.
  EXPECT_TRUE(events.empty());
  parent->SetActive(true);
  // Activating the parent wakes the child within the call, without a tick.
  EXPECT_EQ(events, (Events{"r:Awake", "r:OnEnable"}));
  events.clear();
  child->SetActive(false);
  EXPECT_EQ(events, (Events{"r:OnDisable"}));
}

TEST_F(CoreTest, BuildScopeAwakensAfterFieldsAreSet) {
  std::string seenInAwake;
  struct Named : Component {
    std::string value = "default";
    std::string* seen = nullptr;
    void Awake() override {
      // The pointer is null until the builder sets it. Were Awake to run inside AddComponent,
      // nothing would be recorded and the check after the scope would fail.
      if (seen) *seen = value;
    }
  };
  {
    Engine::BuildScope scope(Eng().SceneLoader().GetActiveScene());
    auto* n = SceneObject::Create("N")->AddComponent<Named>();
    n->value = "set by builder";
    n->seen = &seenInAwake;
    EXPECT_TRUE(seenInAwake.empty());
  }
  EXPECT_EQ(seenInAwake, "set by builder");
}

TEST_F(CoreTest, DestroyImmediateNullsRefsAndSkipsLaterUpdates) {
  SceneObject* parent = SceneObject::Create("P");
  SceneObject* child = SceneObject::Create("C", &parent->GetTransform());
  auto* rc = child->AddComponent<Recorder>();
  rc->tag = "child";
  Ref<Recorder> childRef(rc);
  // Drops the waking calls, which were logged as "r" before the tag was set.
  events.clear();
  DestroyImmediate(parent);
  EXPECT_FALSE(childRef) << "destroying a parent destroys its children";
  EXPECT_EQ(events, (Events{"child:OnDisable", "child:OnDestroy"}));
  TickFrames(2);
  EXPECT_EQ(events.size(), 2u);
  // Using a dead reference throws instead of touching the released component. The cast to void
  // only marks the value as unused.
  EXPECT_THROW((void)childRef->tag, MissingReferenceError);
}

// ---- routines -----------------------------------------------------------------------------------

namespace {
// An empty component, there to own routines and timed calls.
struct Host : Component {};

// Counts once more after its last yield, so n frames make n + 1 counts: one at the start and one
// for each frame that resumes it.
Routine CountFrames(int* counter, int frames) {
  for (int i = 0; i < frames; ++i) {
    ++*counter;
    co_yield nullptr;
  }
  ++*counter;
}

Routine WaitThenMark(float seconds, bool* done) {
  co_yield WaitForSeconds{seconds};
  *done = true;
}

// Its two yields make it end on the second frame after it starts.
Routine Inner(std::vector<std::string>* log) {
  log->push_back("inner start");
  co_yield nullptr;
  co_yield nullptr;
  log->push_back("inner end");
}

Routine Outer(std::vector<std::string>* log) {
  log->push_back("outer start");
  co_yield Inner(log);
  log->push_back("outer end");
}
}  // namespace

TEST_F(CoreTest, RoutineFirstStepRunsAtOnceThenOncePerFrame) {
  auto* host = SceneObject::Create("H")->AddComponent<Host>();
  int counter = 0;
  TaskHandle h = host->StartCoroutine(CountFrames(&counter, 3));
  EXPECT_EQ(counter, 1);
  TickFrames(1);
  EXPECT_EQ(counter, 2);
  TickFrames(5);
  // The count was 2 after the first frame. The next two frames bring it to 4 and end the routine,
  // and the remaining three add nothing.
  EXPECT_EQ(counter, 4);
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(CoreTest, WaitForSecondsFollowsScaledVirtualTime) {
  auto* host = SceneObject::Create("H")->AddComponent<Host>();
  bool done = false;
  host->StartCoroutine(WaitThenMark(1.0f, &done));
  TickSeconds(0.9f);
  EXPECT_FALSE(done);
  TickSeconds(0.2f);
  EXPECT_TRUE(done);

  bool paused = false;
  Time::SetTimeScale(0.0f);
  host->StartCoroutine(WaitThenMark(0.5f, &paused));
  TickSeconds(2.0f);
  // Two seconds of ticks at scale 0 add no scaled time, so the wait of 0.5 s is still whole when
  // the scale returns to 1.
  EXPECT_FALSE(paused) << "a time scale of 0 stops scaled waits";
  Time::SetTimeScale(1.0f);
  TickSeconds(0.6f);
  EXPECT_TRUE(paused);
}

TEST_F(CoreTest, YieldingARoutineWaitsForItAndResumesWhenItEnds) {
  auto* host = SceneObject::Create("H")->AddComponent<Host>();
  std::vector<std::string> log;
  host->StartCoroutine(Outer(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  TickFrames(1);
  // The first frame only takes the inner routine from its first yield to its second, which logs
  // nothing.
  EXPECT_EQ(log.size(), 2u);
  TickFrames(1);
  // The outer routine goes on in the same frame in which the inner one ends, without losing a
  // frame.
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(CoreTest, RoutinesStopWhenTheOwnerIsDisabledOrDestroyed) {
  SceneObject* o = SceneObject::Create("H");
  auto* host = o->AddComponent<Host>();
  int a = 0, b = 0;
  host->StartCoroutine(CountFrames(&a, 100));
  TickFrames(2);
  host->SetEnabled(false);
  TickFrames(3);
  // One count at the start and two from the frames before disabling. The three frames afterwards
  // add none, as disabling stops the routine for good instead of pausing it.
  EXPECT_EQ(a, 3);
  host->SetEnabled(true);
  host->StartCoroutine(CountFrames(&b, 100));
  o->SetActive(false);
  TickFrames(3);
  // Deactivating the object stops its components' routines too, so only the first step was
  // counted.
  EXPECT_EQ(b, 1);
  o->SetActive(true);
  EXPECT_TRUE(host->StartCoroutine(CountFrames(&b, 1)).Valid()) << "an active owner starts routines again";
  Destroy(o);
  TickFrames(3);
  EXPECT_EQ(Eng().Tasks().RunningCount(), 0u);
}

TEST_F(CoreTest, RoutineExceptionIsLoggedAndEndsTheTask) {
  auto* host = SceneObject::Create("H")->AddComponent<Host>();
  auto thrower = []() -> Routine {
    co_yield nullptr;
    throw std::runtime_error("boom in routine");
  };
  TaskHandle h = host->StartCoroutine(thrower());
  TickFrames(1);
  EXPECT_FALSE(h.IsRunning());
  // The exception ends the routine and does not leave TickFrames. It is logged exactly once.
  EXPECT_EQ(CountLogged(LogLevel::Exception, "boom in routine"), 1);
}

TEST_F(CoreTest, WaitUntilEndOfFrameAndAnyValue) {
  auto* host = SceneObject::Create("H")->AddComponent<Host>();
  bool flag = false;
  std::vector<std::string> order;
  // The routine reaches its captures through this lambda object, so r has to stay alive for as
  // long as the routine runs.
  auto r = [&]() -> Routine {
    co_yield WaitUntil{[&] { return flag; }};
    order.push_back("until");
    co_yield WaitForEndOfFrame{};
    order.push_back("end of frame");
    co_yield Yield(42);  // any other value waits a frame
    order.push_back("after value");
  };
  host->StartCoroutine(r());
  TickFrames(3);
  EXPECT_TRUE(order.empty());
  flag = true;
  TickFrames(1);
  // One frame carries it through two waits: the condition is met during the frame, and the end of
  // that same frame follows.
  EXPECT_EQ(order, (std::vector<std::string>{"until", "end of frame"}));
  TickFrames(1);
  EXPECT_EQ(order.back(), "after value");
}

TEST_F(CoreTest, RoutineCanBeSteppedByHand) {
  auto gen = []() -> Routine {
    co_yield Yield(std::string("first"));
    co_yield 7;
  };
  Routine r = gen();
  // No scheduler takes part here. Each MoveNext runs to the next yield and leaves the value in
  // Current; it returns false once the body has ended.
  ASSERT_TRUE(r.MoveNext());
  EXPECT_EQ(std::any_cast<std::string>(r.Current()), "first");
  ASSERT_TRUE(r.MoveNext());
  EXPECT_EQ(std::any_cast<int>(r.Current()), 7);
  EXPECT_FALSE(r.MoveNext());
  EXPECT_TRUE(r.Done());
}

TEST_F(CoreTest, InvokesRunOnScaledTimeAndCanBeCancelled) {
  auto* host = SceneObject::Create("H")->AddComponent<Host>();
  int once = 0, repeat = 0;
  host->Invoke([&] { ++once; }, 0.5f);
  InvokeId id = host->InvokeRepeating([&] { ++repeat; }, 0.0f, 0.25f);
  TickSeconds(0.4f);
  EXPECT_EQ(once, 0);
  TickSeconds(0.2f);
  EXPECT_EQ(once, 1);
  int seen = repeat;
  // About 0.6 s have passed, so calls were due at 0, 0.25 and 0.5 s. Asking for two leaves room
  // for the length of a frame.
  EXPECT_GE(seen, 2);
  EXPECT_TRUE(host->IsInvoking(id));
  host->CancelInvoke(id);
  TickSeconds(1.0f);
  EXPECT_EQ(repeat, seen);
  // Without an id the question covers all of the host's timed calls: the single one has run and
  // the repeating one is cancelled.
  EXPECT_FALSE(host->IsInvoking());
}

// ---- scenes and templates -----------------------------------------------------------------------

TEST_F(CoreTest, SingleLoadUnloadsScenesButKeepsPersistentObjects) {
  Eng().Scenes().Register("One", [](Scene& s) { s.CreateObject("InOne")->AddComponent<Recorder>()->tag = "one"; });
  Eng().Scenes().Register("Two", [](Scene& s) { s.CreateObject("InTwo"); });
  std::vector<std::string> loaded, unloaded;
  auto c1 = Eng().SceneLoader().sceneLoaded.ConnectScoped([&](Scene& s, LoadSceneMode) { loaded.push_back(s.Name()); });
  auto c2 = Eng().SceneLoader().sceneUnloaded.ConnectScoped([&](Scene& s) { unloaded.push_back(s.Name()); });

  ASSERT_NE(Eng().SceneLoader().LoadScene("One"), nullptr);
  SceneObject* keeper = SceneObject::Create("Keeper");
  // The object was created in scene "One". This call lets it outlive the scene when the next
  // single load unloads it.
  DontDestroyOnLoad(keeper);
  Ref<SceneObject> keep(keeper);
  Ref<SceneObject> inOne(Find("InOne"));
  ASSERT_TRUE(inOne);

  Eng().SceneLoader().LoadScene("Two");
  EXPECT_FALSE(inOne);
  EXPECT_TRUE(keep);
  EXPECT_EQ(Eng().SceneLoader().GetActiveScene()->Name(), "Two");
  EXPECT_EQ(loaded, (std::vector<std::string>{"One", "Two"}));
  // "Untitled" is the scene that was active before the first load, so a single load unloads that
  // one as well.
  EXPECT_EQ(unloaded, (std::vector<std::string>{"Untitled", "One"}));
  EXPECT_EQ(Find("Keeper"), keeper);
  EXPECT_EQ(Eng().SceneLoader().LoadScene("Missing"), nullptr);
  EXPECT_EQ(CountLogged(LogLevel::Error, "Missing"), 1);
}

TEST_F(CoreTest, AsyncLoadReportsProgressAndWaitsForActivation) {
  Eng().Scenes().Register("Async", [](Scene& s) { s.CreateObject("Thing"); });
  auto op = Eng().SceneLoader().LoadSceneAsync("Async", LoadSceneMode::Additive);
  ASSERT_TRUE(op);
  // Holds the load just before its last stage: progress stays at 0.9 and nothing of the scene
  // exists yet.
  op->allowSceneActivation = false;
  TickFrames(3);
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(Find("Thing"), nullptr);
  op->allowSceneActivation = true;

  auto* host = SceneObject::Create("H")->AddComponent<Host>();
  bool resumed = false;
  auto waiter = [&]() -> Routine {
    co_yield op;
    resumed = true;
  };
  host->StartCoroutine(waiter());
  TickFrames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_NE(Find("Thing"), nullptr);
  // The waiting routine may be resumed in the frame after the load completes, so it gets one more.
  TickFrames(1);
  EXPECT_TRUE(resumed);
  // An additive load keeps the scene that was there, which makes two.
  EXPECT_EQ(Eng().SceneLoader().LoadedScenes().size(), 2u);
}

TEST_F(CoreTest, TemplatesInstantiateFreshTrees) {
  // The builder runs anew for each Instantiate, so two copies share no objects.
  Eng().Templates().Register("Templates/Widget", [](SceneObject& root) {
    root.AddComponent<Recorder>()->tag = "widget";
    SceneObject::Create("Child", &root.GetTransform());
  });
  SceneObject* a = Instantiate("Templates/Widget");
  SceneObject* b = Instantiate("Templates/Widget");
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Name(), "Widget");
  EXPECT_NE(a->GetTransform().Find("Child"), nullptr);
  // The tag is already in place at Awake, so waking is held back until the builder has finished.
  EXPECT_EQ(events, (Events{"widget:Awake", "widget:OnEnable", "widget:Awake", "widget:OnEnable"}));
  EXPECT_EQ(Instantiate("Templates/None"), nullptr);
  EXPECT_EQ(CountLogged(LogLevel::Error, "Templates/None"), 1);
}

TEST_F(CoreTest, FindObjectsOfTypeSkipsInactiveUnlessAsked) {
  SceneObject::Create("A")->AddComponent<Host>();
  SceneObject* b = SceneObject::Create("B");
  b->AddComponent<Host>();
  b->SetActive(false);
  EXPECT_EQ(FindObjectsOfType<Host>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<Host>(true).size(), 2u);
}

// ---- transforms ---------------------------------------------------------------------------------

TEST_F(CoreTest, TransformHierarchyComposesAndKeepsWorldOnReparent) {
  SceneObject* p = SceneObject::Create("P");
  SceneObject* c = SceneObject::Create("C", &p->GetTransform());
  Transform& pt = p->GetTransform();
  Transform& ct = c->GetTransform();
  pt.SetLocalPosition({10, 0, 0});
  pt.SetLocalRotation(Quaternion::Euler(0, 90, 0));
  pt.SetLocalScale({2, 2, 2});
  ct.SetLocalPosition({0, 0, 1});
  // The child's local (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0)
  // and moved by 10 to (12, 0, 0).
  EXPECT_EQ(ct.Position(), Vector3(12, 0, 0));
  EXPECT_EQ(pt.InverseTransformPoint(ct.Position()), Vector3(0, 0, 1));

  // With true the child keeps its place in the world, so its local values take over what the
  // parent had added. With false, below, it keeps the local numbers and moves in the world
  // instead.
  ct.SetParent(nullptr, true);
  EXPECT_EQ(ct.Position(), Vector3(12, 0, 0));
  EXPECT_EQ(ct.LossyScale(), Vector3(2, 2, 2));
  ct.SetParent(&pt, false);
  EXPECT_EQ(ct.LocalPosition(), Vector3(12, 0, 0));
  EXPECT_EQ(pt.Find("C"), &ct);
  EXPECT_EQ(Find("P/C"), c);
  EXPECT_EQ(ct.Path(), "P/C");
}

// Objects made from templates keep their resource path as their name ("Templates/VTMainMenu"): a path
// reaches through such names at the root and below, and a plain name still finds any object.
TEST_F(CoreTest, PathsReachThroughNamesThatHoldSlashes) {
  // A root called "Templates" with a "VTMainMenu" child of its own does not shadow the longer name.
  SceneObject* other = SceneObject::Create("Templates");
  // A search that splits the path at its first slash would find this child and miss the root whose
  // own name holds the slash.
  SceneObject::Create("VTMainMenu", &other->GetTransform());
  SceneObject* menu = SceneObject::Create("Templates/VTMainMenu");
  SceneObject* canvas = SceneObject::Create("Canvas", &menu->GetTransform());
  SceneObject* tip = SceneObject::Create("Templates/VTClicktip", &canvas->GetTransform());
  SceneObject* hand = SceneObject::Create("Hand", &tip->GetTransform());
  SceneObject* button = SceneObject::Create("Button", &canvas->GetTransform());
  // Slashes may belong to a name or separate two names, at the root and further down.
  // "Templates/VTMain" is only the beginning of a name and has to find nothing.
  const std::pair<std::string, SceneObject*> cases[] = {
      {"Templates/VTMainMenu", menu},
      {"Templates/VTMainMenu/Canvas", canvas},
      {"Templates/VTMainMenu/Canvas/Templates/VTClicktip/Hand", hand},
      {"Templates/VTMainMenu/Canvas/Button", button},
      {"Templates/VTMainMenu/Canvas/Missing", nullptr},
      {"Hand", hand},
      {"Templates/VTMain", nullptr},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(Find(path), expected) << path;
  EXPECT_EQ(menu->GetTransform().Find("Canvas/Templates/VTClicktip/Hand"), &hand->GetTransform());
  EXPECT_EQ(hand->GetTransform().Path(), "Templates/VTMainMenu/Canvas/Templates/VTClicktip/Hand");
  canvas->SetActive(false);
  // A path does not lead to objects below an inactive one.
  EXPECT_EQ(Find("Templates/VTMainMenu/Canvas/Button"), nullptr);
}

TEST(MathTest, EulerRoundTripsInTheEnginesOrder) {
  struct Case {
    Vector3 euler;
  } cases[] = {{{0, 0, 0}}, {{30, 0, 0}}, {{0, 45, 0}}, {{0, 0, 60}}, {{10, 20, 30}}, {{350, 270, 5}}};
  // The rotations are compared, not the angles, because several sets of angles can describe the
  // same rotation: 350 degrees about x equals -10.
  for (auto& c : cases) {
    Quaternion q = Quaternion::Euler(c.euler);
    Vector3 back = q.EulerAngles();
    EXPECT_TRUE(Quaternion::Euler(back) == q) << ToString(c.euler) << " -> " << ToString(back);
  }
  // These fix the sign of the turns: a positive yaw takes forward to the right, a positive pitch
  // takes it down.
  EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
  EXPECT_EQ(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Right()) * Vector3::Forward(), Vector3::Right());
}

// ---- threads ------------------------------------------------------------------------------------

TEST_F(CoreTest, WorkerResultsComeBackOnTheMainThread) {
  std::atomic<int> ran{0};
  bool onMain = false;
  // Declared after the values its work captures, so the pool is destroyed before them.
  ThreadPool pool(2);
  pool.Enqueue([&] {
    ran++;
    MainThreadQueue::Post([&] { onMain = MainThread::IsMainThread(); });
  });
  pool.WaitIdle();
  EXPECT_EQ(ran.load(), 1);
  // The worker is done, but what it posted waits for a frame of the main thread. That is why
  // onMain can be a plain bool.
  EXPECT_FALSE(onMain);
  TickFrames(1);
  EXPECT_TRUE(onMain);
}

// A group's wait is for its own work only: other work of the same pool may still be running, the group's
// work counts as done however it ends, and a group may go before its work has run.
TEST_F(CoreTest, ATaskGroupWaitsForItsOwnWorkOnly) {
  ThreadPool pool(1);  // one worker: the group's work and the other work take turns
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> otherDone{false}, written{false};
  TaskGroup group;
  // With a single worker the order of queueing matters: both pieces of the group's work run before
  // the one that blocks the worker.
  group.Enqueue(pool, [&] { written = true; });
  // Work that throws still counts as finished; otherwise the wait below would not return.
  group.Enqueue(pool, [] { throw std::runtime_error("a write that fails"); });
  pool.Enqueue([&, released] {
    released.wait_for(std::chrono::seconds(20));  // bounded, so a wrong wait fails instead of hanging
    otherDone = true;
  });
  group.Wait();
  EXPECT_TRUE(written.load());
  EXPECT_FALSE(otherDone.load()) << "the group waited for the pool's other work";
  // Lets the blocked worker go on. Without it the WaitIdle further down would sit out the full 20
  // seconds.
  release.set_value();
  {
    TaskGroup gone;
    // The group may be destroyed before this has run, so the work must not depend on the group
    // still being there.
    gone.Enqueue(pool, [&] { written = false; });
  }
  pool.WaitIdle();
  EXPECT_FALSE(written.load()) << "the work of a group that has gone still runs";
}

namespace {
// Makes a new object in the active scene when disabled, as a store rebuilt lazily from a callback would.
struct RespawnOnDisable : Component {
  // The scene is already on its way out when this runs during an unload, so the new object lands
  // in a scene about to be released.
  void OnDisable() override { SceneObject::Create("Respawned")->AddComponent<Recorder>()->tag = "respawned"; }
};
}  // namespace

TEST_F(CoreTest, ObjectsMadeWhileASceneUnloadsGoWithIt) {
  Eng().Scenes().Register("Doomed", [](Scene& s) { s.CreateObject("Maker")->AddComponent<RespawnOnDisable>(); });
  Eng().Scenes().Register("Next", [](Scene& s) { s.CreateObject("Other"); });
  Eng().SceneLoader().LoadScene("Doomed");
  TickFrames(1);
  Eng().SceneLoader().LoadScene("Next");
  EXPECT_EQ(Find("Respawned"), nullptr);
  TickFrames(3);  // the frame loop must not reach a component whose scene was released
  // The tag is set only after waking, so the Recorder's first calls are logged as "r"; an Update
  // from the frame loop would carry "respawned".
  EXPECT_EQ(std::count(events.begin(), events.end(), "respawned:Update"), 0);
}

namespace {
// Destroys another object from its own OnDestroy, as a component tearing down what it made would.
struct TakesPartnerAlong : Component {
  SceneObject* partner = nullptr;
  // Runs while the frame's queue of destroyed objects is being worked through, so the partner
  // joins that queue in the middle of it.
  void OnDestroy() override {
    if (partner) Destroy(partner);
  }
};
}  // namespace

TEST_F(CoreTest, DestroyingManyInOneFrameKeepsTheOthersInOrderAndFollowsCallbacks) {
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 12; ++i) objects.push_back(SceneObject::Create("O" + std::to_string(i)));
  objects[0]->AddComponent<TakesPartnerAlong>()->partner = objects[11];
  for (int i = 0; i < 12; i += 2) Destroy(objects[static_cast<size_t>(i)]);
  Destroy(objects[4]);  // queued twice
  DestroyImmediate(objects[5]);
  TickFrames(1);
  std::vector<std::string> names;
  for (SceneObject* o : Eng().SceneLoader().GetActiveScene()->RootObjects()) names.push_back(o->Name());
  // The even ones go through the queue, O5 goes at once, and O11 goes because O0 takes it along,
  // still in the same frame. Queueing O4 twice changes nothing.
  EXPECT_EQ(names, (std::vector<std::string>{"O1", "O3", "O7", "O9"}));
  EXPECT_EQ(Eng().SceneLoader().GetActiveScene()->ObjectCount(), 4u);
}

// Children leave a parent in many orders, enough of them that their emptied slots are closed up; the rest
// keep their order, positions and sibling indices, and a child added later goes last.
TEST_F(CoreTest, ChildrenLeavingInAnyOrderKeepTheRestInOrder) {
  constexpr int kChildren = 40;
  enum class Way { Destroy, DestroyImmediate, Reparent };
  struct Case {
    const char* name;
    Way way;
    // A plain function pointer is enough, as the lambdas capture nothing; kChildren is a constant
    // and needs no capture.
    bool (*leaves)(int);
  };
  // The rows leave 20, 10, 1, 10 and 10 of the 40 children, so gaps arise at the front, at the
  // back, in the middle and in between.
  const Case cases[] = {
      {"even ones destroyed", Way::Destroy, [](int i) { return i % 2 == 0; }},
      {"first thirty destroyed at once", Way::DestroyImmediate, [](int i) { return i < 30; }},
      {"all but the last moved away", Way::Reparent, [](int i) { return i < kChildren - 1; }},
      {"last thirty destroyed at once", Way::DestroyImmediate, [](int i) { return i >= 10; }},
      {"a middle run moved away", Way::Reparent, [](int i) { return i >= 5 && i < 35; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& parent = SceneObject::Create("P")->GetTransform();
    Transform& elsewhere = SceneObject::Create("Elsewhere")->GetTransform();
    std::vector<SceneObject*> children;
    for (int i = 0; i < kChildren; ++i) children.push_back(SceneObject::Create("C" + std::to_string(i), &parent));
    std::vector<std::string> expected;
    for (int i = 0; i < kChildren; ++i) {
      SceneObject* child = children[static_cast<size_t>(i)];
      if (!c.leaves(i)) {
        expected.push_back(child->Name());
        continue;
      }
      // Destroy leaves the child in place until the tick below, while the other two take it out at
      // once, with the loop still running over its siblings.
      switch (c.way) {
        case Way::Destroy: Destroy(child); break;
        case Way::DestroyImmediate: DestroyImmediate(child); break;
        case Way::Reparent: child->GetTransform().SetParent(&elsewhere); break;
      }
    }
    TickFrames(1);
    std::vector<std::string> walked;
    for (Transform* t : parent.Children()) walked.push_back(t->Object().Name());
    // The walk, the count, the access by index and each child's own index are all checked, because
    // they have to agree once the gaps are closed.
    EXPECT_EQ(walked, expected);
    ASSERT_EQ(parent.ChildCount(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(parent.GetChild(i)->Object().Name(), expected[i]);
      EXPECT_EQ(parent.GetChild(i)->GetSiblingIndex(), static_cast<int>(i));
    }
    Transform& added = SceneObject::Create("Added", &parent)->GetTransform();
    // Indices start at 0, so with 20 children left the new one gets 20.
    EXPECT_EQ(added.GetSiblingIndex(), static_cast<int>(expected.size()));
    added.SetAsFirstSibling();
    EXPECT_EQ(parent.GetChild(0), &added);
    EXPECT_EQ(parent.GetChild(1)->Object().Name(), expected[0]);
    // Destroying both parents takes the remaining and the moved children along, so the next case
    // starts afresh.
    Destroy(&parent.Object());
    Destroy(&elsewhere.Object());
    TickFrames(1);
  }
}

// A walk over the children while they change: one that left is not met, one that joined is; a copy taken
// as a vector stays as it was.
TEST_F(CoreTest, AWalkOverChildrenMeetsThoseThereWhenItReachesThem) {
  Transform& parent = SceneObject::Create("P")->GetTransform();
  std::vector<SceneObject*> children;
  for (int i = 0; i < 6; ++i) children.push_back(SceneObject::Create("C" + std::to_string(i), &parent));
  // Stored as a vector this is a copy of the six pointers, which later changes to the children do
  // not touch.
  const std::vector<Transform*> before = parent.Children();
  std::vector<std::string> walked;
  for (Transform* t : parent.Children()) {
    walked.push_back(t->Object().Name());
    // The changes come while the walk stands at C1: C2 and C4 are still ahead and drop out, and
    // the child added at the end is still reached.
    if (t == &children[1]->GetTransform()) {
      DestroyImmediate(children[2]);
      children[4]->GetTransform().SetParent(nullptr);
      SceneObject::Create("Late", &parent);
    }
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"C0", "C1", "C3", "C5", "Late"}));
  EXPECT_EQ(before.size(), 6u);
  EXPECT_EQ(before[2], &children[2]->GetTransform());
}

namespace {
Routine LogEach(std::vector<std::string>* log, std::string name, std::any wait) {
  for (int i = 0; i < 3; ++i) {
    // Yields a copy each time, because the same wait is needed for all three rounds. The name is
    // logged only after a wait, so the first step logs nothing.
    co_yield std::any(wait);
    log->push_back(name);
  }
}
}  // namespace

TEST_F(CoreTest, TasksOfEveryWaitResumeInTheOrderTheyStarted) {
  auto* host = SceneObject::Create("H")->AddComponent<Host>();
  std::vector<std::string> log;
  bool always = true;
  host->StartCoroutine(LogEach(&log, "seconds", WaitForSeconds{0.0f}));
  host->StartCoroutine(LogEach(&log, "frame", std::any{}));
  host->StartCoroutine(LogEach(&log, "until", WaitUntil{[&] { return always; }}));
  host->StartCoroutine(LogEach(&log, "realtime", WaitForSecondsRealtime{0.0f}));
  TickFrames(1);
  // Each of the four waits is over by the next frame. Tasks of different kinds must still resume
  // in the order they started, not grouped by kind.
  EXPECT_EQ(log, (std::vector<std::string>{"seconds", "frame", "until", "realtime"}));
  log.clear();
  TickFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"seconds", "frame", "until", "realtime"}));
}

TEST_F(CoreTest, AStoppedLongWaitLetsGoOfItsRoutineAtOnce) {
  auto* host = SceneObject::Create("H")->AddComponent<Host>();
  auto held = std::make_shared<int>(1);
  std::weak_ptr<int> watch = held;
  auto sleeper = [](std::shared_ptr<int> keep) -> Routine {
    // Far longer than the test runs, so only the stop can end the routine.
    co_yield WaitForSeconds{1e6f};
    ++*keep;
  };
  TaskHandle h = host->StartCoroutine(sleeper(std::move(held)));
  TickFrames(2);
  EXPECT_EQ(Eng().Tasks().RunningCount(), 1u);
  h.Stop();
  // No tick comes between the stop and this check: the routine's frame and the pointer it holds
  // are released inside Stop.
  EXPECT_TRUE(watch.expired()) << "what the routine holds is released when it is stopped";
  EXPECT_EQ(Eng().Tasks().RunningCount(), 0u);
  TickFrames(2);
}

namespace {
// Logs its name in the first step, when it is started, and then once a frame without end.
Routine Named(std::vector<std::string>* log, std::string name) {
  while (true) {
    log->push_back(name);
    co_yield nullptr;
  }
}

// Changes what it waits for every step; each of these waits lets it go on at the next frame.
Routine ChangingWaits(std::vector<std::string>* log) {
  // An empty value waits for a frame, the conditions already allow going on and the times are
  // zero, so none of the eight holds the routine beyond the next frame.
  const std::any waits[] = {std::any{}, WaitUntil{[] { return true; }}, WaitForSeconds{0.0f},
                            std::any{}, WaitForSecondsRealtime{0.0f}, WaitWhile{[] { return false; }},
                            Yield(42),  WaitForSeconds{0.0f}};
  for (const std::any& wait : waits) {
    log->push_back("changing");
    co_yield std::any(wait);
  }
}
}  // namespace

TEST_F(CoreTest, ATaskChangingWhatItWaitsForKeepsItsPlaceInStartOrder) {
  auto* host = SceneObject::Create("H")->AddComponent<Host>();
  std::vector<std::string> log;
  host->StartCoroutine(Named(&log, "before"));
  TaskHandle changing = host->StartCoroutine(ChangingWaits(&log));
  host->StartCoroutine(Named(&log, "after"));
  // Starting logged the first of the eight entries, so seven frames bring the other seven, each
  // from a different change of wait.
  for (int frame = 1; frame <= 7; ++frame) {
    log.clear();
    TickFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "changing", "after"})) << "frame " << frame;
  }
  log.clear();
  TickFrames(2);
  // In the eighth frame the changing task leaves its loop and ends without logging.
  EXPECT_EQ(log, (std::vector<std::string>{"before", "after", "before", "after"}));
  EXPECT_FALSE(changing.IsRunning());
}

TEST_F(CoreTest, TasksStoppedOrStartedInAStepAreMetAsTheyAreWhenTheWalkReachesThem) {
  auto* host = SceneObject::Create("H")->AddComponent<Host>();
  auto* other = SceneObject::Create("O")->AddComponent<Host>();
  std::vector<std::string> log;
  TaskHandle first = host->StartCoroutine(Named(&log, "first"));
  // The routine reaches these handles by reference and they are filled only after it has started.
  // Its first yield puts off their use until the first frame.
  TaskHandle self;
  TaskHandle last;
  auto actor = [&]() -> Routine {
    co_yield nullptr;
    log.push_back("actor");
    first.Stop();                                        // already past: gone from the next frame
    last.Stop();                                         // not reached yet: never runs again
    host->StartCoroutine(Named(&log, "started"));        // its first step at once, then from the next frame
    DestroyImmediate(&other->Object());                  // its owner's tasks stop now
    co_yield nullptr;
    log.push_back("actor");
    self.Stop();  // stops itself in its own step: the rest never runs
    co_yield nullptr;
    log.push_back("actor after its stop");
  };
  self = host->StartCoroutine(actor());
  other->StartCoroutine(Named(&log, "other's"));
  last = host->StartCoroutine(Named(&log, "last"));
  // Drops the entries of the first steps, so only what the frames do is compared.
  log.clear();
  TickFrames(1);
  // "started" appears once, from its first step inside StartCoroutine; the frame's walk does not
  // resume it a second time. The tasks of the destroyed owner and the stopped last one are absent.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "actor", "started"}));
  log.clear();
  TickFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"actor", "started"}));
  log.clear();
  TickFrames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"started", "started"}));
  EXPECT_FALSE(first.IsRunning());
  EXPECT_FALSE(self.IsRunning());
  EXPECT_FALSE(last.IsRunning());
  EXPECT_EQ(Eng().Tasks().RunningCount(), 1u);
}

TEST_F(CoreTest, ATaskEndingItsOwnObjectOrTickingTheEngineInItsStepIsNotResumedWithinIt) {
  auto* host = SceneObject::Create("H")->AddComponent<Host>();
  auto* doomed = SceneObject::Create("D")->AddComponent<Host>();
  std::vector<std::string> log;
  int nestedTicks = 0;
  auto ticking = [&]() -> Routine {
    while (true) {
      co_yield nullptr;
      log.push_back("ticking");
      // A step that runs a frame of its own: the frame's walk passes over this task, the others go on.
      if (nestedTicks++ == 0) Eng().Tick(1.0f / 30.0f);
      log.push_back("ticked");
    }
  };
  auto selfEnding = [&]() -> Routine {
    co_yield nullptr;
    log.push_back("ending");
    // The routine destroys its owner while it is itself running. The step goes on to its next
    // yield, and after that the routine is not resumed.
    DestroyImmediate(&doomed->Object());
    co_yield nullptr;
    log.push_back("after its end");
  };
  host->StartCoroutine(ticking());
  doomed->StartCoroutine(selfEnding());
  host->StartCoroutine(Named(&log, "named"));
  log.clear();
  TickFrames(1);
  // The nested frame passes over the task that started it and runs "ending" and "named". Back in
  // the outer frame, the ending task is gone and "named" runs once more.
  EXPECT_EQ(log, (std::vector<std::string>{"ticking", "ending", "named", "ticked", "named"}))
      << "the nested frame runs the others once, the outer frame goes on where it was";
  log.clear();
  TickFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"ticking", "ticked", "named"}));
  EXPECT_EQ(Eng().Tasks().RunningCount(), 2u);
}

TEST_F(CoreTest, WhatARoutineYieldedIsLetGoOnceItWaitsForAFrameAgain) {
  auto* host = SceneObject::Create("H")->AddComponent<Host>();
  auto held = std::make_shared<int>(1);
  std::weak_ptr<int> watch = held;
  auto r = [](WaitUntil until) -> Routine {
    // Moved instead of copied, because the parameter lives in the routine's frame and a copy left
    // there would hold the condition for as long as the routine runs.
    co_yield std::move(until);
    while (true) co_yield nullptr;
  };
  host->StartCoroutine(r(WaitUntil{[keep = std::move(held)] { return *keep > 0; }}));
  TickFrames(3);
  // The first frame finds the condition true and the routine goes on to plain yields, so the last
  // owner of the value has to be gone although the routine still runs.
  EXPECT_TRUE(watch.expired()) << "the condition and what it holds go once the task waits for frames";

  // Stepped by hand, a yield of nullptr reads as empty and lets go of the value before it.
  auto value = std::make_shared<int>(2);
  std::weak_ptr<int> watchValue = value;
  auto gen = [](std::shared_ptr<int> v) -> Routine {
    // Moving leaves the yielded value as the only owner, so the weak pointer shows exactly when
    // the routine drops it.
    co_yield Yield(std::move(v));
    co_yield nullptr;
  };
  Routine byHand = gen(std::move(value));
  ASSERT_TRUE(byHand.MoveNext());
  EXPECT_TRUE(byHand.Current().has_value());
  ASSERT_TRUE(byHand.MoveNext());
  EXPECT_FALSE(byHand.Current().has_value());
  EXPECT_TRUE(watchValue.expired());
}
