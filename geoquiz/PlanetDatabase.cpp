#include "geoquiz/PlanetDatabase.h"

#include <algorithm>
#include <exception>

#include "engine/io/Files.h"
#include "engine/io/Json.h"

namespace vta::Planet {

namespace {

void AddOnce(std::vector<std::string>& ids, const std::string& id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

// Throws when a value in the progress file has the wrong type: the lenient reader would skip it and load the
// rest as a saved tour.
void CheckTypes(std::string_view text) {
  const engine::JsonNode root = engine::JsonNode::Parse(text);
  if (!root.IsObject()) throw engine::JsonError("the progress is not an object");
  for (const char* key : {"m_StartWp", "m_CurrentWp"})
    if (root.Has(key) && !root[key].IsInteger()) throw engine::JsonError(std::string(key) + " is no whole number");
  for (const char* key : {"m_AnsweredRemoteQuestions", "m_AnsweredLocalQuestions"}) {
    if (!root.Has(key)) continue;
    const engine::JsonNode& list = root[key];
    if (!list.IsArray()) throw engine::JsonError(std::string(key) + " is no list");
    for (size_t i = 0; i < list.Size(); ++i)
      if (!list.At(i).IsString()) throw engine::JsonError(std::string(key) + " holds a value that is no id");
  }
  if (root.Has("m_Finished") && !root["m_Finished"].IsBool()) throw engine::JsonError("m_Finished is no true or false");
}

}  // namespace

PlanetDatabase::PlanetDatabase(const std::string& folder)
    : m_StoragePath(engine::Files::Combine(folder, FileName)), m_File(m_StoragePath, "[PlanetDatabase]") {
  engine::Files::CreateDirectories(folder);
}

std::string PlanetDatabase::ToJson(const PlanetDatabaseContent& content) { return engine::JsonUtility::ToJson(content); }

void PlanetDatabase::LoadOrCreateProgress() {
  if (engine::Files::Exists(m_StoragePath)) {
    LoadFromDisk();
    return;
  }
  m_Content = PlanetDatabaseContent{};
  SaveToDisk();
}

void PlanetDatabase::LoadFromDisk() {
  m_Content = PlanetDatabaseContent{};
  // No file, one that cannot be read now (left in place until a save) or one far too large: a new tour.
  const std::optional<std::string> text = m_File.Read();
  if (!text) return;
  PlanetDatabaseContent content;
  try {
    CheckTypes(*text);
    engine::JsonUtility::FromJsonOverwrite(*text, content);
  } catch (const std::exception& e) {
    // A damaged progress file must not stop the quiz: keep the bad file for inspection and start afresh.
    m_File.SetAside(".damaged-", std::string("not a tour record: ") + e.what());
    SaveToDisk();
    return;
  }
  m_Content = std::move(content);
}

bool PlanetDatabase::SaveToDisk() { return m_File.Write(ToJson(m_Content)); }

void PlanetDatabase::ResetSave() {
  PlanetDatabaseContent fresh;
  fresh.m_StartWp = m_Content.m_StartWp;
  fresh.m_CurrentWp = m_Content.m_StartWp;
  fresh.m_Finished = m_Content.m_Finished;
  m_Content = std::move(fresh);
  SaveToDisk();
}

void PlanetDatabase::RegisterAnsweredRemoteQuestion(const std::string& id) {
  AddOnce(m_Content.m_AnsweredRemoteQuestions, id);
}

void PlanetDatabase::RegisterAnsweredLocalQuestion(const std::string& id) {
  AddOnce(m_Content.m_AnsweredLocalQuestions, id);
}

void PlanetDatabase::ResetQuestions() {
  m_Content.m_AnsweredRemoteQuestions.clear();
  m_Content.m_AnsweredLocalQuestions.clear();
}

bool PlanetDatabase::HasQuestionsAnswered() const {
  return !m_Content.m_AnsweredRemoteQuestions.empty() || !m_Content.m_AnsweredLocalQuestions.empty();
}

int PlanetDatabase::TotalAnsweredQuestions() const {
  return static_cast<int>(m_Content.m_AnsweredRemoteQuestions.size() + m_Content.m_AnsweredLocalQuestions.size());
}

}  // namespace vta::Planet
