/*
 * Types the messages that travel through PPDispatcher. Receivers tell them apart by type, so many
 * are empty and the others carry a small payload. PPAction is both an action and an event, which
 * lets one type serve in both directions, and each payload has defaults, so every message can be
 * built without arguments.
 */
#pragma once
// The actions of Photography paint on PPDispatcher. Most double as the events PPStore emits.

#include "engine/math/Math.h"
#include "framework/Flux/FluxDispatcher.h"
#include "framework/Flux/FluxInterfaces.h"
#include "painting/engine/PaintRecording.h"

namespace VTPhotographyPaint {

// Instantiating the template on this class gives it static state of its own, apart from
// dispatchers built on other classes.
class PPDispatcher : public Flux::FluxDispatcher<PPDispatcher> {};

// Store ids of the activity; FPStore is not used here.
enum class StoreType { PPStore = 0, FPStore = 1 };

using PaintEvent = VTPaintEngine::PaintEvent;
using PPRecordedStep = VTPaintEngine::RecordedStep;
using PPRecordingData = VTPaintEngine::RecordingData;

struct PPAction : Flux::IFluxAction, Flux::IFluxEvent {};

struct PPColorPicked : PPAction {
  engine::Color Color;
  explicit PPColorPicked(engine::Color c = engine::Color::White()) : Color(c) {}
};
struct PPShowPencilSet : PPAction {};
struct PPClosePencilSet : PPAction {};
struct PPCameraIconClicked : PPAction {
  bool FrontFace = false;
  explicit PPCameraIconClicked(bool frontFace = false) : FrontFace(frontFace) {}
};
struct PPResetDrawing : PPAction {};
struct PPSwapCamera : PPAction {};
struct PPCameraAnimFinished : PPAction {};
struct PPRuberSelected : PPAction {};
struct PPPencilSelected : PPAction {};
struct PPTexturePaint : PPAction {
  PPRecordedStep RecordedStep;
  explicit PPTexturePaint(PPRecordedStep step = {}) : RecordedStep(step) {}
};
// The play button sends both flags as false; the camera view passes them on to the painter's
// ReplayDrawing.
struct PPReplayDrawing : PPAction {
  bool Instant = false;
  bool Clear = false;
  PPReplayDrawing(bool instant = false, bool clear = false) : Instant(instant), Clear(clear) {}
};
struct PPNextReplayStep : PPAction {};
struct PPPreviousReplayStep : PPAction {};
struct PPStartedReplay : PPAction {};
struct PPEndedReplay : PPAction {};
// Vertical comes first here, but SetScreenScale takes horizontal first; swapped bools would
// compile without a warning.
struct PPSaveCameraSettings : PPAction {
  bool VerticalFlip = false;
  bool HorizontalFlip = false;
  PPSaveCameraSettings(bool vertical = false, bool horizontal = false) : VerticalFlip(vertical), HorizontalFlip(horizontal) {}
};
struct PPCloseContent : PPAction {};
struct PPStartDrawing : PPAction {};
struct PPStopDrawing : PPAction {};
// Events only.
struct PPStoreReady : PPAction {};
struct PPUIStateChanged : PPAction {};
struct PPPhotographyTaken : PPAction {};
struct PPSavePaint : PPAction {};

}  // namespace VTPhotographyPaint
