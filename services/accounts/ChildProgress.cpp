/*
 * Turns a child's stored JSON setting into a star count, falling back to an empty record when the
 * database, the setting or a readable value is absent.
 */
#include "services/accounts/ChildProgress.h"

#include "engine/core/Log.h"
#include "services/migration/DBManager.h"

namespace vta {

ChildProgress ChildProgress::Load(int childID) {
  DBManager* db = DBManager::Instance();
  if (!db) return {};
  auto setting = db->GetSetting(S_AVATAR_PROGRESS + std::to_string(childID));
  if (!setting) return {};
  return FromJSON(setting->Value);
}

ChildProgress ChildProgress::FromJSON(const std::string& text) {
  ChildProgress progress;
  try {
    engine::JsonNode node = engine::JsonNode::Parse(text);
    // Valid JSON such as a number or an array is sent down the same path as a parse error.
    if (!node.IsObject()) throw engine::JsonError("not an object");
    engine::JsonUtility::FromJsonOverwrite(text, progress);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[ChildProgress] Unreadable progress: ") + e.what());
    // Returns a new record because the failed read may already have written to `progress`.
    return {};
  }
  return progress;
}

std::string ChildProgress::ToJSON() const { return engine::JsonUtility::ToJson(*this); }

}  // namespace vta
