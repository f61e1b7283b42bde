/*
 * Runs one frame of UI input, keeps the selected object and ranks raycast hits. Enabled systems
 * sit in a shared list in the order they were enabled; each one hooks the input phase, but just
 * the front one processes. A frame refreshes input, then canvas layout, then hands over to the
 * first active input module on the same object. Hits from the raycasters are gathered into one
 * list and sorted with Topmost, whose first entry is what ObjectAt reports.
 */
#include "engine/ui/events/EventSystem.h"

#include <algorithm>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/input/Input.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/events/BaseRaycaster.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/events/PointerInputModule.h"

namespace engine {
namespace {
struct SystemList {
  std::vector<EventSystem*> systems;
};

std::vector<EventSystem*>& Systems() { return EngineState<SystemList>().systems; }

// Returns true when a lies above b. Each test decides only if the two values differ, otherwise the
// next one is tried: with equal sorting layers, sorting order 3 beats 1 whatever the depths or
// distances are.
bool Topmost(const RaycastResult& a, const RaycastResult& b) {
  if (a.module != b.module) {
    Camera* ca = a.module->EventCamera();
    Camera* cb = b.module->EventCamera();
    // Camera depth is compared when both raycasters have a camera; if either has none, the
    // priorities below decide.
    if (ca && cb && ca->depth != cb->depth) return ca->depth > cb->depth;
    if (a.module->SortOrderPriority() != b.module->SortOrderPriority())
      return a.module->SortOrderPriority() > b.module->SortOrderPriority();
    if (a.module->RenderOrderPriority() != b.module->RenderOrderPriority())
      return a.module->RenderOrderPriority() > b.module->RenderOrderPriority();
  }
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  // Depths are numbered within a canvas tree, so a depth of 7 under one root says nothing about a
  // depth of 2 under another.
  if (a.depth != b.depth && a.module->RootRaycaster() == b.module->RootRaycaster()) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.index < b.index;
}
}  // namespace

const Camera* PointerEventData::EnterEventCamera() const {
  // A raycast result that holds no hit has a null module, which gives a null camera.
  return pointerCurrentRaycast.module ? pointerCurrentRaycast.module->EventCamera() : nullptr;
}
const Camera* PointerEventData::PressEventCamera() const {
  return pointerPressRaycast.module ? pointerPressRaycast.module->EventCamera() : nullptr;
}

EventSystem* EventSystem::EnsureCurrent() {
  if (auto* es = EventSystem::Current()) return es;
  auto* obj = SceneObject::Create("EventSystem");
  auto* es = obj->AddComponent<EventSystem>();
  obj->AddComponent<StandaloneInputModule>();
  return es;
}

EventSystem* EventSystem::Current() {
  auto& s = Systems();
  return s.empty() ? nullptr : s.front();
}

void EventSystem::OnEnable() {
  Systems().push_back(this);
  m_hook = Engine::Current().AddHook(FramePhase::Input, [this] {
    // Tested every frame rather than at registration, so the next system in the list takes over
    // once the front one is disabled.
    if (Current() == this) Process();
  });
}

void EventSystem::OnDisable() {
  std::erase(Systems(), this);
  if (m_hook) Engine::Current().RemoveHook(m_hook);
  // Zero marks that no hook is held, so a repeated disable does not remove one twice.
  m_hook = 0;
}

void EventSystem::Start() {
  if (firstSelectedGameObject) SetSelectedGameObject(firstSelectedGameObject.Get());
}

BaseInputModule* EventSystem::CurrentInputModule() const {
  for (BaseInputModule* m : Object().GetComponents<BaseInputModule>())
    if (m->IsActiveAndEnabled()) return m;
  return nullptr;
}

void EventSystem::Process() {
  Input::Update();
  // Layout has to be current before the module runs, since raycasts test against the rectangles it
  // produces.
  Canvas::ForceUpdateCanvases();
  BaseInputModule* module = CurrentInputModule();
  if (!module) return;
  // The module is updated even when it then declines to activate for this frame.
  module->UpdateModule();
  if (!module->ShouldActivateModule()) return;
  try {
    module->Process();
  } catch (const std::exception& e) {
    // A throwing handler must not stop the frame; the rest of the UI keeps working.
    Log::Exception(e);
  }
}

void EventSystem::SetSelectedGameObject(SceneObject* object, BaseEventData* eventData) {
  // Select and deselect handlers run inside this call. A nested selection change from one of them
  // is refused and logged, so the two notifications stay paired.
  if (m_selecting) {
    Log::Error("Attempting to select " + (object ? object->Name() : std::string("nothing")) + " while already selecting an object.");
    return;
  }
  if (object == m_selected.Get()) return;
  BaseEventData fallback(CurrentInputModule());
  BaseEventData& data = eventData ? *eventData : fallback;
  m_selecting = true;
  if (SceneObject* old = m_selected.Get())
    ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
  // Assigned between the two notifications: OnDeselect still sees the old object as selected,
  // OnSelect already sees the new one. A null object just clears the selection.
  m_selected = object;
  if (object) ExecuteEvents::Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(data); });
  m_selecting = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  results.clear();
  for (BaseRaycaster* r : FindObjectsOfType<BaseRaycaster>()) r->Raycast(eventData, results);
  // The stable sort keeps the gathering order for hits that tie on every test.
  std::stable_sort(results.begin(), results.end(), Topmost);
}

SceneObject* EventSystem::ObjectAt(Vector2 screenPoint) {
  PointerEventData data(CurrentInputModule());
  data.position = screenPoint;
  std::vector<RaycastResult> results;
  RaycastAll(data, results);
  return results.empty() ? nullptr : results.front().gameObject.Get();
}

bool EventSystem::IsPointerOverGameObject() const {
  BaseInputModule* m = CurrentInputModule();
  return m && m->IsAnyPointerOverGameObject();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  BaseInputModule* m = CurrentInputModule();
  return m && m->IsPointerOverGameObject(pointerId);
}

}  // namespace engine
