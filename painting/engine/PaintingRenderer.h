#pragma once
// The painter: a component on the canvas quad that stamps a brush texture into a render texture along a
// chain of quadratic Bezier segments as the finger moves, reports every pointer event of a stroke as a
// recorded step, replays recorded steps (instantly, at most MaxStrokeReplayPerFrame a frame, or slowly as a
// film) and saves the picture: the canvas laid over a background, scaled to 640 x 360 and encoded as JPEG.
//
// The canvas keeps premultiplied colour: painting lays a stamp over it (source alpha, one minus source
// alpha), erasing keeps destination x (1 - source alpha), so the brush's alpha removes paint and leaves the
// canvas transparent.
//
// Each activity derives its painter and gives what differs: its store's state, its actions, its stamp
// size and spacing, its analytics labels and what lies under the canvas when saving.

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/events/EventHandlers.h"
#include "painting/engine/PaintRecording.h"

namespace engine {
class AudioSource;
class Material;
class RenderTexture;
class Texture;
class Texture2D;
}  // namespace engine

namespace VTPaintEngine {

// The pixel size of saved pictures and the JPEG quality of the picture.
inline constexpr int kSavedWidth = 640;
inline constexpr int kSavedHeight = 360;
inline constexpr int kPictureJpegQuality = 90;

class PaintingRenderer : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler,
                         public engine::IDragHandler {
 public:
  static constexpr int MaxStrokeReplayPerFrame = 50;

  // Editor fields.
  std::shared_ptr<engine::RenderTexture> m_RenderTexture;
  std::shared_ptr<engine::Material> m_PenMaterial;
  std::shared_ptr<engine::Material> m_RenderTextureMergeMat;

  // State.
  std::shared_ptr<engine::Material> m_PenMaterialInstance;
  std::shared_ptr<engine::Material> m_CanvasMaterial;
  engine::Ref<engine::AudioSource> m_BrushAudioSource;
  int m_PointerCurrentId = -1;
  int m_SavedDragThreshold = 0;
  bool m_StartedDrawing = false;
  bool m_StartedLine = false;
  bool m_IsDraggingOutsideArea = false;
  bool m_IsReplayDraggingOutsideArea = false;
  engine::Vector3 m_StartPoint;
  engine::Vector3 m_ControlPoint;
  bool m_IsErase = false;
  bool m_Initialized = false;
  std::function<void()> OnUserStartedDrawing;

  void OnPointerDown(engine::PointerEventData& event) override;
  void OnDrag(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData& event) override;

  // One stamp of `texture`, `lineWidth` canvas pixels wide, centred on the world position's canvas pixel,
  // into the active render texture.
  void DrawToRenderTexture(engine::RenderTexture& renderTexture, engine::Vector3 worldPosition,
                           const engine::Texture& texture, float lineWidth);
  // The same stamp at each world position in order, in one draw (later stamps lie over earlier ones).
  void DrawStamps(engine::RenderTexture& renderTexture, std::span<const engine::Vector3> worldPositions,
                  const engine::Texture& texture, float lineWidth);
  // Starts the canvas over and, unless `reset`, replays the history up to the current stroke.
  void ReplayDrawing(bool instant, bool reset);
  // Composes, scales and encodes the picture and hands it to the store; nothing without a render texture
  // or when the painter has nothing to save (CanSave). True when the picture went to the store.
  bool SavePaint();

  bool IsErase() const { return m_IsErase; }
  void SetIsErase(bool value);

  void ReplayPointerDown(const RecordedStep& step);
  void ReplayOnDrag(const RecordedStep& step);
  void ReplayPointerUp(const RecordedStep& step);

  // The canvas pixel of a world point (the canvas quad spans -0.5..0.5 in its local x and y).
  engine::Vector2 CanvasPixel(engine::Vector3 worldPosition) const;

 protected:
  // Binds store and settings, prepares the materials and clears the canvas.
  void InitializePainter(engine::AudioSource* brush);
  // Clears the canvas to transparent black.
  void ClearCanvas();
  // Makes `material` the stamp material (the brush texture, its colour blending, erasing off).
  void SetPenMaterial(std::shared_ptr<engine::Material> material);
  // Lays one stamp centred on the world point into the canvas.
  void StampAt(engine::Vector3 worldPosition);
  // Lays the stamps of a segment, in order, into the canvas.
  void StampAlong(std::span<const engine::Vector3> worldPositions);
  void PlayBrush();

  // What the activity gives.
  virtual void BindStore() = 0;
  virtual bool IgnoresPointer() const = 0;
  virtual bool StoreIsReplaying() const = 0;
  virtual bool StoreRubberSelected() const = 0;
  virtual engine::Color StoreCurrentColor() const = 0;
  virtual const std::vector<RecordedStep>* RecordedSteps() const = 0;
  virtual int CurrentStepLastIdx() const = 0;
  virtual engine::Vector2 PaintCanvasSize() const = 0;
  virtual std::shared_ptr<engine::Texture> BrushTexture() const = 0;
  virtual float StampWidth() const = 0;
  // World units between stamps along a segment's chord.
  virtual float StampSpacing() const = 0;
  virtual void ReportStartedDrawing() = 0;
  virtual void DispatchStartDrawing() = 0;
  virtual void DispatchStopDrawing() = 0;
  virtual void DispatchTexturePaint(const RecordedStep& step) = 0;
  virtual void DispatchStartedReplay() = 0;
  virtual void DispatchEndedReplay() = 0;
  // Whether the rubber removes paint (true) or paints with the colour the activity gives.
  virtual bool RubberErases() const { return true; }
  // Whether there is a picture to save (photo paint: a photo was taken).
  virtual bool CanSave() const { return true; }
  // Called when a stroke opens at `point` (live or replayed), after the start and control points are set;
  // false leaves the stroke unopened: no stamp, no sound, no step.
  virtual bool PrepareStroke(engine::Vector3 point) {
    (void)point;
    return true;
  }
  // What the canvas is before a replay (cleared by default).
  virtual void ResetCanvas() { ClearCanvas(); }
  // Replays a fill step (only colouring pages have them).
  virtual void ReplayFill(const RecordedStep& step, bool instant) {
    (void)step;
    (void)instant;
  }
  // The instant replay waits a frame once this many steps ran, counted up to the step just replayed.
  virtual int ReplayStepsPerFrame(const RecordedStep& step) const {
    (void)step;
    return MaxStrokeReplayPerFrame;
  }
  // The slow replay's wait after a step.
  virtual float SlowReplayWait(const RecordedStep& step) const;
  // What lies under the canvas in the saved picture.
  virtual std::shared_ptr<engine::Texture> SaveBackground() = 0;
  // The scaled 640 x 360 picture, to be encoded and handed to the store.
  // Encodes the scaled picture and hands it to the store; true when the store saved it.
  virtual bool OnPictureScaled(engine::Texture2D& picture) = 0;

 private:
  // Draws the segment from the start point to `c` and moves the start and control points on (the drag's
  // segment, live and replayed alike).
  void DrawSegmentTo(engine::Vector3 c, bool& outsideFlag);
  RecordedStep PointerDownStep() const;
  void StopBrush();
  // The instant replay (at most MaxStrokeReplayPerFrame steps a frame) or the slow one (a second's wait,
  // then 1/60 s after each step and 0.5 s after each stroke).
  engine::Routine Replay(bool instant);
  void ReplayStep(const RecordedStep& step, bool instant);

  // Kept between segments so a stroke does not allocate at every drag.
  std::vector<engine::Vector3> m_SegmentPoints;
  std::vector<engine::Rect> m_StampRects;
};

}  // namespace VTPaintEngine
