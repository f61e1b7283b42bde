/*
 * Loads page and animal templates through the host and keeps the record of pages a child has
 * unlocked. The record is built to lose no purchase: opening it reads the file, falls back to the
 * legible names when decoding fails, merges copies set aside earlier and saves the result. Names
 * rescued this way stay marked until they are compared with the gallery, which removes the junk
 * among them. Later unlocks count only when the file could be written.
 */
#include "painting/magicpaintings/MPData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/SaveFile.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "painting/magicpaintings/MPStore.h"

namespace VTMagicPaintings {

MPRecordingData MPRecordingData::Create(const std::string& childID, const std::string& savePath,
                                        const std::string& drawingName) {
  MPRecordingData data;
  // Assigns just the base part, so the paint engine fills in path and child while the object
  // remains this activity's type.
  static_cast<VTPaintEngine::RecordingData&>(data) = VTPaintEngine::RecordingData::Create(childID, savePath, drawingName);
  data.WritesDrawingName = false;
  return data;
}

// The host may return a named engine template, whose builder is copied, or a builder itself; any
// other object counts as not found. A host without LoadResource gives the same warning and null.
std::shared_ptr<MPObjectTemplate> LoadObjectTemplate(const std::string& name, const std::string& what) {
  if (name.empty()) return nullptr;
  std::shared_ptr<MPObjectTemplate> found;
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.LoadResource) {
    const VTExternal::HostObject asset = host.LoadResource(name);
    if (auto named = VTExternal::HostObjectAs<engine::ObjectTemplate>(asset))
      found = std::make_shared<MPObjectTemplate>(named->builder);
    else
      found = VTExternal::HostObjectAs<MPObjectTemplate>(asset);
  }
  if (!found) engine::Log::Warning("[Magic paintings] " + what + " has no template " + name);
  return found;
}

void MPDrawing::Load() {
  Template = LoadObjectTemplate(TemplateName, "The page " + Name);
  // Loaded means the attempt was made, not that a template was found; callers still have to test
  // Template.
  Loaded = true;
}

void MPModelInfo3D::LoadModelTemplate() {
  Template = LoadObjectTemplate(TemplateName, "The animal");
  Loaded = true;
}

void MPDrawing::Unload() {
  Template = nullptr;
  Loaded = false;
}

bool MPDrawing::IsLocked() const {
  if (StarsCost == 0 || IsFreeDrawing) return false;
  // Without a store there is no record to ask, so a priced page counts as locked.
  if (!MPStore::InstanceExists()) return true;
  return !MPStore::Instance()->PersistentData.IsDrawingUnlocked(Name);
}

// An empty slot still uses up its number: with slots A, null, B the page B gets index 2, matching
// its place in the list.
void MPGallery::NumberPages() {
  for (size_t i = 0; i < Drawings.size(); ++i)
    if (Drawings[i]) Drawings[i]->Index = static_cast<int>(i);
}

namespace {

// The names a damaged unlock file still spells out: every complete quoted text but the two keys. A name
// that is no page unlocks nothing, so keeping too many costs nothing, while each page kept is one the child
// paid for.
std::vector<std::string> LegibleNames(const std::string& text, const std::string& childID) {
  std::vector<std::string> names;
  size_t at = 0;
  // Takes quotes in pairs. From {"_UnlockedDrawings":["Cat","Do the key is skipped, Cat is kept
  // and the cut-off Do ends the search, as it has no closing quote.
  while ((at = text.find('"', at)) != std::string::npos) {
    const size_t end = text.find('"', at + 1);
    if (end == std::string::npos) break;
    std::string name = text.substr(at + 1, end - at - 1);
    at = end + 1;
    // Names with a backslash are left out because escapes are not decoded here, so the text would
    // not equal the real name.
    if (name.empty() || name == "_UnlockedDrawings" || name == "ChildId" || name == childID ||
        name.find('\\') != std::string::npos)
      continue;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace

MPPersistentData MPPersistentData::Create(const std::string& childID, const std::string& savePath) {
  // The parts are joined as they are, so savePath must end with its separator: "save/" and child 7
  // give "save/PersistentData7.json".
  const std::string path = savePath + Filename + childID + ".json";
  MPPersistentData data;
  data.m_File = engine::SaveFile(path, "[MPPersistentData]");
  data.FilePath = path;
  data.ChildId = childID;
  if (std::optional<std::string> text = data.m_File.Read()) {
    try {
      engine::JsonUtility::FromJsonOverwrite(*text, data);
    } catch (const std::exception& e) {
      // What the child bought stays bought: the names still legible in the damaged text are kept.
      engine::SaveFile file = std::move(data.m_File);
      // Resetting the record clears whatever was decoded before the failure. The file object is
      // moved out first, or its state from the read would be lost with it.
      data = MPPersistentData{};
      data.m_File = std::move(file);
      data.FilePath = path;
      data.ChildId = childID;
      data.m_UnlockedDrawings = LegibleNames(*text, childID);
      data.m_Salvaged = data.m_UnlockedDrawings;
      data.m_File.SetAside(".damaged", std::string("not an unlock record (") + e.what() + "); " +
                                           std::to_string(data.m_UnlockedDrawings.size()) + " names in it stay unlocked");
    }
  }
  if (data.m_File.Unread()) return data;  // left as it is: no save of this run replaces it
  // A file an earlier run could not read was moved aside by its save: what it unlocked is unlocked still.
  std::vector<std::string> merged;
  // A copy that still cannot be read is skipped and not listed in merged, so it stays on disk for
  // a later run.
  for (const std::string& copy : data.m_File.UnreadCopies()) {
    MPPersistentData kept;
    const std::optional<std::string> text = engine::Files::ReadText(copy);
    if (!text) continue;
    try {
      engine::JsonUtility::FromJsonOverwrite(*text, kept);
    } catch (const std::exception&) {
      kept.m_UnlockedDrawings = LegibleNames(*text, childID);
      kept.m_Salvaged = kept.m_UnlockedDrawings;
    }
    for (const std::string& name : kept.m_UnlockedDrawings)
      if (!data.IsDrawingUnlocked(name)) data.m_UnlockedDrawings.push_back(name);
    data.m_Salvaged.insert(data.m_Salvaged.end(), kept.m_Salvaged.begin(), kept.m_Salvaged.end());
    merged.push_back(copy);
  }
  // The copies go only after the merged record is on disk; if saving fails, they still hold the
  // unlocks. This save also creates the file for a new child.
  if (data.Save())
    for (const std::string& copy : merged) engine::Files::Delete(copy);
  return data;
}

// Call it once the gallery is filled, as an empty one would make every rescued name junk. With
// Cat, Old and a comma unlocked, Cat and the comma rescued, and only Cat a page, the comma goes
// and Old stays because it came from an intact file.
void MPPersistentData::KeepSalvagedNamesOf(const MPGallery& gallery) {
  if (m_Salvaged.empty()) return;
  const auto isPage = [&](const std::string& name) {
    return std::any_of(gallery.Drawings.begin(), gallery.Drawings.end(),
                       [&](const std::shared_ptr<MPDrawing>& page) { return page && page->Name == name; });
  };
  const auto junk = [&](const std::string& name) {
    return !isPage(name) && std::find(m_Salvaged.begin(), m_Salvaged.end(), name) != m_Salvaged.end();
  };
  const size_t before = m_UnlockedDrawings.size();
  m_UnlockedDrawings.erase(std::remove_if(m_UnlockedDrawings.begin(), m_UnlockedDrawings.end(), junk),
                           m_UnlockedDrawings.end());
  // With the marks gone, a second call does nothing.
  m_Salvaged.clear();
  if (m_UnlockedDrawings.size() != before) Save();
}

bool MPPersistentData::IsDrawingUnlocked(const std::string& name) const {
  return std::find(m_UnlockedDrawings.begin(), m_UnlockedDrawings.end(), name) != m_UnlockedDrawings.end();
}

bool MPPersistentData::UnlockDrawing(const std::string& name) {
  // An unlock already held succeeds without writing, so repeating it adds no duplicate.
  if (IsDrawingUnlocked(name)) return true;
  m_UnlockedDrawings.push_back(name);
  if (Save()) return true;
  m_UnlockedDrawings.pop_back();  // not kept, so not bought
  return false;
}

bool MPPersistentData::Save() {
  // FilePath is public and can be changed after creation; the file object is then rebuilt so the
  // record goes to the new place.
  if (m_File.Path() != FilePath) m_File = engine::SaveFile(FilePath, "[MPPersistentData]");
  return m_File.Write(engine::JsonUtility::ToJson(*this));
}

}  // namespace VTMagicPaintings
