/*
 * Defines the messages that tie the Free paint activity together. Buttons, the painter and the
 * intro notifier dispatch them on FPDispatcher; FPStore changes its state in response and emits
 * events, often the very object it received, which the renderers test by type. Most carry no data,
 * so observers read the details from the store.
 */
#pragma once
// The actions of the Free paint activity on FPDispatcher. Most double as the events FPStore emits.

#include "engine/math/Math.h"
#include "framework/Flux/FluxDispatcher.h"
#include "framework/Flux/FluxInterfaces.h"
#include "painting/engine/PaintRecording.h"

namespace VTFreePaint {

class FPDispatcher : public Flux::FluxDispatcher<FPDispatcher> {};

// Store ids of the activity.
enum class StoreType { FPStore = 0 };

using PaintEvent = VTPaintEngine::PaintEvent;
using FPRecordedStep = VTPaintEngine::RecordedStep;
using FPRecordingData = VTPaintEngine::RecordingData;

// Being both action and event lets the store pass a received object straight on to its observers.
struct FPAction : Flux::IFluxAction, Flux::IFluxEvent {};

struct FPColorPicked : FPAction {
  engine::Color Color;
  explicit FPColorPicked(engine::Color c = engine::Color::White()) : Color(c) {}
};
struct FPShowPencilSet : FPAction {};
struct FPClosePencilSet : FPAction {};
struct FPNewSheet : FPAction {};
struct FPCameraAnimFinished : FPAction {};
struct FPRubberSelected : FPAction {};
struct FPPencilSelected : FPAction {};
struct FPTexturePaint : FPAction {
  FPRecordedStep RecordedStep;
  explicit FPTexturePaint(FPRecordedStep step = {}) : RecordedStep(step) {}
};
// The play button sends it with both flags false; the store sends Instant alone to bring back a
// reopened drawing.
struct FPReplayDrawing : FPAction {
  bool Instant = false;
  bool Clear = false;
  FPReplayDrawing(bool instant = false, bool clear = false) : Instant(instant), Clear(clear) {}
};
struct FPNextReplayStep : FPAction {};
struct FPPreviousReplayStep : FPAction {};
// The store counts as replaying from this action until FPEndedReplay.
struct FPStartedReplay : FPAction {};
struct FPEndedReplay : FPAction {};
struct FPCloseContent : FPAction {};
struct FPStartDrawing : FPAction {};
struct FPStopDrawing : FPAction {};
// Events only.
struct FPStoreReady : FPAction {};
struct FPUIStateChanged : FPAction {};
// Emitted by the store while closing, so that the canvas saves before the store is disposed.
struct FPSavePaint : FPAction {};

}  // namespace VTFreePaint
