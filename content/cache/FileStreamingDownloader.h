#pragma once
// Writes a URL's content to a file. A remote URL is fetched with an engine web request in a frame task on
// the main thread; a local "file://" URL is copied on a worker thread that reports back on the main thread.
// The component lives on the object "File Downloader", created on first use and kept across scene loads.
//
// A download can be marked cancelled (CancelDownload); the transfer then ends at its next progress check
// without any callback. The mark lives until the next Download of the same URL.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {
class WebRequest;
}

namespace vta {

class FileStreamingDownloader : public engine::Component {
 public:
  using ProgressCallback = std::function<void(float progress)>;
  using DoneCallback = std::function<void()>;

  // `timeout` is accepted and not applied: downloads have no time-out of their own.
  static void Download(const std::string& url, const std::string& fileFinalPath, ProgressCallback progressCallback,
                       DoneCallback finishedCallback, DoneCallback failedCallback, int timeout);
  static void CancelDownload(const std::string& url);
  // The largest file a web download fetches (the video channel's offline copies of clips); the body is
  // held in memory until it is written.
  static constexpr uint64_t kMaxFileBytes = 256ull << 20;
  static bool IsCancelled(const std::string& url);

  // The downloader, created on first use.
  static FileStreamingDownloader& Instance();
  void OnDestroy() override;

 private:
  static void CopyLocal(const std::string& url, const std::string& fileFinalPath, DoneCallback finished,
                        DoneCallback failed);
  engine::Routine DownloadRoutine(std::string url, std::string path, ProgressCallback progress, DoneCallback finished,
                                  DoneCallback failed);

  static std::mutex& Lock();
  // URL -> cancel mark; guarded by Lock().
  static std::map<std::string, bool>& requestsCancelled();
};

}  // namespace vta
