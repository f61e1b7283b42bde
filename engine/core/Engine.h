#pragma once
// The engine: owns the scenes, the frame loop, the frame tasks and the registries.
//
// Frame order in Tick(dt): time, the platform's input source, input hooks, main-thread queue, fixed steps
// (FixedUpdate, physics hooks, fixed-step waits), Start then Update, frame tasks, delayed calls, LateUpdate,
// render hooks, end-of-frame waits, destruction, scene-load completion.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineState.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

class Component;
class Platform;
class SceneObject;
class Scheduler;

enum class FramePhase { Input, Physics, Render, PostFrame };

class Engine {
 public:
  struct Options {
    // Virtual clock: real time advances by the dt handed to Tick. Otherwise it is the platform's clock
    // (a system clock started with the engine, unless another is installed).
    bool virtualClock = true;
    float fixedDeltaTime = 0.02f;
  };

  Engine();
  explicit Engine(Options options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool Exists();

  // One frame of dt seconds (unscaled).
  void Tick(float dt);
  void RunFrames(int count, float dt);
  // Ticks until `seconds` of unscaled time have passed.
  void RunSeconds(float seconds, float dt);

  SceneRegistry& Scenes() { return m_sceneRegistry; }
  TemplateRegistry& Templates() { return m_templates; }
  SceneManager& SceneLoader() { return *m_sceneManager; }
  Scheduler& Tasks() { return *m_scheduler; }

  // A facility the engine owns (a physics world, a navigation mesh set): made on the first call, when
  // `setUp` runs once with it, and destroyed with the engine after its scenes are gone.
  template <class T>
  T& Facility(const std::function<void(Engine&, T&)>& setUp = {}) {
    bool made = false;
    T& facility = m_state->Get<T>(&made);
    if (made && setUp) setUp(*this, facility);
    return facility;
  }
  // Everything the engine owns besides its scenes: the device stand-ins' state, the process-wide
  // services, the singletons of the layers above and the facilities (see EngineState).
  StateRegistry& State() { return *m_state; }

  // The machine under the engine (clock, input source, window, audio device); every part null by default.
  Platform& GetPlatform() { return *m_platform; }

  int AddHook(FramePhase phase, std::function<void()> hook);
  void RemoveHook(int id);

  // Application events, sent to every awake component.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendLowMemory();
  // Sends OnApplicationQuit to every component and marks the engine as quitting.
  void Quit();
  bool IsQuitting() const { return m_quitting; }

  // Changes whenever the object tree or its components may have changed: components added or destroyed,
  // objects destroyed, activated, enabled, re-parented, re-ordered or moved between scenes. What derives
  // from the tree (the root canvases, say) is kept while it stays the same.
  uint64_t TreeVersion() const { return m_treeVersion; }
  void TouchTree() { ++m_treeVersion; }

  // Inside a build scope, components added to objects are awakened when the outermost scope closes, so a
  // builder can set their fields first. Objects created without a parent go to `scene`.
  class BuildScope {
   public:
    explicit BuildScope(Scene* scene);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Scene* m_scene;
    Scene* m_previous;
  };
  bool Building() const { return m_buildDepth > 0; }
  Scene* BuildTarget() const { return m_buildTarget; }

  // ---- used by objects and components ----
  void RegisterComponent(Component* c);
  void OnComponentAttached(Component* c);
  void UpdateActivation(SceneObject& root);
  void ScheduleDestroy(Lifetime* target, bool isObject, float delay);
  // Whether the target is queued to be destroyed at the end of this frame.
  bool DestroyDue(const Lifetime* target) const;
  void DestroyObjectNow(SceneObject* object);
  void DestroyComponentNow(Component* component);
  void Bury(std::unique_ptr<SceneObject> object);
  void Bury(std::unique_ptr<Component> component);

  struct TimeState {
    float delta = 0, unscaledDelta = 0, fixedDelta = 0.02f, timeScale = 1.0f;
    double elapsed = 0, unscaledElapsed = 0, realtime = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
    double fixedElapsed = 0;
  };
  TimeState& TimeData() { return m_time; }
  bool VirtualClock() const { return m_options.virtualClock; }

 private:
  void RunHooks(FramePhase phase);
  void AwakeAndEnable(Component* c);
  void SetEnabledState(Component* c, bool on);
  void ForEachComponent(const std::function<void(Component*)>& fn);
  // The components with frame call `call` (a detail::FrameCall, or several), enabled and awake.
  template <class F>
  void ForEachFramed(uint8_t call, F&& fn);
  void Unregister(Component* c);
  void ProcessDestroyQueue();
  void CompactComponents();

  Options m_options;
  std::unique_ptr<StateRegistry> m_state;
  std::unique_ptr<Platform> m_platform;
  TimeState m_time;
  SceneRegistry m_sceneRegistry;
  TemplateRegistry m_templates;
  std::unique_ptr<SceneManager> m_sceneManager;
  std::unique_ptr<Scheduler> m_scheduler;
  std::vector<Component*> m_components;
  std::vector<Component*> m_framed;  // those with frame calls (see detail::FrameCallsOf), in the same order
  bool m_componentsDirty = false;
  std::vector<Ref<Component>> m_pendingAwake;
  int m_buildDepth = 0;
  Scene* m_buildTarget = nullptr;
  struct PendingDestroy {
    std::shared_ptr<LifeToken> token;
    Lifetime* target;
    bool isObject;
    double time;
  };
  std::vector<PendingDestroy> m_destroyQueue;
  std::vector<std::unique_ptr<SceneObject>> m_deadObjects;
  std::vector<std::unique_ptr<Component>> m_deadComponents;
  // Each phase's hooks in the order added, replaced whole when one is added or removed, so that a pass
  // walks the list as it stood when the pass began.
  using HookList = std::vector<std::pair<int, std::function<void()>>>;
  std::array<std::shared_ptr<const HookList>, 4> m_hooks;
  int m_nextHook = 1;
  bool m_quitting = false;
  uint64_t m_treeVersion = 0;
};

}  // namespace engine
