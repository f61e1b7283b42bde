#pragma once
// The vehicle that carries the tour from stop to stop: a car, a boat or a plane by the segment, a speed
// profile along the segment, the switch between car and boat at the coast, and the arrival that tells the
// store a stop was reached.

#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "geoquiz/PlanetStore.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace engine

namespace vta::Planet {

class CameraController;
class PlanetRenderer;
class RouteRenderer;

class VehicleController : public Flux::FluxStoreRenderer<PlanetStore> {
 public:
  static constexpr const char* ANIM_CAR_PARAM = "Car";
  static constexpr const char* ANIM_BOAT_PARAM = "Boat";
  static constexpr const char* ANIM_AIRPLANE_PARAM = "Plain";
  static constexpr const char* ANIM_MOTION_PARAM = "Motion";
  static constexpr const char* ANIM_SPEED_PARAM = "Speed";

  float CarTopSpeed = 0.5f;
  float BoatTopSpeed = 0.3f;
  float AirPlaneTopSpeed = 0.9f;
  engine::AnimationCurve SpeedCurve;
  float CarTopSpeedAtTime = 0.4f;
  float BoatTopSpeedAt = 0.5f;
  float AirplaneTopSpeedAt = 0.33f;

  // Set in the scene.
  engine::Ref<CameraController> m_CameraController;
  engine::Ref<PlanetRenderer> m_PlanetRenderer;
  engine::Ref<RouteRenderer> m_RouteRenderer;
  engine::Ref<engine::Animator> m_Animator;
  std::shared_ptr<engine::AudioClip> m_CarAudioClip, m_BoatAudioClip, m_AirPlaneAudioClip, m_ShowVehicle;
  engine::Ref<engine::AudioSource> m_AudioSource;

  void Refresh(Flux::EventPtr refreshEvent) override;

  // Places the vehicle on the segment's first waypoint, chooses its kind and plays the appearance sound.
  void Initialize(const PlanetRouteSegmentData& segment);
  void ChooseVehicle();
  void UpdateVehicle(int curWp);
  void CreateSpeedCurve();
  void MoveTowardsWaypoint();
  // The distance from waypoint `index` to the segment's end along the converted coordinates.
  float GetSegmentDistance(const std::vector<RouteWaypoint>& wps, int index) const;
  engine::Routine WaitAndMoveToNextStop(float waitTime);
  void MoveToNextStop(const PlanetRouteSegmentData& segment, float waitTime);
  const std::shared_ptr<engine::AudioClip>& VehicleSound() const;
  float GetCurrentVehicleTopSpeed() const;

  VehicleType CurrentVehicle() const { return m_CurrentVehicle; }
  bool Travelling() const { return m_travelling; }

 private:
  engine::Vector3 WaypointPoint(int index) const;
  void PlaceOnStart();

  VehicleType m_CurrentVehicle = VehicleType::Car;
  float m_TravelDistance = 0;
  std::optional<PlanetRouteSegmentData> m_NextStop;
  int m_CurrentWpIndex = 1;
  bool m_ReachedStop = false;
  bool m_travelling = false;
};

}  // namespace vta::Planet
