#pragma once
// The one store of the physics drawings: it reads the host context when the scene opens and passes the
// activity's actions on to its observers unchanged. It keeps no state of its own; the scene references it
// holds (drawing manager, explosion template) are read by the shape-drawing engine.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/media/images/Texture2D.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "framework/VTExternal/VTAppContextData.h"
#include "shapedrawing/physics/PDActions.h"

namespace VTPhysicsDrawings {

class PDDrawingManager;
class PDShapeEvaluator;
class PDPrintCamera;
class PDShape;
class PDCustomShapeDefinition;

class PDStore : public Flux::FluxBaseComponentStore<PDStore> {
 public:
  static constexpr const char* AnalyticsCategory = "Physics Drawings";
  static constexpr const char* StandAloneSaveFolder = "PhysicsDrawings";

  int FluxStoreID() const override { return static_cast<int>(StoreType::PDStore); }
  Flux::IFluxDispatcher& Dispatcher() override { return PDDispatcher::Instance(); }
  void Initialize() override;
  void OnDispatch(Flux::ActionPtr action) override;

  VTExternal::VTAppContextData AppContextData;
  std::string ChildID;

  // Scene references.
  engine::Ref<PDShapeEvaluator> _ShapeEvaluator;
  engine::Ref<PDDrawingManager> _DrawingManager;
  engine::Ref<PDPrintCamera> _PrintCamera;
  // Template path of the explosion object.
  std::string _ExplosionTemplate;
  // Shader of the recognised shapes' material.
  std::string _UnlitShader = "Unlit/Color";

  PDDrawingManager* DrawingManager() const { return _DrawingManager.Get(); }
  PDPrintCamera* PrintCamera() const { return _PrintCamera.Get(); }
  const std::string& ExplosionTemplate() const { return _ExplosionTemplate; }
  const std::string& UnlitShader() const { return _UnlitShader; }

  // Recognition through the scene's shape evaluator. Without one a drawing is not recognised, custom
  // shapes are dropped and no polygon is made (RetrieveApproxPoly then answers false).
  std::shared_ptr<PDShape> Classify(const engine::ImageCodec::Image& picture, bool debug) const;
  void AddCustomShape(std::shared_ptr<PDCustomShapeDefinition> definition);
  bool RetrieveApproxPoly(const std::vector<engine::Vector2Int>& contour, std::vector<engine::Vector2Int>& approxPoly) const;
  void RetrieveContour(const engine::ImageCodec::Image& picture, std::vector<engine::Vector2Int>& contour, bool debug) const;
  // Drawings on screen now: the children of the drawing manager's shapes holder (0 without one).
  int CurrentActiveShapes() const;
};

// An observer of the store: registers at start and unregisters once when destroyed, while the store exists.
class PDStoreObserver : public Flux::FluxBaseRenderer {
 public:
  void Start() override;
  void OnDestroy() override;

 protected:
  PDStore* _Store = nullptr;
  bool _Unregistered = false;
};

}  // namespace VTPhysicsDrawings
