#include "geoquiz/PlanetDatabase.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"

namespace vta::Planet {

namespace {

void AddOnce(std::vector<std::string>& ids, const std::string& id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

}  // namespace

PlanetDatabase::PlanetDatabase(const std::string& folder) {
  engine::Files::CreateDirectories(folder);
  m_StoragePath = engine::Files::Combine(folder, FileName);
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
  std::string error;
  const std::string text = engine::Files::ReadText(m_StoragePath, &error).value_or("{}");
  PlanetDatabaseContent content;
  try {
    engine::JsonUtility::FromJsonOverwrite(text, content);
  } catch (const std::exception& e) {
    // A damaged progress file must not stop the quiz: keep the bad file for inspection and start afresh.
    const std::string aside = engine::Files::KeepAside(m_StoragePath, ".damaged-");
    engine::Log::Error("Planet progress file " + m_StoragePath + " could not be read (" + e.what() +
                       "); a new tour starts" + (aside.empty() ? std::string() : ", the old file is kept as " + aside));
    m_Content = PlanetDatabaseContent{};
    SaveToDisk();
    return;
  }
  if (!error.empty()) engine::Log::Warning("Planet progress file " + m_StoragePath + ": " + error);
  m_Content = std::move(content);
}

void PlanetDatabase::SaveToDisk() {
  try {
    engine::Files::WriteAtomic(m_StoragePath, ToJson(m_Content));
  } catch (const std::exception& e) {
    engine::Log::Error("Planet progress could not be saved to " + m_StoragePath + ": " + e.what());
  }
}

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
