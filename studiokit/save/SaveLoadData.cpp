/*
 * Compares a stored text's id with a live record's to decide whether it applies, and keeps one
 * process-wide table of record classes by full name.
 */
#include "studiokit/save/SaveLoadData.h"

#include <map>

namespace Tessant::StudioKit {

namespace {
std::map<std::string, SaveDataClass>& Classes() {
  static std::map<std::string, SaveDataClass> classes;
  return classes;
}
}  // namespace

SaveLoadData* SaveLoadData::GetDataById(const std::string& wanted) { return id == wanted ? this : nullptr; }

void SaveLoadData::Save(std::vector<std::string>& saveList) const { saveList.push_back(ToJson()); }

void SaveLoadData::Load(const SaveDataClass& loadType, const std::vector<std::string>& loadList) {
  for (const std::string& text : loadList) {
    // The probe record exists to learn the text's id. A match is parsed again into the live
    // record, so fields the text lacks keep their live values.
    std::unique_ptr<SaveLoadData> stored = loadType.make();
    stored->OverwriteFromJson(text);
    if (SaveLoadData* target = GetDataById(stored->id)) target->OverwriteFromJson(text);
  }
}

void SaveLoadData::RegisterClass(SaveDataClass type) {
  std::string name = type.fullName;
  Classes()[name] = std::move(type);
}

const SaveDataClass* SaveLoadData::FindClass(const std::string& fullName) {
  auto found = Classes().find(fullName);
  return found == Classes().end() ? nullptr : &found->second;
}

}  // namespace Tessant::StudioKit
