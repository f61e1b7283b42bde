#pragma once
// The drawing a paint store holds: its recording (none until the drawing exists) and the undo position over
// it, with the stroke-history queries the screens read.

#include <memory>
#include <optional>

#include "framework/Flux/FluxInterfaces.h"
#include "painting/engine/PaintRecording.h"

namespace VTPaintEngine {

class DrawingHistory {
 public:
  RecordingData* PaintRecorder() { return m_PaintRecorder ? &*m_PaintRecorder : nullptr; }
  const RecordingData* PaintRecorder() const { return m_PaintRecorder ? &*m_PaintRecorder : nullptr; }

  int CurrentStartingStepIdx() const { return m_History.CurrentStartingStepIdx; }
  int TargetStepIdx() const { return m_History.TargetStepIdx(); }
  int CurrentStepLastIdx() const { return m_History.CurrentStepLastIdx(); }
  bool CanUndoStep() const { return m_History.CanUndoStep(); }
  // Both false while there is no recording.
  bool CanRedoStep() const { return m_PaintRecorder && m_History.CanRedoStep(); }
  bool CanPlay() const { return m_PaintRecorder && m_History.CanPlay(); }

 protected:
  void SetRecording(std::optional<RecordingData> recording) {
    m_PaintRecorder = std::move(recording);
    m_History.Recording = m_PaintRecorder ? &*m_PaintRecorder : nullptr;
  }
  // What the canvas is to do after undo or redo, as the activity's replay event (Instant or Clear), given
  // to `emit`; nothing when the history did not move.
  template <class ReplayEvent, class Emit>
  static void EmitReplay(ReplayRequest request, Emit&& emit) {
    if (request == ReplayRequest::Instant) emit(std::make_shared<ReplayEvent>(true, false));
    if (request == ReplayRequest::Clear) emit(std::make_shared<ReplayEvent>(false, true));
  }

  // The moves through the history every paint store answers alike: show the whole drawing, one step
  // forward, one step back, each with its replay event to `emit`. False when `action` is none of them.
  template <class ReplayEvent, class NextStep, class PreviousStep, class Emit>
  bool MoveInHistory(const Flux::ActionPtr& action, Emit&& emit) {
    if (Flux::Is<ReplayEvent>(action)) {
      m_History.ShowAll();
      emit(std::make_shared<ReplayEvent>(false, false));
    } else if (Flux::Is<NextStep>(action)) {
      EmitReplay<ReplayEvent>(m_History.Next(), emit);
    } else if (Flux::Is<PreviousStep>(action)) {
      EmitReplay<ReplayEvent>(m_History.Previous(), emit);
    } else {
      return false;
    }
    return true;
  }

  std::optional<RecordingData> m_PaintRecorder;
  StrokeHistory m_History;
};

}  // namespace VTPaintEngine
