#pragma once
// The globe: geographic positions to world positions, the scene effects of zooming in and out, and the
// advance of the tour's current stop when the vehicle arrives (ending the tour back at the start stop).

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Bounds.h"
#include "engine/math/Math.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "geoquiz/PlanetStore.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace vta {
class MasterEffectsController;
}

namespace vta::Planet {

class PlanetBackgroundMusicRenderer;

class PlanetRenderer : public Flux::FluxStoreRenderer<PlanetStore> {
 public:
  // Set in the scene.
  engine::Ref<engine::Animator> m_CameraAnimator;
  engine::Ref<MasterEffectsController> m_MasterEffects;
  // The globe object; it carries the globe mesh.
  engine::Ref<engine::Transform> m_PlanetTransform;
  engine::Ref<PlanetBackgroundMusicRenderer> m_MusicRenderer;

  void Start() override;
  void Refresh(Flux::EventPtr refreshEvent) override;

  // The world position of (latitude, longitude) lifted `altitude` above the surface (in mesh units).
  engine::Vector3 ConvertGeoPositionToWorld(engine::Vector2 geoPosition, float altitude) const;
  // The unit vector from the globe's centre to the point.
  engine::Vector3 CalculateNormal(engine::Vector3 worldPosition) const;
  // Reads the bounds of the globe mesh again.
  void GetPlanetBounds();
  const engine::Bounds& PlanetBounds() const { return m_PlanetBounds; }

  void ZoomIn(std::function<void()> callback);
  void ZoomOut();
  engine::Routine ZoomInPlanet(std::function<void()> callback);
  engine::Routine ZoomOutPlanet();

 private:
  engine::Bounds m_PlanetBounds;
};

}  // namespace vta::Planet
