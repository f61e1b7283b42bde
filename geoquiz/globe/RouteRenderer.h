#pragma once
// The route line on the globe: the stretch completed since the tour's start stop, the markers of the
// stops, and the scrolling textures of both parts of the line.

#include <set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/media/drawing/Material.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "geoquiz/PlanetStore.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

namespace vta::Planet {

class PlanetStopRenderer;

class RouteRenderer : public Flux::FluxStoreRenderer<PlanetStore> {
 public:
  // Set in the scene.
  engine::Ref<engine::MeshRenderer> m_RouteRenderer;
  engine::Ref<engine::Transform> m_RouteStopsContainer;
  int m_CompletedAnimDirection = -1;
  int m_NotCompletedAnimDirection = -1;
  float m_CompletedAnimSpeed = 1.0f;
  float m_NotCompletedAnimSpeed = 1.0f;

  void Start() override;
  void Update() override { AnimateRouteTexture(); }
  void Refresh(Flux::EventPtr refreshEvent) override;

  void Initialize(const std::vector<PlanetRouteSegmentData>& route, int startIndex);
  // Shows the segments travelled since the start stop as completed.
  void UpdateRouteRenderer(int curWp);
  // Extends the drawn stretch by the vehicle's progress in the segment `curWp`.
  void UpdateSegment(float completed, int curWp);
  void UpdateMaterial(float start, float length);
  // Length of a segment along its waypoints' world positions.
  static float GetSegmentDistance(const std::vector<RouteWaypoint>& wps);
  float CalculateRouteTotalDistance() const;
  void AnimateRouteTexture();

  float StartPoint() const { return m_StartPoint; }
  float EndPoint() const { return m_EndPoint; }
  float RouteLength() const { return m_RouteLength; }
  int StartIndex() const { return m_StartIndex; }
  const std::set<int>& CompletedSegments() const { return m_Completed; }
  engine::Vector2 CompletedOffset() const { return m_CompletedOffset; }
  engine::Vector2 NotCompletedOffset() const { return m_NotCompletedOffset; }

 private:
  std::vector<PlanetStopRenderer*> m_RouteStops;
  engine::MaterialPropertyBlock m_PropBlock;
  std::vector<PlanetRouteSegmentData> m_Route;
  int m_StartIndex = 0;
  float m_RouteLength = 0;
  float m_StartPoint = 0;
  float m_EndPoint = 0;
  bool m_Initialized = false;
  std::set<int> m_Completed;
  engine::Vector2 m_CompletedOffset;
  engine::Vector2 m_NotCompletedOffset;
};

}  // namespace vta::Planet
