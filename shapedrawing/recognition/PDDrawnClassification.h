#pragma once
// What happens to a finished drawing: once no stroke is in progress, it gets a random colour and
// explosion effect, is photographed by the print camera and recognised; a recognised drawing loses its
// hand-drawn line for a clean coloured shape that can be dragged, an unrecognised one keeps its line,
// coloured.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineState.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "shapedrawing/physics/PDSheets.h"
#include "shapedrawing/recognition/PDShapeEvaluator.h"

namespace engine {
class Camera;
class LineRenderer;
class Text;
}  // namespace engine

namespace VTPhysicsDrawings {

class PDCustomDrawingManagerSettings;

// The print camera's layer: the lowest layer its camera shows.
class PrintCameraLayer : public engine::Component {
 public:
  static constexpr const char* EmptyMaskError = "Camera from Print Object Camera must show objects of at least one layer!";

  // The camera to draw again after a print (else the scene's main camera).
  engine::Ref<engine::Camera> MainCamera;
  // Optional UI taken into the picture on request.
  engine::Ref<engine::SceneObject> PrintCanvas;

  int TargetLayer() const { return _TargetLayer; }
  // Throws std::logic_error when the camera's culling mask is empty.
  void Start() override;

 protected:
  int _TargetLayer = 0;
  engine::Ref<engine::Camera> _Camera;
  int _PrintCanvasLayer = 0;
};

// Renders the objects of its layer into a screen-sized picture.
class PDPrintCamera : public PrintCameraLayer {
 public:
  // The picture, row 0 at the top of the screen.
  PDPicture PrintObjectToTexture(bool includeUI);
};

class PDShapeCollisionDetector;

// What every finished drawing is given: a colour and an explosion effect picked at random, and the distance
// below which its line is closed into a loop.
struct DrawnClassificationSettings {
  float MaximumClosedLineDistance = 0.6f;
  std::vector<std::string> ParticleSystems;
  std::vector<engine::Color> Colors{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 1},
                                    {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}, {0, 1, 1, 1}};

  // Picks the colour and the effect into the detector; returns the colour.
  engine::Color Arm(PDShapeCollisionDetector& detector) const;
  // Closes a line of more than five points whose ends are nearer than MaximumClosedLineDistance.
  void CloseIfNear(engine::LineRenderer& line) const;
};

class PDDrawnClassification : public PDSheetSceneObject, public DrawnClassificationSettings {
 public:

  void Awake() override;
  void OnDestroy() override;

  engine::Routine Classify();
  // Replaces the line by the shape's object; false when the shape has no mesh.
  bool DrawShape(const PDShape& shape, const engine::Color& color);
  // The smallest (c·x + s·y, c·y + s·x) over the points, c and s of `angle` degrees.
  engine::Vector3 GetTopLeft(const std::vector<engine::Vector3>& points, float angle) const;
  // The recognised shape, once classified (null before, or for a line of five points or fewer).
  const std::shared_ptr<PDShape>& Shape() const { return _Shape; }
  bool Classified() const { return _Classified; }

 private:
  // The shape label shared by every drawing: the first UI text found.
  static inline engine::EngineLocal<engine::Ref<engine::Text>> s_Text;
  engine::Ref<engine::Camera> _MainCamera;
  engine::Ref<PDCustomDrawingManagerSettings> _Settings;
  std::shared_ptr<PDShape> _Shape;
  bool _Classified = false;
};

}  // namespace VTPhysicsDrawings
