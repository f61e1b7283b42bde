/*
 * Serves texts, textures, clips, files and folders by URL, from memory, from a copy on disk or by
 * download. A load registers one request per URL in m_InProcess, ProcessRequest picks the source,
 * and the answer handlers store the result, update the index and run the callbacks; errors,
 * time-outs and undecodable answers go through Retry. The item list, the queue of active
 * resources, the saved index and the two usage counters describe the same entries, so code that
 * drops an entry has to adjust them together. Initialize must run before any load, because it sets
 * the cache path and the budgets.
 */
#include "content/cache/CacheManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <set>

#include "appbase/AppConfig.h"
#include "content/cache/FileStreamingDownloader.h"
#include "content/cache/WebRequestProtocol.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/util/TextCase.h"
#include "engine/core/Threads.h"
#include "engine/device/system/SystemInfo.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/media/images/Texture2D.h"
#include "engine/net/HttpClient.h"
#include "framework/Toolkit/extensions/EpochConverter.h"

namespace vta {

using VTExternal::FailureCallback;
using VTExternal::HostObject;
using VTExternal::ProgressCallback;
using VTExternal::ResourceCallback;
using VTExternal::ResourceType;

namespace {

constexpr float kTimeOut = 10.0f;
// Applies only when a clip comes from its own URL, preloads included; a clip read from its copy on
// disk gets kTimeOut like the rest.
constexpr float kAudioUrlTimeOut = 30.0f;

// Two callbacks are the same when both wrap the same plain function; other callables cannot be compared, so
// they count as different.
template <class F>
bool SameCallback(const F& a, const F& b) {
  using Plain = typename F::result_type (*)(uint64_t, HostObject);
  // target() gives null when the callable holds anything but this exact function pointer type, a
  // lambda for example, so such callbacks fall through to false.
  if (auto* pa = a.template target<Plain>())
    if (auto* pb = b.template target<Plain>()) return *pa == *pb;
  return false;
}
bool SameCallback(const FailureCallback& a, const FailureCallback& b) {
  using Plain = void (*)(uint64_t);
  if (auto* pa = a.target<Plain>())
    if (auto* pb = b.target<Plain>()) return *pa == *pb;
  return false;
}
bool SameCallback(const ProgressCallback& a, const ProgressCallback& b) {
  using Plain = void (*)(uint64_t, float);
  if (auto* pa = a.target<Plain>())
    if (auto* pb = b.target<Plain>()) return *pa == *pb;
  return false;
}

// Empty callables are dropped here, which is why the loops that run callbacks don't test them. The
// same plain function is kept once per request, so a second load that passes it again does not get
// it called twice; equal lambdas are both kept.
template <class F>
void Attach(std::vector<F>& list, const F& fn) {
  if (!fn) return;
  for (const auto& present : list)
    if (SameCallback(present, fn)) return;
  list.push_back(fn);
}

std::string FileUrl(const std::string& path) { return "file://" + path; }

// The path with "." and ".." resolved and symbolic links followed as far as they exist, without a
// trailing separator.
std::filesystem::path NormalPath(const std::string& path) {
  // The error_code overload reports failure without throwing; the fallback below then tidies the
  // path by its text alone, without asking the file system.
  std::error_code error;
  std::filesystem::path normal = std::filesystem::weakly_canonical(std::filesystem::path(path), error);
  if (error) normal = std::filesystem::path(path).lexically_normal();
  // A path that ends in a separator has an empty file name: "/a/b/" becomes "/a/b". The root is
  // left alone, as it has nothing to strip.
  if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) normal = normal.parent_path();
  return normal;
}

// A null item, an empty path, a missing file and a directory all give false, so callers may pass
// the result of a failed lookup.
bool FileThere(const std::shared_ptr<ICacheItem>& item) {
  return item && !item->FileFullPath().empty() && engine::Files::Exists(item->FileFullPath()) &&
         !engine::Files::IsDirectory(item->FileFullPath());
}

uint64_t CharacterCount(const std::string& text) {
  uint64_t n = 0;
  // In UTF-8 the bytes after the first of a character have the form 10xxxxxx. Skipping them counts
  // characters: "é" is 0xC3 0xA9, and 0xA9 & 0xC0 is 0x80, so it counts as 1.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Gives -1 for anything but a hex digit, which LocalPath uses to tell a real escape from a bare
// percent sign.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The URL's local path: no scheme, host, port, query or fragment, percent escapes decoded.
std::string LocalPath(const std::string& url) {
  std::string rest = url;
  const size_t scheme = rest.find("://");
  if (scheme != std::string::npos) {
    rest = rest.substr(scheme + 3);
    const size_t slash = rest.find('/');
    rest = slash == std::string::npos ? "/" : rest.substr(slash);
  }
  // The cut comes before decoding, so an escaped "%3F" in the path stays part of the name and is
  // not taken for the start of a query.
  const size_t end = rest.find_first_of("?#");
  if (end != std::string::npos) rest = rest.substr(0, end);
  std::string decoded;
  for (size_t i = 0; i < rest.size(); ++i) {
    // Both digits must lie within the string; an incomplete or malformed escape such as "%4" at
    // the end or "%zz" is copied as it stands.
    if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
      i += 2;
    } else {
      decoded += rest[i];
    }
  }
  if (decoded.empty() || decoded.front() != '/') decoded.insert(decoded.begin(), '/');
  return decoded;
}

// Added after whatever extension the path already has. Generic files and folders get nothing, so a
// generic file keeps its own extension as the last part of its name.
const char* Extension(ResourceType type) {
  switch (type) {
    case ResourceType::TEXT: return ".txt";
    case ResourceType::TEXTURE: return ".img";
    case ResourceType::AUDIO: return ".mp3";
    default: return "";
  }
}

}  // namespace

// Texts are measured in characters, the same measure OnTextDownloaded uses for the item's size,
// and other data in bytes. SaveToDisk charges this number to the disk budget.
uint64_t CacheManager::FileSaveRequest::Length() const {
  return IsText ? CharacterCount(ReceivedString) : ReceivedBytes.size();
}

// ---- set-up -----------------------------------------------------------------------------------------

void CacheManager::Initialize() {
  m_CacheData = CachePersistentData::Load(FileName);
  // Set before the loop over the index, since row paths, IsInsideCache and the clean-up below are
  // all built on it.
  CACHE_PATH = AppConfig::ResourceCachePath();
  engine::Files::CreateDirectories(CACHE_PATH);
  MaxDiskUsage = 150000000;
  m_MaxUnusedMem = 52428800;
  const int memoryMb = engine::SystemInfo::SystemMemorySize();
  // With no usable memory size a fixed budget applies; it equals what the formula below gives for
  // 512 MB.
  if (memoryMb < 1) {
    MaxMemUsage = 26843546;
  } else {
    // The widening to 64 bits comes before the multiplication, because 2048 MB times 1048576
    // already overflows an int. The budget is a twentieth of the memory: 4096 MB gives about 214.7
    // million bytes.
    const float bytes = static_cast<float>(static_cast<uint64_t>(memoryMb) * 1048576ULL);
    MaxMemUsage = static_cast<uint64_t>(bytes * 0.05f);
  }
  m_CurrentDiskUsage = 0;
  // Normalized paths of the files that belong to an accepted row. Both sides are normalized so
  // that a different spelling of the same path cannot get a live file deleted below.
  std::set<std::string> known;
  for (const auto& [url, row] : m_CacheData.m_CachedFiles) {
    // A row with a negative time or a type outside 0 to 4 creates no entry. Its file is not added
    // to the known set, so the clean-up below removes it unless another row names it.
    if (row.LastAccess < 0 || row.ResourceType < 0 || row.ResourceType > 4) continue;
    // Row names are relative and begin with their own separator, as RelativeFilename leaves them,
    // so plain concatenation is right.
    const std::string path = CACHE_PATH + row.Filename;
    // A row naming a place outside the cache folder is not ours to read, count or delete.
    if (!IsInsideCache(path)) continue;
    auto item = CacheItem::FromIndex(static_cast<ResourceType>(row.ResourceType), row.URL, path,
                                     EpochConverter::FromUnixTime(row.LastAccess),
                                     EpochConverter::FromUnixTime(row.CreatedDate), row.SizeOnDisk, row.SizeOnMemory);
    if (!item) continue;
    m_CacheList[row.URL] = item;
    known.insert(NormalPath(path).string());
    if (row.SizeOnDisk > 0) m_CurrentDiskUsage += static_cast<uint64_t>(row.SizeOnDisk);
  }
  m_CurrentMemUsage = 0;
  // Files that no row names (a background write that landed after its entry was evicted, a copy replaced
  // under a new name, an interrupted run) are outside the budget: they go now.
  for (const std::string& name : engine::Files::List(CACHE_PATH)) {
    const std::string path = CACHE_PATH + "/" + name;
    if (known.count(NormalPath(path).string())) continue;
    if (engine::Files::IsDirectory(path))
      engine::Files::DeleteTree(path);
    else
      engine::Files::Delete(path);
  }
}

// Compares whole path components, so "/c/cache2/x" is not inside "/c/cache". The target needs at
// least one component beyond the root: the cache folder itself does not count as inside, nor does
// an empty path.
bool CacheManager::IsInsideCache(const std::string& path) const {
  if (CACHE_PATH.empty() || path.empty()) return false;
  const std::filesystem::path root = NormalPath(CACHE_PATH);
  const std::filesystem::path target = NormalPath(path);
  auto [r, t] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
  return r == root.end() && t != target.end();
}

// Handles only the item and its file. Callers take the entry out of the list, the queue and the
// index and correct the counters themselves.
void CacheManager::DeleteEntry(const std::shared_ptr<ICacheItem>& item) {
  if (IsInsideCache(item->FileFullPath()))
    item->Delete();
  else
    item->Release();  // a local URL's entry: its path is the URL, which the cache does not own
}

bool CacheManager::IsLocal(const std::string& url) { return engine::TextCase::StartsWithIgnoreCase(url, "file://"); }

std::string CacheManager::GenFilename(ResourceType type, const std::string& url) const {
  std::string name = LocalPath(url);
  // Runs on the decoded path, so a "%2F" in the URL turns into "_" as well and the file lands
  // directly in the cache folder. For a texture at "/a/b.png" the name is the digest followed by
  // "_a_b.png.img".
  std::replace(name.begin(), name.end(), '/', '_');
  // URLs that share a path (other host, port or query) must not share a file: a short digest of the whole
  // URL comes first, the path's own extension stays last.
  const std::string digest = engine::HttpProtocol::MakeTransactionID(url).substr(0, 8);
  return CACHE_PATH + "/" + digest + name + Extension(type);
}

std::string CacheManager::RelativeFilename(const std::string& fullPath) const {
  // rfind with position 0 is a prefix test. With the cache at "/c", "/c/x_a.txt" is stored as
  // "/x_a.txt", so the index does not depend on where the cache folder lies. A path elsewhere is
  // returned whole.
  if (!CACHE_PATH.empty() && fullPath.rfind(CACHE_PATH, 0) == 0) return fullPath.substr(CACHE_PATH.size());
  return fullPath;
}

// ---- requests ---------------------------------------------------------------------------------------

uint64_t CacheManager::LoadResource(const std::string& url, ResourceType resType, ResourceCallback callback,
                                    FailureCallback failureCallback, ProgressCallback progressCallback,
                                    bool ignoreMemory) {
  // The mutex has to be recursive: a hit in memory runs the callbacks inside this call, and a
  // callback may load another resource on the same thread.
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  auto pending = m_InProcess.find(url);
  if (pending == m_InProcess.end()) {
    auto request = std::make_shared<ResourceRequest>();
    request->URL = url;
    request->ResourceType = resType;
    request->IgnoreMemory = ignoreMemory;
    request->IgnoreDisk = IsLocal(url);
    // Registered before ProcessRequest, which may finish the request at once; FinishRequest and
    // the IsCurrent checks look it up here. In that case the callbacks have already run when the
    // ID is returned.
    m_InProcess[url] = request;
    Attach(request->Callback, callback);
    Attach(request->FailureCallback, failureCallback);
    Attach(request->ProgressCallback, progressCallback);
    request->ID = ++m_RequestCount;
    const uint64_t id = request->ID;
    ProcessRequest(request);
    return id;
  }
  RequestPtr request = pending->second;
  // Joining is fine when the pending load keeps its result in memory, or when this caller is
  // preloading too. The callbacks then share one download and one ID.
  if (!request->IgnoreMemory || ignoreMemory) {
    Attach(request->Callback, callback);
    Attach(request->FailureCallback, failureCallback);
    Attach(request->ProgressCallback, progressCallback);
    return request->ID;
  }
  // A preload holds the URL; this load wants the resource in memory, so it starts once the preload is over.
  StartCoroutine(WaitAndLoad(url, resType, std::move(callback), std::move(failureCallback),
                             std::move(progressCallback)));
  return request->ID;
}

// The arguments are taken by value because the coroutine outlives the call that started it, and
// references would dangle after the first suspension.
engine::Routine CacheManager::WaitAndLoad(std::string url, ResourceType resType, ResourceCallback callback,
                                          FailureCallback failureCallback, ProgressCallback progressCallback) {
  while (m_InProcess.count(url) != 0) co_yield nullptr;
  LoadResource(url, resType, std::move(callback), std::move(failureCallback), std::move(progressCallback), false);
}

uint64_t CacheManager::PreloadResource(const std::string& url, ResourceType resType, ResourceCallback callback,
                                       FailureCallback failureCallback, ProgressCallback progressCallback) {
  // A local file is never copied into the cache, so there is nothing to preload. The caller is
  // answered at once with ID 0 and an empty resource, and no request is registered.
  if (IsLocal(url)) {
    if (callback) callback(0, HostObject());
    return 0;
  }
  return LoadResource(url, resType, std::move(callback), std::move(failureCallback), std::move(progressCallback),
                      true);
}

// Compares the request object, not just the URL. If a URL is cancelled and loaded again, a late
// answer to the first request finds the second one registered and is ignored.
bool CacheManager::IsCurrent(const RequestPtr& request) const {
  auto found = m_InProcess.find(request->URL);
  return found != m_InProcess.end() && found->second == request;
}

// Called before the result or failure callbacks run, so a callback that loads the same URL starts
// a new request and does not add to the list being walked. A request that is no longer current
// leaves its successor in place.
void CacheManager::FinishRequest(const RequestPtr& request) {
  if (IsCurrent(request)) m_InProcess.erase(request->URL);
}

void CacheManager::CallResource(const RequestPtr& request, const HostObject& resource) {
  for (const auto& callback : request->Callback) {
    // Caught per callback, so one that throws does not keep the later ones from their answer.
    try {
      callback(request->ID, resource);
    } catch (const std::exception& e) {
      engine::Log::Exception(e);
    }
  }
}

void CacheManager::CallFailure(const RequestPtr& request) {
  for (const auto& callback : request->FailureCallback) {
    try {
      callback(request->ID);
    } catch (const std::exception& e) {
      engine::Log::Exception(e);
    }
  }
}

void CacheManager::ProcessRequest(const RequestPtr& request) {
  // Each attempt, including a retry, chooses its source afresh. CacheItem is set only when the
  // attempt reads the copy on disk, and OnResourceReceived relies on that to tell such an answer
  // from a download.
  request->CacheItem.reset();
  auto found = m_CacheList.find(request->URL);
  std::shared_ptr<ICacheItem> item = found == m_CacheList.end() ? nullptr : found->second;
  // The handlers may run after the manager is gone, so they hold this reference and test Get(),
  // not a bare this. They also share ownership of the request.
  engine::Ref<CacheManager> self(this);
  std::any param = request;

  auto onError = [self, request](const std::string&, const std::string&, const std::any&) {
    if (CacheManager* cache = self.Get()) cache->OnHTTPError(request);
  };
  auto onTimeOut = [self, request](const std::string&, const std::any&) {
    if (CacheManager* cache = self.Get()) cache->OnHTTPTimeOut(request);
  };

  switch (request->ResourceType) {
    case ResourceType::TEXT: {
      if (item && item->HasLoaded()) {
        AnswerFromMemory(request, item, true);
        return;
      }
      std::string address = request->URL;
      // An entry whose file is missing, because its write failed for example, is passed over here
      // and the text is fetched from its URL again.
      if (item && !request->IgnoreDisk && FileThere(item)) {
        request->CacheItem = item;
        address = FileUrl(item->FileFullPath());
      }
      auto onText = [self, request](const std::string& text, const std::vector<uint8_t>*, const std::string&,
                                    const std::any&) {
        if (CacheManager* cache = self.Get()) cache->OnTextDownloaded(text, request);
      };
      // The ID is kept so that a time-out or CancelResource can withdraw the transaction.
      request->TransactionID =
          WebRequestProtocol::WebRequest().GetString(address, onText, onError, onTimeOut, kTimeOut, param);
      return;
    }
    case ResourceType::TEXTURE:
    case ResourceType::AUDIO: {
      const bool texture = request->ResourceType == ResourceType::TEXTURE;
      if (item && item->HasLoaded()) {
        AnswerFromMemory(request, item, true);
        return;
      }
      engine::HttpRequest http;
      http.OnError = onError;
      http.OnTimeOut = onTimeOut;
      http.Param = param;
      auto onTexture = [self, request](std::shared_ptr<engine::Texture2D> tex, const std::vector<uint8_t>& bytes,
                                       const std::string&, const std::any&) {
        if (CacheManager* cache = self.Get()) cache->OnTextureDownloaded(std::move(tex), bytes, request);
      };
      auto onClip = [self, request](std::shared_ptr<engine::AudioClip> clip, const std::vector<uint8_t>& bytes,
                                    const std::string&, const std::any&) {
        if (CacheManager* cache = self.Get()) cache->OnAudioDownloaded(std::move(clip), bytes, request);
      };
      // Used for preloads. The null texture or clip becomes an empty resource, so the bytes are
      // saved without anything being decoded or held in memory.
      auto onBytes = [self, request, texture](const std::vector<uint8_t>& bytes, const std::string&,
                                              const std::any&) {
        CacheManager* cache = self.Get();
        if (!cache) return;
        if (texture)
          cache->OnTextureDownloaded(nullptr, bytes, request);
        else
          cache->OnAudioDownloaded(nullptr, bytes, request);
      };
      engine::HttpClient& client = engine::HttpClient::Instance();
      if (item && !request->IgnoreDisk && FileThere(item)) {
        // A preload only needs the file to be there, so it is answered without reading it and its
        // callbacks get an empty resource.
        if (request->IgnoreMemory) {
          AnswerFromMemory(request, item, false);
          return;
        }
        request->CacheItem = item;
        http.URL = FileUrl(item->FileFullPath());
        if (texture) {
          http.OnTexture = onTexture;
          request->TransactionID = client.GetTextureNonReadable(std::move(http), kTimeOut);
        } else {
          http.OnAudioClip = onClip;
          request->TransactionID = client.GetAudioClip(std::move(http), kTimeOut);
        }
        return;
      }
      http.URL = request->URL;
      const float timeOut = texture ? kTimeOut : kAudioUrlTimeOut;
      if (request->IgnoreMemory) {
        http.OnBytes = onBytes;
        request->TransactionID = client.GetBytes(std::move(http), timeOut);
      } else if (texture) {
        http.OnTexture = onTexture;
        request->TransactionID = client.GetTextureNonReadable(std::move(http), timeOut);
      } else {
        http.OnAudioClip = onClip;
        request->TransactionID = client.GetAudioClip(std::move(http), timeOut);
      }
      return;
    }
    case ResourceType::FOLDER: {
      FinishRequest(request);
      if (item && engine::Files::IsDirectory(item->FileFullPath())) {
        CallResource(request, HostObject(item->FileFullPath()));
      } else {
        // Folders are answered only from the cache; nothing here fetches one.
        engine::Log::Warning("The folder " + request->URL + " is not in the resource cache");
        CallFailure(request);
      }
      return;
    }
    case ResourceType::GENERIC_FILE: {
      if (item && FileThere(item)) {
        // A file already there takes the same path as one that has just been downloaded.
        OnGenericFileDownloaded(item->FileFullPath(), request);
        return;
      }
      const std::string path = GenFilename(ResourceType::GENERIC_FILE, request->URL);
      // The name depends only on the URL, so an earlier download may have left a file at this
      // path; it is removed before the new one begins.
      engine::Files::Delete(path);
      FileStreamingDownloader::Download(
          request->URL, path,
          [self, request](float p) {
            CacheManager* cache = self.Get();
            if (!cache || !cache->IsCurrent(request)) return;
            for (const auto& progress : request->ProgressCallback) progress(request->ID, p);
          },
          [self, request, path] {
            if (CacheManager* cache = self.Get()) cache->OnGenericFileDownloaded(path, request);
          },
          [self, request] {
            // A failed file download is reported at once. It does not pass through Retry, so
            // MAX_RETRIALS has no effect on it.
            CacheManager* cache = self.Get();
            if (!cache || !cache->IsCurrent(request)) return;
            cache->FinishRequest(request);
            cache->CallFailure(request);
          },
          20);
      return;
    }
  }
  // An unknown type cannot be answered.
  FinishRequest(request);
  CallFailure(request);
}

void CacheManager::AnswerFromMemory(const RequestPtr& request, const std::shared_ptr<ICacheItem>& item,
                                    bool withResource) {
  HostObject resource;
  if (withResource) {
    resource = item->GetResource();
  } else {
    // ProcessRequest has already found the item not loaded, so updating it with an empty resource
    // needs no correction of the memory counter.
    item->Update(HostObject(), item->FileFullPath(), item->SizeOnDisk(), true);
  }
  Enqueue(item);
  FinishRequest(request);
  UpdateAccessTime(item);
  CallResource(request, resource);
}

// ---- answers ----------------------------------------------------------------------------------------

void CacheManager::CountMemory(const std::shared_ptr<ICacheItem>& item) {
  if (item->HasLoaded()) m_CurrentMemUsage += static_cast<uint64_t>(std::max(0, item->SizeOnMemory()));
}

// Must run before the item's resource or size changes, as it subtracts what the item holds now.
// The min keeps the unsigned counter from wrapping below zero: 100 in use less 150 gives 0.
void CacheManager::Uncount(const std::shared_ptr<ICacheItem>& item) {
  if (item->HasLoaded()) m_CurrentMemUsage -= std::min<uint64_t>(m_CurrentMemUsage, item->SizeOnMemory());
}

void CacheManager::OnTextDownloaded(const std::string& text, const RequestPtr& request) {
  // Save.Filename stays empty here; OnResourceReceived fills it in once it knows that the text is
  // to be written to disk.
  Received received{ResourceType::TEXT, HostObject(text), {}, static_cast<int>(CharacterCount(text))};
  received.Save.ReceivedString = text;
  received.Save.IsText = true;
  OnResourceReceived(std::move(received), request);
}

void CacheManager::OnTextureDownloaded(std::shared_ptr<engine::Texture2D> texture, const std::vector<uint8_t>& bytes,
                                       const RequestPtr& request) {
  // A null texture is turned into an empty HostObject, which OnResourceReceived reads as "not
  // decoded".
  OnBytesReceived(ResourceType::TEXTURE, texture ? HostObject(std::move(texture)) : HostObject(), bytes, request);
}

void CacheManager::OnAudioDownloaded(std::shared_ptr<engine::AudioClip> clip, const std::vector<uint8_t>& bytes,
                                     const RequestPtr& request) {
  OnBytesReceived(ResourceType::AUDIO, clip ? HostObject(std::move(clip)) : HostObject(), bytes, request);
}

void CacheManager::OnBytesReceived(ResourceType type, HostObject resource, const std::vector<uint8_t>& bytes,
                                   const RequestPtr& request) {
  Received received{type, std::move(resource), {}, static_cast<int>(bytes.size())};
  // The bytes are copied because the write happens later on another thread, after the caller's
  // buffer may be gone.
  received.Save.ReceivedBytes = bytes;
  OnResourceReceived(std::move(received), request);
}

// One path for texts, textures and clips. A text always arrives whole and is always held; a texture or a
// clip may come without a resource (it did not decode, or a preload fetched bytes only). Texts and clips
// make room before their size is counted, textures after.
void CacheManager::OnResourceReceived(Received received, const RequestPtr& request) {
  if (!IsCurrent(request)) return;
  const bool decoded = received.Resource.has_value();
  const bool roomFirst = received.Type != ResourceType::TEXTURE;
  // A preloaded text is held in memory all the same, since it arrives complete and needs no
  // decoding.
  const bool ignoreMemory = request->IgnoreMemory && received.Type != ResourceType::TEXT;
  std::shared_ptr<ICacheItem> item;
  HostObject answer;
  // Reads item, so each branch below must set it before calling this.
  const auto makeRoom = [&] {
    if (roomFirst) FreeMemSpace(static_cast<uint64_t>(item->SizeOnMemory()));
  };
  // Sets item to the entry for this URL. An existing entry is taken out of the memory count before
  // its size changes; a new one without a resource gets memory size 0 and the current time for
  // both dates. The caller counts the result afterwards.
  const auto upsert = [&](const std::string& path, const HostObject& held) {
    auto found = m_CacheList.find(request->URL);
    if (found != m_CacheList.end()) {
      item = found->second;
      Uncount(item);
      item->Update(held, path, received.Size, true);
    } else if (held.has_value()) {
      item = CacheItem::Create(received.Type, request->URL, path, held, received.Size);
      m_CacheList[request->URL] = item;
    } else {
      const auto now = engine::DateTimes::Now();
      item = CacheItem::FromIndex(received.Type, request->URL, path, now, now, received.Size, 0);
      m_CacheList[request->URL] = item;
    }
  };

  if (request->CacheItem) {
    if (!decoded) {
      DropCachedCopyAndRetry(request);
      return;
    }
    item = request->CacheItem;
    Enqueue(item);
    Uncount(item);
    // The item has just been queued, so making room may release this very item. Setting the
    // resource afterwards makes sure it ends up loaded and counted.
    makeRoom();
    item->SetResource(received.Resource);
    CountMemory(item);
    FinishRequest(request);
    UpdateAccessTime(item);
    answer = received.Resource;
  } else if (!ignoreMemory && !decoded) {
    // A download that should have decoded but did not is tried again before anything is written or
    // indexed.
    Retry(request);
    return;
  } else if (request->IgnoreDisk) {
    FinishRequest(request);
    if (decoded) {
      // A local file's entry carries the URL as its path. No copy is written and no index row is
      // made, so it lasts only for this run.
      upsert(request->URL, received.Resource);
      Enqueue(item);
      makeRoom();
      CountMemory(item);
      UpdateAccessTime(item);
      // Taken from the received data, not from the item, because making room may have released the
      // item; the caller gets the resource either way, and CountMemory skips a released item.
      answer = received.Resource;
    }
  } else {
    const std::string filename = GenFilename(received.Type, request->URL);
    received.Save.Filename = filename;
    // Comes before the upsert: making disk space can evict any listed entry, so an entry stored
    // earlier could be deleted by its own save.
    SaveToDisk(std::move(received.Save));
    const HostObject held = ignoreMemory || !decoded ? HostObject() : received.Resource;
    upsert(filename, held);
    Enqueue(item);
    // The row can reach the index before the background write has finished. That is why
    // ProcessRequest checks for the file before reading a copy.
    AddCachedFile(item);
    makeRoom();
    CountMemory(item);
    FinishRequest(request);
    answer = held;
  }
  if (!roomFirst && item) FreeMemSpace(item->HasLoaded() ? static_cast<uint64_t>(item->SizeOnMemory()) : 0);
  CallResource(request, answer);
}

void CacheManager::OnGenericFileDownloaded(const std::string& path, const RequestPtr& request) {
  if (!IsCurrent(request)) return;
  auto found = m_CacheList.find(request->URL);
  std::shared_ptr<ICacheItem> item;
  if (found != m_CacheList.end()) {
    item = found->second;
    // The resource of a generic file is its path, and its size is given as 0. Neither usage
    // counter changes here and the item does not join the queue of active resources.
    item->Update(HostObject(path), path, 0, true);
  } else {
    item = CacheItem::Create(ResourceType::GENERIC_FILE, request->URL, path, HostObject(path), 0);
    m_CacheList[request->URL] = item;
  }
  AddCachedFile(item);
  FinishRequest(request);
  CallResource(request, HostObject(path));
}

void CacheManager::OnHTTPError(const RequestPtr& request) {
  if (!IsCurrent(request)) return;
  Retry(request);
}

void CacheManager::OnHTTPTimeOut(const RequestPtr& request) {
  if (!IsCurrent(request)) return;
  // The request stays current during a retry, so IsCurrent would let a late answer through.
  // Withdrawing the transaction first keeps the old attempt from answering alongside the new one.
  if (request->ResourceType == ResourceType::TEXT)
    WebRequestProtocol::WebRequest().RemoveTransaction(request->TransactionID);
  else if (engine::HttpClient::Exists())
    engine::HttpClient::Instance().RemoveTransaction(request->TransactionID);
  Retry(request);
}

// The cached copy does not decode: drop it so that the next attempt downloads the resource again.
void CacheManager::DropCachedCopyAndRetry(const RequestPtr& request) {
  auto broken = request->CacheItem;
  // The entry has to be gone before the retry; otherwise ProcessRequest would find the same copy
  // and read it again. The attempt still counts towards the retry limit.
  RemoveResourceFromCacheOnly(broken->URL());
  DeleteEntry(broken);
  Retry(request);
}

void CacheManager::Retry(const RequestPtr& request) {
  // The limit counts repeats, not attempts: with a limit of 2 the resource is tried three times.
  // Each repeat starts at once, and only the last failure reaches the callbacks.
  if (request->RetrialCount < MAX_RETRIALS) {
    ++request->RetrialCount;
    ProcessRequest(request);
    return;
  }
  FinishRequest(request);
  CallFailure(request);
}

// ---- queries and removal ----------------------------------------------------------------------------

bool CacheManager::IsResourceInCache(const std::string& url) {
  HostObject ignored;
  return IsResourceInCache(url, ignored);
}

bool CacheManager::IsResourceInCache(const std::string& url, HostObject& resource) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  resource.reset();
  auto found = m_CacheList.find(url);
  if (found == m_CacheList.end()) return false;
  auto item = found->second;
  // For these types the answer is a path, so it is worth something only while the folder or file
  // exists. Entries whose target has vanished are dropped on the spot.
  if ((item->ResourceType() == ResourceType::FOLDER && !engine::Files::IsDirectory(item->FileFullPath())) ||
      (item->ResourceType() == ResourceType::GENERIC_FILE && !FileThere(item))) {
    RemoveResourceFromCacheOnly(url);
    return false;
  }
  // An entry that exists only on disk counts as not in the cache here; true means the resource can
  // be handed over at once.
  if (!item->HasLoaded()) return false;
  resource = item->GetResource();
  return true;
}

void CacheManager::RemoveResourceFromCacheOnly(const std::string& url) {
  auto found = m_CacheList.find(url);
  if (found == m_CacheList.end()) return;
  // Keeps the item alive past the erase, so a url the caller took from the item remains valid for
  // the calls that follow. The file itself is left on disk.
  auto item = found->second;
  if (item->HasLoaded()) m_CurrentMemUsage -= std::min<uint64_t>(m_CurrentMemUsage, item->SizeOnMemory());
  m_CurrentDiskUsage -= std::min<uint64_t>(m_CurrentDiskUsage, static_cast<uint64_t>(std::max(0, item->SizeOnDisk())));
  m_CacheList.erase(found);
  m_ActiveResources.Remove(url);
  RemoveCachedFile(url);
}

void CacheManager::CancelResource(const std::string& url) {
  auto found = m_InProcess.find(url);
  if (found == m_InProcess.end()) return;
  RequestPtr request = found->second;
  if (request->ResourceType == ResourceType::FOLDER || request->ResourceType == ResourceType::GENERIC_FILE)
    FileStreamingDownloader::CancelDownload(url);
  // None of the callbacks are run. With the request unregistered, an answer already under way
  // fails IsCurrent and is dropped.
  m_InProcess.erase(found);
  // Empty when no web transaction was started, as for generic files.
  if (!request->TransactionID.empty()) {
    if (request->ResourceType == ResourceType::TEXT)
      WebRequestProtocol::WebRequest().RemoveTransaction(request->TransactionID);
    else if (engine::HttpClient::Exists())
      engine::HttpClient::Instance().RemoveTransaction(request->TransactionID);
  }
}

void CacheManager::ClearMemCache() {
  // Entries, index rows and files stay, so the next load of a stored resource can read its copy on
  // disk.
  for (auto& [url, item] : m_CacheList) item->Release();
  m_CurrentMemUsage = 0;
  engine::Resources::UnloadUnusedAssets();
}

void CacheManager::ClearCache() {
  for (auto& [url, item] : m_CacheList) DeleteEntry(item);
  m_CacheList.clear();
  while (m_ActiveResources.Count() > 0) m_ActiveResources.Dequeue();
  m_CacheData.m_CachedFiles = CacheDictionary();
  // A failed save is only logged, so the counters below are reset regardless.
  try {
    m_CacheData.Save();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The resource cache index could not be saved: ") + e.what());
  }
  m_CurrentDiskUsage = 0;
  m_CurrentMemUsage = 0;
}

void CacheManager::DebugClearCache() {
  if (CacheManager* cache = Instance()) cache->ClearCache();
}

void CacheManager::DebugClearMemCache() {
  if (CacheManager* cache = Instance()) cache->ClearMemCache();
}

engine::TaskGroup& CacheManager::PendingWrites() {
  // Created on first use and shared by all callers, so WaitForPendingWrites waits for the same
  // group that SaveToDisk fills.
  static engine::TaskGroup writes;
  return writes;
}

void CacheManager::WaitForPendingWrites() { PendingWrites().Wait(); }

// ---- index, disk and memory -------------------------------------------------------------------------

void CacheManager::Enqueue(const std::shared_ptr<ICacheItem>& item) { m_ActiveResources.Enqueue(item->URL(), item, false); }

namespace {
void SaveIndex(CachePersistentData& data) {
  try {
    data.Save();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The resource cache index could not be saved: ") + e.what());
  }
}
}  // namespace

void CacheManager::AddCachedFile(const std::shared_ptr<ICacheItem>& item) {
  CachedFile row;
  row.URL = item->URL();
  row.Filename = RelativeFilename(item->FileFullPath());
  row.ResourceType = static_cast<int>(item->ResourceType());
  row.LastAccess = EpochConverter::FromDateTime(item->LastAccess());
  row.CreatedDate = EpochConverter::FromDateTime(item->CreatedDate());
  row.SizeOnDisk = item->SizeOnDisk();
  row.SizeOnMemory = item->SizeOnMemory();
  // Replaces the row of a URL that is already indexed, so there is one row per URL. The index is
  // saved after each change.
  m_CacheData.m_CachedFiles.insert_or_assign(row.URL, row);
  SaveIndex(m_CacheData);
}

void CacheManager::RemoveCachedFile(const std::string& url) {
  m_CacheData.m_CachedFiles.erase(url);
  SaveIndex(m_CacheData);
}

void CacheManager::UpdateAccessTime(const std::shared_ptr<ICacheItem>& item) {
  auto found = m_CacheData.m_CachedFiles.find(item->URL());
  // Local URLs have no row and are passed over. The stored time matters in later runs, where it
  // decides which entries FreeDiskSpace evicts first.
  if (found != m_CacheData.m_CachedFiles.end()) found->second.LastAccess = EpochConverter::FromDateTime(item->LastAccess());
  SaveIndex(m_CacheData);
}

void CacheManager::SaveToDisk(FileSaveRequest request) {
  const uint64_t length = request.Length();
  // Space is made before the new length is counted; in the other order FreeDiskSpace would reckon
  // with it twice.
  FreeDiskSpace(length);
  m_CurrentDiskUsage += length;
  // The task owns the moved request and touches no member of the manager, so it needs no lock and
  // does not depend on the manager's lifetime.
  PendingWrites().Enqueue(engine::ThreadPool::Shared(), [request = std::move(request)] {
    try {
      engine::Files::CreateDirectories(engine::Files::Directory(request.Filename));
      if (request.IsText)
        engine::Files::WriteAtomic(request.Filename, request.ReceivedString);
      else
        engine::Files::WriteAtomic(request.Filename, request.ReceivedBytes.data(), request.ReceivedBytes.size());
    } catch (const std::exception& e) {
      // Errors are logged through the main thread's queue. The text is built into the closure
      // because the exception is gone by the time it runs.
      engine::MainThreadQueue::Post([message = std::string("The cached file could not be written: ") + e.what()] {
        engine::Log::Error(message);
      });
    }
  });
}

void CacheManager::FreeDiskSpace(uint64_t length) {
  if (MaxDiskUsage >= m_CurrentDiskUsage + length) return;
  // Works on a copy of the list because the loop below erases from the original. The copy also
  // keeps each item alive until it has been deleted.
  std::vector<std::shared_ptr<ICacheItem>> entries;
  for (const auto& [url, item] : m_CacheList) entries.push_back(item);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a->LastAccess() < b->LastAccess(); });
  for (const auto& item : entries) {
    // Evicts the least recently used entries until the new data fits. With a limit of 150 million,
    // 149 in use and 3 to come, two old entries of 1.5 million each go: 147.5 + 3 is still too
    // much, 146 + 3 fits. Data larger than the whole limit empties the cache and is written all
    // the same.
    if (!(MaxDiskUsage < m_CurrentDiskUsage + length)) break;
    const std::string url = item->URL();
    m_CacheList.erase(url);
    m_ActiveResources.Remove(url);
    m_CurrentDiskUsage -= std::min<uint64_t>(m_CurrentDiskUsage, static_cast<uint64_t>(std::max(0, item->SizeOnDisk())));
    if (item->HasLoaded()) m_CurrentMemUsage -= std::min<uint64_t>(m_CurrentMemUsage, item->SizeOnMemory());
    RemoveCachedFile(url);
    DeleteEntry(item);
  }
}

void CacheManager::FreeMemSpace(uint64_t length) {
  bool emptied = false;
  // Releases from the head of the queue until the requested length fits or the queue is empty.
  // Released items stay listed, so those with a file can be read from disk again.
  while (MaxMemUsage < m_CurrentMemUsage + length) {
    if (m_ActiveResources.Count() == 0) {
      emptied = true;
      break;
    }
    auto head = m_ActiveResources.Dequeue();
    if (!head) continue;
    uint64_t released = 0;
    // An item released earlier can still be in the queue; it is taken off without changing the
    // counter.
    if (head->HasLoaded()) {
      released = static_cast<uint64_t>(std::max(0, head->SizeOnMemory()));
      m_CurrentMemUsage -= std::min<uint64_t>(m_CurrentMemUsage, released);
    }
    head->Release();
    m_UnusedMem += released;
  }
  if (emptied) return;
  // The released total builds up across calls, so the unload runs only now and then: after 30
  // million and then 25 million bytes the sum passes 52428800, assets are unloaded and counting
  // starts again at zero.
  if (m_UnusedMem > m_MaxUnusedMem) {
    engine::Resources::UnloadUnusedAssets();
    m_UnusedMem = 0;
  }
}

}  // namespace vta
