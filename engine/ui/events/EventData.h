#pragma once
// What the event system hands to handlers: the raycast hits and the state of one pointer.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {

class BaseInputModule;
class BaseRaycaster;
class Camera;

struct RaycastResult {
  Ref<SceneObject> gameObject;
  BaseRaycaster* module = nullptr;
  float distance = 0;
  float index = 0;
  int depth = 0;
  int sortingLayer = 0;
  int sortingOrder = 0;
  Vector3 worldPosition;
  Vector3 worldNormal;
  Vector2 screenPosition;
  int displayIndex = 0;

  bool IsValid() const { return module != nullptr && gameObject.Get() != nullptr; }
  void Clear() { *this = RaycastResult{}; }
};

class BaseEventData {
 public:
  explicit BaseEventData(BaseInputModule* module = nullptr) : currentInputModule(module) {}
  virtual ~BaseEventData() = default;
  BaseInputModule* currentInputModule = nullptr;
  // A handler marks the event as dealt with.
  void Use() { m_used = true; }
  void Reset() { m_used = false; }
  bool Used() const { return m_used; }

 private:
  bool m_used = false;
};

class PointerEventData : public BaseEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  using BaseEventData::BaseEventData;

  int pointerId = 0;  // touch finger id; the mouse buttons are -1, -2, -3
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  float clickTime = 0;
  int clickCount = 0;
  InputButton button = InputButton::Left;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  bool dragging = false;

  Ref<SceneObject> pointerEnter;     // the object the pointer is over
  Ref<SceneObject> pointerPress;     // the object that took the press (down or click handler)
  Ref<SceneObject> rawPointerPress;  // the object under the pointer at the press
  Ref<SceneObject> lastPress;
  Ref<SceneObject> pointerDrag;
  Ref<SceneObject> pointerClick;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Ref<SceneObject>> hovered;

  bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
  bool IsScrolling() const { return scrollDelta.SqrMagnitude() > 0.0f; }
  const Camera* EnterEventCamera() const;
  const Camera* PressEventCamera() const;
};

}  // namespace engine
