/*
 * Carries everything the controls and the store tell each other. A control creates one of these
 * objects and dispatches it; renderers receive such objects in Refresh and pick them out by type,
 * so a struct without fields still says all it needs to. Values travel in public fields that have
 * defaults, which lets every message be built without arguments. Where a message changes the
 * store, listeners may read the result from the store and not from the message.
 */
#pragma once
// The actions of Magic paintings on MPDispatcher and the events MPStore emits; several classes are both
// (the store emits the action object itself).

#include <memory>

#include "engine/math/Math.h"
#include "framework/Flux/FluxDispatcher.h"
#include "framework/Flux/FluxInterfaces.h"
#include "painting/magicpaintings/MPData.h"

namespace engine {
class RenderTexture;
class Texture;
}  // namespace engine

namespace VTMagicPaintings {

// Deriving from the template with its own type gives this activity a dispatcher of its own, apart
// from those of other activities.
class MPDispatcher : public Flux::FluxDispatcher<MPDispatcher> {};

// Both interfaces are joined here once, so any message below can be dispatched and emitted without
// conversion.
struct MPAction : Flux::IFluxAction, Flux::IFluxEvent {};

struct MPLoadDrawing : MPAction {
  int DrawingIndex = 0;
  explicit MPLoadDrawing(int index = 0) : DrawingIndex(index) {}
};
struct MPLoadNewSheet : MPAction {};
struct MPGallerySelectPrevDrawing : MPAction {};
struct MPGallerySelectNextDrawing : MPAction {};
struct MPSelectTool : MPAction {
  MPTool Tool = MPTool::Brush;
  explicit MPSelectTool(MPTool tool = MPTool::Brush) : Tool(tool) {}
};
struct MPSelectRubber : MPAction {};
// The top bar repaints its swatch from the store's CurrentColor, not from this field, so the store
// has to be updated before the event goes out.
struct MPColorPicked : MPAction {
  engine::Color Color;
  explicit MPColorPicked(engine::Color c = engine::Color::White()) : Color(c) {}
};
struct MPShowPencilSet : MPAction {};
struct MPClosePencilSet : MPAction {};
struct MPPreventChangeDrawing : MPAction {};
struct MPAllowChangeDrawing : MPAction {};
// The shared pointer keeps the texture alive for as long as the message is held.
struct MPSaveDrawingCacheTexture : MPAction {
  std::shared_ptr<engine::RenderTexture> Tex;
  int DrawingIndex = 0;
  MPSaveDrawingCacheTexture(std::shared_ptr<engine::RenderTexture> tex = nullptr, int index = 0)
      : Tex(std::move(tex)), DrawingIndex(index) {}
};
// Sent by the lock panel, which looks at the unlock record right after dispatching to learn
// whether the unlock was kept.
struct MPUnlockDrawing : MPAction {
  std::shared_ptr<MPDrawing> Drawing;
  explicit MPUnlockDrawing(std::shared_ptr<MPDrawing> drawing = nullptr) : Drawing(std::move(drawing)) {}
};
struct MPLoad3DModel : MPAction {};
struct MPClose3DModel : MPAction {};
struct MPSaveModel3DTexture : MPAction {
  std::shared_ptr<engine::Texture> Texture;
  explicit MPSaveModel3DTexture(std::shared_ptr<engine::Texture> texture = nullptr) : Texture(std::move(texture)) {}
};
struct MPTexturePaint : MPAction {
  MPRecordedStep RecordedStep;
  explicit MPTexturePaint(MPRecordedStep step = {}) : RecordedStep(step) {}
};
// The Play button sends both flags as false.
struct MPReplayDrawing : MPAction {
  bool Instant = false;
  bool Clear = false;
  MPReplayDrawing(bool instant = false, bool clear = false) : Instant(instant), Clear(clear) {}
};
struct MPNextReplayStep : MPAction {};
struct MPPreviousReplayStep : MPAction {};
struct MPStartedReplay : MPAction {};
struct MPEndedReplay : MPAction {};
struct MPStartDrawing : MPAction {};
struct MPStopDrawing : MPAction {};
struct MPCloseContent : MPAction {};

// Events only.
struct MPStoreReady : MPAction {};
struct MPDrawingLoaded : MPAction {
  MPSheetNavigation Navigation = MPSheetNavigation::None;
  explicit MPDrawingLoaded(MPSheetNavigation navigation = MPSheetNavigation::None) : Navigation(navigation) {}
};
// The top bar answers this by hiding the bucket and selecting the brush.
struct MPLoadedEmptySheet : MPAction {};
struct MPToolChanged : MPAction {};
// The UI state changed; `Previous` is the state left (the return from the 3D mode differs from closing the
// pencil box).
struct MPUIStateChanged : MPAction {
  MPUIState Previous = MPUIState::Main;
  explicit MPUIStateChanged(MPUIState previous = MPUIState::Main) : Previous(previous) {}
};
struct MPSavePaint : MPAction {};

}  // namespace VTMagicPaintings
