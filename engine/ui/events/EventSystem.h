#pragma once
// The event system: once a frame, in the engine's input phase, it fits the canvases to the screen and lets
// its input module (a component on the same object) turn the input into UI events. It keeps the selected
// object and answers what lies under a screen point.
//
// Hits are ordered topmost first: overlay canvases above camera and world ones; then higher camera depth,
// higher sorting order, later in draw order (hierarchy order within a canvas), nearer.

#include <vector>

#include "engine/ui/events/EventData.h"

namespace engine {

class BaseInputModule;

class EventSystem : public Component {
 public:
  // The first enabled event system, or nullptr.
  static EventSystem* Current();
  // The current one; when there is none, one with a standalone input module is made.
  static EventSystem* EnsureCurrent();

  int pixelDragThreshold = 10;
  bool sendNavigationEvents = true;
  Ref<SceneObject> firstSelectedGameObject;

  SceneObject* CurrentSelectedGameObject() const { return m_selected.Get(); }
  void SetSelectedGameObject(SceneObject* object, BaseEventData* eventData = nullptr);
  bool AlreadySelecting() const { return m_selecting; }

  // Every hit at the pointer's position, topmost first.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
  // Convenience: the topmost object at a screen point, or nullptr.
  SceneObject* ObjectAt(Vector2 screenPoint);

  // Whether a pointer (a touch finger id, or a mouse id) is over a UI object; without an id, any pointer.
  bool IsPointerOverGameObject() const;
  bool IsPointerOverGameObject(int pointerId) const;

  BaseInputModule* CurrentInputModule() const;

  // One frame of UI input (the engine's input phase calls it).
  void Process();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  Ref<SceneObject> m_selected;
  bool m_selecting = false;
  int m_hook = 0;
};

}  // namespace engine
