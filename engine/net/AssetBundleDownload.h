#pragma once
// Bundles fetched by address, polled from the main thread like any asynchronous operation:
//
//   auto download = engine::AssetBundleDownload::GetCached(url, version);
//   co_yield download;
//   if (download->Bundle()) ... else log(download->Error());
//
// The cached form keeps each fetched bundle in the device's bundle cache (the folder "AssetBundles" of the
// temporary-cache folder), one file per address and version; a bundle already there under that version
// opens without a download, and a new version replaces the older ones of its address. The plain form
// fetches without the cache. A "file://" address names a bundle on the device (a folder, a one-file
// bundle or an archive) and is opened in place by both forms.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace engine {

class AssetBundle;
class WebRequest;

class AssetBundleDownload : public AsyncOperation {
 public:
  static std::shared_ptr<AssetBundleDownload> Get(const std::string& url);
  static std::shared_ptr<AssetBundleDownload> GetCached(const std::string& url, uint32_t version);

  bool IsDone() const override;
  float Progress() const override;
  const std::string& Url() const { return m_url; }
  // Once done: the bundle, or null with Error() telling why.
  const std::shared_ptr<AssetBundle>& Bundle() const { return m_bundle; }
  const std::string& Error() const { return m_error; }

 private:
  AssetBundleDownload() = default;
  void Start();
  void Finish() const;

  std::string m_url;
  bool m_cached = false;
  uint32_t m_version = 0;
  mutable std::shared_ptr<WebRequest> m_request;
  mutable bool m_done = false;
  mutable std::shared_ptr<AssetBundle> m_bundle;
  mutable std::string m_error;
};

namespace AssetBundleCache {
// The cache folder.
std::string Folder();
// The file a bundle of that address and version is kept in.
std::string PathFor(const std::string& url, uint32_t version);
bool IsVersionCached(const std::string& url, uint32_t version);
// Records that the cached bundle was just used (its file's time is renewed).
void MarkAsUsed(const std::string& url, uint32_t version);
// Removes every cached bundle; false when some could not be removed.
bool ClearCache();
}  // namespace AssetBundleCache

}  // namespace engine
