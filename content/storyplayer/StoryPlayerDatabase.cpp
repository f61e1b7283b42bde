#include "content/storyplayer/StoryPlayerDatabase.h"

#include <exception>

#include "engine/core/EngineState.h"
#include "appbase/DeviceUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "framework/Toolkit/PersistentDataHelper.h"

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

StoryPlayerDatabase::StoryPlayerDatabase() : m_path(FilePath()) { Load(); }

std::string StoryPlayerDatabase::FilePath() {
  return engine::Files::Combine(DeviceUtils::PersistentInternalDataPath(), FileName);
}

void StoryPlayerDatabase::Load() {
  const std::string text = engine::Files::ReadText(m_path).value_or("{}");
  try {
    engine::JsonUtility::FromJsonOverwrite(text, m_content);
  } catch (const std::exception& e) {
    // An unreadable file is kept aside rather than overwritten by the next save.
    m_content = {};
    persistent::SetAside(m_path, std::string("the story progress does not read: ") + e.what());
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
  const std::string json = engine::JsonUtility::ToJson(m_content);
  engine::Files::WriteAtomic(m_path, json);
}

}  // namespace vta
