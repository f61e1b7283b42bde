/*
 * Runs the frame loop and the life cycle of components: Tick advances the clocks, walks the
 * registered components, runs hooks and scheduler work, and destroys what is due. Destruction has
 * two stages: callbacks run and the target is marked dead, then its memory is parked until the end
 * of the tick, so pointers held further up the call stack stay valid. Registry slots are likewise
 * nulled at once and compacted only when the frame's walks are over. One engine exists at a time,
 * reachable through a process-wide pointer from construction until the end of its destructor.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Threads.h"
#include "engine/io/BackgroundWrites.h"
#include "engine/media/plugin/OpenCvLoops.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

}  // namespace

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options)
    : m_options(options),
      m_state(std::make_unique<StateRegistry>()),
      m_platform(std::make_unique<Platform>()) {
  // Thrown before anything global changes, so the engine already running is not disturbed.
  if (g_current) throw std::logic_error("Only one engine may exist at a time");
  // The engine and its state are published before the first scene is made, so code reached from
  // there can already call Current().
  g_current = this;
  SetCurrentState(m_state.get());
  MainThread::SetCurrent();
  RunOpenCvLoopsOnSharedPool();
  m_time.fixedDelta = options.fixedDeltaTime;
  if (!options.virtualClock) m_platform->SetTimeSource(std::make_unique<SystemTimeSource>());
  m_sceneManager = std::make_unique<SceneManager>(m_sceneRegistry);
  m_scheduler = std::make_unique<Scheduler>(&m_time.frameCount);
  m_sceneManager->CreateScene("Untitled");
}

Engine::~Engine() {
  // Scenes go first, while the scheduler and the engine state still exist for the callbacks that
  // unloading runs. The global pointer is cleared last for the same reason.
  m_sceneManager->UnloadAll();
  // What this engine's saves handed to the writer is on disk before the engine's folders may go.
  Files::FinishBackgroundWrites();
  m_scheduler->Clear();
  m_pendingAwake.clear();
  m_destroyQueue.clear();
  m_deadComponents.clear();
  m_deadObjects.clear();
  m_sceneManager->ReleaseUnloaded();
  // Newest first: a later entry may lean on an earlier one.
  m_state->Clear();
  // Pool work still running belongs to this engine: what it posts from now on is dropped.
  MainThreadQueue::EndEra();
  SetCurrentState(nullptr);
  g_current = nullptr;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("No engine is running");
  return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

// Copies the list rather than changing it, because a running pass may be walking the old one. Ids
// are unique across phases, which is why RemoveHook needs no phase.
int Engine::AddHook(FramePhase phase, std::function<void()> hook) {
  int id = m_nextHook++;
  std::shared_ptr<const HookList>& list = m_hooks[static_cast<size_t>(phase)];
  auto changed = list ? std::make_shared<HookList>(*list) : std::make_shared<HookList>();
  changed->emplace_back(id, std::move(hook));
  list = std::move(changed);
  return id;
}

void Engine::RemoveHook(int id) {
  for (std::shared_ptr<const HookList>& list : m_hooks) {
    if (!list) continue;
    auto it = std::find_if(list->begin(), list->end(), [id](const auto& hook) { return hook.first == id; });
    if (it == list->end()) continue;
    auto changed = std::make_shared<HookList>(*list);
    changed->erase(changed->begin() + (it - list->begin()));
    list = std::move(changed);
    return;
  }
}

void Engine::RunHooks(FramePhase phase) {
  // The phase's hooks as they stand now: one added or removed by a hook takes effect at the next pass.
  const std::shared_ptr<const HookList>& current = m_hooks[static_cast<size_t>(phase)];
  if (!current || current->empty()) return;
  // This copy of the pointer keeps the list alive while a hook replaces the phase's entry; the
  // reference above would not.
  const std::shared_ptr<const HookList> hooks = current;
  for (const auto& hook : *hooks) Guarded(hook.second);
}

// ---- components ---------------------------------------------------------------------------------

void Engine::RegisterComponent(Component* c) {
  TouchTree();
  // The stored index lets Unregister find the slot without a search.
  c->m_engineIndex = m_components.size();
  m_components.push_back(c);
  if (c->m_frameCalls != 0) {
    c->m_framedIndex = m_framed.size();
    m_framed.push_back(c);
  }
}

// Slots are nulled, not erased, so a walk by index in progress neither skips nor repeats a
// component. Comparing the slot with the pointer makes a second call, or one for a component
// without frame calls, harmless.
void Engine::Unregister(Component* c) {
  if (c->m_engineIndex < m_components.size() && m_components[c->m_engineIndex] == c) {
    m_components[c->m_engineIndex] = nullptr;
    m_componentsDirty = true;
  }
  if (c->m_framedIndex < m_framed.size() && m_framed[c->m_framedIndex] == c) {
    m_framed[c->m_framedIndex] = nullptr;
    m_componentsDirty = true;
  }
}

void Engine::OnComponentAttached(Component* c) {
  if (m_buildDepth > 0) {
    m_pendingAwake.emplace_back(c);
    return;
  }
  // A component on an inactive object is left asleep here; UpdateActivation wakes it when the
  // object becomes active.
  if (c->Object().ActiveInHierarchy()) AwakeAndEnable(c);
}

void Engine::AwakeAndEnable(Component* c) {
  if (!c->m_awake) {
    // Set before the call, so activation triggered from inside Awake does not run it again.
    c->m_awake = true;
    Guarded([&] { c->Awake(); });
  }
  // Checked afresh, since Awake may have destroyed or disabled the component or deactivated its
  // object.
  if (c->IsAlive() && !c->m_destroying && c->m_enabled && c->Object().ActiveInHierarchy()) SetEnabledState(c, true);
}

// The flag m_enableCalled keeps OnEnable and OnDisable strictly paired: asking for the state
// already in force does nothing. Disabling also stops the component's routines, while its delayed
// invokes are cancelled only on destruction.
void Engine::SetEnabledState(Component* c, bool on) {
  if (on && !c->m_enableCalled) {
    c->m_enableCalled = true;
    Guarded([&] { c->OnEnable(); });
  } else if (!on && c->m_enableCalled) {
    c->m_enableCalled = false;
    Guarded([&] { c->OnDisable(); });
    m_scheduler->StopAll(c);
  }
}

void Engine::UpdateActivation(SceneObject& root) {
  TouchTree();
  // The subtree is gathered before any callback runs, because callbacks may add, move or destroy
  // children.
  std::vector<SceneObject*> objects;
  std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
    objects.push_back(&o);
    for (Transform* child : o.GetTransform().Children()) collect(child->Object());
  };
  collect(root);
  for (SceneObject* o : objects) {
    if (!o->IsAlive()) continue;
    const bool active = o->ActiveInHierarchy();
    // Indexed with the size read each time, as a callback may add a component and reallocate the
    // list.
    for (size_t i = 0; i < o->m_components.size(); ++i) {
      Component* c = o->m_components[i].get();
      if (c->m_destroying) continue;
      if (active) {
        if (m_buildDepth > 0 && !c->m_awake) continue;  // awakened when the build scope closes
        if (!c->m_awake) {
          AwakeAndEnable(c);
        } else {
          SetEnabledState(c, c->m_enabled);
        }
      } else {
        SetEnabledState(c, false);
      }
    }
  }
}

// Scopes nest: each remembers the target it replaced and puts it back on closing.
Engine::BuildScope::BuildScope(Scene* scene) : m_scene(scene) {
  Engine& e = Engine::Current();
  m_previous = e.m_buildTarget;
  e.m_buildTarget = scene;
  e.m_buildDepth++;
}

Engine::BuildScope::~BuildScope() {
  Engine& e = Engine::Current();
  e.m_buildTarget = m_previous;
  // Inner scopes stop here; waking is left to the outermost one.
  if (--e.m_buildDepth > 0) return;
  // The depth is already 0, so components attached while these wake up are awakened at once and do
  // not join this list.
  auto pending = std::move(e.m_pendingAwake);
  e.m_pendingAwake.clear();
  // Objects made while the new components wake up belong to the scene just built; during a single-mode
  // load there is no active scene yet.
  Scene* restore = e.m_buildTarget;
  if (m_scene) e.m_buildTarget = m_scene;
  for (auto& ref : pending) {
    Component* c = ref.Get();
    // The reference gives null if the component was destroyed while waiting. Those on inactive
    // objects are left to UpdateActivation.
    if (!c || c->m_destroying || !c->Object().ActiveInHierarchy()) continue;
    e.AwakeAndEnable(c);
  }
  e.m_buildTarget = restore;
}

// Disabled components are included, so application events reach them too. Walking by index
// tolerates components added or unregistered by the callback.
void Engine::ForEachComponent(const std::function<void(Component*)>& fn) {
  for (size_t i = 0; i < m_components.size(); ++i) {
    Component* c = m_components[i];
    if (c && c->m_awake && !c->m_destroying) fn(c);
  }
}

// Unlike ForEachComponent, this needs the component to be enabled. The test is made as each one is
// reached, so a component disabled or destroyed earlier in the walk is skipped. With several bits
// in the mask, one match is enough.
template <class F>
void Engine::ForEachFramed(uint8_t call, F&& fn) {
  // By index: components added by a call join this walk.
  for (size_t i = 0; i < m_framed.size(); ++i) {
    Component* c = m_framed[i];
    if (c && (c->m_frameCalls & call) && c->m_awake && !c->m_destroying && c->m_enableCalled) fn(c);
  }
}

// ---- destruction --------------------------------------------------------------------------------

void Engine::ScheduleDestroy(Lifetime* target, bool isObject, float delay) {
  // The token tells later whether the target still lives without touching its pointer. The due
  // time is on the scaled clock, so a time scale of 0 holds delayed destruction back; a negative
  // delay counts as 0.
  m_destroyQueue.push_back({target->Token(), target, isObject, m_time.elapsed + std::max(0.0f, delay)});
}

bool Engine::DestroyDue(const Lifetime* target) const {
  // Uses the same tolerance as ProcessDestroyQueue, so both agree on what is due.
  for (const PendingDestroy& entry : m_destroyQueue)
    if (entry.target == target && entry.token->alive && entry.time <= m_time.elapsed + 1e-7) return true;
  return false;
}

void Engine::ProcessDestroyQueue() {
  // One pass over what is queued; destruction callbacks may queue more (or destroy queued things), so
  // passes repeat while a pass destroyed something and left new entries behind.
  std::vector<PendingDestroy> later;
  while (!m_destroyQueue.empty()) {
    std::vector<PendingDestroy> batch = std::move(m_destroyQueue);
    m_destroyQueue.clear();
    for (const PendingDestroy& entry : batch) {
      // Must come before the target is used: an earlier entry may have destroyed it, as when a
      // parent and its child are both queued.
      if (!entry.token->alive) continue;
      if (entry.time > m_time.elapsed + 1e-7) {
        // Set aside until the loop ends; putting it straight back in the queue would keep the loop
        // from finishing.
        later.push_back(entry);
        continue;
      }
      if (entry.isObject) {
        DestroyObjectNow(static_cast<SceneObject*>(entry.target));
      } else {
        DestroyComponentNow(static_cast<Component*>(entry.target));
      }
    }
  }
  m_destroyQueue = std::move(later);
}

// Works on the whole subtree stage by stage: all components are disabled before the first
// OnDestroy runs, and all OnDestroy calls are made before the object leaves its parent. Callbacks
// therefore still see the hierarchy in place.
void Engine::DestroyObjectNow(SceneObject* object) {
  if (!object || !object->IsAlive() || object->m_destroying) return;
  TouchTree();
  std::vector<SceneObject*> subtree;
  std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
    subtree.push_back(&o);
    for (Transform* child : o.GetTransform().Children()) collect(child->Object());
  };
  collect(*object);
  for (SceneObject* o : subtree) {
    for (size_t i = 0; i < o->m_components.size(); ++i) SetEnabledState(o->m_components[i].get(), false);
  }
  for (SceneObject* o : subtree) o->m_destroying = true;
  for (SceneObject* o : subtree) {
    for (size_t i = 0; i < o->m_components.size(); ++i) {
      Component* c = o->m_components[i].get();
      c->m_destroying = true;
      m_scheduler->StopAll(c);
      m_scheduler->CancelInvokes(c);
      // A component that never woke gets no OnDestroy.
      if (c->m_awake) Guarded([&] { c->OnDestroy(); });
    }
  }
  Transform* parent = object->GetTransform().Parent();
  if (parent) parent->RemoveChild(&object->GetTransform());
  object->GetTransform().m_parent = nullptr;
  // Told only after both sides of the link are cut, so whatever reacts sees the tree without the
  // object.
  if (parent) parent->ChildrenChanged();
  for (SceneObject* o : subtree) {
    for (auto& c : o->m_components) {
      Unregister(c.get());
      c->MarkDestroyed();
    }
    o->MarkDestroyed();
    // Ownership moves from the scene to the dead list, which delays the actual delete.
    if (auto owned = o->m_scene->Take(o)) m_deadObjects.push_back(std::move(owned));
  }
}

void Engine::DestroyComponentNow(Component* c) {
  if (!c || !c->IsAlive() || c->m_destroying) return;
  TouchTree();
  SceneObject& o = c->Object();
  // True for a Transform that is no longer the one its object uses. It may be destroyed, without
  // OnDestroy, whereas the current one is refused because the object depends on it.
  const bool replacingTransform = &o.GetTransform() != c && dynamic_cast<Transform*>(c) != nullptr;
  if (!replacingTransform && &o.GetTransform() == c) {
    Log::Error("Can't destroy Transform component of '" + o.Name() + "'; destroy the object instead");
    return;
  }
  SetEnabledState(c, false);
  c->m_destroying = true;
  m_scheduler->StopAll(c);
  m_scheduler->CancelInvokes(c);
  if (c->m_awake && !replacingTransform) Guarded([&] { c->OnDestroy(); });
  Unregister(c);
  c->MarkDestroyed();
  auto& list = o.m_components;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) {
      // Moved out before the erase, so the component outlives its list entry until the dead list
      // is cleared.
      m_deadComponents.push_back(std::move(*it));
      list.erase(it);
      o.ComponentsChanged();
      break;
    }
  }
}

void Engine::Bury(std::unique_ptr<SceneObject> object) { m_deadObjects.push_back(std::move(object)); }
void Engine::Bury(std::unique_ptr<Component> component) {
  if (component) m_deadComponents.push_back(std::move(component));
}

// Squeezes out null slots while keeping the order: A, null, B becomes A, B and B's index drops
// from 2 to 1. Must not run during a walk, since it shifts the slots.
void Engine::CompactComponents() {
  if (!m_componentsDirty) return;
  size_t w = 0;
  for (size_t r = 0; r < m_components.size(); ++r) {
    if (Component* c = m_components[r]) {
      c->m_engineIndex = w;
      m_components[w++] = c;
    }
  }
  m_components.resize(w);
  w = 0;
  for (size_t r = 0; r < m_framed.size(); ++r) {
    if (Component* c = m_framed[r]) {
      c->m_framedIndex = w;
      m_framed[w++] = c;
    }
  }
  m_framed.resize(w);
  m_componentsDirty = false;
}

// ---- application events -------------------------------------------------------------------------

void Engine::SendApplicationPause(bool paused) {
  ForEachComponent([&](Component* c) { Guarded([&] { c->OnApplicationPause(paused); }); });
}

void Engine::SendApplicationFocus(bool focused) {
  ForEachComponent([&](Component* c) { Guarded([&] { c->OnApplicationFocus(focused); }); });
}

void Engine::SendLowMemory() {
  ForEachComponent([&](Component* c) { Guarded([&] { c->OnLowMemory(); }); });
}

void Engine::Quit() {
  if (m_quitting) return;
  // Set before the walk, so a handler that calls Quit returns at once.
  m_quitting = true;
  ForEachComponent([&](Component* c) { Guarded([&] { c->OnApplicationQuit(); }); });
}

// ---- the frame ----------------------------------------------------------------------------------

void Engine::Tick(float dt) {
  // Time does not run backwards; a negative step becomes an empty frame.
  if (dt < 0) dt = 0;
  m_time.unscaledDelta = dt;
  m_time.delta = dt * m_time.timeScale;
  m_time.elapsed += m_time.delta;
  m_time.unscaledElapsed += dt;
  m_time.realtime = m_options.virtualClock ? m_time.realtime + dt : m_platform->GetTimeSource().Now();
  m_time.frameCount++;

  Guarded([&] { m_platform->GetInputSource().Poll(); });
  RunHooks(FramePhase::Input);
  MainThreadQueue::Drain();

  m_time.fixedAccumulator += m_time.delta;
  // With a fixed step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over, so the next
  // such frame runs three. The tolerance lets a sum that rounding left just short of a step count
  // as one. A fixed step of 0 or less turns the steps off and avoids an endless loop.
  while (m_time.fixedDelta > 0 && m_time.fixedAccumulator >= m_time.fixedDelta - 1e-7) {
    m_time.fixedAccumulator -= m_time.fixedDelta;
    m_time.fixedElapsed += m_time.fixedDelta;
    m_time.inFixedStep = true;
    ForEachFramed(detail::kFixedUpdate, [](Component* c) {
      // Starting happens further down, so a new component gets its first FixedUpdate in a later
      // frame at the earliest.
      if (c->m_started) Guarded([&] { c->FixedUpdate(); });
    });
    RunHooks(FramePhase::Physics);
    m_scheduler->RunFixedUpdateWaits();
    m_time.inFixedStep = false;
  }

  // Every component with frame calls starts before its first update, whichever calls it has.
  ForEachFramed(detail::kAllFrameCalls, [](Component* c) {
    if (!c->m_started) {
      // Raised for components without a Start as well, because the update walks test it.
      c->m_started = true;
      if (c->m_frameCalls & detail::kStart) Guarded([&] { c->Start(); });
    }
  });
  ForEachFramed(detail::kUpdate, [](Component* c) {
    // A component added during this walk is reached but has not started, so its first Update comes
    // next frame.
    if (c->m_started) Guarded([&] { c->Update(); });
  });
  m_scheduler->RunFrameTasks();
  m_scheduler->RunInvokes();
  ForEachFramed(detail::kLateUpdate, [](Component* c) {
    if (c->m_started) Guarded([&] { c->LateUpdate(); });
  });
  RunHooks(FramePhase::Render);
  m_scheduler->RunEndOfFrameWaits();
  ProcessDestroyQueue();
  m_sceneManager->ProcessOperations();
  RunHooks(FramePhase::PostFrame);

  // The frame's callbacks and hooks are over, so the parked memory can be freed and the lists
  // compacted.
  m_deadComponents.clear();
  m_deadObjects.clear();
  m_sceneManager->ReleaseUnloaded();
  m_sceneManager->ForEachScene([](Scene* scene) { scene->Compact(); });
  CompactComponents();
}

void Engine::RunFrames(int count, float dt) {
  for (int i = 0; i < count; ++i) Tick(dt);
}

void Engine::RunSeconds(float seconds, float dt) {
  // Rounds up to whole frames: 1.05 s at 0.1 takes 11. The small subtraction keeps a quotient such
  // as 10.00001 from costing an extra frame. The step must be above 0.
  const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4));
  RunFrames(frames, dt);
}

}  // namespace engine
