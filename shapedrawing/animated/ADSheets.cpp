/*
 * Runs the drawing sheets: loads one at a time, feeds it the finished strokes and joins them into
 * a single result object. ADDrawnStep waits for the finger to lift and hands its line to
 * ADSheetHolder::ProcessDraw, which passes it to the current sheet and then refreshes the manager,
 * cover and helper pictures. ADDrawStepByStep counts strokes and assembles the drawing when the
 * count reaches the number of steps, or on the Done button for unlimited sheets. Assembly
 * announces ADDrawingComplete. Because IsDone stays set afterwards, the next stroke first resets
 * the sheet.
 */
#include "shapedrawing/animated/ADSheets.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/media/drawing/LineRenderer.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/images/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "shapedrawing/animated/ADStore.h"

namespace VTAnimatedDrawings {

namespace {

std::shared_ptr<engine::Sprite> WholeSprite(const std::shared_ptr<engine::Texture2D>& texture) {
  if (!texture) return nullptr;
  return engine::Sprite::Create(texture,
                                engine::Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())),
                                {0.5f, 0.5f}, 100.0f);
}

// Without a store this is false, which turns off score colours, stroke matching and the wait for
// preprocessing.
bool UseStepEvaluation() { return ADStore::InstanceExists() && ADStore::Instance()->UseStepEvaluation(); }

void SetActive(engine::Component* component, bool active) {
  if (component) component->Object().SetActive(active);
}

}  // namespace

// ---- steps ----

float ADStep::ResultInterpolation(float d) const {
  // Turns a distance into a score from 0 to 100. Anything under 0.1 scores 100; beyond that the
  // score falls with the square of d / maxDistance. With maxDistance 2, a distance of 1 gives
  // 87.5, 2 gives 50, and 3 would be negative and is held at 0. A maxDistance of zero or less
  // leaves only the near-exact case with a score.
  if (std::fabs(d) < 0.1f) return 100.0f;
  if (maxDistance > 0) return std::max(0.0f, 100.0f - 50.0f * (d / maxDistance) * (d / maxDistance));
  return 0.0f;
}

// ---- the step-by-step sheet ----

void ADDrawStepByStep::Awake() {
  SheetSceneObjects = {};
  _currentStep = 0;
  IsDone = false;
  _multiStepClassification.clear();
  _lineRenderers.clear();
  _final = WholeSprite(Final);
  _steps.clear();
  // The sprites are made before PreProcessSheet can drop the step textures. For other helper
  // positions _steps stays empty and CurrentStepImg returns null.
  if (HelperPosition == HelperPositions::Center)
    for (const ADStep& step : _AdSteps) _steps.push_back(WholeSprite(step.texture));
}

std::shared_ptr<engine::Sprite> ADDrawStepByStep::CurrentStepImg() const {
  // Past the last step (more strokes than steps on an unlimited sheet) there is no picture.
  if (_currentStep < 0 || _currentStep >= static_cast<int>(_steps.size())) return nullptr;
  return _steps[static_cast<size_t>(_currentStep)];
}

bool ADDrawStepByStep::ShowDoneButton() const {
  // The other sheet types finish by stroke count in ProcessDraw, so they need no button.
  // _classifying hides it while an assembly is pending.
  return Type == StepByStepType::UnlimitedSteps && !IsDone && !_classifying;
}

bool ADDrawStepByStep::ShowHelperImage() const {
  return Type == StepByStepType::UnlimitedSteps || Repeatable || !IsDone;
}

void ADDrawStepByStep::Show(bool show) {
  ADSheet::Show(show);
  _active = show;
  if (!IsDone || !_result) return;
  // The true argument takes in inactive children as well, since HideResultOnClick may have
  // switched the result off.
  for (auto* freeze : _result->GetComponentsInChildren<ADFreezeMoving>(true)) engine::Destroy(freeze);
  if (Repeatable && IsActiveAndEnabled()) StartCoroutine(HideResultOnClick(false));
  _classifying = false;
}

// Prepares the contour pictures, pausing while the sheet is hidden or a finger is down so the
// pixel work stays out of a stroke. When neither holds, the loop does not yield and the steps are
// handled in one go.
engine::Routine ADDrawStepByStep::PreProcessSheet() {
  for (ADStep& step : _AdSteps) {
    while (!_active || ADFreezeMoving::Freeze()) co_yield engine::WaitForEndOfFrame{};
    // The step picture in black and white: transparent pixels white, the drawing black.
    if (step.texture) {
      auto copy = std::make_shared<engine::Texture2D>(step.texture->Width(), step.texture->Height());
      std::vector<engine::Color32> pixels(step.texture->Pixels().begin(), step.texture->Pixels().end());
      // Only alpha decides: 25 becomes white, 26 becomes black, whatever the pixel's colour was.
      for (engine::Color32& p : pixels)
        p = p.a < 26 ? engine::Color32(255, 255, 255, 255) : engine::Color32(0, 0, 0, 255);
      copy->SetPixels32(pixels);
      copy->Apply();
      step._contourPicture = copy;
      if (Type == StepByStepType::UnlimitedSteps) step.texture = nullptr;
    }
  }
  // Releases AssembleDrawingOnEndOfFrame, which waits for this flag when step evaluation is on.
  _processed = true;
}

void ADDrawStepByStep::ProcessDraw(engine::LineRenderer* stroke) {
  // Must come before the new stroke is added, or the reset would clear its records along with the
  // old drawing's.
  if (IsDone) ResetSheet();
  if (!stroke) return;
  AddSceneObject(&stroke->Object());
  if (Type == StepByStepType::LimitedSteps || Type == StepByStepType::UnlimitedSteps) _lineRenderers.emplace_back(stroke);
  switch (Type) {
    case StepByStepType::StepByStep: {
      if (_currentStep < static_cast<int>(_AdSteps.size())) {
        ADStep& step = _AdSteps[static_cast<size_t>(_currentStep)];
        // A line left over for this step is destroyed first, so the step keeps exactly one;
        // AssembleDrawing takes over only steps with a single line.
        for (const auto& earlier : step.DrawnSteps)
          if (auto* line = earlier.Get()) engine::Destroy(line);
        step.DrawnSteps.clear();
        step.DrawnSteps.emplace_back(stroke);
      }
      ChangeLineColors(stroke, 100);
      break;
    }
    case StepByStepType::LimitedSteps:
      // One row per stroke, one column per step, filled with zeros. Equal scores make the matching
      // fall back to drawing order.
      _multiStepClassification.emplace_back(_AdSteps.size(), 0.0f);
      break;
    case StepByStepType::UnlimitedSteps:
      break;
    default:
      throw std::out_of_range("StepByStepType is out of range");
  }
  // Counted before the test: on a sheet with four steps the fourth stroke makes this 4 and
  // triggers assembly.
  ++_currentStep;
  if (Type != StepByStepType::UnlimitedSteps && _currentStep == static_cast<int>(_AdSteps.size())) {
    engine::Log::Info("Finish Step Drawing");
    AssembleDrawing();
  }
}

void ADDrawStepByStep::ChangeLineColors(engine::LineRenderer* stroke, float score) const {
  if (!stroke) return;
  engine::Color color = FinalColor;
  // Both limits are strict: a score of exactly 50 gets the near-match colour, and 0 gets the
  // bad-match colour.
  if (UseStepEvaluation()) color = score > 50 ? GoodMatchColor : score > 0 ? NearGoodMatchColor : BadMatchColor;
  stroke->SetColors(color, color);
}

// Closes the drawing in three stages: settle which line belongs to which step, replace the
// previous result object, then move the lines under the new one. The throw for an unknown type
// comes before any state changes.
void ADDrawStepByStep::AssembleDrawing() {
  switch (Type) {
    case StepByStepType::StepByStep:
      break;
    case StepByStepType::UnlimitedSteps:
      _lineRenderers.clear();
      break;
    case StepByStepType::LimitedSteps:
      if (UseStepEvaluation()) {
        const std::vector<int> assignment = HungarianAlgorythm(_multiStepClassification);
        for (ADStep& step : _AdSteps) {
          // Lines kept from before are destroyed unless they are also among the current strokes,
          // which are about to be assigned again.
          for (const auto& earlier : step.DrawnSteps)
            if (auto* line = earlier.Get(); line && std::find_if(_lineRenderers.begin(), _lineRenderers.end(), [&](const auto& r) {
                                                        return r.Get() == line;
                                                      }) == _lineRenderers.end())
              engine::Destroy(line);
          step.DrawnSteps.clear();
        }
        for (size_t k = 0; k < _lineRenderers.size() && k < assignment.size(); ++k) {
          const int j = assignment[k];
          // An unmatched stroke has -1 and is left without a step, so it is not moved into the
          // result below.
          if (j < 0 || j >= static_cast<int>(_AdSteps.size())) continue;
          ChangeLineColors(_lineRenderers[k].Get(), _multiStepClassification[k][static_cast<size_t>(j)]);
          _AdSteps[static_cast<size_t>(j)].DrawnSteps.push_back(_lineRenderers[k]);
        }
      }
      break;
    default:
      throw std::out_of_range("StepByStepType is out of range");
  }
  _currentStep = 0;
  IsDone = true;
  if (engine::SceneObject* earlier = _result.Get()) {
    RemoveSceneObject(earlier);
    engine::Destroy(earlier);
  }
  // An empty Skeleton, or one that cannot be instantiated, is replaced by a plain object carrying
  // the sheet's name.
  engine::SceneObject* result = Skeleton.empty() ? nullptr : engine::Instantiate(Skeleton);
  if (!result) result = engine::SceneObject::Create(Name);
  result->GetTransform().SetParent(&GetTransform(), false);
  result->GetTransform().SetLocalPosition({0, 0, 0});
  result->GetTransform().SetLocalScale({1, 1, 1});
  _result = result;
  AddSceneObject(result);
  auto* mapper = result->GetComponent<ADStepMapper>();
  for (size_t j = 0; j < _AdSteps.size(); ++j) {
    ADStep& step = _AdSteps[j];
    // Steps with no line or several are passed over, as are lines whose object is already being
    // destroyed.
    engine::LineRenderer* stroke = step.DrawnSteps.size() == 1 ? step.DrawnSteps.front().Get() : nullptr;
    if (!stroke || stroke->Object().IsDestroying()) continue;
    engine::SceneObject& object = stroke->Object();
    // The line leaves the sheet's own objects because it now belongs to the result, which was
    // added in its place.
    RemoveSceneObject(&object);
    object.SetName(step.name);
    stroke->SetColors(FinalColor, FinalColor);
    // The mapper may be absent or have fewer parents than there are steps; the line then hangs
    // directly under the result.
    engine::SceneObject* part = mapper && j < mapper->StepParents.size() ? mapper->StepParents[j].Get() : nullptr;
    object.GetTransform().SetParent(part ? &part->GetTransform() : &result->GetTransform(), true);
    step.DrawnSteps.clear();
  }
  if (Repeatable) StartCoroutine(HideResultOnClick(true));
  // Sent last, so observers find the result fully put together.
  Dispatch<ADDrawingComplete>(Name);
}

// Hides the result at the next press. When called from Show, a finger may still be down from the
// tap that turned the page, so that press is waited out first. The result is only deactivated; the
// sheet itself is reset by the next stroke.
engine::Routine ADDrawStepByStep::HideResultOnClick(bool calledOnClassify) {
  if (!calledOnClassify)
    while (ADFreezeMoving::Freeze()) co_yield engine::WaitForEndOfFrame{};
  while (!ADFreezeMoving::Freeze()) co_yield engine::WaitForEndOfFrame{};
  if (engine::SceneObject* result = _result.Get()) result->SetActive(false);
}

void ADDrawStepByStep::ResetSheet() {
  ADSheet::ResetSheet();
  _currentStep = 0;
  // A HideResultOnClick still waiting now finds nothing to hide, unless another drawing has been
  // assembled meanwhile.
  _result = nullptr;
  for (ADStep& step : _AdSteps) step.DrawnSteps.clear();
  _lineRenderers.clear();
  _multiStepClassification.clear();
  IsDone = false;
  _classifying = false;
}

void ADDrawStepByStep::ProcessDoneButton() {
  if (_classifying) return;
  // Set at once rather than in the coroutine: it blocks a second tap, and ADSheetHolder::Done
  // reads ShowDoneButton straight after this call.
  _classifying = true;
  StartCoroutine(AssembleDrawingOnEndOfFrame());
}

engine::Routine ADDrawStepByStep::AssembleDrawingOnEndOfFrame() {
  co_yield engine::WaitForEndOfFrame{};
  while (!_processed && UseStepEvaluation()) co_yield nullptr;
  AssembleDrawing();
  _classifying = false;
}

// Matches strokes to steps so that the total score is highest, returning a step index per stroke
// or -1. Scores {90, 80} and {85, 10} give costs {10, 20} and {15, 90}. Stroke 0 first takes step
// 0; stroke 1 then pushes it to step 1, and the result is {1, 0}, with a total of 165 instead of
// 100.
std::vector<int> ADDrawStepByStep::HungarianAlgorythm(const std::vector<std::vector<float>>& rows) {
  // The cost matrix, square (missing cells cost nothing): cost = 100 − score.
  const size_t n = rows.size();
  size_t m = 0;
  for (const auto& row : rows) m = std::max(m, row.size());
  // Padding to a square gives every stroke a column. With three strokes and two steps, the stroke
  // that lands in the third column ends up unmatched.
  const size_t size = std::max(n, m);
  if (size == 0) return {};
  std::vector<std::vector<double>> cost(size, std::vector<double>(size, 0.0));
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < rows[i].size(); ++j) cost[i][j] = 100.0 - rows[i][j];
  // Shortest augmenting paths with row and column potentials (1-based, column 0 is the sentinel). Ties go
  // to the lowest column, so equal scores keep the drawing order.
  const double kInf = std::numeric_limits<double>::infinity();
  std::vector<double> u(size + 1, 0), v(size + 1, 0);
  // p[j] is the row matched to column j, with 0 meaning free; way[j] is the column from which j
  // was reached on the current path.
  std::vector<size_t> p(size + 1, 0), way(size + 1, 0);
  for (size_t i = 1; i <= size; ++i) {
    p[0] = i;
    size_t j0 = 0;
    std::vector<double> minv(size + 1, kInf);
    std::vector<bool> used(size + 1, false);
    do {
      used[j0] = true;
      const size_t i0 = p[j0];
      double delta = kInf;
      size_t j1 = 0;
      for (size_t j = 1; j <= size; ++j) {
        if (used[j]) continue;
        const double cur = cost[i0 - 1][j - 1] - u[i0] - v[j];
        // The 0.01 margin keeps an earlier column unless a later one is clearly cheaper. With two
        // strokes and all scores 0, the result is {0, 1}.
        if (cur < minv[j] - 0.01) {
          minv[j] = cur;
          way[j] = j0;
        }
        if (minv[j] < delta - 0.01) {
          delta = minv[j];
          j1 = j;
        }
      }
      // Shifting the potentials by delta brings the cheapest unvisited column to zero reduced cost
      // while matched pairs stay at zero.
      for (size_t j = 0; j <= size; ++j) {
        if (used[j]) {
          u[p[j]] += delta;
          v[j] -= delta;
        } else {
          minv[j] -= delta;
        }
      }
      j0 = j1;
    } while (p[j0] != 0);
    // Walks the path back to the sentinel, moving each row one column along; this frees a place
    // for row i without unmatching the others.
    do {
      const size_t j1 = way[j0];
      p[j0] = p[j1];
      j0 = j1;
    } while (j0 != 0);
  }
  std::vector<int> assignment(n, -1);
  // Padding rows (above n) and padding columns (above m) are dropped here, and the 1-based columns
  // become 0-based step indices.
  for (size_t j = 1; j <= size; ++j)
    if (p[j] >= 1 && p[j] <= n && j <= m) assignment[p[j] - 1] = static_cast<int>(j - 1);
  return assignment;
}

// ---- the stroke hook ----

void ADDrawnStep::Awake() {
  if (auto* line = GetComponent<engine::LineRenderer>()) {
    // Each stroke gets a material of its own, black while drawing; without a store the default
    // sprite shader is used.
    auto material = std::make_shared<engine::Material>(ADStore::InstanceExists() ? ADStore::Instance()->PreMultiplyShader()
                                                                                 : std::string("Sprites/Default"));
    material->SetMainColor(engine::Color::Black());
    line->SetSharedMaterial(material);
  }
  Dispatch<ADPlayAudioShot>(ADAudioType::Draw, true);
  StartCoroutine(Classify());
}

engine::Routine ADDrawnStep::Classify() {
  while (ADFreezeMoving::Freeze()) co_yield engine::WaitForEndOfFrame{};
  Dispatch<ADStopAudioShot>(ADAudioType::Draw);
  ADSheetHolder* holder = ADStore::InstanceExists() ? ADStore::Instance()->SheetHolder() : nullptr;
  // A stroke discarded as too short is not handed on.
  if (holder && !Object().IsDestroying()) holder->ProcessDraw(GetComponent<engine::LineRenderer>());
}

void ADDrawnStep::OnDestroy() {
  // Covers strokes destroyed before the release, for which Classify never stops the looping sound.
  if (ADStore::InstanceExists()) Dispatch<ADStopAudioShot>(ADAudioType::Draw);
  ADSheetSceneObject::OnDestroy();
}

// ---- the sheet holder ----

void ADSheetHolder::Start() { StartCoroutine(StartUp()); }

engine::Routine ADSheetHolder::StartUp() {
  if (ADStore::InstanceExists()) drawingManager = ADStore::Instance()->DrawingManager();
  _currentSheetIndex = 0;
  co_yield nullptr;
  // The start flag is needed because the index is already 0, and LoadSheet would otherwise return
  // as if the sheet were loaded.
  LoadSheet(0, true);
  Reset();
}

void ADSheetHolder::OnLowMemory() { engine::Resources::UnloadUnusedAssets(); }

void ADSheetHolder::SetManagerActive() {
  ADSheet* sheet = CurrentSheet();
  if (auto* manager = drawingManager.Get(); manager && sheet) manager->Object().SetActive(sheet->EnableDrawingManager());
}

void ADSheetHolder::LoadSheet(int sheetIndex, bool start) {
  // An empty name list also ends here, even for index 0; Next and Previous check for that case
  // before calling.
  if (sheetIndex < 0 || sheetIndex >= static_cast<int>(sheetsNames.size()))
    throw std::out_of_range("sheetIndex is out of range: " + std::to_string(sheetIndex));
  if (!start && sheetIndex == _currentSheetIndex) return;
  if (ADSheet* old = CurrentSheet()) old->Show(false);
  if (engine::SceneObject* instance = _currentInstance.Get()) engine::Destroy(instance);
  // Cleared before the new template is looked up. If none is found the holder has no sheet, and
  // Reset, Done and ProcessDraw return early.
  _currentInstance = nullptr;
  _currentSheet = nullptr;
  _currentSheetIndex = sheetIndex;

  // The host supplies the sheet templates; the ones shipped with the activity stand in when it has none.
  const std::string& name = sheetsNames[static_cast<size_t>(sheetIndex)];
  auto& host = VTExternal::VTExternalInterface::Instance();
  std::shared_ptr<engine::TemplateBuilder> builder;
  // The host may return either a named template, whose builder is copied, or a bare builder.
  if (host.LoadResource) {
    const VTExternal::HostObject asset = host.LoadResource(name);
    if (auto named = VTExternal::HostObjectAs<engine::ObjectTemplate>(asset))
      builder = std::make_shared<engine::TemplateBuilder>(named->builder);
    else
      builder = VTExternal::HostObjectAs<engine::TemplateBuilder>(asset);
  }
  engine::SceneObject* instance = nullptr;
  if (builder) instance = engine::Instantiate(*builder, name, &GetTransform());
  else if (engine::Engine::Current().Templates().Has(name)) instance = engine::Instantiate(name, &GetTransform());
  if (!instance) {
    engine::Log::Warning("[AnimatedDrawings] No sheet template named " + name);
    return;
  }
  instance->GetTransform().SetLocalPosition({0, 0, 0});
  instance->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
  _currentInstance = instance;
  _currentSheet = instance->GetComponent<ADSheet>();
  ADSheet* sheet = CurrentSheet();
  if (!sheet) return;
  sheet->Show(true);

  SetManagerActive();
  if (auto* manager = drawingManager.Get()) {
    manager->WidthStart = sheet->LineWidth;
    manager->WidthEnd = sheet->LineWidth;
    manager->Path = sheet->DrawObjectTemplate;
  }
  SetActive(DoneButton.Get(), sheet->ShowDoneButton());
  if (auto* cover = LeftSheetCover.Get()) cover->SetActive(sheet->SheetDrawLocation == SheetDrawLocations::Right);
  UpdateHelpers();
  // Started on the sheet and not on the holder, so the coroutine belongs to the sheet it prepares.
  if (UseStepEvaluation() && !sheet->HasBeenProcessed()) sheet->StartCoroutine(sheet->PreProcessSheet());

  // The centre pictures come back half a second after the load.
  engine::Image* ghost = CenterGhostImage.Get();
  engine::Image* step = CenterStepImage.Get();
  // UpdateHelpers has just set both pictures, so these record what this sheet wants. Only pictures
  // that were shown come back after the delay.
  const bool ghostShown = ghost && ghost->Object().ActiveSelf();
  const bool stepShown = step && step->Object().ActiveSelf();
  SetActive(ghost, false);
  SetActive(step, false);
  // A timer from the previous sheet must not bring back pictures that this sheet keeps hidden.
  _helpers.Stop();
  _helpers = StartCoroutine(ShowHelpersLater(ghostShown, stepShown));

  Dispatch<ADDrawingLoaded>(sheet->FinalSprite());
  engine::Resources::UnloadUnusedAssets();
}

engine::Routine ADSheetHolder::ShowHelpersLater(bool ghost, bool step) {
  co_yield engine::WaitForSeconds{HelperDelay};
  if (ghost) SetActive(CenterGhostImage.Get(), true);
  if (step) SetActive(CenterStepImage.Get(), true);
}

void ADSheetHolder::Next() {
  Dispatch<ADChangeDrawing>();
  const int n = static_cast<int>(sheetsNames.size());
  // Wraps around: with three sheets, index 2 leads to 0. With a single sheet the index does not
  // change and LoadSheet returns without reloading.
  if (n > 0) LoadSheet((_currentSheetIndex + 1) % n, false);
}

void ADSheetHolder::Previous() {
  Dispatch<ADChangeDrawing>();
  const int n = static_cast<int>(sheetsNames.size());
  // Adding n keeps the dividend from going negative: from index 0 of three sheets, (0 - 1 + 3) % 3
  // = 2.
  if (n > 0) LoadSheet((_currentSheetIndex - 1 + n) % n, false);
}

void ADSheetHolder::Reset() {
  ADSheet* sheet = CurrentSheet();
  if (!sheet) return;
  sheet->ResetSheet();
  SetManagerActive();
  SetActive(DoneButton.Get(), sheet->ShowDoneButton());
  UpdateHelpers();
}

void ADSheetHolder::Done() {
  ADSheet* sheet = CurrentSheet();
  if (!sheet) return;
  sheet->ProcessDoneButton();
  SetManagerActive();
  SetActive(DoneButton.Get(), sheet->ShowDoneButton());
}

void ADSheetHolder::ProcessDraw(engine::LineRenderer* stroke) {
  ADSheet* sheet = CurrentSheet();
  if (!sheet) return;
  sheet->ProcessDraw(stroke);
  // Refreshed after the sheet has taken the stroke, because its step index and IsDone may just
  // have changed.
  SetManagerActive();
  if (auto* cover = LeftSheetCover.Get()) cover->SetActive(sheet->SheetDrawLocation == SheetDrawLocations::Right);
  UpdateHelpers();
}

void ADSheetHolder::UpdateHelpers(bool) {
  ADSheet* sheet = CurrentSheet();
  if (!sheet) return;
  engine::Image* ghost = CenterGhostImage.Get();
  engine::Image* step = CenterStepImage.Get();
  switch (sheet->HelperPosition) {
    case HelperPositions::None:
    case HelperPositions::Side:
      SetActive(ghost, false);
      SetActive(step, false);
      break;
    case HelperPositions::Center: {
      const bool show = sheet->ShowHelperImage();
      if (show) {
        if (ghost) ghost->sprite = sheet->FinalSprite();
        // Past the last step this is null, which clears the previous step's picture.
        if (step) step->sprite = sheet->CurrentStepImg();
      }
      SetActive(ghost, show);
      SetActive(step, show);
      break;
    }
    default:
      throw std::out_of_range("HelperPosition is out of range");
  }
}

}  // namespace VTAnimatedDrawings
