/*
 * Writes a list of record objects to one file as chunks of JSON text tagged with a class name, and
 * applies such a file back to the same objects. Save gathers the chunks in dataBuffer, encodes
 * them as JSON or binary and writes them through the file object kept for that path. Load decodes
 * the file, resolves each chunk's class and trial-parses each text before it touches a live
 * record. When a check fails, a binary file is scanned for chunks that still read, and those are
 * applied instead. Records must be registered, and their classes made known, before Load can
 * restore them.
 */
#include "studiokit/save/SaveLoadManager.h"
#include "studiokit/app/ModuleLog.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "engine/io/SaveFile.h"
#include "framework/VTExternal/VTExternalInterface.h"

namespace Tessant::StudioKit {

namespace {

constexpr char kMagic[4] = {'S', 'L', 'M', 'B'};
constexpr uint32_t kVersion = 1;

// Replaces the first "{0}" only. The pattern must contain one, since replace throws
// std::out_of_range when find returns npos.
std::string Format(const char* pattern, const std::string& value) {
  std::string text = pattern;
  text.replace(text.find("{0}"), 3, value);
  return text;
}

using BufferChunk = SaveLoadManager::BufferChunk;

// Tells the parents' side of the app (its analytics, which the parental area reports from) that a save was
// damaged, and how much of it was saved; the damaged file is kept beside the new one for a look later.
void ReportDamage(const std::string& module, size_t salvagedRecords) {
  auto& host = VTExternal::VTExternalInterface::Instance();
  engine::Log::Error(module + ": the game's save was damaged; " +
                     (salvagedRecords ? std::to_string(salvagedRecords) + " of its records were saved from it"
                                      : std::string("nothing of it could be saved, the game starts afresh")) +
                     " and the damaged file is kept");
  // The host may leave this hook unset, so it is tested before the call.
  if (host.TrackAnalyticsEvent)
    host.TrackAnalyticsEvent(module, "save_damaged", salvagedRecords ? "salvaged" : "nothing_salvaged",
                             static_cast<int>(salvagedRecords));
}

std::string ModuleFolderPath(const std::string& moduleFolderName) {
  return (std::filesystem::path(engine::Application::PersistentDataPath()) / moduleFolderName).string();
}

class BinaryWriter {
 public:
  void U32(uint32_t v) {
    // Lowest byte first, whatever the machine's own order: 258 (0x0102) is written as 02 01 00 00.
    for (int i = 0; i < 4; ++i) m_out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  void Text(const std::string& s) {
    U32(static_cast<uint32_t>(s.size()));
    m_out += s;
  }
  void Raw(const char* data, size_t n) { m_out.append(data, n); }
  std::string Take() { return std::move(m_out); }

 private:
  std::string m_out;
};

class BinaryReader {
 public:
  explicit BinaryReader(const std::string& in, size_t from = 0) : m_in(in), m_pos(from) {}
  uint32_t U32() {
    Need(4, "a number");
    uint32_t v = 0;
    // The cast to unsigned char matters where char is signed: without it a byte of 0x80 or more
    // would be sign-extended and fill the higher bytes with ones.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(m_in[m_pos + i])) << (8 * i);
    m_pos += 4;
    return v;
  }
  std::string Text() {
    const uint32_t n = U32();
    Need(n, "a text");
    std::string s = m_in.substr(m_pos, n);
    m_pos += n;
    return s;
  }
  void Expect(const std::string& wanted) {
    // Taken before Text moves the position, so the error names the byte where the length prefix
    // starts.
    const size_t at = m_pos;
    if (Text() != wanted) throw engine::JsonError("expected \"" + wanted + "\" at byte " + std::to_string(at));
  }
  void ExpectCount(uint32_t wanted, const char* what) {
    if (U32() != wanted) throw engine::JsonError(std::string("unexpected ") + what);
  }
  // Compares the start of the input wherever the reader stands and then sets the position to 4, so
  // it has to be the first read.
  void Magic() {
    Need(4, "the file mark");
    if (m_in.compare(0, 4, kMagic, 4) != 0) throw engine::JsonError("not a save file");
    m_pos = 4;
  }
  // A count of items that each take at least `minBytes`, checked against what is left.
  uint32_t Count(size_t minBytes) {
    const uint32_t n = U32();
    // Dividing what is left avoids the overflow that n * minBytes could have. With 100 bytes left
    // and minBytes 4, a count of 25 passes and 26 throws, before the caller loops on it.
    if (n > (m_in.size() - m_pos) / minBytes) throw engine::JsonError("the file ends early");
    return n;
  }
  bool AtEnd() const { return m_pos == m_in.size(); }

 private:
  void Need(size_t n, const char* what) {
    // m_pos never passes the end, so the subtraction cannot wrap, and a huge n from a damaged
    // length fails here instead of overflowing m_pos + n.
    if (m_in.size() - m_pos < n) throw engine::JsonError(std::string("the file ends early, in ") + what);
  }
  // Held by reference: the input string must outlive the reader.
  const std::string& m_in;
  size_t m_pos = 0;
};

// What a damaged binary save still holds: every chunk whose own bytes still read, found by the field name
// that starts it ("classTypeName") wherever it stands, with the texts of it that still read as a record of
// its class. A cut file keeps the chunks before the cut; flipped bytes cost the records they fall in.
std::vector<BufferChunk> SalvageBinary(const std::string& bytes) {
  std::vector<BufferChunk> salvaged;
  // Builds the bytes that BinaryWriter::Text writes for the name: the length 13 as 0D 00 00 00,
  // then the 13 letters, 17 bytes in all.
  std::string marker(4, '\0');
  const std::string name = "classTypeName";
  for (int i = 0; i < 4; ++i) marker[i] = static_cast<char>((name.size() >> (8 * i)) & 0xFF);
  marker += name;
  // The search goes on one byte after the last match, not after the chunk read there, so a wrong
  // length in one chunk cannot hide the chunks that follow it.
  for (size_t at = bytes.find(marker); at != std::string::npos; at = bytes.find(marker, at + 1)) {
    try {
      BinaryReader r(bytes, at + marker.size());
      BufferChunk chunk;
      chunk.classTypeName = r.Text();
      const SaveDataClass* type = SaveLoadData::FindClass(chunk.classTypeName);
      if (!type) continue;
      r.Expect("jsonChunk");
      const uint32_t texts = r.Count(4);
      for (uint32_t j = 0; j < texts; ++j) {
        // A length that runs past the end throws out of the whole chunk, before it is added below.
        // A text that is whole but does not parse costs only itself.
        std::string text = r.Text();
        try {
          type->make()->OverwriteFromJson(text);
          chunk.jsonChunk.push_back(std::move(text));
        } catch (const std::exception&) {
        }
      }
      if (!chunk.jsonChunk.empty()) salvaged.push_back(std::move(chunk));
    } catch (const std::exception&) {
      // This chunk's own bytes are damaged; the next one may not be.
    }
  }
  return salvaged;
}

}  // namespace

SaveLoadManager::SaveLoadManager(SaveType type, std::string moduleFolderName)
    : saveType(type), extension(type == SaveType::Binary ? ".vta" : ".json"), moduleFolder(std::move(moduleFolderName)) {}

void SaveLoadManager::Register(ISaveLoadRoot& saveLoadRoot) {
  // Only the pointers are kept, so the records must outlive their use by Save and Load.
  for (SaveLoadData* data : saveLoadRoot.GetData()) dataList.push_back(data);
}

std::string SaveLoadManager::ComputeFilePath(const std::string& fileName, const std::string& folderName) const {
  std::filesystem::path folder = ModuleFolderPath(moduleFolder);
  if (!folderName.empty()) folder /= folderName;
  engine::Files::CreateDirectories(folder.string());
  const std::string path = (folder / (fileName + extension)).string();
  StudioKit::ModuleLog::Info(Format("Save Load Manager: Path = {0}", path));
  return path;
}

bool SaveLoadManager::Save(const std::string& fileName, const std::string& folderName) {
  try {
    const std::string path = ComputeFilePath(fileName, folderName);
    dataBuffer.chuncks.clear();
    for (SaveLoadData* data : dataList) {
      BufferChunk chunk;
      chunk.classTypeName = data->ClassTypeName();
      // Adds exactly one text, so each chunk written here holds a single record, though the
      // readers accept several.
      data->Save(chunk.jsonChunk);
      dataBuffer.chuncks.push_back(std::move(chunk));
    }
    return FileAt(path).Write(saveType == SaveType::Json ? ToJsonText(dataBuffer) : ToBinary(dataBuffer));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Save Load Manager: the save failed: ") + e.what());
    return false;
  }
}

bool SaveLoadManager::Load(const std::string& fileName, const std::string& folderName) {
  std::string path;
  try {
    path = ComputeFilePath(fileName, folderName);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Save Load Manager: the load failed: ") + e.what());
    return false;
  }
  // Cleared before the read, so a load that applies nothing leaves an empty buffer rather than the
  // contents of an earlier one.
  dataBuffer.chuncks.clear();
  engine::SaveFile& file = FileAt(path);
  const std::optional<std::string> contents = file.Read();
  // No file: every record keeps its values. One that cannot be read, or is far larger than any save (set
  // aside), loads nothing.
  if (!contents) return !file.Unread() && !file.TooLarge();
  DataBuffer buffer;
  // Runs parallel to buffer.chuncks: classes[i] belongs to chunk i. The pointers lead into a
  // std::map, whose entries stay in place when more classes are registered.
  std::vector<const SaveDataClass*> classes;
  try {
    buffer = saveType == SaveType::Json ? FromJsonText(*contents) : FromBinary(*contents);
    // Everything is checked before anything is applied, so a bad file never half-loads.
    for (const BufferChunk& chunk : buffer.chuncks) {
      const SaveDataClass* type = SaveLoadData::FindClass(chunk.classTypeName);
      if (!type) throw engine::JsonError("unknown record class \"" + chunk.classTypeName + "\"");
      // Parses into a throwaway record, so a text that is not a record throws here while the live
      // ones are still unchanged.
      for (const std::string& text : chunk.jsonChunk) type->make()->OverwriteFromJson(text);
      classes.push_back(type);
    }
  } catch (const std::exception& e) {
    // What still reads is kept: each record whose own bytes are whole.
    std::vector<BufferChunk> salvaged = saveType == SaveType::Binary ? SalvageBinary(*contents) : std::vector<BufferChunk>{};
    size_t records = 0;
    for (const BufferChunk& chunk : salvaged) records += chunk.jsonChunk.size();
    file.SetAside(".damaged", std::string("the save file is damaged (") + e.what() + "); " +
                                  (records ? std::to_string(records) + " records in it still read and are kept"
                                           : std::string("nothing in it reads any more")));
    ReportDamage(moduleFolder, records);
    // A damaged file in the JSON form always ends here, since only the binary form is salvaged.
    if (records == 0) return false;
    dataBuffer.chuncks = std::move(salvaged);
    // FindClass cannot return null here, because SalvageBinary keeps only chunks whose class it
    // has found.
    for (SaveLoadData* data : dataList)
      for (const BufferChunk& chunk : dataBuffer.chuncks)
        data->Load(*SaveLoadData::FindClass(chunk.classTypeName), chunk.jsonChunk);
    // False although records were applied: the caller learns that the file was not read whole.
    return false;
  }
  dataBuffer = std::move(buffer);
  // Every record is offered every chunk, so 3 records and 3 chunks make 9 tries. Only the id
  // decides a match, not the class, so ids must be unique across the module's records; with two
  // texts for one id, the later wins.
  for (SaveLoadData* data : dataList)
    for (size_t i = 0; i < dataBuffer.chuncks.size(); ++i) data->Load(*classes[i], dataBuffer.chuncks[i].jsonChunk);
  return true;
}

engine::SaveFile& SaveLoadManager::FileAt(const std::string& path) {
  // One object per path, so what Load found out about a file is still known when Save writes it.
  // References into the map stay valid as other paths are added.
  auto found = m_files.find(path);
  if (found == m_files.end())
    found = m_files.emplace(path, engine::SaveFile(path, "Save Load Manager:", MaxSaveBytes)).first;
  return found->second;
}

void SaveLoadManager::DeleteAllSaves(const std::string& moduleFolderName) {
  const std::string folder = ModuleFolderPath(moduleFolderName);
  if (engine::Files::IsDirectory(folder)) {
    // Removes the whole folder, subfolders included. Records in memory are not reset, so a later
    // Save by a live manager writes them again.
    engine::Files::DeleteTree(folder);
    StudioKit::ModuleLog::Info(Format("Save Load Manager, saves deleted: Path = {0}", folder));
  } else {
    StudioKit::ModuleLog::Info(Format("Save Load Manager, saves not found: Path = {0}", folder));
  }
}

void SaveLoadManager::OpenSaveFolder(const std::string& moduleFolderName) {
  const std::string folder = ModuleFolderPath(moduleFolderName);
  if (engine::Files::IsDirectory(folder)) {
    engine::Application::OpenURL("file://" + folder);
  } else {
    engine::Application::OpenURL("file://" + engine::Application::PersistentDataPath());
    StudioKit::ModuleLog::Info(Format("Save Load Manager, saves not found: Path = {0}", folder));
  }
}

std::string SaveLoadManager::ToJsonText(const DataBuffer& buffer) { return engine::JsonUtility::ToJson(buffer); }

SaveLoadManager::DataBuffer SaveLoadManager::FromJsonText(const std::string& text) {
  const engine::JsonNode root = engine::JsonNode::Parse(text);
  const engine::JsonNode chunks = root["chuncks"];
  if (!root.IsObject() || !chunks.IsArray()) throw engine::JsonError("no \"chuncks\" list");
  DataBuffer buffer;
  for (size_t i = 0; i < chunks.Size(); ++i) {
    const engine::JsonNode c = chunks.At(i);
    const engine::JsonNode texts = c["jsonChunk"];
    if (!c["classTypeName"].IsString() || !texts.IsArray()) throw engine::JsonError("a chunk is incomplete");
    BufferChunk chunk;
    chunk.classTypeName = c["classTypeName"].AsString();
    for (size_t j = 0; j < texts.Size(); ++j) {
      // A record is stored as a string that itself holds JSON, such as "{\"id\":\"a\"}", not as a
      // nested object. Its contents are not parsed here; Load does that.
      if (!texts.At(j).IsString()) throw engine::JsonError("a chunk holds a value that is not a text");
      chunk.jsonChunk.push_back(texts.At(j).AsString());
    }
    buffer.chuncks.push_back(std::move(chunk));
  }
  return buffer;
}

// Must stay in step with FromBinary, which expects the same names and counts in the same order. An
// empty buffer takes 56 bytes: 8 for mark and version, 14 and 4 for the buffer's name and field
// count, 11 and 15 for the list's name and element type, 4 for the count of zero.
std::string SaveLoadManager::ToBinary(const DataBuffer& buffer) {
  BinaryWriter w;
  w.Raw(kMagic, 4);
  w.U32(kVersion);
  w.Text("DataBuffer");
  w.U32(1);
  w.Text("chuncks");
  w.Text("BufferChunk");
  w.U32(static_cast<uint32_t>(buffer.chuncks.size()));
  for (const BufferChunk& chunk : buffer.chuncks) {
    w.U32(2);
    // SalvageBinary finds chunks by this name and its length prefix, so it cannot change here
    // alone.
    w.Text("classTypeName");
    w.Text(chunk.classTypeName);
    w.Text("jsonChunk");
    w.U32(static_cast<uint32_t>(chunk.jsonChunk.size()));
    for (const std::string& text : chunk.jsonChunk) w.Text(text);
  }
  return w.Take();
}

SaveLoadManager::DataBuffer SaveLoadManager::FromBinary(const std::string& bytes) {
  BinaryReader r(bytes);
  r.Magic();
  r.ExpectCount(kVersion, "file version");
  r.Expect("DataBuffer");
  r.ExpectCount(1, "field count of the buffer");
  r.Expect("chuncks");
  r.Expect("BufferChunk");
  DataBuffer buffer;
  // Each chunk starts with a 4-byte field count, so 4 is a low but sufficient bound for rejecting
  // impossible counts.
  const uint32_t count = r.Count(4);
  for (uint32_t i = 0; i < count; ++i) {
    r.ExpectCount(2, "field count of a chunk");
    BufferChunk chunk;
    r.Expect("classTypeName");
    chunk.classTypeName = r.Text();
    r.Expect("jsonChunk");
    const uint32_t texts = r.Count(4);
    for (uint32_t j = 0; j < texts; ++j) chunk.jsonChunk.push_back(r.Text());
    buffer.chuncks.push_back(std::move(chunk));
  }
  // Leftover bytes mean that the counts and the contents disagree, so the file is treated as
  // damaged even though everything before them was read.
  if (!r.AtEnd()) throw engine::JsonError("unexpected bytes after the buffer");
  return buffer;
}

}  // namespace Tessant::StudioKit
