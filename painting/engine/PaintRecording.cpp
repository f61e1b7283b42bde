/*
 * Keeps a drawing as a flat list of steps plus the indices where strokes begin, moves both to and
 * from JSON, and walks them for undo and redo. Create and Load both read through ReadRecording,
 * which hands over data only after IsConsistent accepts it; on failure Create starts afresh while
 * Load returns nothing. StrokeHistory edits the RecordingData it points to without owning it, so
 * that object must outlive it, and the two lists and CurrentStartingStepIdx have to change
 * together.
 */
#include "painting/engine/PaintRecording.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "painting/engine/DrawingPathList.h"

namespace VTPaintEngine {

// An empty left part gets no slash, so a relative right part does not become an absolute path.
std::string JoinPath(const std::string& left, const std::string& right) {
  if (left.empty() || left.back() == '/') return left + right;
  return left + "/" + right;
}

bool RecordingData::IsConsistent() const {
  int previous = -1;
  for (int start : m_StartingSteps) {
    // Starts must rise strictly: 0, 4 passes and 0, 0 fails. The bounds are tested here because
    // the next line indexes m_Steps with start.
    if (start <= previous || start < 0 || start >= static_cast<int>(m_Steps.size())) return false;
    if (!OpensStroke(m_Steps[static_cast<size_t>(start)].Event)) return false;
    previous = start;
  }
  for (const RecordedStep& step : m_Steps) {
    const int kind = static_cast<int>(step.Event);
    // Steps may come from a file, so the number behind Event is held to the enum's range before
    // ReplayStep or the history rely on it.
    if (kind < 0 || kind > 3) return false;
  }
  return true;
}

namespace {

enum class ReadOutcome { Read, Empty, Damaged };

// Writes to `into` only when the outcome is Read. A file with no text and no error, or with
// whitespace only, is Empty; a read error, a parse error or inconsistent strokes make it Damaged.
ReadOutcome ReadRecording(const std::string& path, RecordingData& into) {
  std::string error;
  const auto text = engine::Files::ReadText(path, &error);
  if (!text) {
    if (!error.empty()) engine::Log::Warning("Paint recording " + path + " cannot be read: " + error);
    return error.empty() ? ReadOutcome::Empty : ReadOutcome::Damaged;
  }
  if (text->find_first_not_of(" \t\r\n") == std::string::npos) return ReadOutcome::Empty;
  // Parsed into a local, so an exception halfway through leaves the caller's data untouched.
  RecordingData parsed;
  try {
    engine::JsonUtility::FromJsonOverwrite(*text, parsed);
  } catch (const std::exception& e) {
    engine::Log::Warning("Paint recording " + path + " is damaged: " + e.what());
    return ReadOutcome::Damaged;
  }
  if (!parsed.IsConsistent()) {
    engine::Log::Warning("Paint recording " + path + " is damaged: its strokes do not match its steps");
    return ReadOutcome::Damaged;
  }
  into = std::move(parsed);
  return ReadOutcome::Read;
}

}  // namespace

RecordingData RecordingData::Create(const std::string& childID, const std::string& savePath,
                                    const std::string& drawingName) {
  const std::string folder = JoinPath(savePath, childID);
  const std::string path = JoinPath(folder, drawingName) + ".json";
  engine::Files::CreateDirectories(folder);
  RecordingData data;
  const ReadOutcome outcome = engine::Files::Exists(path) ? ReadRecording(path, data) : ReadOutcome::Empty;
  // Only a damaged file is moved aside. A missing or blank one has nothing to keep and goes
  // straight to the new recording below.
  if (outcome == ReadOutcome::Damaged) {
    const std::string aside = engine::Files::KeepAside(path, ".damaged");
    engine::Log::Warning("Paint recording " + path + " starts anew; the damaged file is kept as " +
                         (aside.empty() ? std::string("(could not be moved)") : aside));
  }
  if (outcome != ReadOutcome::Read) {
    data = RecordingData{};
    data.m_ChildID = childID;
    data.m_CurrentDrawingName = drawingName;
  }
  // FilePath is not among the serialized Fields, so it has to be set after reading as well as for
  // a new recording.
  data.FilePath = path;
  return data;
}

std::optional<RecordingData> RecordingData::Load(const std::string& path) {
  RecordingData data;
  if (ReadRecording(path, data) != ReadOutcome::Read) {
    engine::Log::Warning("Paint recording " + path + " holds no recording");
    return std::nullopt;
  }
  data.FilePath = path;
  return data;
}

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::optional<RecordingData> ReopenRecording(const std::string* picturePath, const std::string& childFolder,
                                             const std::string& who) {
  if (!picturePath || picturePath->empty()) return std::nullopt;
  const auto refuse = [&](const std::string& why) -> std::optional<RecordingData> {
    engine::Log::Warning("[" + who + "] Drawing " + *picturePath + " cannot be reopened (" + why + "); a new drawing starts");
    return std::nullopt;
  };
  if (!HasJpgExtension(*picturePath)) return refuse("not a picture");
  // Tested before the recording is opened, so a stored path that leads elsewhere is refused
  // without loading anything from there.
  if (!engine::Files::ResolvesInside(childFolder, *picturePath)) return refuse("outside the child's folder");
  const std::string recording = ReplaceJpg(*picturePath, "json");
  if (!engine::Files::Exists(*picturePath) || !engine::Files::Exists(recording)) return refuse("a file is missing");
  std::optional<RecordingData> reopened = RecordingData::Load(recording);
  if (!reopened) return refuse("its recording is damaged");
  if (!IsPlainFileName(reopened->DrawingName())) {
    const std::string file = engine::Files::FileName(*picturePath);
    // Cuts the four characters of ".jpg": "cat.jpg" gives "cat".
    const std::string stem = file.substr(0, file.size() - 4);
    if (!IsPlainFileName(stem)) return refuse("no sound name");
    engine::Log::Warning("[" + who + "] Drawing " + *picturePath + " names itself \"" + reopened->DrawingName() +
                         "\"; it is saved as " + stem);
    reopened->SetDrawingName(stem);
  }
  reopened->FilePath = JoinPath(childFolder, reopened->DrawingName()) + ".json";
  return reopened;
}

std::string RecordingData::ToJson() const { return engine::JsonUtility::ToJson(*this); }

void RecordingData::Save() const {
  if (FilePath.empty()) throw std::runtime_error("Paint recording has no file path");
  engine::Files::WriteAtomic(FilePath, ToJson());
}

int StrokeHistory::StrokeCount() const {
  return Recording ? static_cast<int>(Recording->StartingSteps().size()) : 0;
}

// With starts 0, 5, 9 an index of 1 gives step 5, an index of -1 gives 0, and an index past the
// end falls back to 9.
int StrokeHistory::TargetStepIdx() const {
  if (!Recording || Recording->StartingSteps().empty()) return 0;
  const int at = CurrentStartingStepIdx < 0 ? 0 : CurrentStartingStepIdx;
  if (at >= StrokeCount()) return Recording->StartingSteps().back();
  return Recording->StartingSteps()[static_cast<size_t>(at)];
}

int StrokeHistory::CurrentStepLastIdx() const {
  if (!Recording) return -1;
  const auto& steps = Recording->Steps();
  // The newest stroke ends at the end of the list, whether or not its PointerUp has been recorded
  // yet. Earlier strokes are searched for their PointerUp instead.
  if (CurrentStartingStepIdx + 1 == StrokeCount()) return static_cast<int>(steps.size()) - 1;
  const int target = TargetStepIdx();
  if (target < static_cast<int>(steps.size()) && steps[static_cast<size_t>(target)].Event == PaintEvent::PointerClick)
    return target;
  for (int i = target; i < static_cast<int>(steps.size()); ++i)
    if (steps[static_cast<size_t>(i)].Event == PaintEvent::PointerUp) return i;
  return target;
}

void StrokeHistory::Record(const RecordedStep& step) {
  if (!Recording) return;
  auto& steps = Recording->MutableSteps();
  // Drags and ups are appended without trimming; this relies on the opening step before them
  // having dropped the undone strokes already.
  if (!OpensStroke(step.Event)) {
    steps.push_back(step);
    return;
  }
  if (CurrentStartingStepIdx < StrokeCount() - 1) {
    // With no stroke shown, CurrentStepLastIdx would give the end of the first stroke and keep it,
    // so this case clears all steps.
    if (CurrentStartingStepIdx == -1) {
      steps.clear();
    } else {
      // Found before either list shrinks, since it is computed from both. With starts 0, 5, 9 and
      // index 0, the first stroke ends at step 4: steps from 5 on go, one start remains, and the
      // new stroke opens at 5.
      const int last = CurrentStepLastIdx();
      while (static_cast<int>(steps.size()) - 1 > last) steps.pop_back();
    }
    auto& starts = Recording->MutableStartingSteps();
    starts.resize(static_cast<size_t>(CurrentStartingStepIdx + 1));
  }
  steps.push_back(step);
  Recording->AddStartingStep(static_cast<int>(steps.size()) - 1);
  CurrentStartingStepIdx = StrokeCount() - 1;
}

ReplayRequest StrokeHistory::Next() {
  if (CurrentStartingStepIdx + 1 >= StrokeCount()) return ReplayRequest::None;
  ++CurrentStartingStepIdx;
  return ReplayRequest::Instant;
}

// Moves only the index; the undone steps stay in the recording for Next until Record drops them.
// From index 1 it goes to 0 with Instant, and from 0 to -1 with Clear.
ReplayRequest StrokeHistory::Previous() {
  if (CurrentStartingStepIdx < 0) return ReplayRequest::None;
  if (CurrentStartingStepIdx > 0) {
    --CurrentStartingStepIdx;
    return ReplayRequest::Instant;
  }
  CurrentStartingStepIdx = -1;
  return ReplayRequest::Clear;
}

}  // namespace VTPaintEngine
