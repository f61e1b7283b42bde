#include "painting/magicpaintings/MPData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "painting/magicpaintings/MPStore.h"

namespace VTMagicPaintings {

MPRecordingData MPRecordingData::Create(const std::string& childID, const std::string& savePath,
                                        const std::string& drawingName) {
  MPRecordingData data;
  static_cast<VTPaintEngine::RecordingData&>(data) = VTPaintEngine::RecordingData::Create(childID, savePath, drawingName);
  data.WritesDrawingName = false;
  return data;
}

void MPDrawing::Load() {
  Template = nullptr;
  if (!TemplateName.empty()) {
    auto& host = VTExternal::VTExternalInterface::Instance();
    if (host.LoadResource) {
      const VTExternal::HostObject asset = host.LoadResource(TemplateName);
      if (auto named = VTExternal::HostObjectAs<engine::ObjectTemplate>(asset))
        Template = std::make_shared<MPObjectTemplate>(named->builder);
      else
        Template = VTExternal::HostObjectAs<MPObjectTemplate>(asset);
    }
    if (!Template) engine::Log::Warning("[MPDrawing] The page " + Name + " has no template " + TemplateName);
  }
  Loaded = true;
}

void MPDrawing::Unload() {
  Template = nullptr;
  Loaded = false;
}

bool MPDrawing::IsLocked() const {
  if (StarsCost == 0 || IsFreeDrawing) return false;
  if (!MPStore::InstanceExists()) return true;
  return !MPStore::Instance()->PersistentData.IsDrawingUnlocked(Name);
}

void MPGallery::NumberPages() {
  for (size_t i = 0; i < Drawings.size(); ++i)
    if (Drawings[i]) Drawings[i]->Index = static_cast<int>(i);
}

MPPersistentData MPPersistentData::Create(const std::string& childID, const std::string& savePath) {
  const std::string path = savePath + Filename + childID + ".json";
  MPPersistentData data;
  bool read = false;
  if (engine::Files::Exists(path)) {
    std::string error;
    if (auto text = engine::Files::ReadText(path, &error)) {
      try {
        engine::JsonUtility::FromJsonOverwrite(*text, data);
        read = true;
      } catch (const std::exception& e) {
        error = e.what();
      }
    }
    if (!read) {
      const std::string aside = engine::Files::KeepAside(path, ".damaged");
      engine::Log::Warning("[MPPersistentData] " + path + " cannot be read (" + error + "); it starts anew, the old file kept as " +
                           (aside.empty() ? std::string("(could not be moved)") : aside));
      data = MPPersistentData{};
    }
  }
  if (!read) data.ChildId = childID;
  data.FilePath = path;
  data.Save();
  return data;
}

bool MPPersistentData::IsDrawingUnlocked(const std::string& name) const {
  return std::find(m_UnlockedDrawings.begin(), m_UnlockedDrawings.end(), name) != m_UnlockedDrawings.end();
}

void MPPersistentData::UnlockDrawing(const std::string& name) {
  if (!IsDrawingUnlocked(name)) m_UnlockedDrawings.push_back(name);
  Save();
}

void MPPersistentData::Save() const {
  try {
    engine::Files::WriteAtomic(FilePath, engine::JsonUtility::ToJson(*this));
  } catch (const std::exception& e) {
    engine::Log::Error("[MPPersistentData] " + FilePath + " cannot be written: " + e.what());
  }
}

}  // namespace VTMagicPaintings
