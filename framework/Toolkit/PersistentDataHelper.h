#pragma once
// The base of every saved record: one record per file, "<name>.vta", holding the record's declared fields
// as compact JSON, written as Base64 text and passed through a reversible byte scramble.
//
//   struct UserPersistentData : vta::PersistentDataHelper<UserPersistentData> {
//     int LastUserId = -1;
//     UserDictionary Users;
//     VTA_FIELDS(LastUserId, Users)
//   };
//   auto data = UserPersistentData::Load("UserData");   // a default record when there is no file yet
//   data.LastUserId = 7;
//   data.Save();                                          // replaces the file as a whole
//
// Saving never leaves a part-written file: the new content goes to a temporary file in the same folder,
// is flushed and then renamed over the old one, so an interrupted save keeps the previous record.
// A file that exists but does not decode (not the scrambled Base64 of a JSON object of the record) is
// moved aside as "<file>.corrupt-<unix seconds>", an error is logged, and Load returns a default record
// whose FilePath still addresses the original file, so the next Save starts it afresh.
// A file that exists but cannot be read at all (a read error) is never replaced in that run: the error is
// logged once, a default record is used, and its saves write nothing; at the next start the record is read
// again. A read takes the newest readable of the file and the copies that earlier runs set aside as
// "<file>.unreadable-<unix seconds>" (engine::SaveFile).

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "framework/VTExternal/VTAppContextData.h"

namespace vta {

namespace persistent {
// The byte scramble and its inverse, in place.
void Scramble(std::vector<uint8_t>& bytes);
void Unscramble(std::vector<uint8_t>& bytes);
// JSON text -> the file's bytes.
std::vector<uint8_t> EncodeRecord(const std::string& json);
// The file's bytes written atomically on the writer thread; a failure is logged.
void WriteInBackground(const std::string& path, std::vector<uint8_t> bytes);
// The file's bytes -> JSON text; throws std::runtime_error saying why when they do not decode.
std::string DecodeRecord(std::vector<uint8_t> bytes);
// Deletes the file if it exists; false with the reason when it exists and cannot be deleted.
bool DeleteFile(const std::string& path, std::string& reason);
// Moves an undecodable file aside and logs the error; returns the new path (empty when it could not move).
std::string SetAside(const std::string& path, const std::string& reason);
// The record file's text by the rule for saved files (engine::SaveFile): nullopt when there is none or it
// cannot be read, `unread` telling the latter; `readFrom` is the file it came from.
std::optional<std::string> ReadRecordText(const std::string& path, size_t maxBytes, bool& unread, std::string& readFrom);
}  // namespace persistent

template <class T>
class PersistentDataHelper {
 public:
  static inline const std::string m_Extension = ".vta";

  virtual ~PersistentDataHelper() = default;

  // The full path of the record's file; set by every Load; not part of the stored data.
  const std::string& FilePath() const { return m_filePath; }
  void SetFilePath(const std::string& filePath) {
    m_filePath = filePath;
    m_fileUnread = false;
  }
  // persistent-data folder + "/" + folderName + "/" + fileName + ".vta"; the sub-folder is created.
  void SetFilePath(const std::string& folderName, const std::string& fileName);

  // Writes the record to FilePath, replacing the whole file. File-system errors reach the caller. Nothing is
  // written while the file there could not be read when the record was loaded (SavesRefused).
  virtual void Save();
  // Save with the file written on the writer thread (engine/io/BackgroundWrites.h), for a save on the way
  // to the first screen: every later read or save of the file waits for it. A failed write is logged (not
  // thrown) and leaves the file as it was.
  void SaveInBackground();
  bool SavesRefused() const { return m_fileUnread; }
  // Deletes the record's file if it exists; a failure is logged, not thrown.
  void Clear();

  // From "<fileName>.vta" in the sub-folder folderName of the persistent-data folder (or the folder itself
  // when folderName is empty).
  static T Load(const std::string& folderName, const std::string& fileName);
  // From "<fileName>.vta" in the persistent-data folder.
  static T Load(const std::string& fileName);
  // From the module's save path (which ends with a separator) + fileName + ".vta".
  static T Load(const VTExternal::VTAppContextData& contentData, const std::string& fileName);

  // The record's JSON text read back from a file; throws std::runtime_error when the file cannot be read
  // or does not decode.
  static std::string ReadFile(const std::string& filePath);

  // The byte scramble and its inverse, applied in place; null gives null.
  static std::vector<uint8_t>* Encode(std::vector<uint8_t>* bytes) {
    if (bytes) persistent::Scramble(*bytes);
    return bytes;
  }
  static std::vector<uint8_t>* Decode(std::vector<uint8_t>* bytes) {
    if (bytes) persistent::Unscramble(*bytes);
    return bytes;
  }

 private:
  // `unread` tells that the file is there but could not be read.
  static T ReadRecord(const std::string& path, bool& unread);
  // The bytes a save writes; nullopt when saves are refused (SavesRefused).
  std::optional<std::vector<uint8_t>> SavedBytes() const;
  // What a record file may hold: far more than any record (the resource-cache index is the largest).
  static constexpr size_t kMaxFileBytes = size_t{64} << 20;
  // Loads from `path`, then lets `setPath` address the record's file.
  template <class SetPath>
  static T LoadFrom(const std::string& path, SetPath setPath);

  std::string m_filePath;
  // The file at FilePath exists but could not be read when the record was loaded.
  bool m_fileUnread = false;
};

// ---- implementation -------------------------------------------------------------------------------

template <class T>
void PersistentDataHelper<T>::SetFilePath(const std::string& folderName, const std::string& fileName) {
  const std::string root = engine::Application::PersistentDataPath();
  m_filePath = root + "/" + folderName + "/" + fileName + m_Extension;
  m_fileUnread = false;
  engine::Files::CreateDirectories(root + "/" + folderName);
}

template <class T>
std::optional<std::vector<uint8_t>> PersistentDataHelper<T>::SavedBytes() const {
  if (m_filePath.empty()) throw std::runtime_error("The record has no file path: load it or set its path first");
  const std::string json = engine::JsonUtility::ToJson(static_cast<const T&>(*this));
  if (m_fileUnread) {
    engine::Log::Debug("The saved record " + m_filePath + " was not saved: it could not be read at the start of this run");
    return std::nullopt;
  }
  return persistent::EncodeRecord(json);
}

template <class T>
void PersistentDataHelper<T>::Save() {
  if (const std::optional<std::vector<uint8_t>> bytes = SavedBytes())
    engine::Files::WriteAtomic(m_filePath, bytes->data(), bytes->size());
}

template <class T>
void PersistentDataHelper<T>::SaveInBackground() {
  if (std::optional<std::vector<uint8_t>> bytes = SavedBytes()) persistent::WriteInBackground(m_filePath, std::move(*bytes));
}

template <class T>
void PersistentDataHelper<T>::Clear() {
  if (m_filePath.empty()) return;
  std::string reason;
  if (!persistent::DeleteFile(m_filePath, reason))
    engine::Log::Error("Unable to delete persistent data file with path: " + m_filePath + "\r\nReason: " + reason);
}

template <class T>
std::string PersistentDataHelper<T>::ReadFile(const std::string& filePath) {
  auto bytes = engine::Files::ReadBytes(filePath);
  if (!bytes) throw std::runtime_error("the file " + filePath + " could not be read");
  return persistent::DecodeRecord(std::move(*bytes));
}

template <class T>
T PersistentDataHelper<T>::ReadRecord(const std::string& path, bool& unread) {
  std::string readFrom;
  std::optional<std::string> text = persistent::ReadRecordText(path, kMaxFileBytes, unread, readFrom);
  if (!text) return T{};
  try {
    const std::string json = persistent::DecodeRecord(std::vector<uint8_t>(text->begin(), text->end()));
    const engine::JsonNode node = engine::JsonNode::Parse(json);
    if (!node.IsObject()) throw std::runtime_error("the stored JSON is not an object");
    T record{};
    engine::json::Read(node, record);
    return record;
  } catch (const std::exception& e) {
    if (!(readFrom == path && unread)) persistent::SetAside(readFrom, e.what());
    return T{};
  }
}

template <class T>
template <class SetPath>
T PersistentDataHelper<T>::LoadFrom(const std::string& path, SetPath setPath) {
  bool unread = false;
  T record = ReadRecord(path, unread);
  setPath(record);
  record.m_fileUnread = unread;
  return record;
}

template <class T>
T PersistentDataHelper<T>::Load(const std::string& folderName, const std::string& fileName) {
  const std::string root = engine::Application::PersistentDataPath();
  const std::string path = folderName.empty() ? root + "/" + fileName + m_Extension
                                              : root + "/" + folderName + "/" + fileName + m_Extension;
  return LoadFrom(path, [&](T& record) { record.SetFilePath(folderName, fileName); });
}

template <class T>
T PersistentDataHelper<T>::Load(const std::string& fileName) {
  const std::string path = engine::Application::PersistentDataPath() + "/" + fileName + m_Extension;
  return LoadFrom(path, [&](T& record) { record.SetFilePath(path); });
}

template <class T>
T PersistentDataHelper<T>::Load(const VTExternal::VTAppContextData& contentData, const std::string& fileName) {
  const std::string path = contentData.ContentSavePath + fileName + m_Extension;
  return LoadFrom(path, [&](T& record) { record.SetFilePath(path); });
}

}  // namespace vta
