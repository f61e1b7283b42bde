#pragma once
// The painter of a colouring page: the paint engine's painter whose brush stays inside the area where a
// stroke began and whose bucket fills a whole area in one pass, both decided by area maps (the alpha of
// each pixel is the value of the area it belongs to; near 0 on lines and outside). The canvas starts as
// the page's picture, is made at the first stroke or fill, and may come back from the store's page cache.

#include <memory>

#include "engine/ui/events/EventHandlers.h"
#include "painting/engine/StorePaintingRenderer.h"
#include "painting/magicpaintings/MPData.h"
#include "painting/magicpaintings/MPStore.h"

namespace engine {
class AudioSource;
class Material;
class MeshFilter;
class MeshRenderer;
class RenderTexture;
class Texture;
class Texture2D;
}  // namespace engine

namespace VTMagicPaintings {

class MPPaintingRenderer
    : public VTPaintEngine::StorePaintingRenderer<MPStore, MPDispatcher, MPStartDrawing, MPStopDrawing, MPTexturePaint,
                                                  MPStartedReplay, MPEndedReplay>,
      public engine::IPointerClickHandler {
 public:
  static constexpr float MaxDistBetweenPoints = 0.005f;
  static constexpr float StampSize = 50;
  static constexpr int MaxFillReplayPerFrame = 25;
  // Area values below this in magnitude are no area.
  static constexpr float NoArea = 0.001f;

  // Editor fields of the page template.
  std::shared_ptr<engine::Texture2D> AreasTexture;
  std::shared_ptr<engine::Texture2D> FreeAreaTexture;
  std::shared_ptr<engine::Texture> OverlayTexture;

  void LoadDrawing(std::shared_ptr<MPDrawing> drawing, std::shared_ptr<MPSettings> settings);
  void ResetDrawing();
  void UnloadDrawing();
  std::shared_ptr<engine::RenderTexture> GetRenderTexture(bool create);
  void SetAudioSources(engine::AudioSource* brush, engine::AudioSource* bucket);

  // A touch that begins on a line starts its stroke where it first enters an area; one that never does
  // paints and records nothing.
  void OnDrag(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData& event) override;
  void OnPointerClick(engine::PointerEventData& event) override;
  void ReplayPointerClick(const MPRecordedStep& step, bool instant);

  // The area map of the tool in use (none: the brush is not confined).
  std::shared_ptr<engine::Texture2D> AlphaTexture() const;
  // The area map's pixel under a world point, by the page quad's mesh bounds.
  engine::Vector2 AreasTextureXY(engine::Vector3 worldPoint) const;
  // The area value of the tool's map under a world point (1 without a map).
  float AreaValueAt(engine::Vector3 worldPoint) const;
  engine::Color PaintColor() const;
  // What the page quad shows: the canvas once there is one, else its material's own picture.
  std::shared_ptr<engine::Texture> DrawingTexture() const;
  const std::shared_ptr<engine::Texture2D>& FillTexture() const { return m_FillTexture; }
  const std::shared_ptr<MPDrawing>& SelectedDrawing() const { return m_SelectedDrawingData; }
  static bool CurrentIsFreeDrawing() { return s_CurrentIsFreeDrawing; }

 protected:
  void OnDestroy() override;
  void BindStore() override;
  bool IgnoresPointer() const override;
  engine::Color StoreCurrentColor() const override { return PaintColor(); }
  float StampWidth() const override { return StampSize; }
  float StampSpacing() const override { return MaxDistBetweenPoints; }
  void ReportStartedDrawing() override;
  std::shared_ptr<engine::Texture> SaveBackground() override { return nullptr; }
  bool OnPictureScaled(engine::Texture2D& picture) override;
  bool RubberErases() const override { return false; }
  bool PrepareStroke(engine::Vector3 point) override;
  void ResetCanvas() override;
  void ReplayFill(const VTPaintEngine::RecordedStep& step, bool instant) override { ReplayPointerClick(step, instant); }
  int ReplayStepsPerFrame(const VTPaintEngine::RecordedStep& step) const override;
  float SlowReplayWait(const VTPaintEngine::RecordedStep& step) const override;

 private:
  MPTool Tool() const;
  std::shared_ptr<engine::Texture> MainTexture() const;
  // The area texture the brush compares against: the tool's map, or plain white.
  std::shared_ptr<engine::Texture> BrushAreaTexture() const;
  // Fills the area of value `area` on the canvas with `color` (read back, one pass).
  void Fill(float area, engine::Color color);
  // Copies the page picture into the canvas.
  void DrawPagePicture();

  std::shared_ptr<MPDrawing> m_SelectedDrawingData;
  engine::Ref<engine::MeshFilter> m_MeshFilter;
  engine::Ref<engine::MeshRenderer> m_Renderer;
  std::shared_ptr<engine::Material> m_Material;
  std::shared_ptr<engine::Material> m_BucketMaterial;
  std::shared_ptr<engine::Texture2D> m_FillTexture;
  engine::Ref<engine::AudioSource> m_BucketAudioSource;
  static inline bool s_CurrentIsFreeDrawing = false;
};

}  // namespace VTMagicPaintings
