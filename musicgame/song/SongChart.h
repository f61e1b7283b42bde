#pragma once
// A song's chart: beat by beat, which of the four coloured lanes carries a note in each sixteenth of the
// beat. A chart file holds its notes packed (only the beats with a note, each with its index); Initialize
// expands them into one record per beat of the song. SongDescriptor loads the chart of a song through the
// host's LoadResource.
//
// These chart types are shared by the music game's tools and are not in the module's namespace.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Json.h"

// The colour of one slot. 2 and 6 name nothing; a slot may hold any other number too, copied unchanged.
enum class NoteType { Void = 0, Purple = 1, Turquoise = 3, Yellow = 4, Pink = 5, Null = 7 };

// The member name, or the number for a value that names no colour.
std::string ToString(NoteType type);

// One beat: its four sixteenths and its index in the song.
struct SongNote {
  NoteType note1 = NoteType::Void;
  NoteType note2 = NoteType::Void;
  NoteType note3 = NoteType::Void;
  NoteType note4 = NoteType::Void;
  int beatIndex = 0;
  VTA_FIELDS(note1, note2, note3, note4, beatIndex)

  // Any slot is not Void.
  bool hasGesture() const;
};

struct Track {
  std::string songName;
  float bpm = 0.0f;
  float duration = 0.0f;
  // Seconds taken off the duration when the beats are counted.
  float startPoint = 0.0f;
  // One record per beat (the expanded form).
  std::vector<std::shared_ptr<SongNote>> track;
  // The beats that carry a note (the packed form); none when the file has no such field.
  std::optional<std::vector<std::shared_ptr<SongNote>>> packedtrack;
  VTA_FIELDS(songName, bpm, duration, startPoint, track, packedtrack)

  // The most beats a chart may expand to: an hour at 300 beats a minute, far beyond any song.
  static constexpr int MaxBeats = 18000;

  // Beats per second.
  float bps() const { return bpm / 60.0f; }
  // Expands the packed notes into the beats (over a track given ready, when there is one). Throws
  // std::out_of_range at the first packed beat outside the song (the ones before it stay placed) and
  // std::length_error when the duration is shorter than the start point or asks for more than MaxBeats
  // beats (or for a number of beats that is not a number), before any beat is made.
  bool Initialize();
  // Rebuilds the packed form from the beats: the records with a note, in beat order (the same records).
  void pack();
};

class SongDescriptor {
 public:
  explicit SongDescriptor(std::string songName);

  std::string name;
  std::string mp3name;
  std::string trackname;
  Track track;

  // Loads and expands the chart resource `trackname`. Throws std::runtime_error when the host gives no
  // text for it or the text is no chart, and passes on the errors of Track::Initialize.
  void Initialize();
};
