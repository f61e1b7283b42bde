/*
 * Paints a page with brush and bucket, keeping the colour inside the area that was touched. A
 * world point becomes a pixel of the area map, and that pixel's alpha goes to a shader that
 * accepts only pixels of the same value. LoadDrawing must come first, as it binds the store, the
 * settings and the materials. The canvas is fetched or created on demand by GetRenderTexture; on
 * template pages it is handed to the store's cache by UnloadDrawing, while a free drawing releases
 * its own in OnDestroy.
 */
#include "painting/magicpaintings/MPPaintingRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/device/input/Input.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/media/images/Texture2D.h"
#include "engine/render/GL.h"
#include "engine/render/Shader.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"
#include "painting/engine/PaintHost.h"
#include "painting/engine/PaintShaders.h"
#include "painting/magicpaintings/MPStore.h"

namespace VTMagicPaintings {

namespace {

constexpr const char* kAreaBrushShader = "MagicPaintings/AreaBrush";
constexpr const char* kBucketFillShader = "MagicPaintings/BucketFill";

// Two area values are one area when they are the same 8-bit alpha.
constexpr const char* kAreaBrush = R"(
uniform sampler2D _MainTex;
uniform sampler2D _AreasTex;
uniform vec4 _Color;
uniform vec4 _CanvasSize;
uniform float _AreaAlpha;
uniform float _Cutoff;
void main() {
  float area = texture(_AreasTex, gl_FragCoord.xy / _CanvasSize.xy).a;
  if (abs(area - _AreaAlpha) > 0.5 / 255.0) discard;
  vec4 brush = texture(_MainTex, v_uv);
  float a = brush.a * _Color.a;
  if (a < _Cutoff) discard;
  fragColor = vec4(_Color.rgb * brush.rgb, a);
}
)";

// Redraws the whole canvas: pixels with the chosen area value take the fill colour, the others are
// copied. Neighbouring 8-bit values lie 1/255 apart, so a tolerance of half a step lets 136 match
// 136 but not 135 or 137.
constexpr const char* kBucketFill = R"(
uniform sampler2D _MainTexture;
uniform sampler2D _AlphaTexture;
uniform vec4 _FillColor;
uniform float _AreaAlpha;
void main() {
  float area = texture(_AlphaTexture, v_uv).a;
  fragColor = abs(area - _AreaAlpha) <= 0.5 / 255.0 ? _FillColor : texture(_MainTexture, v_uv);
}
)";

// Runs on every LoadDrawing, so each shader is registered only if it does not exist yet.
void RegisterShaders() {
  VTPaintEngine::RegisterPaintShaders();
  if (!engine::Shader::Exists(kAreaBrushShader)) {
    engine::ShaderDesc brush = VTPaintEngine::PenShaderDesc(kAreaBrush);
    // Matches the value 1 that AreaValueAt returns for a page without a map, where a white texture
    // stands in for it.
    brush.defaultFloats["_AreaAlpha"] = 1.0f;
    engine::Shader::Register(kAreaBrushShader, brush);
  }
  if (!engine::Shader::Exists(kBucketFillShader)) {
    engine::ShaderDesc fill;
    fill.fragment = kBucketFill;
    // The shader writes the finished pixel itself; blending would mix a half-transparent colour
    // with the old canvas.
    fill.blend = false;
    engine::Shader::Register(kBucketFillShader, fill);
  }
}

// A material from the settings is copied, so the values set for this page do not leak into the
// shared one.
std::shared_ptr<engine::Material> CopyOr(const std::shared_ptr<engine::Material>& source, const char* shader) {
  return source ? engine::Material::Instantiate(*source) : std::make_shared<engine::Material>(shader);
}

}  // namespace

void MPPaintingRenderer::BindStore() {
  m_Store = MPStore::Instance();
  // Settings already given win; then come the store's, and without a store a default set.
  if (!m_Settings) m_Settings = m_Store ? m_Store->Settings : std::make_shared<MPSettings>();
}

// The order matters: the store is bound before the tool decides which area map to use, the shaders
// are registered before materials are made from them, and the pen material is set before its area
// texture. ResetDrawing calls this again for the same drawing.
void MPPaintingRenderer::LoadDrawing(std::shared_ptr<MPDrawing> drawing, std::shared_ptr<MPSettings> settings) {
  m_Settings = std::move(settings);
  BindStore();
  m_MeshFilter = Object().GetComponent<engine::MeshFilter>();
  m_Renderer = Object().GetComponent<engine::MeshRenderer>();
  m_SelectedDrawingData = std::move(drawing);
  s_CurrentIsFreeDrawing = m_SelectedDrawingData && m_SelectedDrawingData->IsFreeDrawing;
  RegisterShaders();
  SetPenMaterial(CopyOr(m_Settings->LineMaterial, kAreaBrushShader));
  m_Initialized = true;
  m_BucketMaterial = CopyOr(m_Settings->BucketFill, kBucketFillShader);
  m_PenMaterialInstance->SetTexture("_AreasTex", BrushAreaTexture());
  m_StartedLine = false;
  // Picks up a cached canvas if the store has one, but creates none, so a page merely looked at
  // costs no render texture.
  GetRenderTexture(false);
}

void MPPaintingRenderer::SetAudioSources(engine::AudioSource* brush, engine::AudioSource* bucket) {
  m_BrushAudioSource = brush;
  m_BucketAudioSource = bucket;
}

MPTool MPPaintingRenderer::Tool() const { return m_Store ? m_Store->SelectedPaintTool : MPTool::Brush; }

// The bucket and the other tools read different maps. Either may be missing, so callers check for
// null.
std::shared_ptr<engine::Texture2D> MPPaintingRenderer::AlphaTexture() const {
  return Tool() == MPTool::Bucket ? AreasTexture : FreeAreaTexture;
}

std::shared_ptr<engine::Texture> MPPaintingRenderer::BrushAreaTexture() const {
  if (auto map = AlphaTexture()) return map;
  return engine::Texture2D::WhiteTexture();
}

std::shared_ptr<engine::Texture> MPPaintingRenderer::MainTexture() const {
  if (OverlayTexture) return OverlayTexture;
  return engine::Texture2D::WhiteTexture();
}

engine::Color MPPaintingRenderer::PaintColor() const {
  if (!m_Store) return engine::Color(0, 0, 1, 1);
  // The rubber is no eraser but white paint, and it obeys the area limits like any colour.
  return m_Store->IsRubberSelected ? engine::Color::White() : m_Store->CurrentColor;
}

// Returns the texture on show itself, not a copy, and falls back to the renderer's material and
// then to white.
std::shared_ptr<engine::Texture> MPPaintingRenderer::DrawingTexture() const {
  std::shared_ptr<engine::Texture> shown = m_Material ? m_Material->mainTexture() : nullptr;
  if (!shown && m_Renderer) {
    if (auto material = const_cast<engine::MeshRenderer*>(m_Renderer.Get())->GetMaterial()) shown = material->mainTexture();
  }
  if (shown) return shown;
  return engine::Texture2D::WhiteTexture();
}

// Scales the point's place within the mesh bounds to map pixels. With bounds from -5 to 5, a local
// x of 2.5 gives u 0.75, which is pixel 384 on a map 512 wide. An axis without extent gives 0 and
// avoids a division by zero.
engine::Vector2 MPPaintingRenderer::AreasTextureXY(engine::Vector3 worldPoint) const {
  const auto map = AlphaTexture();
  const auto* filter = m_MeshFilter.Get();
  if (!map || !filter || !filter->sharedMesh) return {0, 0};
  const engine::Vector3 local = Object().GetTransform().InverseTransformPoint(worldPoint);
  const engine::Bounds bounds = filter->sharedMesh->GetBounds();
  const engine::Vector3 size = bounds.Size();
  const float u = size.x != 0 ? (local.x - bounds.Min().x) / size.x : 0;
  const float v = size.y != 0 ? (local.y - bounds.Min().y) / size.y : 0;
  return {u * static_cast<float>(map->Width()), v * static_cast<float>(map->Height())};
}

float MPPaintingRenderer::AreaValueAt(engine::Vector3 worldPoint) const {
  const auto map = AlphaTexture();
  if (!map) return 1;
  const engine::Vector2 xy = AreasTextureXY(worldPoint);
  // A point on the quad's far edge maps onto the last pixel.
  const int x = std::clamp(static_cast<int>(xy.x), 0, map->Width() - 1);
  const int y = std::clamp(static_cast<int>(xy.y), 0, map->Height() - 1);
  return map->GetPixel(x, y).a;
}

std::shared_ptr<engine::RenderTexture> MPPaintingRenderer::GetRenderTexture(bool create) {
  if (!m_Material && m_Renderer) {
    m_Material = m_Renderer.Get()->GetMaterial();
    if (m_Material && !m_Material->mainTexture()) m_Material->SetMainTexture(engine::Texture2D::WhiteTexture());
  }
  // Only template pages look in the store's cache; a free drawing goes on to a canvas of its own.
  if (!m_RenderTexture && !s_CurrentIsFreeDrawing && m_Store) {
    m_RenderTexture = m_Store->CurrentCachedTexture();
    if (m_RenderTexture && m_Material) m_Material->SetMainTexture(m_RenderTexture);
  }
  if (m_RenderTexture || !create) return m_RenderTexture;
  const engine::Vector2 size = PaintCanvasSize();
  m_RenderTexture = engine::RenderTexture::GetTemporary(static_cast<int>(size.x), static_cast<int>(size.y), 0,
                                                        engine::RenderTextureFormat::ARGB32);
  m_RenderTexture->filterMode = engine::FilterMode::Point;
  // The picture is drawn before the material shows the canvas, so its initial contents are never
  // seen.
  DrawPagePicture();
  if (m_Material) m_Material->SetMainTexture(m_RenderTexture);
  return m_RenderTexture;
}

void MPPaintingRenderer::DrawPagePicture() {
  if (m_RenderTexture) engine::Graphics::Blit(*MainTexture(), *m_RenderTexture);
}

bool MPPaintingRenderer::IgnoresPointer() const {
  // The bucket works through OnPointerClick, so its touches must not start strokes. A second
  // finger or a running replay blocks them too.
  return StoreIsReplaying() || engine::Input::TouchCount() > 1 || Tool() == MPTool::Bucket;
}

// Looks up the area under the point and locks the pen to it. On a line it returns false before
// changing the pen or creating a canvas.
bool MPPaintingRenderer::PrepareStroke(engine::Vector3 point) {
  const float area = AreaValueAt(point);
  if (std::fabs(area) < NoArea) return false;
  if (m_PenMaterialInstance) {
    m_PenMaterialInstance->SetFloat("_AreaAlpha", area);
    const engine::Vector2 size = PaintCanvasSize();
    // The brush shader divides the fragment's position by this size to find its place on the area
    // map, so it has to be the size of the canvas.
    m_PenMaterialInstance->SetVector("_CanvasSize", engine::Vector4(size.x, size.y, 0, 0));
  }
  GetRenderTexture(true);
  return true;
}

void MPPaintingRenderer::OnDrag(engine::PointerEventData& event) {
  if (!IgnoresPointer() && event.pointerId == m_PointerCurrentId) {
    if (!m_StartedLine) {
      // The touch began where there is no area (on a line): the stroke starts where the finger first
      // enters an area, and takes that area's value, never the one the previous stroke left behind.
      if (event.pointerCurrentRaycast.gameObject.Get() != &Object()) return;
      const engine::Vector3 p = event.pointerCurrentRaycast.worldPosition;
      if (!PrepareStroke(p)) return;
      // Start and control point coincide, so the stroke begins where the finger entered the area
      // and not where it touched down.
      m_StartPoint = m_ControlPoint = p;
      m_IsDraggingOutsideArea = false;
      DispatchStartDrawing();
      PlayBrush();
    }
    GetRenderTexture(true);
    if (m_PenMaterialInstance) {
      const engine::Vector2 size = PaintCanvasSize();
      m_PenMaterialInstance->SetVector("_CanvasSize", engine::Vector4(size.x, size.y, 0, 0));
    }
  }
  // The base class gets ignored pointers as well; the test above guards only the work added here.
  PaintingRenderer::OnDrag(event);
}

void MPPaintingRenderer::OnPointerUp(engine::PointerEventData& event) {
  if (!IgnoresPointer() && event.pointerId == m_PointerCurrentId && !m_StartedLine) {
    // A touch that never reached an area painted nothing and records nothing.
    m_PointerCurrentId = -1;
    if (auto* system = engine::EventSystem::Current()) system->pixelDragThreshold = m_SavedDragThreshold;
    return;
  }
  PaintingRenderer::OnPointerUp(event);
}

// Recolours every pixel with this area value in one pass. The canvas is first copied to
// m_FillTexture, because the blit cannot read from the texture it is writing to.
void MPPaintingRenderer::Fill(float area, engine::Color color) {
  auto canvas = GetRenderTexture(true);
  if (!canvas) return;
  const int width = canvas->Width();
  const int height = canvas->Height();
  if (!m_FillTexture) m_FillTexture = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::RGBA32, false);
  // ReadPixels takes its data from the active render texture, so the canvas is made active for the
  // read and released straight after.
  engine::RenderTexture::SetActive(canvas.get());
  m_FillTexture->ReadPixels(engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
  m_FillTexture->Apply();
  engine::RenderTexture::SetActive(nullptr);
  m_BucketMaterial->SetTexture("_MainTexture", m_FillTexture);
  m_BucketMaterial->SetTexture("_AlphaTexture", AreasTexture);
  m_BucketMaterial->SetFloat("_AreaAlpha", area);
  m_BucketMaterial->SetColor("_FillColor", color);
  engine::Graphics::Blit(*m_FillTexture, *canvas, *m_BucketMaterial);
  if (m_Material) m_Material->SetMainTexture(canvas);
}

void MPPaintingRenderer::OnPointerClick(engine::PointerEventData& event) {
  if (engine::Input::TouchCount() > 1 || Tool() != MPTool::Bucket || StoreIsReplaying()) return;
  if (!AreasTexture) return;  // a page without an area map has nothing to fill
  const engine::Vector3 p = event.pointerCurrentRaycast.worldPosition;
  const float area = AreaValueAt(p);
  // A click on a line or a speck reads a value below NoArea and neither fills, sounds nor gets
  // recorded.
  if (std::fabs(area) < NoArea) return;
  const engine::Color color = PaintColor();
  Fill(area, color);
  if (auto* bucket = m_BucketAudioSource.Get()) bucket->PlayOneShot(bucket->clip);
  MPRecordedStep step;
  step.Event = PaintEvent::PointerClick;
  // The step keeps the point and not the area value, so a replay looks the area up again. The
  // colour is stored as painted, white for the rubber.
  step.StartPoint = p;
  step.Color = color;
  step.Rubber = StoreRubberSelected();
  DispatchTexturePaint(step);
}

// Repeats a recorded fill without dispatching it, so a replay does not record itself. An instant
// replay is silent.
void MPPaintingRenderer::ReplayPointerClick(const MPRecordedStep& step, bool instant) {
  if (!AreasTexture) return;
  const float area = AreaValueAt(step.StartPoint);
  if (std::fabs(area) < NoArea) return;
  Fill(area, step.Color);
  if (!instant) {
    if (auto* bucket = m_BucketAudioSource.Get()) bucket->PlayOneShot(bucket->clip);
  }
}

int MPPaintingRenderer::ReplayStepsPerFrame(const VTPaintEngine::RecordedStep& step) const {
  // Fills have their own limit per frame, as each one reads back and redraws the whole canvas.
  return step.Event == PaintEvent::PointerClick ? MaxFillReplayPerFrame : MaxStrokeReplayPerFrame;
}

float MPPaintingRenderer::SlowReplayWait(const VTPaintEngine::RecordedStep& step) const {
  return step.Event == PaintEvent::PointerClick ? 1.0f : PaintingRenderer::SlowReplayWait(step);
}

// Returns to the bare page picture and creates the canvas if there is none yet. Dropping the fill
// copy makes the next Fill allocate one in the canvas's current size.
void MPPaintingRenderer::ResetCanvas() {
  auto canvas = GetRenderTexture(true);
  if (!canvas) return;
  ClearCanvas();
  m_FillTexture = nullptr;
  DrawPagePicture();
  if (m_Material) m_Material->SetMainTexture(canvas);
}

void MPPaintingRenderer::ResetDrawing() {
  if (m_RenderTexture) {
    ClearCanvas();
    DrawPagePicture();
    m_FillTexture = nullptr;
  }
  // Reloading builds new materials and binds the area map of the tool selected now.
  LoadDrawing(m_SelectedDrawingData, m_Settings);
}

void MPPaintingRenderer::UnloadDrawing() {
  // Without a canvas nothing was painted, so there is nothing to cache; a free drawing is never
  // cached.
  if (!m_RenderTexture || !m_SelectedDrawingData || m_SelectedDrawingData->IsFreeDrawing) return;
  MPDispatcher::Instance().Dispatch(std::make_shared<MPSaveDrawingCacheTexture>(m_RenderTexture, m_SelectedDrawingData->Index));
}

void MPPaintingRenderer::OnDestroy() {
  // A template page's canvas may be held by the store's cache and has to outlive this painter, so
  // only a free drawing's canvas is released.
  if (!s_CurrentIsFreeDrawing || !m_RenderTexture) return;
  ClearCanvas();
  engine::RenderTexture::ReleaseTemporary(m_RenderTexture);
  m_RenderTexture = nullptr;
  m_FillTexture = nullptr;
}

void MPPaintingRenderer::ReportStartedDrawing() {
  // Without a drawing the event carries an empty name.
  VTPaintEngine::TrackAnalyticsEvent(MPStore::AnalyticsCategory, "Started Drawing",
                                     m_SelectedDrawingData ? m_SelectedDrawingData->Name : "", 0);
}


// Encodes the scaled picture as JPEG and passes it to the store; the result is false when there is
// no store or the store fails to save.
bool MPPaintingRenderer::OnPictureScaled(engine::Texture2D& picture) {
  const std::vector<uint8_t> jpeg = picture.EncodeToJPG(VTPaintEngine::kPictureJpegQuality);
  return m_Store && m_Store->SaveDrawing(jpeg);
}

}  // namespace VTMagicPaintings
