/*
 * Links the dispatcher, the scene's components and shape recognition. Actions come in through
 * OnDispatch and the chosen ones go out to the registered observers. Calls that need the evaluator
 * look it up through its Ref each time and have a fallback for when it is absent.
 */
#include "shapedrawing/physics/PDStore.h"

#include "shapedrawing/engine/PDDrawingManager.h"
#include "shapedrawing/physics/PDHost.h"
#include "shapedrawing/recognition/PDShapeEvaluator.h"

namespace VTPhysicsDrawings {

void PDStore::Initialize() {
  AppContextData = ReadHostContext(StandAloneSaveFolder);
  // A text copy of the id just read, so it has to follow the context.
  ChildID = std::to_string(AppContextData.ChildID);
}

void PDStore::OnDispatch(Flux::ActionPtr action) {
  // These five action types alone reach the observers; another type ends here until it is added to
  // the list.
  if (Flux::Is<PDBackgroundAnimFinished>(action) || Flux::Is<PDPlayAudioShot>(action) ||
      Flux::Is<PDStopAudioShot>(action) || Flux::Is<PDReset>(action) || Flux::Is<PDShapeCreated>(action))
    EmitChanges(std::dynamic_pointer_cast<Flux::IFluxEvent>(action));
}

std::shared_ptr<PDShape> PDStore::Classify(const engine::ImageCodec::Image& picture, bool debug) const {
  if (PDShapeEvaluator* evaluator = _ShapeEvaluator.Get()) return evaluator->Classify(picture, debug);
  return std::make_shared<PDShape>();
}

void PDStore::AddCustomShape(std::shared_ptr<PDCustomShapeDefinition> definition) {
  if (PDShapeEvaluator* evaluator = _ShapeEvaluator.Get()) evaluator->AddCustomShape(std::move(definition));
}

bool PDStore::RetrieveApproxPoly(const std::vector<engine::Vector2Int>& contour,
                                 std::vector<engine::Vector2Int>& approxPoly) const {
  PDShapeEvaluator* evaluator = _ShapeEvaluator.Get();
  // A false answer leaves approxPoly as the caller passed it.
  if (!evaluator) return false;
  evaluator->RetrieveApproxPoly(contour, approxPoly);
  return true;
}

void PDStore::RetrieveContour(const engine::ImageCodec::Image& picture, std::vector<engine::Vector2Int>& contour,
                              bool debug) const {
  // A static call, so it works without an evaluator in the scene.
  PDShapeEvaluator::RetrieveContour(picture, contour, debug);
}

int PDStore::CurrentActiveShapes() const {
  PDDrawingManager* manager = _DrawingManager.Get();
  engine::Transform* holder = manager ? manager->ShapesHolder.Get() : nullptr;
  return holder ? static_cast<int>(holder->ChildCount()) : 0;
}

void PDStoreObserver::Start() {
  _Store = PDStore::Instance();
  _Store->RegisterObserver(this);
}

void PDStoreObserver::OnDestroy() {
  if (_Unregistered || !PDStore::InstanceExists()) return;
  PDStore::Instance()->UnregisterObserver(this);
  _Unregistered = true;
}

}  // namespace VTPhysicsDrawings
