#pragma once
// The animated drawings' sheets. One sheet is shown at a time, loaded by name from the host; the
// step-by-step sheet guides the child to draw a picture stroke by stroke, each stroke standing for one
// step, and then hands the strokes to the sheet's animated figure: each becomes a child of the figure's
// part for its step, so the figure's own animation moves the child's lines.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "shapedrawing/animated/ADEngine.h"
#include "shapedrawing/physics/PDSheets.h"

namespace engine {
class Button;
class Image;
class LineRenderer;
class Sprite;
class Texture2D;
}  // namespace engine

namespace VTAnimatedDrawings {

using VTPhysicsDrawings::HelperPositions;
using VTPhysicsDrawings::SheetDrawLocations;

// A drawing page: the root of every sheet template. Its base behaviour is the physics drawings' page's.
class ADSheet : public VTPhysicsDrawings::PDSheet {
 public:
  virtual std::shared_ptr<engine::Sprite> CurrentStepImg() const { return nullptr; }
};

enum class StepByStepType { StepByStep = 0, LimitedSteps = 1, UnlimitedSteps = 2 };

// How a stroke would be compared with a step picture (no comparison is made).
enum class MatchAlgorythm { MatchShapes = 0, Distance = 1 };

struct ADStep {
  std::string name;
  std::shared_ptr<engine::Texture2D> texture;
  std::vector<engine::Ref<engine::LineRenderer>> DrawnSteps;
  MatchAlgorythm algorythm = MatchAlgorythm::Distance;
  bool compareConvexHull = false;
  float matchI1Value = 0.04f;
  float matchI2Value = 0.0f;
  float matchI3Value = 0.04f;
  float maxDistance = 10.0f;

  const std::string& Name() const { return name; }
  const std::shared_ptr<engine::Texture2D>& Texture() const { return texture; }
  // The score of a distance: 100 near 0, falling with the square of d / maxDistance.
  float ResultInterpolation(float d) const;
  // The step picture in black and white (alpha below 0.1 white, the rest black), as prepared.
  std::shared_ptr<engine::Texture2D> _contourPicture;
};

class ADDrawStepByStep : public ADSheet {
 public:
  std::string Name;
  StepByStepType Type = StepByStepType::StepByStep;
  std::shared_ptr<engine::Texture2D> Final;
  // Template path of the animated figure; empty: the strokes go to an empty object named Name.
  std::string Skeleton;
  std::vector<ADStep> _AdSteps;
  engine::Color GoodMatchColor{0, 0.8f, 0, 1}, NearGoodMatchColor{1, 0.6f, 0, 1}, BadMatchColor{1, 0, 0, 1},
      FinalColor{0, 0, 0, 1};
  bool Repeatable = false;

  bool IsDone = false;

  void Awake() override;

  std::shared_ptr<engine::Sprite> CurrentStepImg() const override;
  std::shared_ptr<engine::Sprite> FinalSprite() const override { return _final; }
  void Show(bool show) override;
  bool ShowDoneButton() const override;
  engine::Routine PreProcessSheet() override;
  void ProcessDraw(engine::LineRenderer* stroke) override;
  bool EnableDrawingManager() const override { return !IsDone || Repeatable; }
  void ResetSheet() override;
  void ProcessDoneButton() override;
  bool ShowHelperImage() const override;
  bool HasBeenProcessed() const override { return _processed; }

  void AssembleDrawing();
  void ChangeLineColors(engine::LineRenderer* stroke, float score) const;
  engine::Routine HideResultOnClick(bool calledOnClassify);
  engine::Routine AssembleDrawingOnEndOfFrame();
  // For each row (stroke), the column (step) of the cheapest one-to-one assignment, cost 100 − score.
  static std::vector<int> HungarianAlgorythm(const std::vector<std::vector<float>>& rows);

  int CurrentStepIndex() const { return _currentStep; }
  engine::SceneObject* Result() const { return _result.Get(); }
  bool Classifying() const { return _classifying; }

 private:
  bool _classifying = false;
  int _currentStep = 0;
  std::vector<std::vector<float>> _multiStepClassification;
  std::vector<engine::Ref<engine::LineRenderer>> _lineRenderers;
  engine::Ref<engine::SceneObject> _result;
  bool _processed = false;
  bool _active = false;
  std::shared_ptr<engine::Sprite> _final;
  std::vector<std::shared_ptr<engine::Sprite>> _steps;
};

// On the root of a skeleton template: the part of the figure that carries each step's stroke.
class ADStepMapper : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> StepParents;
};

// On the stroke template: a finished stroke goes to the sheet holder.
class ADDrawnStep : public ADSheetSceneObject {
 public:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Classify();
};

class ADSheetHolder : public engine::Component {
 public:
  static constexpr float HelperDelay = 0.5f;

  engine::Ref<engine::Button> DoneButton;
  engine::Ref<engine::Image> CenterStepImage, CenterGhostImage;
  engine::Ref<engine::SceneObject> LeftSheetCover;
  std::vector<std::string> sheetsNames;

  ADSheet* CurrentSheet() const { return _currentSheet.Get(); }
  int CurrentSheetIndex() const { return _currentSheetIndex; }

  void Start() override;
  void OnLowMemory() override;

  // Throws std::out_of_range for an index outside the sheet names.
  void LoadSheet(int sheetIndex, bool start);
  void Next();
  void Previous();
  void Done();
  void Reset();
  void ProcessDraw(engine::LineRenderer* stroke);
  // Throws std::out_of_range for a helper position outside the three.
  void UpdateHelpers(bool animate = false);

 private:
  engine::Routine StartUp();
  engine::Routine ShowHelpersLater(bool ghost, bool step);
  void SetManagerActive();
  int _currentSheetIndex = 0;
  engine::Ref<engine::SceneObject> _currentInstance;
  engine::Ref<ADSheet> _currentSheet;
  engine::Ref<ADDrawingManager> drawingManager;
  engine::TaskHandle _helpers;
};

}  // namespace VTAnimatedDrawings
