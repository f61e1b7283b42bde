#pragma once
// The drawing pages of the physics drawings and their switcher. A page owns the scene objects that joined
// it (drawings, explosions): switching pages hides the old page's objects and shows the new one's, and a
// page reset destroys them. The sheet holder configures the drawing manager from the current page.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
class Button;
class Image;
class LineRenderer;
class Sprite;
}  // namespace engine

namespace VTPhysicsDrawings {

class PDDrawingManager;

enum class HelperPositions { None = 0, Side = 1, Center = 2 };
enum class SheetDrawLocations { Whole = 0, Right = 1 };

// One drawing page. Every page of this activity is a plain one; derived pages may bring guide images and a
// Done step.
class PDSheet : public engine::Component {
 public:
  std::string DrawObjectTemplate;
  float LineWidth = 0.2f;
  HelperPositions HelperPosition = HelperPositions::None;
  SheetDrawLocations SheetDrawLocation = SheetDrawLocations::Whole;
  std::vector<engine::Ref<engine::SceneObject>> SheetSceneObjects;

  virtual std::shared_ptr<engine::Sprite> CurrentStep() const { return nullptr; }
  virtual std::shared_ptr<engine::Sprite> FinalSprite() const { return nullptr; }
  // Sets every registered object active or inactive.
  virtual void Show(bool show);
  virtual bool ShowDoneButton() const { return false; }
  virtual engine::Routine PreProcessSheet();
  // Plain pages take no finished lines: throws std::logic_error.
  virtual void ProcessDraw(engine::LineRenderer* line);
  virtual bool EnableDrawingManager() const { return true; }
  // Destroys every registered object and starts an empty list.
  virtual void ResetSheet();
  virtual void ProcessDoneButton() {}
  virtual void AddSceneObject(engine::SceneObject* object);
  // Removes the first occurrence.
  virtual void RemoveSceneObject(engine::SceneObject* object);
  virtual bool ShowHelperImage() const { return false; }
  virtual bool HasBeenProcessed() const { return true; }
};

// Guide picture beside the page; its animator has the bool "Hidden".
class PDStepImageController : public engine::Component {
 public:
  static constexpr const char* s_Hidden = "Hidden";
  engine::Ref<engine::Image> Image;
  engine::Ref<engine::Animator> Animator;

  void Hide();
  // Frame task: with `animate` the picture is hidden first (0.5 s) when it shows, then shown again.
  engine::Routine SetImage(std::shared_ptr<engine::Sprite> sprite, bool animate);
};

class PDSheetHolder : public engine::Component {
 public:
  // The live holder; null when none (a destroyed holder counts as absent).
  static PDSheetHolder* Instance();

  engine::Ref<engine::Button> DoneButton;
  engine::Ref<engine::Image> CenterStepImage, CenterGhostImage;
  engine::Ref<engine::SceneObject> LeftSheetCover;
  engine::Ref<PDStepImageController> ImageController;
  std::vector<engine::Ref<PDSheet>> _PdSheets;
  engine::Ref<PDDrawingManager> _PdDrawingManager;

  int CurrentSheetIndex() const { return _CurrentSheetIndex; }
  PDSheet* CurrentPdSheet() const;

  // Throws std::logic_error "Duplicated Sheet Holder!" when another holder lives.
  void Start() override;
  void OnDestroy() override;
  void OnLowMemory() override;

  // Throws std::out_of_range for an index outside the pages.
  void LoadSheet(int sheetIndex, bool start);
  void Previous();
  void Next();
  void Done();
  void Reset();
  void ProcessDraw(engine::LineRenderer* line);
  // Throws std::out_of_range for a helper position outside the three.
  void UpdateHelpers(bool animate);

 private:
  void SetManagerActive();
  int _CurrentSheetIndex = 0;
};

// A scene object that joins a page: the given Target, else the holder's current page.
class PDSheetSceneObject : public engine::Component {
 public:
  engine::Ref<PDSheet> Target;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void AddToSheet(PDSheet* sheet);
  void RemoveFromSheet();
  PDSheet* Sheet() const { return _Sheet.Get(); }

 private:
  engine::Ref<PDSheet> _Sheet;
};

}  // namespace VTPhysicsDrawings
