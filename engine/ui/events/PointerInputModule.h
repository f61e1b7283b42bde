#pragma once
// Input modules: turn touches and the mouse into pointer events (down, up, click, enter, exit, drag) and
// keys into submit and cancel for the selected object.
//
// Per pointer: a press sends down to the nearest handler up from the object hit; a release sends up to the
// pressed object and a click when the pointer is released over the same click handler and has not started
// dragging another object; a drag starts when the pointer moved pixelDragThreshold pixels from the press.
// A touch leaves (exit) when it is released; the mouse hovers.

#include <map>
#include <memory>
#include <vector>

#include "engine/device/input/Input.h"
#include "engine/ui/events/EventData.h"

namespace engine {

class EventSystem;

class BaseInputModule : public Component {
 public:
  virtual void Process() = 0;
  virtual void UpdateModule() {}
  virtual bool ShouldActivateModule() { return IsActiveAndEnabled(); }
  virtual bool IsPointerOverGameObject(int /*pointerId*/) const { return false; }
  virtual bool IsAnyPointerOverGameObject() const { return false; }
  EventSystem* GetEventSystem() const;

 protected:
  static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& results);
  // Sends exit to what the pointer leaves and enter to what it now enters, up to their common ancestor.
  void HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnter);

  std::vector<RaycastResult> m_RaycastResultCache;
};

class PointerInputModule : public BaseInputModule {
 public:
  static constexpr int kMouseLeftId = -1;
  static constexpr int kMouseRightId = -2;
  static constexpr int kMouseMiddleId = -3;

  bool IsPointerOverGameObject(int pointerId) const override;
  bool IsAnyPointerOverGameObject() const override;
  // The data of a pointer that is down or hovering, or nullptr.
  PointerEventData* GetLastPointerEventData(int pointerId) const;

 protected:
  // The pointer's data; made when missing and `create` (then true is returned).
  bool GetPointerData(int id, PointerEventData*& data, bool create);
  void RemovePointerData(int id);
  PointerEventData* GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released);
  PointerEventData* GetMousePointerEventData();
  void ProcessPress(PointerEventData& data);
  void ProcessRelease(PointerEventData& data, bool leaveOnRelease);
  void ProcessMove(PointerEventData& data);
  void ProcessDrag(PointerEventData& data);
  void ClearSelection();
  void DeselectIfSelectionChanged(SceneObject* currentOverGo, BaseEventData& data);

  std::map<int, std::unique_ptr<PointerEventData>> m_PointerData;
};

class StandaloneInputModule : public PointerInputModule {
 public:
  // Seconds between two presses that count as one multi-click.
  float multiClickTime = 0.3f;
  KeyCode submitKey = KeyCode::Return;
  KeyCode cancelKey = KeyCode::Escape;
  bool forceModuleActive = false;

  void Process() override;
  void OnDisable() override;

 protected:
  void ProcessTouchEvents();
  void ProcessMouseEvent();
  void ReleaseTouch(PointerEventData& data, int fingerId);
  bool SendUpdateEventToSelectedObject();
  bool SendSubmitEventToSelectedObject();
};

}  // namespace engine
