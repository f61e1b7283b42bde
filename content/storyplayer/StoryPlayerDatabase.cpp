#include "content/storyplayer/StoryPlayerDatabase.h"

#include <exception>
#include <stdexcept>

#include "engine/core/EngineState.h"
#include "appbase/DeviceUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace vta {
namespace {

struct DatabaseSlot {
  std::unique_ptr<StoryPlayerDatabase> instance;
};

std::unique_ptr<StoryPlayerDatabase>& Slot() { return engine::EngineState<DatabaseSlot>().instance; }

}  // namespace

StoryPlayerDatabase& StoryPlayerDatabase::Instance() {
  auto& slot = Slot();
  if (!slot) {
    slot.reset(new StoryPlayerDatabase());
  }
  return *slot;
}

StoryPlayerDatabase::StoryPlayerDatabase() : m_path(FilePath()), m_file(m_path, "[StoryPlayerDatabase]") { Load(); }

std::string StoryPlayerDatabase::FilePath() {
  return engine::Files::Combine(DeviceUtils::PersistentInternalDataPath(), FileName);
}

void StoryPlayerDatabase::Load() {
  // A file that cannot be read now stays in place until a save moves it aside.
  const std::optional<std::string> text = m_file.Read();
  if (!text) return;
  try {
    engine::JsonUtility::FromJsonOverwrite(*text, m_content);
  } catch (const std::exception& e) {
    // A damaged file is kept aside rather than overwritten by the next save.
    m_content = {};
    m_file.SetAside(".corrupt-", std::string("the story progress does not read: ") + e.what());
  }
}

StoryProgress StoryPlayerDatabase::LoadStoryProgress(const std::string& storyID) const {
  auto found = m_content.storyProgressMap.find(storyID);
  if (found == m_content.storyProgressMap.end()) return StoryProgress();
  return found->second;
}

void StoryPlayerDatabase::SaveStoryProgress(const std::string& storyID, const StoryProgress& progress) {
  m_content.storyProgressMap.insert_or_assign(storyID, progress);
  Save();
}

void StoryPlayerDatabase::Save() {
  if (m_file.Unread()) return;  // the file could not be read at first use: nothing replaces it this run (logged then)
  if (!m_file.Write(engine::JsonUtility::ToJson(m_content)))
    throw std::runtime_error("the progress file " + m_path + " was not written");
}

}  // namespace vta
