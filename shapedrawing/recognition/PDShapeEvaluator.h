#pragma once
// Recognition of a drawing from its picture: the picture is turned into one outer contour, and the contour
// is tested, in a fixed order, for a circle, a triangle, a square or rectangle, a pentagon, a hexagon, a
// five-pointed star and the scene's custom shapes (defined by template pictures). The first test that
// holds decides; otherwise the drawing is a plain, unrecognised shape.
//
// Pictures are RGBA rows, row 0 at the top; contours are integer points in picture pixels. The tuning
// values are the scene's; factors and tolerances are percentages.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/media/images/Texture2D.h"
#include "shapedrawing/engine/PDShapes.h"

namespace engine {
class Camera;
}  // namespace engine

namespace VTPhysicsDrawings {

using PDPoint = engine::Vector2Int;
using PDContour = std::vector<PDPoint>;
using PDPicture = engine::ImageCodec::Image;

struct PDSize {
  int width = 0;
  int height = 0;
};

// What defines a custom shape: its template picture, the maxima of the Hu-moment distances (0 or less
// disables that test), its convexity, its fewest sides and its name.
struct CustomShapeFields {
  PDSize Size;
  std::shared_ptr<engine::Texture2D> Texture;
  float MaxI1Value = 0, MaxI2Value = 0, MaxI3Value = 0;
  bool IsConvex = true;
  int ApproxPolyMinimumSides = 0;
  std::string ShapeName;

  const std::string& Description() const { return ShapeName; }
};

// The evaluator's tuning, set by the scene.
struct ShapeEvaluatorSettings {
  float MaximumApproxPolygonFactor = 3.0f;
  float SmallMaximumApproxPolygonFactor = 5.0f;
  float SmallPolygonLength = 200.0f;
  float BigMaximumApproxPolygonFactor = 2.0f;
  float BigPolygonLength = 4000.0f;
  float MaximumRegularPolygonApprox = 70.0f;
  float MaximumApproxCirclePolygonFactor = 0.5f;
  float MaximumApproxCircleRadiusFactor = 82.0f;
  // How much larger (percent) than its few-corner approximation a round outline may be and still count as
  // that polygon rather than a circle.
  float MaximumPolygonAreaExcess = 8.0f;
  int CircleSides = 40;
};

// A shape defined by a template picture: a contour matches when its polygon has the template's convexity
// and at least its number of sides, and its Hu-moment distances to the template stay below the maxima.
class PDCustomShapeDefinition : public CustomShapeFields {
 public:
  std::shared_ptr<PDContour> _contour;

  // Extracts the template's contour once.
  void Initialize();
  // The contour of a texture (copied top row first); with `main` the definition's Size becomes its size.
  PDContour GetContour(const engine::Texture2D& texture, bool main);
  bool Match(const PDContour& contour) const;
  std::shared_ptr<PDShape> BuildShape() const;
};

class PDShapeEvaluator : public engine::Component, public ShapeEvaluatorSettings {
 public:
  std::vector<std::shared_ptr<PDCustomShapeDefinition>> _CustomShapes;
  engine::Ref<engine::Camera> _MainCamera;

  void Start() override;
  void OnLowMemory() override;

  // The recognised shape, or a plain PDShape (IsRecognized false) named "Unknown".
  std::shared_ptr<PDShape> Classify(const PDPicture& picture, bool debug = false) const;
  void AddCustomShape(std::shared_ptr<PDCustomShapeDefinition> definition);

  // The contour whose convex hull has the longest perimeter (empty when the picture shows nothing).
  static void RetrieveContour(const PDPicture& picture, PDContour& contour, bool debug = false);
  static void RetrieveApproxPoly(const PDContour& contour, PDContour& approxPoly, double approximationFactor,
                                 double smallPolygonLength, double smallApproximationFactor,
                                 double bigPolygonLength, double bigApproximationFactor);
  // With the evaluator's own polygon factors.
  void RetrieveApproxPoly(const PDContour& contour, PDContour& approxPoly) const;

  static engine::Vector2 CentroidVector(const PDContour& points);
  static float MeanRadius(const PDContour& points, engine::Vector2 centroid);
  float ConvertPixelToWorldUnit(float pixels) const;
  std::vector<engine::Vector3> ConvertPointToWorldVector(const PDContour& points) const;
  static void ComputePolyDimensionsAndAngles(const PDContour& points, std::vector<float>& dimensions,
                                             std::vector<float>& angles);
  bool RegularPolygon(const std::vector<float>& angles, float regularAngle) const;
  // Whether the outline is one of the few-cornered polygons (3 to 6 corners at the usual approximation)
  // with straight sides between the corners, not a round line that a coarse approximation cuts into one.
  bool StraightSided(const PDContour& contour) const;

  // Comparison helpers the activity does not call.
  // The Hu-moment distances (methods 1, 2, 3) of two contours. With a debug picture: both drawn 5 pixels
  // thick on black, each centred in a picture as large as the larger bounding box, a green and b red.
  static std::array<float, 3> MatchShapes(const PDContour& a, const PDContour& b, PDPicture* debugPicture = nullptr);
  static float HausdorffDistance(const PDContour& a, const PDContour& b);
  static PDPoint CentroidPoint(const PDContour& points);
  // The symmetric distance of two point sets after fitting: with `scale`, a is scaled to b's bounding box
  // (the larger of the two ratios), and both are centred on the middle of the larger box.
  static float GetHausdorffDistance(const PDContour& a, const PDContour& b, bool scale);
  // The same for two groups of contours joined into one set each; for each contour i of A, abRelation[i]
  // is the contour of B nearest to it and abClassification[i] that distance.
  static float GetHausdorffDistance(const std::vector<PDContour>& listsA, const std::vector<PDContour>& listsB,
                                    std::vector<int>& abRelation, std::vector<float>& abClassification);
};

// Registers the scene's custom shapes with the store one physics step after start.
class PDCustomShapesHelper : public engine::Component {
 public:
  std::vector<std::shared_ptr<PDCustomShapeDefinition>> _PdCustomShapes;

  void Start() override;

 private:
  engine::Routine Register();
};

}  // namespace VTPhysicsDrawings
