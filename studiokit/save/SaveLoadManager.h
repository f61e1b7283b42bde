#pragma once
// A studio module's save file: every registered record written as one chunk of JSON, and loaded back into
// the same record objects by id.
//
// The file holds a DataBuffer with one BufferChunk per registered record, in registration order.
// Json form (extension ".json"): one line, {"chuncks":[{"classTypeName":"<full class>","jsonChunk":
// ["<record JSON>"]}, ...]}.
// Binary form (extension ".vta"), all integers little-endian, every text a u32 byte length and UTF-8 bytes:
//   "SLMB" u32 version (1)
//   text "DataBuffer"  u32 field count (1)
//     text "chuncks"  text element type "BufferChunk"  u32 element count, then per element:
//       u32 field count (2)
//       text "classTypeName"  text value
//       text "jsonChunk"  u32 text count, then the texts
// and nothing after it.
//
// A file that cannot be read whole (truncated, damaged, an unknown record class, a text that is not a
// record) is moved aside as "<file>.damaged<unix seconds>", so that the next save does not overwrite it
// unseen, and what still reads of it is kept: every record whose own bytes are whole (a cut file keeps the
// records before the cut). The damage is logged and reported to the parents' side through the host's
// analytics ("save_damaged"), saying whether anything was saved from it. A file larger than
// MaxSaveBytes is refused before it is read and moved aside as "<file>.toolarge-<unix seconds>". A file
// that is there but cannot be read at all (a read error) loads nothing and stays in place: no save of this
// manager replaces it, so what the child bought is read again at the next start (engine::SaveFile).

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/io/SaveFile.h"

#include "studiokit/save/SaveLoadData.h"
#include "studiokit/save/SaveType.h"

namespace Tessant::StudioKit {

class SaveLoadManager {
 public:
  // The module folders under the persistent-data folder.
  static constexpr const char* MusicModuleFolder = "Gnombles";
  static constexpr const char* SafariModuleFolder = "PellowMiniSafari";
  // The largest save file read: a module's records take a few kilobytes.
  static constexpr size_t MaxSaveBytes = size_t{8} << 20;

  struct BufferChunk {
    std::string classTypeName;
    std::vector<std::string> jsonChunk;
    VTA_FIELDS(classTypeName, jsonChunk)
    bool operator==(const BufferChunk&) const = default;
  };
  struct DataBuffer {
    std::vector<BufferChunk> chuncks;
    VTA_FIELDS(chuncks)
  };

  SaveLoadManager(SaveType saveType, std::string moduleFolderName);

  SaveType saveType;
  std::string extension;
  std::string moduleFolder;
  // The module's records (not owned), in registration order.
  std::vector<SaveLoadData*> dataList;
  // The file's contents as last written or read.
  DataBuffer dataBuffer;

  // Appends the root's records (again when called again).
  void Register(ISaveLoadRoot& saveLoadRoot);

  // Writes every registered record; false (logged) when the folder or the file cannot be written, or the
  // file there could not be read by Load, in which case the file keeps its former contents.
  bool Save(const std::string& fileName, const std::string& folderName = {});
  // Reads the file back into the registered records; true when there is no file or it was read whole,
  // false (logged) when it could not be: a read error or a file too large applies nothing, a damaged file
  // is kept aside and what still reads of it is applied.
  bool Load(const std::string& fileName, const std::string& folderName = {});
  // persistent data / module folder [/ folderName] / fileName + extension, with the folder created; an
  // absolute folderName replaces what comes before it.
  std::string ComputeFilePath(const std::string& fileName, const std::string& folderName) const;

  // Developer operations on persistent data / module folder.
  static void DeleteAllSaves(const std::string& moduleFolderName);
  static void OpenSaveFolder(const std::string& moduleFolderName);

  // The two file forms of a buffer. The readers throw engine::JsonError on anything they cannot read.
  static std::string ToJsonText(const DataBuffer& buffer);
  static DataBuffer FromJsonText(const std::string& text);
  static std::string ToBinary(const DataBuffer& buffer);
  static DataBuffer FromBinary(const std::string& bytes);

 private:
  // The save file at `path`, remembering across Load and Save whether it could be read.
  engine::SaveFile& FileAt(const std::string& path);
  std::map<std::string, engine::SaveFile> m_files;
};

}  // namespace Tessant::StudioKit
