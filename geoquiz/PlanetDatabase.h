#pragma once
// One child's tour progress, kept as "db.json" in the child's folder: compact JSON with exactly the keys
// m_StartWp, m_CurrentWp, m_AnsweredRemoteQuestions, m_AnsweredLocalQuestions and m_Finished, in that
// order. A missing key reads as its default. A file that is not JSON is moved aside (kept for inspection)
// and the child starts a fresh tour. One that cannot be read (a read error) stays as it is: the tour of
// that run starts fresh but saves nothing over it, and the next start reads it again (engine::SaveFile).

#include <string>
#include <vector>

#include "engine/io/SaveFile.h"

namespace vta::Planet {

struct PlanetDatabaseContent {
  // Id of the route segment where the tour starts.
  int m_StartWp = 0;
  // Id of the route segment whose stop the vehicle stands at or travels from.
  int m_CurrentWp = 0;
  // Authored and generated questions answered since the last reset.
  std::vector<std::string> m_AnsweredRemoteQuestions;
  std::vector<std::string> m_AnsweredLocalQuestions;
  // Set once the tour has been completed; stays set for the life of the file.
  bool m_Finished = false;

  template <class V>
  void Fields(V& v) {
    v("m_StartWp", m_StartWp);
    v("m_CurrentWp", m_CurrentWp);
    v("m_AnsweredRemoteQuestions", m_AnsweredRemoteQuestions);
    v("m_AnsweredLocalQuestions", m_AnsweredLocalQuestions);
    v("m_Finished", m_Finished);
  }
};

class PlanetDatabase {
 public:
  static constexpr const char* FileName = "db.json";

  // Creates the folder (and missing parents); the file is <folder>/db.json.
  explicit PlanetDatabase(const std::string& folder);

  // Loads the file when it exists, else starts a record with defaults and writes it at once.
  void LoadOrCreateProgress();
  // Reads the file into a new record (defaults when it is gone or cannot be read). Text that is not JSON is
  // moved aside and a fresh record replaces it on disk.
  void LoadFromDisk();
  // Writes the record, replacing the file. False when the write failed (logged) or the file could not be
  // read at the start of this run (refused); the record in memory stays.
  bool SaveToDisk();
  // Starts the tour over: the start stop and the finished flag are kept, the current stop goes back to the
  // start stop, the answered lists are emptied; written at once.
  void ResetSave();

  void RegisterAnsweredRemoteQuestion(const std::string& id);
  void RegisterAnsweredLocalQuestion(const std::string& id);
  // Empties both answered lists (in memory).
  void ResetQuestions();
  bool HasQuestionsAnswered() const;
  int TotalAnsweredQuestions() const;

  int StartWp() const { return m_Content.m_StartWp; }
  void SetStartWp(int id) { m_Content.m_StartWp = id; }
  int CurrentWp() const { return m_Content.m_CurrentWp; }
  void SetCurrentWp(int id) { m_Content.m_CurrentWp = id; }
  bool Finished() const { return m_Content.m_Finished; }
  void SetFinished(bool finished) { m_Content.m_Finished = finished; }
  const std::vector<std::string>& AnsweredRemoteQuestionsIds() const { return m_Content.m_AnsweredRemoteQuestions; }
  const std::vector<std::string>& AnsweredLocalQuestionsIds() const { return m_Content.m_AnsweredLocalQuestions; }

  const PlanetDatabaseContent& Content() const { return m_Content; }
  const std::string& StoragePath() const { return m_StoragePath; }
  // The record as the file holds it.
  static std::string ToJson(const PlanetDatabaseContent& content);

 private:
  PlanetDatabaseContent m_Content;
  std::string m_StoragePath;
  engine::SaveFile m_File;
};

}  // namespace vta::Planet
