/*
 * Rests a camera in front of one room object from a list and moves it between them. LoadWaypoints
 * has to run first: it builds _Waypoints, places the camera and sets _Initialized, without which
 * Update handles no input. Update then turns touches, taps and arrow keys into a move through
 * GoToWaypoint, a PlayRoomObjectSelected dispatch or, in free mode, direct changes to rotation and
 * field of view. One coroutine, held in _LerpRoutine, carries out a move, and SetWaypoint or a new
 * move stops it first. _CurrentWaypoint is a position in _Waypoints and already names the
 * destination while a move runs.
 */
#include "playroom/navigation/PlayRoomCameraNavigation.h"

#include <limits>

#include "services/parental/AppRaterRenderer.h"
#include "appbase/dialogs/MessageBox.h"
#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/math/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/media/drawing/Camera.h"
#include "engine/space/Collider.h"
#include "engine/space/Physics.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/App/VTDispatcher.h"
#include "playroom/PlayRoomActions.h"
#include "playroom/PlayRoomDrawingRenderer.h"
#include "playroom/PlayRoomObject.h"
#include "playroom/PlayRoomStore.h"
#include "playroom/navigation/PlayRoomInputManager.h"
#include "services/parental/ParentGate.h"

namespace vta {

namespace {

void Dispatch(Flux::ActionPtr action) { VTDispatcher::Instance().Dispatch(std::move(action)); }

// Brings an angle into 0..360 by adding or subtracting 360 once.
float Wrap360(float a) {
  if (a < 0) return a + 360;
  if (a > 360) return a - 360;
  return a;
}

}  // namespace

// A missing store counts as not idle, so gestures do nothing without one.
bool PlayRoomCameraNavigation::StoreIdle() const { return _Store && _Store->State() == PlayRoomState::None; }

void PlayRoomCameraNavigation::TakeAnglesFromCamera() {
  if (!_CameraGO) return;
  engine::Vector3 e = _CameraGO->GetTransform().EulerAngles();
  _XAngle = e.y;
  _YAngle = e.x;
}

// Takes over the object list, orders it into _Waypoints and puts the camera at its resting place
// without a move.
void PlayRoomCameraNavigation::LoadWaypoints(const std::vector<engine::Ref<PlayRoomObject>>& objects) {
  _Store = PlayRoomStore::Instance();
  _NavigationObjects = objects;
  engine::Screen::SetSleepTimeout(0);
  // The position in the list becomes the NavigationIndex, replacing any value the object had.
  for (size_t i = 0; i < _NavigationObjects.size(); ++i)
    if (PlayRoomObject* o = _NavigationObjects[i].Get()) o->NavigationIndex = static_cast<int>(i);

  // Ascending NavigationIndex; ties keep list order.
  _Waypoints.clear();
  int last = std::numeric_limits<int>::min();
  for (;;) {
    // Each pass picks the smallest NavigationIndex above last, so an object listed twice keeps its
    // later index and enters _Waypoints once.
    PlayRoomObject* next = nullptr;
    for (const auto& ref : _NavigationObjects) {
      PlayRoomObject* o = ref.Get();
      if (o && o->NavigationIndex > last && (!next || o->NavigationIndex < next->NavigationIndex)) next = o;
    }
    if (!next) break;
    _Waypoints.emplace_back(next);
    last = next->NavigationIndex;
  }

  // The first waypoint is the fallback view: SetWaypoint below ignores an index out of range, and
  // the camera then stays here.
  if (!_Waypoints.empty() && _CameraGO && _Waypoints.front()->CameraView) {
    engine::Transform& view = _Waypoints.front()->CameraView->GetTransform();
    _CameraGO->GetTransform().SetRotation(view.Rotation());
    _CameraGO->GetTransform().SetPosition(view.Position());
  }
  _FirstPoint = _SecondPoint = engine::Vector2::Zero();
  TakeAnglesFromCamera();
  // Needs _Waypoints to be built, and has to come before the record is read on the next step,
  // because it writes its choice there.
  if (PlayRoomStore::SessionCount() == 1) ChooseStartingObject();
  if (_Store) SetWaypoint(_Store->PersistentData().LastNavigationIndex());
  _Initialized = true;
}

// Prefers the object that carries the content in focus. If there is none, or its type has no
// waypoint, index is still -1 and the choice falls to a random waypoint or to MagicDraw.
void PlayRoomCameraNavigation::ChooseStartingObject() {
  if (!_Store) return;
  int index = -1;
  int focused = ContentManager::HasInstance() ? ContentManager::Instance()->GetFocusedContent() : 0;
  if (focused != 0) {
    for (const auto& [type, record] : _Store->ActiveContents())
      if (record && record->ContentInfo() && record->ContentInfo()->ContentID == focused) {
        index = GetNavigationIndexByArea(type);
        break;
      }
  }
  if (index < 0) {
    if (_FirstTimeRandom) {
      int count = static_cast<int>(_Waypoints.size());
      // Never the last waypoint.
      index = count >= 2 ? engine::Random::Range(0, count - 1) : 0;
    } else {
      // Without a MagicDraw waypoint the lookup gives -1, which becomes 0.
      index = std::max(0, GetNavigationIndexByArea(PlayRoomObjectType::MagicDraw));
    }
  }
  _Store->PersistentData().SetNavigationIndex(index);
  _Store->SaveRecord();
}

int PlayRoomCameraNavigation::GetNavigationIndexByArea(PlayRoomObjectType type) const {
  for (const auto& w : _Waypoints)
    if (w && w->ObjectType == type) return w->NavigationIndex;
  return -1;
}

// Matches by CameraView, not by object, so objects that share a view resolve to the first waypoint
// with that view. An object without a view gives -1.
int PlayRoomCameraNavigation::GetWaypointObjectIndex(const PlayRoomObject& object) const {
  for (size_t i = 0; i < _Waypoints.size(); ++i)
    if (_Waypoints[i] && _Waypoints[i]->CameraView && _Waypoints[i]->CameraView == object.CameraView)
      return static_cast<int>(i);
  return -1;
}

// Jumps to the waypoint at once. An index out of range changes nothing, not even a running move.
void PlayRoomCameraNavigation::SetWaypoint(int index) {
  if (index < 0 || index >= static_cast<int>(_Waypoints.size())) return;
  // A stopped coroutine never reaches its own closing dispatch, so the end of the movement is
  // announced here.
  if (_LerpRoutine.IsRunning()) {
    Dispatch(std::make_shared<PlayRoomNavigationChanged>(false));
    StopCoroutine(_LerpRoutine);
  }
  _LerpRoutine = {};
  PlayRoomObject* target = _Waypoints[index].Get();
  if (target && target->CameraView && _CameraGO) {
    engine::Transform& view = target->CameraView->GetTransform();
    _CameraGO->GetTransform().SetRotation(view.Rotation());
    _CameraGO->GetTransform().SetPosition(view.Position());
  }
  _CurrentWaypoint = index;
}

void PlayRoomCameraNavigation::GoToWaypoint(int index) {
  if (index < 0 || index >= static_cast<int>(_Waypoints.size())) return;
  if (_LerpRoutine.IsRunning()) StopCoroutine(_LerpRoutine);
  // Set before the camera arrives, so a further step to the next or previous waypoint counts from
  // the destination.
  _CurrentWaypoint = index;
  _LerpRoutine = StartCoroutine(LerpToWaypoint(index));
}

// Skips inactive and destroyed objects and wraps at the end: with 4 waypoints and the current one
// at 3, step 1 tries 0. The last step is the current waypoint itself. An empty list never enters
// the loop, so there is no modulo by zero.
void PlayRoomCameraNavigation::GoToNextWaypoint() {
  int count = static_cast<int>(_Waypoints.size());
  for (int step = 1; step <= count; ++step) {
    int i = (_CurrentWaypoint + step) % count;
    if (_Waypoints[i] && _Waypoints[i]->IsActive) {
      GoToWaypoint(i);
      return;
    }
  }
}

void PlayRoomCameraNavigation::GoToPreviousWaypoint() {
  int count = static_cast<int>(_Waypoints.size());
  for (int step = 1; step <= count; ++step) {
    // In C++ the remainder of a negative number is negative, hence the added count: from 0 with 4
    // waypoints, -1 % 4 is -1, plus 4 gives 3.
    int i = ((_CurrentWaypoint - step) % count + count) % count;
    if (_Waypoints[i] && _Waypoints[i]->IsActive) {
      GoToWaypoint(i);
      return;
    }
  }
}

engine::Routine PlayRoomCameraNavigation::LerpToWaypoint(int index) {
  // Drops a drag begun before the move; its start angles would no longer fit the camera, so
  // looking around needs a new press.
  _HasStartedMovement = false;
  Dispatch(std::make_shared<PlayRoomNavigationChanged>(true));
  if (!_CameraGO || !_Waypoints[index] || !_Waypoints[index]->CameraView) co_return;
  engine::Transform& cam = _CameraGO->GetTransform();
  const engine::Vector3 start = cam.Position();
  const float startFov = _Camera ? _Camera->fieldOfView : FocusFieldOfView;
  engine::Ref<engine::SceneObject> view = _Waypoints[index]->CameraView;
  float progress = 0;
  while (progress < 1) {
    // Either object can be destroyed between two frames, so both are checked again before cam and
    // the view are used.
    if (!view || !_CameraGO) co_return;
    engine::Transform& target = view->GetTransform();
    float eased = _Curve.Evaluate(progress);
    // Rotation blends from the current rotation, not from the start, so the steps build on each
    // other. With 1.25 seconds the share is 0 at first, 0.2 at half way and close to 0.4 at the
    // end. Position and field of view are instead computed from their start values.
    cam.SetRotation(engine::Quaternion::Lerp(cam.Rotation(), target.Rotation(), progress / (2 * _AnimationTime)));
    cam.SetPosition(start + (target.Position() - start) * eased);
    if (_Camera) _Camera->fieldOfView = startFov + eased * (FocusFieldOfView - startFov);
    // Scaled by frame time, so a move lasts about _AnimationTime seconds at any frame rate: at 60
    // frames a second and 1.25 seconds, about 75 steps.
    progress += engine::Time::DeltaTime() / _AnimationTime;
    co_yield nullptr;
  }
  if (_AudioSource && _FocusClip) _AudioSource->PlayOneShot(_FocusClip);
  if (_Camera) _Camera->fieldOfView = FocusFieldOfView;
  // Cleared before the dispatch, so a listener that runs during it finds Moving() false.
  _LerpRoutine = {};
  if (!_Store || _Store->State() != PlayRoomState::MainMenu)
    Dispatch(std::make_shared<PlayRoomNavigationChanged>(false));
}

void PlayRoomCameraNavigation::Update() {
  using engine::Input;
  if (!_Initialized) {
    _IsPinching = _HasStartedMovement = false;
    _FingerDown = _FingerUp = engine::Vector2::Zero();
    return;
  }
  if (NavMethod == NavigationMethod::UserInterface) {
    if (Input::TouchCount() == 1) {
      engine::Touch t = Input::GetTouch(0);
      if (t.phase == engine::TouchPhase::Began) _FingerDown = _FingerUp = t.position;
      if (t.phase == engine::TouchPhase::Ended) {
        _FingerUp = t.position;
        if (StoreIdle()) SwipeTest();
      }
    }
    if (StoreIdle() && _InputManager && _InputManager->Click()) OnClick();
  } else {
    if (!StoreIdle()) return;
    // The pinch flag lasts until all fingers are lifted; otherwise the finger left over from a
    // pinch would start turning the camera.
    if (Input::TouchCount() == 0) _IsPinching = false;
    if (Input::TouchCount() == 2) Pinch();
    else if (_InputManager && _InputManager->Click()) OnClick();
    else ControlMovement();
  }
  if (Input::GetKeyDown(engine::KeyCode::RightArrow)) GoToNextWaypoint();
  if (Input::GetKeyDown(engine::KeyCode::LeftArrow)) GoToPreviousWaypoint();
}

// Only the dominant direction counts, and only beyond SwipeThreshold. dx is positive when the
// finger went left: from x 600 to x 400 gives 200, which is over 150 and leads to the next
// waypoint.
void PlayRoomCameraNavigation::SwipeTest() {
  float dy = std::fabs(_FingerDown.y - _FingerUp.y);
  float dx = _FingerDown.x - _FingerUp.x;
  if (dy > SwipeThreshold && dy > std::fabs(dx)) {
    _FingerUp = _FingerDown;  // vertical: nothing moves
  } else if (std::fabs(dx) > SwipeThreshold && std::fabs(dx) > dy) {
    if (dx > 0) OnSwipeRight();
    else OnSwipeLeft();
    _FingerUp = _FingerDown;
  }
}

void PlayRoomCameraNavigation::OnClick() {
  engine::EventSystem* events = engine::EventSystem::Current();
  // Taps on interface elements, and taps while one of the dialogs below is open, must not reach
  // the room behind them.
  if (events && events->IsPointerOverGameObject()) return;
  if (AppRaterRenderer::HasInstance() || ParentGate::HasInstance()) return;
  if (MessageBox::HasInstance() && MessageBox::Instance()->Active) return;
  if (!_Camera || !_InputManager) return;
  engine::Vector2 p = _InputManager->Position();
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(_Camera->ScreenPointToRay({p.x, p.y, 0}), hit)) return;
  engine::SceneObject& hitObject = hit.collider->Object();
  // A drawing is tested first, so tapping it opens it whatever object is in focus.
  if (auto* drawing = hitObject.GetComponent<PlayRoomDrawingRenderer>()) {
    drawing->Open();
    return;
  }
  // The loop runs over a copy, so it stays valid if a dispatch leads to a new list being loaded.
  auto objects = _NavigationObjects;
  for (const auto& ref : objects) {
    PlayRoomObject* o = ref.Get();
    if (!o || o->Collider.Get() != hit.collider) continue;
    int index = GetWaypointObjectIndex(*o);
    if (index == -1) continue;
    if (index == _CurrentWaypoint) Dispatch(std::make_shared<PlayRoomObjectSelected>(o->ObjectType, index));
    else GoToWaypoint(index);
  }
}

void PlayRoomCameraNavigation::Pinch() {
  using engine::Input;
  engine::Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
  engine::Vector2 qa = a.position - a.deltaPosition, qb = b.position - b.deltaPosition;
  float previous = (qa - qb).Magnitude(), now = (a.position - b.position).Magnitude();
  // Fingers moving apart narrow the field of view, which zooms in: from 200 to 260 pixels at 0.1
  // gives -6, so 50 becomes 44.
  if (_Camera)
    _Camera->fieldOfView =
        engine::Mathf::Clamp(_Camera->fieldOfView + (previous - now) * _PerspectiveZoomSpeed, ZoomMin, ZoomMax);
  _IsPinching = true;
}

void PlayRoomCameraNavigation::ControlMovement() {
  if (_IsPinching || _LerpRoutine.IsRunning() || !_CameraGO || !_InputManager) return;
  using engine::Input;
  bool touching = Input::TouchCount() > 0;
  engine::TouchPhase phase = touching ? Input::GetTouch(0).phase : engine::TouchPhase::Canceled;
  bool pressed = touching ? phase == engine::TouchPhase::Began : Input::GetMouseButtonDown(0);
  bool released = touching ? (phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled)
                           : Input::GetMouseButtonUp(0);
  bool held = touching ? !released : Input::GetMouseButton(0);
  engine::Vector2 pointer = _InputManager->Position();
  if (released) {
    _HasStartedMovement = false;
    return;
  }
  if (pressed) {
    _FirstPoint = pointer;
    engine::Vector3 e = _CameraGO->GetTransform().EulerAngles();
    // Angles are kept negated during a drag and negated back in the final Euler call, so a drag of
    // no distance leaves the view unchanged.
    _XAngTemp = -e.y;
    _YAngTemp = -e.x;
    _HasStartedMovement = true;
    return;
  }
  if (!held || !_HasStartedMovement) return;
  _SecondPoint = pointer;
  // A drag over the full screen height is worth 90 degrees, and one over the full width below 180.
  // Both are measured from the press, not from the last frame.
  float y = Wrap360(_YAngTemp - (_SecondPoint.y - _FirstPoint.y) * 90.0f / engine::Screen::Height());
  // Sideways turning is reversed while the pitch, not yet limited, lies between 90 and 270.
  float s = (y > 90 && y < 270) ? -1.0f : 1.0f;
  float x = Wrap360(_XAngTemp + s * (_SecondPoint.x - _FirstPoint.x) * 180.0f / engine::Screen::Width());
  // Upward and downward limits sit on either side of 0, so they are two separate ranges: with both
  // angles at 30, 40 is pulled back to 30 and 300 is pushed up to 330.
  if (BottomAngle < y && y < 250) y = BottomAngle;
  if (150 < y && y < 360 - TopAngle) y = 360 - TopAngle;
  _XAngle = x;
  _YAngle = y;
  _CameraGO->GetTransform().SetRotation(engine::Quaternion::Euler(-y, -x, 0));
}

}  // namespace vta
