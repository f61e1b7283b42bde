#pragma once
// The stroke recording of a drawing: every pointer event of every stroke as a step, the index of each
// stroke's first step, and the file beside the saved picture that holds them, so that a drawing can be
// reopened and replayed. StrokeHistory adds the undo position over a recording: undo and redo move by whole
// strokes, and a new stroke drops what was undone.

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace VTPaintEngine {

// PointerClick is a bucket fill of a colouring page: a stroke of one step.
enum class PaintEvent { PointerDown = 0, Drag = 1, PointerUp = 2, PointerClick = 3 };

// Whether a step opens a stroke (a pointer down or a fill).
inline bool OpensStroke(PaintEvent e) { return e == PaintEvent::PointerDown || e == PaintEvent::PointerClick; }

// One recorded pointer event. Points are world positions on the canvas; Color is set on PointerDown steps
// only; an Outside step is a drag off the canvas and carries nothing else.
struct RecordedStep {
  PaintEvent Event = PaintEvent::PointerDown;
  engine::Vector3 StartPoint;
  engine::Vector3 ControlPoint;
  engine::Color Color{0, 0, 0, 0};
  bool Rubber = false;
  bool Outside = false;

  template <class V>
  void Fields(V& v) {
    v("Event", Event);
    v("StartPoint", StartPoint);
    v("ControlPoint", ControlPoint);
    v("Color", Color);
    v("Rubber", Rubber);
    v("Outside", Outside);
  }
};

class RecordingData {
 public:
  // The recording at <savePath>/<childID>/<drawingName>.json (the child's folder is created): the one in
  // the file when it holds a sound recording, else a new empty one for that path. A file that exists but
  // cannot be read as a recording is moved aside (logged), so the new drawing does not overwrite it.
  static RecordingData Create(const std::string& childID, const std::string& savePath, const std::string& drawingName);
  // The recording in the file, or nothing (logged) when the file is missing, empty, not JSON, or breaks
  // the recording's invariants (stroke starts ascending and pointing at PointerDown steps).
  static std::optional<RecordingData> Load(const std::string& path);
  // Writes the JSON to FilePath through a temporary file, so a failed write leaves the old file whole.
  // Throws std::runtime_error when it cannot be written.
  void Save() const;
  std::string ToJson() const;

  void AddRecordedStep(const RecordedStep& step) { m_Steps.push_back(step); }
  void AddStartingStep(int id) { m_StartingSteps.push_back(id); }

  const std::vector<RecordedStep>& Steps() const { return m_Steps; }
  std::vector<RecordedStep>& MutableSteps() { return m_Steps; }
  const std::vector<int>& StartingSteps() const { return m_StartingSteps; }
  std::vector<int>& MutableStartingSteps() { return m_StartingSteps; }
  const std::string& DrawingName() const { return m_CurrentDrawingName; }
  void SetDrawingName(std::string name) { m_CurrentDrawingName = std::move(name); }
  const std::string& ChildID() const { return m_ChildID; }
  std::string FilePath;
  // Whether the file holds the drawing's name (colouring pages keep it in memory only).
  bool WritesDrawingName = true;

  template <class V>
  void Fields(V& v) {
    v("_Steps", m_Steps);
    v("_StartingSteps", m_StartingSteps);
    v("_ChildID", m_ChildID);
    if (WritesDrawingName) v("_CurrentDrawingName", m_CurrentDrawingName);
  }

  // Whether the stroke starts are ascending and each points at a step that opens a stroke.
  bool IsConsistent() const;

 private:
  std::vector<RecordedStep> m_Steps;
  std::vector<int> m_StartingSteps;
  std::string m_ChildID;
  std::string m_CurrentDrawingName;
};

// The recording beside the picture that an activity was opened with: the payload is the picture's path
// (".jpg") and the recording the same path ending in ".json". Nothing (logged, with `who`) when the payload
// is no such path, lies outside `childFolder`, either file is missing, or the recording is damaged. The
// name comes from stored data, so the reopened recording keeps its name only when it is a plain file name
// (else it takes the picture's), and its file is <childFolder>/<name>.json: the next save stays in the
// child's folder.
std::optional<RecordingData> ReopenRecording(const std::string* picturePath, const std::string& childFolder,
                                             const std::string& who);

// Whether `name` is one file name that stays in its folder: not empty, no "/" or "\\", not "." or "..".
bool IsPlainFileName(const std::string& name);

// Joins two path parts with "/" unless the left one already ends with one.
std::string JoinPath(const std::string& left, const std::string& right);

// What the canvas is to do after a move in the history.
enum class ReplayRequest { None, Instant, Clear, Slow };

// The undo position over a recording: CurrentStartingStepIdx is the index (in StartingSteps) of the last
// stroke shown; -1 shows none. Strokes after it are the redo history. Without a recording every query is
// false or -1 and every move does nothing.
class StrokeHistory {
 public:
  RecordingData* Recording = nullptr;
  int CurrentStartingStepIdx = -1;

  int StrokeCount() const;
  // The first step of the current stroke (of the first stroke when none is shown).
  int TargetStepIdx() const;
  // The index of the last step to show (-1 when there is none).
  int CurrentStepLastIdx() const;
  bool CanUndoStep() const { return CurrentStartingStepIdx >= 0; }
  bool CanRedoStep() const { return Recording && CurrentStartingStepIdx < StrokeCount() - 1; }
  bool CanPlay() const { return StrokeCount() > 0; }

  // Appends a step; a PointerDown or a fill first drops the redo history and opens a stroke.
  void Record(const RecordedStep& step);
  // Redo: Instant when a stroke came back, else None.
  ReplayRequest Next();
  // Undo: Instant when strokes remain shown, Clear when the last one went, None when nothing was shown.
  ReplayRequest Previous();
  // Every recorded stroke counts as shown again.
  void ShowAll() { CurrentStartingStepIdx = StrokeCount() - 1; }
};

}  // namespace VTPaintEngine
