/*
 * Turns pointer events or recorded steps into brush stamps on a render texture, and flattens that
 * texture over a background for saving. Live input and replay share the same path: both set
 * m_StartPoint and m_ControlPoint, choose painting or erasing, and draw through StampAt and
 * DrawSegmentTo. Only the live handlers dispatch steps through DispatchTexturePaint, so replaying
 * does not record the strokes again. InitializePainter comes first, because it creates the pen
 * material instance that stamping requires. m_PointerCurrentId ties a live stroke to one pointer
 * from down to up.
 */
#include "painting/engine/PaintingRenderer.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/media/images/Texture2D.h"
#include "engine/render/GL.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"
#include "painting/engine/Bezier.h"
#include "painting/engine/PaintShaders.h"
#include "painting/engine/TextureScale.h"

namespace VTPaintEngine {

namespace {

// Blend factors in the engine's numbering.
constexpr float kZero = 0;
constexpr float kSrcAlpha = 5;
constexpr float kOneMinusSrcAlpha = 10;

// Makes a render texture the target for the scope.
class ActiveTarget {
 public:
  explicit ActiveTarget(engine::RenderTexture* target) { engine::RenderTexture::SetActive(target); }
  // Resets to no target, not to the previous one, so these scopes must not be nested.
  ~ActiveTarget() { engine::RenderTexture::SetActive(nullptr); }
  ActiveTarget(const ActiveTarget&) = delete;
  ActiveTarget& operator=(const ActiveTarget&) = delete;
};

}  // namespace

void PaintingRenderer::InitializePainter(engine::AudioSource* brush) {
  RegisterPaintShaders();
  BindStore();
  m_BrushAudioSource = brush;
  if (auto* renderer = Object().GetComponent<engine::MeshRenderer>()) {
    m_CanvasMaterial = renderer->GetMaterial();
    // The mesh displays the same texture the stamps are drawn into, so strokes show without a
    // copy.
    if (m_CanvasMaterial) m_CanvasMaterial->SetMainTexture(m_RenderTexture);
  }
  // A configured pen material is cloned, so the colour and blend changes made while drawing do not
  // alter the original.
  SetPenMaterial(m_PenMaterial ? engine::Material::Instantiate(*m_PenMaterial)
                               : std::make_shared<engine::Material>(kPenShader));
  ClearCanvas();
  m_StartedDrawing = false;
  m_StartedLine = false;
  m_Initialized = true;
}

// The material must not be null, as it is used at once.
void PaintingRenderer::SetPenMaterial(std::shared_ptr<engine::Material> material) {
  m_PenMaterialInstance = std::move(material);
  m_PenMaterialInstance->SetMainTexture(BrushTexture());
  m_PenMaterialInstance->SetFloat("_BlendSrc", kSrcAlpha);
  m_PenMaterialInstance->SetFloat("_BlendDst", kOneMinusSrcAlpha);
  m_PenMaterialInstance->SetFloat("_FactorA", 1);
  // The factors set above are those for painting, and the flag has to agree: SetIsErase returns
  // early on an equal value and would otherwise leave the wrong blending in place.
  m_IsErase = false;
}

float PaintingRenderer::SlowReplayWait(const RecordedStep& step) const {
  return step.Event == PaintEvent::PointerUp ? 0.5f : 1.0f / 60.0f;
}

void PaintingRenderer::ClearCanvas() {
  if (!m_RenderTexture) return;
  ActiveTarget target(m_RenderTexture.get());
  engine::GL::Clear(true, true, engine::Color(0, 0, 0, 0));
}

void PaintingRenderer::SetIsErase(bool value) {
  if (value == m_IsErase) return;
  m_IsErase = value;
  if (!m_Initialized || !m_PenMaterialInstance) return;
  m_PenMaterialInstance->SetFloat("_Cutoff", 0);
  // Erasing adds nothing and scales the canvas colour and alpha by one minus the stamp's alpha: a
  // stamp alpha of 0.25 leaves 75% of what was there.
  m_PenMaterialInstance->SetFloat("_BlendSrc", value ? kZero : kSrcAlpha);
  m_PenMaterialInstance->SetFloat("_BlendDst", kOneMinusSrcAlpha);
  m_PenMaterialInstance->SetFloat("_FactorA", value ? 0.0f : 1.0f);
}

// Local coordinates from -0.5 to 0.5 span the canvas: on a width of 1000, local x = 0.25 gives
// pixel 750. DrawStamps projects by the render texture's size, so PaintCanvasSize has to match it
// for stamps to land under the pointer.
engine::Vector2 PaintingRenderer::CanvasPixel(engine::Vector3 worldPosition) const {
  const engine::Vector3 local = Object().GetTransform().InverseTransformPoint(worldPosition);
  const engine::Vector2 size = PaintCanvasSize();
  return {size.x * (0.5f + local.x), size.y * (0.5f + local.y)};
}

void PaintingRenderer::DrawToRenderTexture(engine::RenderTexture& renderTexture, engine::Vector3 worldPosition,
                                           const engine::Texture& texture, float lineWidth) {
  DrawStamps(renderTexture, {&worldPosition, 1}, texture, lineWidth);
}

void PaintingRenderer::DrawStamps(engine::RenderTexture& renderTexture, std::span<const engine::Vector3> worldPositions,
                                  const engine::Texture& texture, float lineWidth) {
  engine::GL::PushMatrix();
  engine::GL::LoadPixelMatrix(0, static_cast<float>(renderTexture.Width()), 0,
                              static_cast<float>(renderTexture.Height()));
  m_StampRects.clear();
  for (const engine::Vector3& worldPosition : worldPositions) {
    const engine::Vector2 p = CanvasPixel(worldPosition);
    // The rectangle starts half a width before the point, so the stamp is centred on it.
    m_StampRects.emplace_back(p.x - lineWidth / 2, p.y - lineWidth / 2, lineWidth, lineWidth);
  }
  engine::Graphics::DrawTextures(m_StampRects, texture, m_PenMaterialInstance.get());
  engine::GL::PopMatrix();
}

void PaintingRenderer::StampAt(engine::Vector3 worldPosition) { StampAlong({&worldPosition, 1}); }

// Does not choose the target itself: callers must hold an ActiveTarget on m_RenderTexture, since
// DrawStamps takes only the width and height from the texture it is given.
void PaintingRenderer::StampAlong(std::span<const engine::Vector3> worldPositions) {
  auto brush = BrushTexture();
  if (!m_RenderTexture || !brush || !m_PenMaterialInstance) return;
  DrawStamps(*m_RenderTexture, worldPositions, *brush, StampWidth());
}

RecordedStep PaintingRenderer::PointerDownStep() const {
  RecordedStep step;
  step.Event = PaintEvent::PointerDown;
  step.StartPoint = m_StartPoint;
  step.ControlPoint = m_ControlPoint;
  step.Color = StoreCurrentColor();
  step.Rubber = StoreRubberSelected();
  step.Outside = false;
  return step;
}

void PaintingRenderer::PlayBrush() {
  if (auto* brush = m_BrushAudioSource.Get()) brush->Play();
}

void PaintingRenderer::StopBrush() {
  if (auto* brush = m_BrushAudioSource.Get()) brush->Stop();
}

void PaintingRenderer::OnPointerDown(engine::PointerEventData& event) {
  if (IgnoresPointer()) return;
  // A negative id means no pointer is drawing. The first one down claims the canvas, and other
  // pointers are ignored until the id is reset.
  if (m_PointerCurrentId < 0) {
    m_PointerCurrentId = event.pointerId;
  } else if (event.pointerId != m_PointerCurrentId) {
    return;
  }
  if (!m_StartedDrawing) {
    if (OnUserStartedDrawing) OnUserStartedDrawing();
    ReportStartedDrawing();
    m_StartedDrawing = true;
  }
  SetIsErase(RubberErases() && StoreRubberSelected());
  if (m_PenMaterialInstance) m_PenMaterialInstance->SetColor("_Color", StoreCurrentColor());
  if (auto* system = engine::EventSystem::Current()) {
    // The threshold belongs to the whole event system, so it is saved here for OnPointerUp to
    // restore. At zero, even small movements count as drags.
    m_SavedDragThreshold = system->pixelDragThreshold;
    system->pixelDragThreshold = 0;
  }
  const engine::Vector3 p = event.pointerCurrentRaycast.worldPosition;
  m_StartPoint = m_ControlPoint = p;
  if (!PrepareStroke(p)) return;
  {
    ActiveTarget target(m_RenderTexture.get());
    StampAt(p);
  }
  DispatchStartDrawing();
  PlayBrush();
  DispatchTexturePaint(PointerDownStep());
  m_StartedLine = true;
}

// Draws a curve from m_StartPoint to c, bent by m_ControlPoint, then prepares both points for the
// next segment. Consecutive calls therefore form one smooth line and depend on their order.
void PaintingRenderer::DrawSegmentTo(engine::Vector3 c, bool& outsideFlag) {
  // After a drag outside, the stroke resumes at c. Moving both points there makes the length zero,
  // so one stamp is drawn and no line crosses the gap.
  if (outsideFlag) {
    m_StartPoint = m_ControlPoint = c;
    outsideFlag = false;
  }
  const float d = engine::Vector3::Distance(m_StartPoint, c);
  {
    // The segment's stamps in order, drawn together.
    m_SegmentPoints.clear();
    if (d <= 0.0f) {
      m_SegmentPoints.push_back(Bezier::GetPoint(m_StartPoint, m_ControlPoint, c, 0));
    } else {
      // The step in t is the spacing divided by the length: length 10 and spacing 2.5 give t = 0,
      // 0.25, 0.5 and 0.75. The end itself is left out, because the next segment starts there with
      // t = 0.
      const float increment = 1.0f / (d / StampSpacing());
      for (float t = 0; t < 1.0f; t += increment) m_SegmentPoints.push_back(Bezier::GetPoint(m_StartPoint, m_ControlPoint, c, t));
    }
    ActiveTarget target(m_RenderTexture.get());
    StampAlong(m_SegmentPoints);
  }
  // Taken before the two points are overwritten, as it needs the old curve. The new control point
  // continues this direction past c by 0.4 of the length, 4 units for a length of 10.
  const engine::Vector3 tangent = Bezier::GetFirstDerivative(m_StartPoint, m_ControlPoint, c, 1);
  m_ControlPoint = c + tangent.Normalized() * (d * 0.4f);
  m_StartPoint = c;
}

void PaintingRenderer::OnDrag(engine::PointerEventData& event) {
  if (IgnoresPointer() || event.pointerId != m_PointerCurrentId) return;
  // If pointer down dispatched no step, one is sent now, so that the recording has a step opening
  // the stroke before its drags. OnPointerUp does the same.
  if (!m_StartedLine) {
    DispatchTexturePaint(PointerDownStep());
    m_StartedLine = true;
  }
  if (event.pointerCurrentRaycast.gameObject.Get() != &Object()) {
    m_IsDraggingOutsideArea = true;
    RecordedStep outside;
    outside.Event = PaintEvent::Drag;
    outside.Outside = true;
    DispatchTexturePaint(outside);
    return;
  }
  DrawSegmentTo(event.pointerCurrentRaycast.worldPosition, m_IsDraggingOutsideArea);
  RecordedStep step;
  step.Event = PaintEvent::Drag;
  // DrawSegmentTo has already moved m_StartPoint to the pointer, so this is the segment's end.
  // ReplayOnDrag passes it back as the target, and the control point is computed again from there.
  step.StartPoint = m_StartPoint;
  step.ControlPoint = m_ControlPoint;
  step.Rubber = StoreRubberSelected();
  DispatchTexturePaint(step);
}

void PaintingRenderer::OnPointerUp(engine::PointerEventData& event) {
  if (IgnoresPointer() || event.pointerId != m_PointerCurrentId) return;
  if (!m_StartedLine) DispatchTexturePaint(PointerDownStep());
  m_PointerCurrentId = -1;
  if (auto* system = engine::EventSystem::Current()) system->pixelDragThreshold = m_SavedDragThreshold;
  DispatchStopDrawing();
  StopBrush();
  RecordedStep up;
  up.Event = PaintEvent::PointerUp;
  DispatchTexturePaint(up);
  m_StartedLine = false;
}

void PaintingRenderer::ReplayPointerDown(const RecordedStep& step) {
  // A replayed stroke counts as a started drawing, so the next live pointer down does not report a
  // start.
  m_StartedDrawing = true;
  // Colour and rubber come from the step, not from the store, so replay does not depend on the
  // tool selected now.
  if (m_PenMaterialInstance) m_PenMaterialInstance->SetColor("_Color", step.Color);
  m_StartPoint = step.StartPoint;
  m_ControlPoint = step.ControlPoint;
  SetIsErase(RubberErases() && step.Rubber);
  if (!PrepareStroke(m_StartPoint)) return;
  {
    ActiveTarget target(m_RenderTexture.get());
    StampAt(m_StartPoint);
  }
  DispatchStartDrawing();
  PlayBrush();
}

void PaintingRenderer::ReplayOnDrag(const RecordedStep& step) {
  if (step.Outside) {
    m_IsReplayDraggingOutsideArea = true;
    return;
  }
  DrawSegmentTo(step.StartPoint, m_IsReplayDraggingOutsideArea);
}

void PaintingRenderer::ReplayPointerUp(const RecordedStep&) {
  m_PointerCurrentId = -1;
  DispatchStopDrawing();
  StopBrush();
}

void PaintingRenderer::ReplayStep(const RecordedStep& step, bool instant) {
  switch (step.Event) {
    case PaintEvent::PointerDown: ReplayPointerDown(step); break;
    case PaintEvent::Drag: ReplayOnDrag(step); break;
    case PaintEvent::PointerUp: ReplayPointerUp(step); break;
    case PaintEvent::PointerClick: ReplayFill(step, instant); break;
  }
}

void PaintingRenderer::ReplayDrawing(bool instant, bool reset) {
  ResetCanvas();
  if (reset) return;
  StartCoroutine(Replay(instant));
}

engine::Routine PaintingRenderer::Replay(bool instant) {
  DispatchStartedReplay();
  if (!instant) co_yield engine::WaitForSeconds{1.0f};
  int count = 0;
  for (size_t index = 0;; ++index) {
    // The steps and the last index are read anew on each turn, because the recording can change
    // while the coroutine is suspended. The step is copied so that it stays valid if the list
    // changes during ReplayStep.
    const auto* steps = RecordedSteps();
    if (!steps || index >= steps->size()) break;
    const int last = CurrentStepLastIdx();
    const RecordedStep step = (*steps)[index];
    ReplayStep(step, instant);
    // Compared after the step is replayed, so the last step is included. A last index of -1
    // matches nothing, and the loop then runs to the end of the list.
    if (static_cast<int>(index) == last) break;
    if (!instant) {
      co_yield engine::WaitForSeconds{SlowReplayWait(step)};
    } else if (++count >= ReplayStepsPerFrame(step)) {
      count = 0;
      co_yield nullptr;
    }
  }
  DispatchEndedReplay();
}

bool PaintingRenderer::SavePaint() {
  if (!m_RenderTexture || !CanSave()) return false;
  const int width = m_RenderTexture->Width();
  const int height = m_RenderTexture->Height();
  auto temporary = engine::RenderTexture::GetTemporary(width, height, 0, engine::RenderTextureFormat::ARGB32);
  auto merge = m_RenderTextureMergeMat ? engine::Material::Instantiate(*m_RenderTextureMergeMat)
                                       : std::make_shared<engine::Material>(kMergeShader);
  RegisterPaintShaders();
  const std::shared_ptr<engine::Texture> background = SaveBackground();
  merge->SetTexture("_MainTexture", background);
  merge->SetTexture("_MergeTexture", m_RenderTexture);
  if (!engine::Graphics::Blit(*m_RenderTexture, *temporary, *merge)) {
    // Without a device the canvas is laid over the background on the CPU, as the merge shader does.
    engine::Texture2D under(width, height);
    if (background) {
      engine::Texture2D copy(background->Width(), background->Height());
      copy.SetPixels32(background->Pixels());
      // Brought to the canvas size so that both pixel arrays match index by index. The copy leaves
      // the background itself unscaled.
      copy.Scale(width, height);
      under.SetPixels32(copy.GetPixels32());
    }
    auto paint = m_RenderTexture->Pixels();
    auto paper = under.GetPixels32();
    auto out = temporary->Pixels();
    for (size_t i = 0; i < out.size(); ++i) {
      const float keep = 1.0f - paint[i].a / 255.0f;
      // Paint is already multiplied by its alpha, so only the paper is scaled: paint 50 with alpha
      // 51 over paper 200 gives 50 + 200 * 0.8 = 210. The cap stops a sum above 255 from wrapping
      // in uint8_t.
      auto mix = [&](uint8_t p, uint8_t q) { return static_cast<uint8_t>(std::lround(std::min(255.0f, p + q * keep))); };
      out[i] = engine::Color32(mix(paint[i].r, paper[i].r), mix(paint[i].g, paper[i].g), mix(paint[i].b, paper[i].b), 255);
    }
  }
  engine::Texture2D picture(width, height, engine::TextureFormat::RGBA32, false);
  {
    // ReadPixels is given no source, so the temporary has to be the active target while it runs.
    ActiveTarget target(temporary.get());
    picture.ReadPixels(engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    picture.Apply();
  }
  bool saved = false;
  // The callback writes to the local `saved`, which is returned below, so it has to run before
  // ThreadedScale returns.
  TextureScale::ThreadedScale(picture, kSavedWidth, kSavedHeight, true,
                              [this, &saved](engine::Texture2D& scaled) { saved = OnPictureScaled(scaled); });
  engine::RenderTexture::ReleaseTemporary(temporary);
  return saved;
}

}  // namespace VTPaintEngine
