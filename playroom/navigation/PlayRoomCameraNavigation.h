#pragma once
// The room's camera: rests in front of one room object at a time, moves between objects (arrows, swipes,
// keys, taps on another object), asks to open the object in focus when it is tapped again, and in its free
// mode lets the child look around by dragging and zoom by pinching. Gestures count only while the store is
// in None.

#include <memory>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "playroom/PlayRoomObjectType.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
}  // namespace engine

namespace vta {

class PlayRoomInputManager;
class PlayRoomObject;
class PlayRoomStore;

class PlayRoomCameraNavigation : public engine::Component {
 public:
  enum class NavigationMethod { Free = 0, UserInterface = 1 };
  static constexpr float SwipeThreshold = 150.0f;
  // The field of view every move ends on.
  static constexpr float FocusFieldOfView = 50.0f;

  NavigationMethod NavMethod = NavigationMethod::Free;
  float BottomAngle = 30;
  float TopAngle = 30;
  float ZoomMin = 40;
  float ZoomMax = 80;
  engine::Ref<engine::Camera> _Camera;
  engine::Ref<engine::SceneObject> _CameraGO;
  engine::AnimationCurve _Curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float _AnimationTime = 1.25f;
  engine::Ref<engine::AudioSource> _AudioSource;
  std::shared_ptr<engine::AudioClip> _FocusClip;
  engine::Ref<PlayRoomInputManager> _InputManager;
  bool _FirstTimeRandom = true;

  void LoadWaypoints(const std::vector<engine::Ref<PlayRoomObject>>& objects);
  void SetWaypoint(int index);
  void GoToWaypoint(int index);
  void GoToNextWaypoint();
  void GoToPreviousWaypoint();
  int GetNavigationIndexByArea(PlayRoomObjectType type) const;
  int GetWaypointObjectIndex(const PlayRoomObject& object) const;
  void OnSwipeRight() { GoToNextWaypoint(); }
  void OnSwipeLeft() { GoToPreviousWaypoint(); }
  void OnSwipeUp() {}
  void OnSwipeDown() {}

  int CurrentWaypoint() const { return _CurrentWaypoint; }
  const std::vector<engine::Ref<PlayRoomObject>>& Waypoints() const { return _Waypoints; }
  bool Initialized() const { return _Initialized; }
  bool Moving() const { return _LerpRoutine.IsRunning(); }

  void Update() override;

 private:
  engine::Routine LerpToWaypoint(int index);
  void ChooseStartingObject();
  void SwipeTest();
  void OnClick();
  void Pinch();
  void ControlMovement();
  bool StoreIdle() const;
  void TakeAnglesFromCamera();

  std::vector<engine::Ref<PlayRoomObject>> _NavigationObjects;
  std::vector<engine::Ref<PlayRoomObject>> _Waypoints;
  int _CurrentWaypoint = 0;
  engine::TaskHandle _LerpRoutine;
  engine::Vector2 _FirstPoint, _SecondPoint;
  float _XAngle = 0, _YAngle = 0, _XAngTemp = 0, _YAngTemp = 0;
  bool _IsPinching = false;
  bool _HasStartedMovement = false;
  float _PerspectiveZoomSpeed = 0.1f;
  engine::Vector2 _FingerDown, _FingerUp;
  engine::Ref<PlayRoomStore> _Store;
  bool _Initialized = false;
};

}  // namespace vta
