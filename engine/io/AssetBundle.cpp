/*
 * Loads asset bundles from three forms: a zip archive, a single JSON file with Base64 data, and a
 * folder with a manifest. LoadFromFile picks the loader; each one checks its input and returns
 * either a filled bundle or null after logging the reason. Archive and JSON bundles hold their
 * content in memory, in each asset's Data, while folder bundles keep only file names and read the
 * disk on demand. The later lookups go through Find, which uses Data's presence to tell the two
 * apart. The size limits are shared by all loads and guarded by a mutex.
 */
#include "engine/io/AssetBundle.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"

namespace engine {
namespace {

// The lambda takes an unsigned char because tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::mutex g_limitsMutex;
ArchiveLimits g_limits;

// Returns a copy made under the lock, so callers can read several fields without holding it and
// without seeing a half-written update.
ArchiveLimits CurrentLimits() {
  std::lock_guard lock(g_limitsMutex);
  return g_limits;
}

// An asset entry of a manifest, without its content.
BundleAsset ReadAssetEntry(const JsonNode& a) {
  // The type falls back to "file" when the manifest gives none. Data starts empty, which means
  // "read from disk" until a loader fills it.
  BundleAsset asset{a["name"].AsString(), a["type"].AsString("file"), a["file"].AsString(), std::nullopt, {}};
  JsonNode frames = a["sprites"];
  for (size_t i = 0; i < frames.Size(); ++i) {
    JsonNode f = frames.At(i);
    auto number = [&f](const char* key) { return static_cast<float>(f[key].AsDouble()); };
    asset.Frames.push_back({f["name"].AsString(), number("x"), number("y"), number("width"), number("height")});
  }
  return asset;
}

// A name that stays inside the bundle: relative, without "." or ".." segments, without backslashes
// (another system's separator) and without a drive letter.
bool IsInsideName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      (name.size() >= 2 && name[1] == ':'))
    return false;
  // Walks the segments between slashes: "a/../b" yields "a", then "..", and is refused. A dot
  // inside a longer segment, as in "a..b", is accepted. The loop also visits the empty segment
  // after a trailing slash, so folder names such as "a/" pass.
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view segment = name.substr(start, end - start);
    if (segment == ".." || segment == ".") return false;
    start = end + 1;
  }
  return true;
}

// Tests for the signature of a local file header, which begins an ordinary archive with entries. A
// file shorter than four bytes fails the read and counts as no zip, so LoadFromFile hands it to
// LoadPacked.
bool IsZipFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  return in.read(magic, 4) && std::memcmp(magic, "PK\x03\x04", 4) == 0;
}

// Starts at the last byte, the most significant one: 50 4b 05 06 becomes 0x06054b50. The result
// has room for at most four bytes.
uint32_t LittleEndian(const unsigned char* p, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

// Whether each central-directory name holds a NUL byte, in directory order (libzip's entry order); the
// library shows such a byte as another character, so the raw names are read here. None when the
// directory cannot be read this way (a zip64 archive included).
std::optional<std::vector<bool>> RawNamesWithNul(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(0, std::ios::end);
  const int64_t size = in.tellg();
  // The end record has 22 fixed bytes and a comment whose 16-bit length allows up to 65535 more,
  // so its start must lie within this tail.
  const int64_t tailSize = std::min<int64_t>(size, 22 + 65535);
  if (tailSize < 22) return std::nullopt;
  std::vector<unsigned char> tail(static_cast<size_t>(tailSize));
  in.seekg(size - tailSize);
  if (!in.read(reinterpret_cast<char*>(tail.data()), tailSize)) return std::nullopt;
  // Searches backwards from the last place where a whole record still fits, since a comment of
  // unknown length may follow the record.
  for (int64_t at = tailSize - 22; at >= 0; --at) {
    const unsigned char* eocd = tail.data() + at;
    if (LittleEndian(eocd, 4) != 0x06054b50) continue;
    const uint32_t count = LittleEndian(eocd + 10, 2);
    const uint32_t cdSize = LittleEndian(eocd + 12, 4);
    const uint32_t cdOffset = LittleEndian(eocd + 16, 4);
    // The all-ones values are the zip64 markers saying that the real number is stored elsewhere.
    // The sum is made in 64 bits, so a large offset plus a large size cannot wrap round and pass
    // the test.
    if (count == 0xffff || cdSize == 0xffffffffu || cdOffset == 0xffffffffu ||
        static_cast<int64_t>(cdOffset) + cdSize > size)
      return std::nullopt;
    std::vector<unsigned char> cd(cdSize);
    in.seekg(cdOffset);
    if (!in.read(reinterpret_cast<char*>(cd.data()), cdSize)) return std::nullopt;
    std::vector<bool> withNul;
    size_t p = 0;
    for (uint32_t i = 0; i < count; ++i) {
      // A header has 46 fixed bytes, followed by the name, the extra field and the comment, whose
      // lengths are at offsets 28, 30 and 32. A 13-byte name with neither of the others moves p on
      // by 59. Both bounds tests must come before the reads they cover.
      if (p + 46 > cd.size() || LittleEndian(&cd[p], 4) != 0x02014b50) return std::nullopt;
      const size_t nameLength = LittleEndian(&cd[p + 28], 2);
      const size_t rest = nameLength + LittleEndian(&cd[p + 30], 2) + LittleEndian(&cd[p + 32], 2);
      if (p + 46 + rest > cd.size()) return std::nullopt;
      withNul.push_back(std::find(cd.begin() + static_cast<std::ptrdiff_t>(p + 46),
                                  cd.begin() + static_cast<std::ptrdiff_t>(p + 46 + nameLength), 0) !=
                        cd.begin() + static_cast<std::ptrdiff_t>(p + 46 + nameLength));
      p += 46 + rest;
    }
    return withNul;
  }
  return std::nullopt;
}

// Lets unique_ptr release the archive on every return path; zip_discard closes it without writing
// anything back.
struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// The archive's entries that may be read, by name; refused entries are logged and left out.
std::map<std::string, zip_uint64_t> AcceptedEntries(zip_t* archive, const std::string& path, bool& ok) {
  std::map<std::string, zip_uint64_t> accepted;
  const ArchiveLimits limits = CurrentLimits();
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  const int64_t archiveSize = Files::Size(path);
  ok = count >= 0 && static_cast<uint64_t>(count) <= limits.maxEntries;
  if (!ok) {
    Log::Error("Unable to open asset bundle at " + path + ": too many entries");
    return accepted;
  }
  const std::optional<std::vector<bool>> nul = RawNamesWithNul(path);
  // The flags are matched to libzip's entries by index alone, so both counts must agree before
  // (*nul)[i] may be used.
  ok = nul && nul->size() == static_cast<size_t>(count);
  if (!ok) {
    Log::Error("Unable to open asset bundle at " + path + ": its central directory cannot be read");
    return accepted;
  }
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    const char* raw = zip_get_name(archive, i, ZIP_FL_ENC_RAW);
    std::string name = raw ? raw : "";
    // The lookup returns a single index for a name, so a second entry with the same name does not
    // get its own index back and is refused.
    const bool unique = raw && zip_name_locate(archive, raw, ZIP_FL_ENC_RAW) == static_cast<zip_int64_t>(i);
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(archive, i, 0, &system, &attributes);
    // For Unix entries the upper 16 bits of the attributes hold the file mode: 0xA1FF0000 shifted
    // gives 0xA1FF, whose type bits 0xA000 mark a symbolic link.
    const bool link = system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
    if (!unique || link || (*nul)[i] || !IsInsideName(name)) {
      Log::Warning("Asset bundle at " + path + ": refusing the archive entry \"" + name + "\"");
      continue;
    }
    if (!name.empty() && name.back() == '/') continue;  // a folder
    zip_stat_t st;
    zip_stat_init(&st);
    // Only sizes that libzip reports as valid are compared. Compressed data cannot be larger than
    // the archive around it, and a stored entry must have two equal sizes.
    if (zip_stat_index(archive, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE) ||
        st.size > limits.maxEntryBytes || static_cast<int64_t>(st.comp_size) > archiveSize ||
        (st.comp_method == ZIP_CM_STORE && st.comp_size != st.size)) {
      Log::Error("Unable to open asset bundle at " + path + ": the archive entry \"" + name +
                 "\" has an impossible size");
      ok = false;
      return accepted;
    }
    accepted.emplace(name, i);
  }
  return accepted;
}

// The whole content of an entry, exactly its declared size and with its checksum; none otherwise.
std::optional<std::vector<uint8_t>> Inflate(zip_t* archive, zip_uint64_t index) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive, index, 0, &st) != 0) return std::nullopt;
  std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, index, 0));
  if (!file) return std::nullopt;
  // The buffer is allocated from the declared size, so the index must come from AcceptedEntries,
  // which has already held that size to maxEntryBytes.
  std::vector<uint8_t> bytes(static_cast<size_t>(st.size));
  zip_uint64_t done = 0;
  while (done < st.size) {
    const zip_int64_t n = zip_fread(file.get(), bytes.data() + done, st.size - done);
    // A read may return fewer bytes than asked for, hence the loop. Zero here means the data ended
    // before the declared size, and a negative value is a read error.
    if (n <= 0) return std::nullopt;
    done += static_cast<zip_uint64_t>(n);
  }
  // Reading past the declared end must find nothing more (and lets the checksum be verified).
  uint8_t extra = 0;
  if (zip_fread(file.get(), &extra, 1) != 0) return std::nullopt;
  return bytes;
}

}  // namespace

void AssetBundle::SetArchiveLimits(const ArchiveLimits& limits) {
  std::lock_guard lock(g_limitsMutex);
  g_limits = limits;
}

ArchiveLimits AssetBundle::GetArchiveLimits() { return CurrentLimits(); }

// The largest file that any of the single-file forms could need: the packed limit or the archive
// estimate, whichever is greater. The last term adds 1 MiB for the archive's own records.
uint64_t AssetBundle::MaxBundleFileBytes() {
  const ArchiveLimits limits = CurrentLimits();
  // An archive stores its entries at most as large as they are, beside its manifest and directory.
  return std::max<uint64_t>(limits.maxPackedBytes, limits.maxTotalBytes + limits.maxManifestBytes + (1ull << 20));
}

// Works from cheap checks to costly ones: the entry list, the manifest's size, the manifest
// itself, the total of the declared sizes, and only then the content. Moving a check behind the
// inflating it guards would spend the memory the limit is there to bound.
std::shared_ptr<AssetBundle> AssetBundle::LoadArchive(const std::string& path) {
  int error = 0;
  std::unique_ptr<zip_t, ZipCloser> archive(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, error);
    Log::Error("Unable to open asset bundle at " + path + ": " + zip_error_strerror(&ze));
    zip_error_fini(&ze);
    return nullptr;
  }
  bool ok = false;
  const std::map<std::string, zip_uint64_t> entries = AcceptedEntries(archive.get(), path, ok);
  if (!ok) return nullptr;
  const ArchiveLimits limits = CurrentLimits();
  // Used only with indexes taken from entries, for which AcceptedEntries has already had a
  // successful stat with a valid size.
  auto declaredSize = [&](zip_uint64_t index) {
    zip_stat_t st;
    zip_stat_init(&st);
    zip_stat_index(archive.get(), index, 0, &st);
    return static_cast<uint64_t>(st.size);
  };
  auto manifestEntry = entries.find("manifest.json");
  if (manifestEntry != entries.end() && declaredSize(manifestEntry->second) > limits.maxManifestBytes) {
    Log::Error("Unable to open asset bundle at " + path + ": its manifest.json is larger than allowed (" +
               std::to_string(declaredSize(manifestEntry->second)) + " bytes)");
    return nullptr;
  }
  std::optional<std::vector<uint8_t>> manifest =
      manifestEntry == entries.end() ? std::nullopt : Inflate(archive.get(), manifestEntry->second);
  auto root = manifest ? JsonNode::TryParse(std::string(manifest->begin(), manifest->end())) : std::nullopt;
  if (!root || !root->IsObject()) {
    Log::Error("Unable to open asset bundle at " + path + ": the archive has no readable manifest.json");
    return nullptr;
  }
  auto bundle = std::make_shared<AssetBundle>();
  bundle->m_path = path;
  bundle->m_name = (*root)["name"].AsString(Files::FileName(path));
  JsonNode assets = (*root)["assets"];
  // What all the named assets would take, from the declared sizes, before a byte of them is inflated.
  uint64_t total = 0;
  for (size_t i = 0; i < assets.Size(); ++i) {
    auto entry = entries.find(ReadAssetEntry(assets.At(i)).File);
    // Added once per asset, not once per file: two assets naming the same 10 MB entry count as 20
    // MB, because the loop below inflates it for each of them.
    if (entry != entries.end()) total += declaredSize(entry->second);
  }
  const uint64_t archiveBytes = static_cast<uint64_t>(std::max<int64_t>(Files::Size(path), 0));
  // Small archives may expand up to ratioFreeBytes whatever their ratio. With ratioFreeBytes 1000,
  // a ratio of 100 and an archive of 50 bytes, the larger of 1000 and 5000 gives 5000, which
  // maxTotalBytes may then lower.
  const uint64_t allowed =
      std::min(limits.maxTotalBytes, std::max(limits.ratioFreeBytes, archiveBytes * limits.maxInflateRatio));
  if (total > allowed) {
    Log::Error("Unable to open asset bundle at " + path + ": its content is larger than allowed (" +
               std::to_string(total) + " bytes from an archive of " + std::to_string(archiveBytes) + ")");
    return nullptr;
  }
  for (size_t i = 0; i < assets.Size(); ++i) {
    BundleAsset asset = ReadAssetEntry(assets.At(i));
    auto entry = entries.find(asset.File);
    // An entry that cannot be matched is only skipped, while one that is present but fails to
    // inflate makes the whole load fail.
    if (asset.Name.empty() || entry == entries.end()) {
      Log::Warning("Asset bundle " + bundle->m_name + ": skipping an asset entry without a name or a file inside the bundle");
      continue;
    }
    asset.Data = Inflate(archive.get(), entry->second);
    if (!asset.Data) {
      Log::Error("Unable to open asset bundle at " + path + ": the archive entry \"" + asset.File + "\" is damaged");
      return nullptr;
    }
    // The name has served its purpose: the content is now in Data, and m_path is the archive, not
    // a folder to join the name to.
    asset.File.clear();
    bundle->m_assets.push_back(std::move(asset));
  }
  JsonNode scenes = (*root)["scenes"];
  for (size_t i = 0; i < scenes.Size(); ++i) bundle->m_scenes.push_back(scenes.At(i).AsString());
  return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadPacked(const std::string& path) {
  const ArchiveLimits limits = CurrentLimits();
  std::string error;
  bool tooLarge = false;
  auto text = Files::ReadTextAtMost(path, limits.maxPackedBytes, &error, &tooLarge);
  if (tooLarge) {
    Log::Error("Unable to open asset bundle at " + path + ": the bundle file is larger than allowed (" +
               std::to_string(limits.maxPackedBytes) + " bytes)");
    return nullptr;
  }
  std::optional<JsonShape> shape;
  if (text) {
    try {
      // Scanned before TryParse builds its nodes, so a text with too many values or more than the
      // allowed nesting is turned away first. Malformed text throws, leaves shape empty and is
      // reported below as not a bundle file.
      shape = ScanJson(*text, limits.maxPackedValues, 64);
    } catch (const JsonError&) {
    }
  }
  if (shape && !shape->complete) {
    Log::Error("Unable to open asset bundle at " + path + ": the bundle file holds more than " +
               std::to_string(limits.maxPackedValues) + " values or nests deeper than any bundle");
    return nullptr;
  }
  auto root = shape ? JsonNode::TryParse(*text) : std::nullopt;
  if (!root || !root->IsObject() || !(*root)["assets"].IsArray()) {
    Log::Error("Unable to open asset bundle at " + path + ": not a bundle file");
    return nullptr;
  }
  auto bundle = std::make_shared<AssetBundle>();
  bundle->m_path = path;
  bundle->m_name = (*root)["name"].AsString(Files::FileName(path));
  JsonNode assets = (*root)["assets"];
  if (assets.Size() > limits.maxEntries) {
    Log::Error("Unable to open asset bundle at " + path + ": it names more than " + std::to_string(limits.maxEntries) +
               " assets");
    return nullptr;
  }
  for (size_t i = 0; i < assets.Size(); ++i) {
    JsonNode a = assets.At(i);
    auto data = Base64::Decode(a["data"].AsString());
    // Stricter than the other two loaders: a single asset without a name or with undecodable data
    // fails the whole bundle instead of being skipped.
    if (a["name"].AsString().empty() || !a["data"].IsString() || !data) {
      Log::Error("Unable to open asset bundle at " + path + ": an asset has no name or no readable data");
      return nullptr;
    }
    BundleAsset asset = ReadAssetEntry(a);
    asset.File.clear();
    asset.Data = std::move(*data);
    bundle->m_assets.push_back(std::move(asset));
  }
  JsonNode scenes = (*root)["scenes"];
  for (size_t i = 0; i < scenes.Size(); ++i) bundle->m_scenes.push_back(scenes.At(i).AsString());
  return bundle;
}

// A file is told apart by its first bytes, not by its extension. A folder is handled below, where
// just the manifest is read; the assets' files are opened later by LoadText and LoadBytes.
std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
  if (!path.empty() && Files::Exists(path) && !Files::IsDirectory(path))
    return IsZipFile(path) ? LoadArchive(path) : LoadPacked(path);
  if (!Files::IsDirectory(path)) {
    Log::Error("Unable to open asset bundle at " + path);
    return nullptr;
  }
  auto text = Files::ReadText(Files::Combine(path, "manifest.json"));
  if (!text) {
    Log::Error("Asset bundle at " + path + " has no manifest.json");
    return nullptr;
  }
  auto root = JsonNode::TryParse(*text);
  if (!root || !root->IsObject()) {
    Log::Error("Asset bundle at " + path + " has an unreadable manifest");
    return nullptr;
  }
  auto bundle = std::make_shared<AssetBundle>();
  bundle->m_path = path;
  bundle->m_name = (*root)["name"].AsString(Files::FileName(path));
  JsonNode assets = (*root)["assets"];
  for (size_t i = 0; i < assets.Size(); ++i) {
    JsonNode a = assets.At(i);
    BundleAsset asset = ReadAssetEntry(a);
    // A file must lie inside the bundle folder, also once symbolic links are followed.
    if (asset.Name.empty() || asset.File.empty() || asset.File.find("..") != std::string::npos ||
        asset.File.front() == '/' || !Files::ResolvesInside(path, Files::Combine(path, asset.File))) {
      Log::Warning("Asset bundle " + bundle->m_name + ": skipping an asset entry without a name or a file inside the bundle");
      continue;
    }
    bundle->m_assets.push_back(std::move(asset));
  }
  JsonNode scenes = (*root)["scenes"];
  for (size_t i = 0; i < scenes.Size(); ++i) bundle->m_scenes.push_back(scenes.At(i).AsString());
  return bundle;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> out;
  if (m_unloaded) return out;
  for (auto& a : m_assets) out.push_back(a.Name);
  return out;
}

// An exact match anywhere in the list wins over one that differs in case: with "Hero" before
// "hero", asking for "hero" gives the second and "HERO" the first. The result points into
// m_assets, so the bundle must outlive it.
const BundleAsset* AssetBundle::Find(const std::string& name) const {
  if (m_unloaded) return nullptr;
  for (auto& a : m_assets)
    if (a.Name == name) return &a;
  std::string lower = Lower(name);
  for (auto& a : m_assets)
    if (Lower(a.Name) == lower) return &a;
  return nullptr;
}

bool AssetBundle::Contains(const std::string& name) const { return Find(name) != nullptr; }

// Empty for an unknown name, after Unload, and for an asset held in memory, which has no file of
// its own.
std::string AssetBundle::AssetFilePath(const std::string& name) const {
  const BundleAsset* a = Find(name);
  return a && !a->Data ? Files::Combine(m_path, a->File) : std::string();
}

// Content in memory is returned first; an empty path then means there is nothing to read.
std::optional<std::string> AssetBundle::LoadText(const std::string& name) const {
  if (const BundleAsset* a = Find(name); a && a->Data) return std::string(a->Data->begin(), a->Data->end());
  std::string path = AssetFilePath(name);
  if (path.empty()) return std::nullopt;
  return Files::ReadText(path);
}

std::optional<std::vector<uint8_t>> AssetBundle::LoadBytes(const std::string& name) const {
  if (const BundleAsset* a = Find(name); a && a->Data) return a->Data;
  std::string path = AssetFilePath(name);
  if (path.empty()) return std::nullopt;
  return Files::ReadBytes(path);
}

// Only raises the flag that Find and GetAllAssetNames test. The assets stay in m_assets, so a
// pointer obtained from Find earlier keeps its target.
void AssetBundle::Unload(bool /*unloadAllLoadedObjects*/) { m_unloaded = true; }

// The load runs to its end inside this call, so the request is already done when it is returned.
// After a failed load it is done as well, with a null assetBundle.
std::shared_ptr<AssetBundleCreateRequest> LoadAssetBundleAsync(const std::string& path) {
  auto request = std::make_shared<AssetBundleCreateRequest>();
  request->assetBundle = AssetBundle::LoadFromFile(path);
  request->m_done = true;
  return request;
}

}  // namespace engine
