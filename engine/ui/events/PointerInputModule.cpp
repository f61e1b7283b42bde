/*
 * Turns each frame's touches, or the mouse when there are no touches, into handler calls on scene
 * objects. StandaloneInputModule::Process drives a frame: the selected object gets its update
 * first, then submit or cancel, and after that each pointer is raycast and run through press, move
 * and drag, or release. What a pointer carries from frame to frame (position, hovered chain,
 * pressed and dragged object) lives in its PointerEventData in m_PointerData, keyed by finger id,
 * with negative ids for the mouse. A press has to be processed before a drag or release, because
 * it sets the position and objects they read.
 */
#include "engine/ui/events/PointerInputModule.h"

#include <algorithm>
#include <exception>

#include "engine/core/Time.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"

namespace engine {
namespace {
// Moves the old press into lastPress, which ProcessPress reads to recognise a repeated press on
// one object. The early return keeps lastPress when a release finds the press already cleared by a
// drag.
void SetPointerPress(PointerEventData& data, SceneObject* object) {
  if (data.pointerPress.Get() == object) return;
  data.lastPress = data.pointerPress;
  data.pointerPress = object;
}

// Finds the nearest object that is a or b themselves or an ancestor of both. Null when either is
// null or they sit in separate trees.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* t = &a->GetTransform(); t; t = t->Parent())
    for (Transform* u = &b->GetTransform(); u; u = u->Parent())
      if (t == u) return &t->Object();
  return nullptr;
}

// Compares squares to avoid a root: with threshold 10, a move of (6,8) gives 36 + 64 = 100, which
// reaches 100 and starts the drag.
bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold) {
  if (!useDragThreshold) return true;
  return (pressPos - currentPos).SqrMagnitude() >= threshold * threshold;
}
}  // namespace

// ---- BaseInputModule ------------------------------------------------------------------------------

EventSystem* BaseInputModule::GetEventSystem() const { return GetComponent<EventSystem>(); }

// Depends on the order of the results: the first one whose object still exists wins. With none,
// callers get an empty result to read instead of a null.
RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& results) {
  for (auto& r : results)
    if (r.gameObject) return r;
  return RaycastResult{};
}

// Moves the hover by walking parent chains. Going from A/B/C to A/B/D, the common ancestor is B,
// so C gets exit, D gets enter, and A and B hear nothing. A null newEnter sends exit to the whole
// hovered chain.
void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnter) {
  if (!newEnter || !data.pointerEnter) {
    // Iterates over a copy, since the handlers receive data and could change hovered during the
    // loop.
    auto hovered = data.hovered;
    for (auto& h : hovered)
      ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    data.hovered.clear();
    if (!newEnter) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  if (data.pointerEnter.Get() == newEnter && newEnter) return;

  SceneObject* common = CommonRoot(data.pointerEnter.Get(), newEnter);
  if (SceneObject* old = data.pointerEnter.Get()) {
    // Exits run from the old object upwards and stop below the common ancestor; without one they
    // run to the root.
    for (Transform* t = &old->GetTransform(); t; t = t->Parent()) {
      if (common && &common->GetTransform() == t) break;
      SceneObject* o = &t->Object();
      ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
      // Also drops entries whose object no longer exists.
      std::erase_if(data.hovered, [&](const Ref<SceneObject>& r) { return r.Get() == o || !r; });
    }
  }
  // Set before the enter handlers run, so they already see the new object in data.
  data.pointerEnter = newEnter;
  for (Transform* t = &newEnter->GetTransform(); t && &t->Object() != common; t = t->Parent()) {
    SceneObject* o = &t->Object();
    ExecuteEvents::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
    data.hovered.emplace_back(o);
  }
}

// ---- PointerInputModule ---------------------------------------------------------------------------

bool PointerInputModule::GetPointerData(int id, PointerEventData*& data, bool create) {
  auto it = m_PointerData.find(id);
  if (it == m_PointerData.end() && create) {
    auto fresh = std::make_unique<PointerEventData>(this);
    fresh->pointerId = id;
    // The raw pointer stays good after the move below, as the unique_ptr keeps the object at its
    // address. It ends with RemovePointerData or ClearSelection.
    data = fresh.get();
    m_PointerData[id] = std::move(fresh);
    return true;
  }
  data = it == m_PointerData.end() ? nullptr : it->second.get();
  return false;
}

void PointerInputModule::RemovePointerData(int id) { m_PointerData.erase(id); }

PointerEventData* PointerInputModule::GetLastPointerEventData(int pointerId) const {
  auto it = m_PointerData.find(pointerId);
  return it == m_PointerData.end() ? nullptr : it->second.get();
}

// False for an unknown id, which includes a lifted finger, as its data is removed on release.
bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
  PointerEventData* data = GetLastPointerEventData(pointerId);
  return data && data->pointerEnter;
}

bool PointerInputModule::IsAnyPointerOverGameObject() const {
  return std::any_of(m_PointerData.begin(), m_PointerData.end(),
                     [](const auto& kv) { return static_cast<bool>(kv.second->pointerEnter); });
}

// A finger without data counts as pressed whatever its phase, so a touch first seen while moving
// still gets its down. Both flags can be true at once, and the caller then presses and releases in
// the same frame.
PointerEventData* PointerInputModule::GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released) {
  PointerEventData* data = nullptr;
  bool created = GetPointerData(touch.fingerId, data, true);
  data->Reset();
  pressed = created || touch.phase == TouchPhase::Began;
  released = touch.phase == TouchPhase::Canceled || touch.phase == TouchPhase::Ended;
  if (created) data->position = touch.position;
  // Has to be taken before position is overwritten below, as it is the distance from the last
  // frame's position.
  data->delta = pressed ? Vector2::Zero() : touch.position - data->position;
  data->position = touch.position;
  data->button = PointerEventData::InputButton::Left;
  data->scrollDelta = {};

  m_RaycastResultCache.clear();
  // The raycast receives data, so the new position must already be stored in it.
  if (EventSystem* es = GetEventSystem()) es->RaycastAll(*data, m_RaycastResultCache);
  data->pointerCurrentRaycast = FindFirstRaycast(m_RaycastResultCache);
  m_RaycastResultCache.clear();
  return data;
}

// The mouse has no phases, so this only refreshes the data and ProcessMouseEvent asks for the
// buttons. Seeding the position on creation makes the first delta zero; later a move from (100,50)
// to (104,50) gives (4,0).
PointerEventData* PointerInputModule::GetMousePointerEventData() {
  PointerEventData* data = nullptr;
  bool created = GetPointerData(kMouseLeftId, data, true);
  data->Reset();
  Vector2 pos = Input::MousePosition();
  if (created) data->position = pos;
  data->delta = pos - data->position;
  data->position = pos;
  data->scrollDelta = Input::MouseScrollDelta();
  data->button = PointerEventData::InputButton::Left;
  m_RaycastResultCache.clear();
  if (EventSystem* es = GetEventSystem()) es->RaycastAll(*data, m_RaycastResultCache);
  data->pointerCurrentRaycast = FindFirstRaycast(m_RaycastResultCache);
  m_RaycastResultCache.clear();
  return data;
}

// Exits go out before the map is cleared, because the hovered lists they need are stored in it.
void PointerInputModule::ClearSelection() {
  for (auto& [id, data] : m_PointerData) HandlePointerExitAndEnter(*data, nullptr);
  m_PointerData.clear();
  if (EventSystem* es = GetEventSystem()) es->SetSelectedGameObject(nullptr);
}

void PointerInputModule::DeselectIfSelectionChanged(SceneObject* currentOverGo, BaseEventData& data) {
  SceneObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
  EventSystem* es = GetEventSystem();
  // Only clears the selection and never selects the pressed object. A press on a child of the
  // selected object finds the same select handler, so the selection stays.
  if (es && selectHandler != es->CurrentSelectedGameObject()) es->SetSelectedGameObject(nullptr, &data);
}

void PointerInputModule::ProcessPress(PointerEventData& data) {
  SceneObject* currentOverGo = data.pointerCurrentRaycast.gameObject.Get();
  data.eligibleForClick = true;
  data.delta = {};
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  // Runs before the down handlers, so that a selection made by one of them is not cleared again.
  DeselectIfSelectionChanged(currentOverGo, data);
  // A touch does not hover before it lands, so its enter is sent here, ahead of the down.
  if (data.pointerEnter.Get() != currentOverGo) HandlePointerExitAndEnter(data, currentOverGo);

  SceneObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      currentOverGo, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // An object that handles clicks but not downs still becomes the pressed object; otherwise
  // ProcessRelease would have nothing to match against its click handler.
  if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);

  float now = Time::UnscaledElapsed();
  if (newPressed && newPressed == data.lastPress.Get()) {
    float diff = now - data.clickTime;
    // clickTime is the time of the previous press, not of its release: presses on one object at
    // 1.0 s and 1.2 s differ by 0.2, so the count goes up by one.
    data.clickCount = diff < 0.3f ? data.clickCount + 1 : 1;
  } else {
    data.clickCount = 1;
  }
  data.clickTime = now;
  SetPointerPress(data, newPressed);
  data.rawPointerPress = currentOverGo;

  // The drag object is chosen at the press and may be an ancestor of the object hit. Its
  // initialize handler runs after useDragThreshold was set to true, so it can clear the flag and
  // have the drag begin at the first movement.
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo);
  if (SceneObject* drag = data.pointerDrag.Get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

// Sends up, then click or drop, then end drag, then the hover changes. leaveOnRelease is true for
// touches and false for the mouse, which stays over something.
void PointerInputModule::ProcessRelease(PointerEventData& data, bool leaveOnRelease) {
  SceneObject* currentOverGo = data.pointerCurrentRaycast.gameObject.Get();
  if (SceneObject* pressed = data.pointerPress.Get())
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });

  // A handler that throws still ends the press: the release is finished first and the exception goes on
  // afterwards, so one tap is one click whatever the handler does.
  std::exception_ptr failure;
  SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
  // Read again because the up handler was given data and may have changed it.
  SceneObject* pressed = data.pointerPress.Get();
  try {
    // The pressed object itself must be the click handler: a down handler on a child and a click
    // handler on its parent are two objects, so that release sends no click.
    if (pressed && pressed == clickHandler && data.eligibleForClick) {
      data.pointerClick = pressed;
      data.eligibleForClick = false;
      ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    } else if (data.pointerDrag && data.dragging) {
      // The drop goes to what lies under the pointer, while the end of the drag below goes to the
      // dragged object.
      ExecuteEvents::ExecuteHierarchy<IDropHandler>(currentOverGo, [&](IDropHandler& h) { h.OnDrop(data); });
    }
  } catch (...) {
    failure = std::current_exception();
  }

  data.eligibleForClick = false;
  SetPointerPress(data, nullptr);
  data.rawPointerPress = nullptr;
  // pointerDrag is set by any press over a drag handler, so dragging is checked too: no end is
  // sent for a drag that never began.
  if (SceneObject* drag = data.pointerDrag.Get(); drag && data.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  data.dragging = false;
  data.pointerDrag = nullptr;

  if (leaveOnRelease) {
    // A finger lifted is no longer over anything.
    HandlePointerExitAndEnter(data, nullptr);
  } else if (currentOverGo != data.pointerEnter.Get()) {
    // The null pass empties the hovered chain first, so ancestors shared by both objects get an
    // exit and a new enter.
    HandlePointerExitAndEnter(data, nullptr);
    HandlePointerExitAndEnter(data, currentOverGo);
  }
  if (failure) std::rethrow_exception(failure);
}

void PointerInputModule::ProcessMove(PointerEventData& data) {
  HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
}

// Begin is sent once per press, guarded by dragging, and the first OnDrag follows in the same
// call.
void PointerInputModule::ProcessDrag(PointerEventData& data) {
  SceneObject* drag = data.pointerDrag.Get();
  if (!data.IsPointerMoving() || !drag) return;
  EventSystem* es = GetEventSystem();
  float threshold = es ? static_cast<float>(es->pixelDragThreshold) : 10.0f;
  if (!data.dragging && ShouldStartDrag(data.pressPosition, data.position, threshold, data.useDragThreshold)) {
    ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
  }
  if (!data.dragging) return;
  // Dragging takes the press away from a pressed object that is not the dragged one.
  if (SceneObject* pressed = data.pointerPress.Get(); pressed && pressed != data.pointerDrag.Get()) {
    // Pressing a button inside a draggable list and then moving the list sends the button its up
    // here; the release then gives no click.
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    SetPointerPress(data, nullptr);
    data.rawPointerPress = nullptr;
  }
  // Fetched again, since the begin and up handlers may have changed pointerDrag.
  if (SceneObject* d = data.pointerDrag.Get())
    ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data); });
}

// ---- StandaloneInputModule ------------------------------------------------------------------------

void StandaloneInputModule::OnDisable() { ClearSelection(); }

void StandaloneInputModule::Process() {
  // A selected object that used the frame's keys (a focused text field) gets no submit or cancel.
  bool usedEvent = SendUpdateEventToSelectedObject();
  EventSystem* es = GetEventSystem();
  if (!usedEvent && es && es->sendNavigationEvents && (Input::GetKeyDown(submitKey) || Input::GetKeyDown(cancelKey)))
    SendSubmitEventToSelectedObject();
  // Called even with no touches, since it also releases fingers that vanished.
  ProcessTouchEvents();
  // Mouse and touches are never both processed in one frame.
  if (Input::TouchCount() == 0 && Input::MousePresent()) ProcessMouseEvent();
}

void StandaloneInputModule::ProcessTouchEvents() {
  std::vector<int> seen;
  for (const Touch& touch : Input::Touches()) {
    bool pressed = false, released = false;
    PointerEventData* data = GetTouchPointerEventData(touch, pressed, released);
    seen.push_back(touch.fingerId);
    if (pressed) ProcessPress(*data);
    if (!released) {
      ProcessMove(*data);
      ProcessDrag(*data);
    } else {
      ReleaseTouch(*data, touch.fingerId);
    }
  }
  // A touch that vanished without a release (input reset) is released where it was.
  std::vector<int> stale;
  // Ids are collected first because ReleaseTouch erases from the map, which would break this loop.
  // The id check leaves the mouse's negative ids alone.
  for (auto& [id, data] : m_PointerData)
    if (id >= 0 && std::find(seen.begin(), seen.end(), id) == seen.end()) stale.push_back(id);
  for (int id : stale) ReleaseTouch(*m_PointerData[id], id);
}

// The finger's data goes even when a release handler throws: a lifted finger is never released again.
void StandaloneInputModule::ReleaseTouch(PointerEventData& data, int fingerId) {
  struct Forget {
    StandaloneInputModule* module;
    int id;
    ~Forget() { module->RemovePointerData(id); }
  } forget{this, fingerId};
  // data is destroyed when this function returns, so callers must not use it afterwards.
  ProcessRelease(data, true);
}

void StandaloneInputModule::ProcessMouseEvent() {
  PointerEventData* data = GetMousePointerEventData();
  // Press comes before release, so a button that went down and up within one frame still gives
  // both.
  if (Input::GetMouseButtonDown(0)) ProcessPress(*data);
  if (Input::GetMouseButtonUp(0)) ProcessRelease(*data, false);
  ProcessMove(*data);
  if (Input::GetMouseButton(0)) ProcessDrag(*data);
  if (data->IsScrolling()) {
    SceneObject* over = data->pointerCurrentRaycast.gameObject.Get();
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(*data); });
  }
}

// True when the handler marked the event as used, which makes Process skip submit and cancel for
// the frame.
bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
  EventSystem* es = GetEventSystem();
  SceneObject* selected = es ? es->CurrentSelectedGameObject() : nullptr;
  if (!selected) return false;
  BaseEventData data(this);
  ExecuteEvents::Execute<IUpdateSelectedHandler>(selected, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
  return data.Used();
}

// Process comes here for either key, so each is checked again; both handlers share one event.
bool StandaloneInputModule::SendSubmitEventToSelectedObject() {
  EventSystem* es = GetEventSystem();
  SceneObject* selected = es ? es->CurrentSelectedGameObject() : nullptr;
  if (!selected) return false;
  BaseEventData data(this);
  if (Input::GetKeyDown(submitKey))
    ExecuteEvents::Execute<ISubmitHandler>(selected, [&](ISubmitHandler& h) { h.OnSubmit(data); });
  if (Input::GetKeyDown(cancelKey))
    ExecuteEvents::Execute<ICancelHandler>(selected, [&](ICancelHandler& h) { h.OnCancel(data); });
  return data.Used();
}

}  // namespace engine
