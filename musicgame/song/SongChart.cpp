/*
 * Loads a song's chart from a host text resource and turns its packed notes into one record per
 * beat. SongDescriptor::Initialize parses the text into a fresh Track, whose own Initialize makes
 * the empty beats and then writes the packed notes over them by beat index. Track::pack goes the
 * other way and collects the beats that carry a note.
 */
#include "musicgame/song/SongChart.h"
#include "studiokit/app/ModuleLog.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/util/NumberText.h"
#include "studiokit/app/HostResources.h"

std::string ToString(NoteType type) {
  switch (type) {
    case NoteType::Void: return "Void";
    case NoteType::Purple: return "Purple";
    case NoteType::Turquoise: return "Turquoise";
    case NoteType::Yellow: return "Yellow";
    case NoteType::Pink: return "Pink";
    case NoteType::Null: return "Null";
  }
  return std::to_string(static_cast<int>(type));
}

// Null is a value of its own and differs from Void, so a beat with a single Null slot counts as
// having a gesture.
bool SongNote::hasGesture() const {
  return note1 != NoteType::Void || note2 != NoteType::Void || note3 != NoteType::Void || note4 != NoteType::Void;
}

bool Track::Initialize() {
  using engine::NumberText::Shortest;
  Tessant::StudioKit::ModuleLog::Info("BPM: " + Shortest(bpm));
  Tessant::StudioKit::ModuleLog::Info("Dur: " + Shortest(duration));
  if (!track.empty()) {
    Tessant::StudioKit::ModuleLog::Info("Track already defined.");
  } else {
    // At 120 bpm, a duration of 61 s and a start point of 0.75 s give 60.25 * 2 = 120.5, which the
    // cast below cuts to 120 beats, indexed 0 to 119.
    const float beats = (duration - startPoint) * (bpm / 60.0f);
    // Checked as a float before it becomes a count: a duration of 1e8 s (or 1e30) is no song, and would
    // cost gigabytes of beats or overflow the count.
    if (beats < 0) throw std::length_error("the song's duration is shorter than its start point");
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(beats <= static_cast<float>(MaxBeats)))
      throw std::length_error("the chart asks for " + Shortest(beats) + " beats; a song has at most " +
                              std::to_string(MaxBeats));
    const int count = static_cast<int>(beats);
    track.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      auto beat = std::make_shared<SongNote>();
      beat->beatIndex = i;
      track.push_back(std::move(beat));
    }
    Tessant::StudioKit::ModuleLog::Info("Configured Track with " + std::to_string(count) + " Void beats.");
  }
  // A missing field is not an error: the beats stay as they are. A field that is present but empty
  // ends the same way through a loop with no passes.
  if (!packedtrack) {
    Tessant::StudioKit::ModuleLog::Info("PackedTrack NOT defined.");
    return true;
  }
  const std::string beatLength = Shortest(60.0 / static_cast<double>(bpm));
  for (const std::shared_ptr<SongNote>& packed : *packedtrack) {
    if (!packed) continue;
    const SongNote& p = *packed;
    Tessant::StudioKit::ModuleLog::Info("SG: " + ToString(p.note1) + "-" + ToString(p.note2) + "-" + ToString(p.note3) + "-" +
                      ToString(p.note4) + "  " + std::to_string(p.beatIndex) + " (" + beatLength + ")  at index " +
                      std::to_string(p.beatIndex));
    // The negative test comes first, because the cast to size_t would turn -1 into a huge number.
    if (p.beatIndex < 0 || static_cast<size_t>(p.beatIndex) >= track.size())
      throw std::out_of_range("the packed beat " + std::to_string(p.beatIndex) + " lies outside the song's " +
                              std::to_string(track.size()) + " beats");
    std::shared_ptr<SongNote>& beat = track[static_cast<size_t>(p.beatIndex)];
    // A track read ready from the file may hold null entries, so the record is made on demand.
    if (!beat) beat = std::make_shared<SongNote>();
    // Values are copied into the beat's own record, so the packed one stays separate. If two
    // packed beats share an index, the later one replaces all four slots.
    beat->note1 = p.note1;
    beat->note2 = p.note2;
    beat->note3 = p.note3;
    beat->note4 = p.note4;
    beat->beatIndex = p.beatIndex;
  }
  return true;
}

void Track::pack() {
  std::vector<std::shared_ptr<SongNote>> packed;
  for (const std::shared_ptr<SongNote>& beat : track)
    if (beat && beat->hasGesture()) packed.push_back(beat);
  packedtrack = std::move(packed);
}

// The other two names are built from the member name, not from the parameter, which has been moved
// from by then. This relies on name being declared first.
SongDescriptor::SongDescriptor(std::string songName)
    : name(std::move(songName)), mp3name(name + ".mp3"), trackname(name) {}

void SongDescriptor::Initialize() {
  std::shared_ptr<std::string> text = Tessant::StudioKit::LoadHost<std::string>(trackname);
  if (!text) throw std::runtime_error("the song chart " + trackname + " is not a text resource");
  std::optional<engine::JsonNode> root = engine::JsonNode::TryParse(*text);
  if (!root || !root->IsObject()) throw std::runtime_error("the song chart " + trackname + " is not a chart");
  // Starting from a new Track keeps values of an earlier load from surviving where the chart
  // leaves a field out.
  track = Track();
  engine::json::Read(*root, track);
  track.Initialize();
}
