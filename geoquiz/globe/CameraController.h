#pragma once
// The camera rig over the globe: the child spins the globe by dragging and zooms by pinching; the rig
// flies an introductory circuit, flies to stops, follows the travelling vehicle, saves the progress at
// each stop and chooses the start stop nearest the child's country.

#include <array>
#include <functional>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "geoquiz/PlanetStore.h"

namespace engine {
class Animator;
class ScrollRect;
class Transform;
}  // namespace engine

namespace vta::Planet {

class PlanetRenderer;

class CameraController : public Flux::FluxStoreRenderer<PlanetStore> {
 public:
  // The correction's local offset at full zoom.
  static constexpr engine::Vector3 s_ZoomTarget{1.5f, -8.0f, -3.0f};
  static constexpr float REFERENCE_DPI = 200.0f;
  static constexpr const char* ANIM_STATE = "Standby";

  // World units per second of a fly-to.
  float MovementSmooth = 2.0f;
  float ZoomSpeed = 20.0f;
  // While set and the child cannot navigate, the rig sits on m_Target.
  bool FollowTarget = false;

  // Set in the scene.
  engine::Ref<engine::ScrollRect> m_NavigationRect;
  engine::Ref<PlanetRenderer> m_PlanetRenderer;
  engine::Ref<engine::Transform> m_Target;
  engine::Ref<engine::Transform> m_NorthPole;
  engine::Ref<engine::Transform> m_CameraCorrection;
  float m_SpeedFactor = 0.05f;
  float m_InitialAnimSpeed = 4.0f;
  // Degrees per second of the circuit, by longitude / 360.
  engine::AnimationCurve m_GlobeSpeedCurve;
  engine::Ref<engine::Animator> m_MascotAnimator;
  std::array<engine::Vector2, 4> m_Route{engine::Vector2{25, 0}, engine::Vector2{25, 120}, engine::Vector2{25, 240},
                                         engine::Vector2{25, 0}};

  void LateUpdate() override;
  void Refresh(Flux::EventPtr refreshEvent) override;

  void Initialize(engine::Vector2 geoPosition, float altitude);
  // The id of the route segment whose stop is nearest the child's country (plain distance in degrees).
  int FindClosestGeoLocationInRoute() const;
  void EnableNavigation(engine::Vector2 startPosition);
  void DisableNavigation();
  engine::Routine MoveToPosition(engine::Vector2 target, std::function<void()> callback);
  engine::Routine MoveArroundTheGlobe(float timeToWait, std::function<void()> callback);
  void MoveToTargetPosition(engine::Vector2 geoPosition, std::function<void()> callback);
  void ShowGlobleCutscene(float time, std::function<void()> callback);
  void SetFixedPosition(engine::Vector2 geoPosition) { m_GeoPosition = geoPosition; }
  void ResetZoom();
  static float ScalingFactor();

  engine::Vector2 GeoPosition() const { return m_GeoPosition; }
  bool AllowNavigation() const { return m_AllowNavigation; }
  bool CutsceneMode() const { return m_CutsceneMode; }
  int CutsceneIndex() const { return m_CutsceneIndex; }
  float CurrentZoom() const { return m_CurrentZoom; }
  CameraState CurrentNavState() const { return m_CurrentNavState; }
  engine::Vector2 StartGeoLocation() const { return m_StartGeoLocation; }
  void SetStartGeoLocation(engine::Vector2 location) { m_StartGeoLocation = location; }

 private:
  void DragNavigation();
  void PinchZoom();
  void ArriveAtStop(const PlanetRouteSegmentData& segment);
  void SetStandby(bool on);

  engine::Vector2 m_GeoPosition{0, 0};
  bool m_AllowNavigation = false;
  bool m_CutsceneMode = false;
  int m_CutsceneIndex = 0;
  float m_CurrentZoom = 0;
  CameraState m_CurrentNavState = CameraState::Scroll;
  engine::Vector2 m_StartGeoLocation{0, 0};
};

}  // namespace vta::Planet
