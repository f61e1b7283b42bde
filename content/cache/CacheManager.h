#pragma once
// The resource cache: resources named by URL (texts, textures, audio clips, whole files, folders) through a
// memory level and a disk level. Every request gets a numeric id at once; the answer comes through the
// callbacks, with that id, on the main thread (a memory hit answers inside the call).
//
//   auto* cache = vta::CacheManager::Instance();
//   uint64_t id = cache->LoadResource(url, VTExternal::ResourceType::TEXTURE,
//       [](uint64_t id, VTExternal::HostObject resource) { auto tex = HostObjectAs<engine::Texture2D>(resource); },
//       [](uint64_t id) { /* failed after the retries */ }, nullptr);
//
// Resources by type: TEXT a std::string; TEXTURE a std::shared_ptr<engine::Texture2D>; AUDIO a
// std::shared_ptr<engine::AudioClip>; GENERIC_FILE and FOLDER the full path (std::string) of the cached copy.
// The disk index is the saved record "CacheData", so the disk level survives restarts; at start, files of the
// cache folder that no index row names are deleted. Files are written on thread-pool threads; a "file://"
// URL is kept in memory only. Nothing outside the cache folder is ever deleted.
//
// A component singleton kept across scene loads, built from "Templates/CacheManager".

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "content/cache/CacheItem.h"
#include "content/cache/CachePersistentData.h"
#include "framework/Toolkit/ComponentSingleton.h"
#include "framework/Toolkit/containers/VTQueue.h"
#include "framework/VTExternal/VTExternalInterface.h"

namespace engine {
class Texture2D;
class AudioClip;
class TaskGroup;
}  // namespace engine

namespace vta {

class CacheManager : public ComponentSingleton<CacheManager> {
 public:
  static constexpr TemplateAttribute Template{"Templates/CacheManager"};
  static constexpr unsigned MAX_RETRIALS = 3;
  static constexpr const char* FileName = "CacheData";

  // One pending request per URL; several callers may wait on it.
  struct ResourceRequest {
    uint64_t ID = 0;
    std::string URL;
    VTExternal::ResourceType ResourceType = VTExternal::ResourceType::TEXT;
    bool IgnoreMemory = false;
    bool IgnoreDisk = false;
    std::shared_ptr<ICacheItem> CacheItem;
    std::vector<VTExternal::ResourceCallback> Callback;
    std::vector<VTExternal::FailureCallback> FailureCallback;
    std::vector<VTExternal::ProgressCallback> ProgressCallback;
    std::string TransactionID;
    unsigned RetrialCount = 0;
  };

  // One background write.
  struct FileSaveRequest {
    std::string Filename;
    std::vector<uint8_t> ReceivedBytes;
    std::string ReceivedString;
    bool IsText = false;
    // Characters of the text when one is set, else the byte count.
    uint64_t Length() const;
  };

  uint64_t MaxDiskUsage = 150000000;
  uint64_t MaxMemUsage = 0;
  std::string CACHE_PATH;

  void Initialize() override;

  uint64_t LoadResource(const std::string& url, VTExternal::ResourceType resType, VTExternal::ResourceCallback callback,
                        VTExternal::FailureCallback failureCallback, VTExternal::ProgressCallback progressCallback,
                        bool ignoreMemory = false);
  uint64_t PreloadResource(const std::string& url, VTExternal::ResourceType resType,
                           VTExternal::ResourceCallback callback, VTExternal::FailureCallback failureCallback,
                           VTExternal::ProgressCallback progressCallback);
  static bool IsLocal(const std::string& url);
  bool IsResourceInCache(const std::string& url);
  bool IsResourceInCache(const std::string& url, VTExternal::HostObject& resource);
  void RemoveResourceFromCacheOnly(const std::string& url);
  void CancelResource(const std::string& url);
  void ClearMemCache();
  void ClearCache();
  static void DebugClearCache();
  static void DebugClearMemCache();

  // CACHE_PATH + "/" + eight hex digits of the whole URL's digest + the URL's local path with every "/"
  // replaced by "_" + the type's extension. Index rows written under the older path-only names keep them.
  std::string GenFilename(VTExternal::ResourceType type, const std::string& url) const;
  // The path lies below the cache folder; the cache deletes nothing else.
  bool IsInsideCache(const std::string& path) const;

  uint64_t CurrentDiskUsage() const { return m_CurrentDiskUsage; }
  uint64_t CurrentMemUsage() const { return m_CurrentMemUsage; }
  bool HasEntry(const std::string& url) const { return m_CacheList.count(url) != 0; }
  bool IsInProcess(const std::string& url) const { return m_InProcess.count(url) != 0; }
  const CachePersistentData& CacheData() const { return m_CacheData; }
  // Waits for the background writes queued so far (tests and shutdown): the cache's own, not the other
  // work on the shared pool (a camera picture being judged, a parse).
  static void WaitForPendingWrites();
  // The cache's background writes (stored answers, local copies into the cache), queued on the shared pool.
  static engine::TaskGroup& PendingWrites();

 private:
  using RequestPtr = std::shared_ptr<ResourceRequest>;

  void ProcessRequest(const RequestPtr& request);
  void AnswerFromMemory(const RequestPtr& request, const std::shared_ptr<ICacheItem>& item, bool withResource);
  bool IsCurrent(const RequestPtr& request) const;
  void FinishRequest(const RequestPtr& request);
  void CallResource(const RequestPtr& request, const VTExternal::HostObject& resource);
  void CallFailure(const RequestPtr& request);

  void OnTextDownloaded(const std::string& text, const RequestPtr& request);
  void OnTextureDownloaded(std::shared_ptr<engine::Texture2D> texture, const std::vector<uint8_t>& bytes,
                           const RequestPtr& request);
  void OnAudioDownloaded(std::shared_ptr<engine::AudioClip> clip, const std::vector<uint8_t>& bytes,
                         const RequestPtr& request);
  // A text, texture or clip as it arrived, with what goes to disk and the size the index records.
  struct Received {
    VTExternal::ResourceType Type;
    VTExternal::HostObject Resource;
    FileSaveRequest Save;
    int Size = 0;
  };
  void OnBytesReceived(VTExternal::ResourceType type, VTExternal::HostObject resource,
                       const std::vector<uint8_t>& bytes, const RequestPtr& request);
  void OnResourceReceived(Received received, const RequestPtr& request);
  void OnGenericFileDownloaded(const std::string& path, const RequestPtr& request);
  void OnHTTPError(const RequestPtr& request);
  void OnHTTPTimeOut(const RequestPtr& request);
  void Retry(const RequestPtr& request);
  void DropCachedCopyAndRetry(const RequestPtr& request);

  void Enqueue(const std::shared_ptr<ICacheItem>& item);
  void AddCachedFile(const std::shared_ptr<ICacheItem>& item);
  void RemoveCachedFile(const std::string& url);
  // Drops the entry's resource and, when its file lies in the cache folder, the file.
  void DeleteEntry(const std::shared_ptr<ICacheItem>& item);
  void UpdateAccessTime(const std::shared_ptr<ICacheItem>& item);
  void SaveToDisk(FileSaveRequest request);
  void FreeDiskSpace(uint64_t length);
  void FreeMemSpace(uint64_t length);
  void CountMemory(const std::shared_ptr<ICacheItem>& item);
  // Takes a held entry's memory size off the usage before its resource is replaced.
  void Uncount(const std::shared_ptr<ICacheItem>& item);
  std::string RelativeFilename(const std::string& fullPath) const;

  engine::Routine WaitAndLoad(std::string url, VTExternal::ResourceType resType, VTExternal::ResourceCallback callback,
                              VTExternal::FailureCallback failureCallback,
                              VTExternal::ProgressCallback progressCallback);

  uint64_t m_CurrentDiskUsage = 0;
  uint64_t m_CurrentMemUsage = 0;
  std::map<std::string, std::shared_ptr<ICacheItem>> m_CacheList;
  std::map<std::string, RequestPtr> m_InProcess;
  VTQueue<std::string, std::shared_ptr<ICacheItem>> m_ActiveResources;
  uint64_t m_RequestCount = 0;
  std::recursive_mutex m_Lock;
  CachePersistentData m_CacheData;
  uint64_t m_UnusedMem = 0;
  uint64_t m_MaxUnusedMem = 52428800;
};

}  // namespace vta
