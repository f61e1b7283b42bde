/*
 * Fetches the content behind a URL into a file and ends with a finished or a failed callback, or
 * with neither once a cancel mark is seen. Download clears the URL's mark and then splits: a local
 * URL becomes a pool task that posts its outcome to the main thread, a remote one a coroutine on a
 * component made on demand. The coroutine looks at its web request once per frame, holds the body
 * in memory and writes it in one go at the end. The cancel marks are keyed by URL, so they outlast
 * a single transfer.
 */
#include "content/cache/FileStreamingDownloader.h"

#include <utility>

#include "content/cache/CacheManager.h"
#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/util/TextCase.h"
#include "engine/core/Threads.h"
#include "engine/io/Files.h"
#include "engine/net/WebRequest.h"
#include <cctype>

namespace vta {
namespace {
struct DownloaderSlot {
  engine::Ref<FileStreamingDownloader> instance;
  std::map<std::string, bool> cancelled;
};

DownloaderSlot& Slot() { return engine::EngineState<DownloaderSlot>(); }

// Runs a callback that may be empty. A standard exception from it is logged here, so it does not
// escape into the coroutine or the main-thread queue that called.
void Call(const FileStreamingDownloader::DoneCallback& fn) {
  if (!fn) return;
  try {
    fn();
  } catch (const std::exception& e) {
    engine::Log::Exception(e);
  }
}

bool IsFileUrl(const std::string& url) { return engine::TextCase::StartsWithIgnoreCase(url, "file://"); }
}  // namespace

std::mutex& FileStreamingDownloader::Lock() {
  static std::mutex m;
  return m;
}

std::map<std::string, bool>& FileStreamingDownloader::requestsCancelled() {
  return Slot().cancelled;
}

FileStreamingDownloader& FileStreamingDownloader::Instance() {
  if (FileStreamingDownloader* d = Slot().instance.Get()) return *d;
  engine::SceneObject* host =
      engine::Engine::Current().SceneLoader().PersistentScene().CreateObject("File Downloader");
  auto* downloader = host->AddComponent<FileStreamingDownloader>();
  Slot().instance = engine::Ref<FileStreamingDownloader>(downloader);
  return *downloader;
}

void FileStreamingDownloader::OnDestroy() {
  // Only the registered downloader empties the slot; the end of another copy leaves the current
  // one in place.
  if (Slot().instance.Get() == this) Slot().instance.Reset();
}

void FileStreamingDownloader::CancelDownload(const std::string& url) {
  std::lock_guard<std::mutex> lock(Lock());
  requestsCancelled()[url] = true;
}

bool FileStreamingDownloader::IsCancelled(const std::string& url) {
  std::lock_guard<std::mutex> lock(Lock());
  // Uses find rather than the index operator, so that asking about a URL adds no entry for it.
  auto found = requestsCancelled().find(url);
  return found != requestsCancelled().end() && found->second;
}

void FileStreamingDownloader::Download(const std::string& url, const std::string& fileFinalPath,
                                       ProgressCallback progressCallback, DoneCallback finishedCallback,
                                       DoneCallback failedCallback, int /*timeout*/) {
  {
    // An old mark has to go before the transfer starts, or the new download would end without a
    // callback at its first check. The inner scope releases the mutex before any work begins.
    std::lock_guard<std::mutex> lock(Lock());
    requestsCancelled().erase(url);
  }
  if (IsFileUrl(url)) {
    CopyLocal(url, fileFinalPath, std::move(finishedCallback), std::move(failedCallback));
    return;
  }
  FileStreamingDownloader& self = Instance();
  self.StartCoroutine(self.DownloadRoutine(url, fileFinalPath, std::move(progressCallback),
                                           std::move(finishedCallback), std::move(failedCallback)));
}

void FileStreamingDownloader::CopyLocal(const std::string& url, const std::string& fileFinalPath,
                                        DoneCallback finished, DoneCallback failed) {
  const std::string source = url.substr(7);
  // Queued in the cache's own task group, so that CacheManager::WaitForPendingWrites waits for
  // these copies too.
  CacheManager::PendingWrites().Enqueue(engine::ThreadPool::Shared(), [source, fileFinalPath,
                                                                       finished = std::move(finished),
                                                                       failed = std::move(failed)] {
    bool ok = false;
    try {
      // A destination that already exists counts as a failure here and is left untouched, whereas
      // the web download deletes it first.
      ok = engine::Files::Exists(source) && !engine::Files::IsDirectory(source) &&
           !engine::Files::Exists(fileFinalPath);
      if (ok) {
        engine::Files::CreateDirectories(engine::Files::Directory(fileFinalPath));
        ok = engine::Files::Copy(source, fileFinalPath);
      }
    } catch (const std::exception&) {
      ok = false;
    }
    if (ok)
      engine::MainThreadQueue::Post([finished] { Call(finished); });
    else
      engine::MainThreadQueue::Post([failed] { Call(failed); });
  });
}

// The strings are taken by value because the coroutine runs on after Download has returned and its
// reference parameters may be gone.
engine::Routine FileStreamingDownloader::DownloadRoutine(std::string url, std::string path, ProgressCallback progress,
                                                         DoneCallback finished, DoneCallback failed) {
  engine::Files::Delete(path);
  auto request = engine::WebRequest::Get(url);
  request->SetMaxBodyBytes(kMaxFileBytes);
  request->Send();
  while (request->ResponseCode() == 0 && !request->IsDone()) co_yield nullptr;
  // A status above 302 fails at once, without waiting for the body: 404 stops here, 200 goes on. A
  // request that ended with no status at all, code 0, passes on to the result check in the loop.
  if (request->ResponseCode() > 302) {
    request->Dispose();
    Call(failed);
    co_return;
  }
  float reported = 0;
  while (true) {
    if (request->IsDone()) {
      if (request->Result() != engine::WebResult::Success || request->ResponseCode() >= 400) {
        Call(failed);
        co_return;
      }
      bool written = false;
      engine::Files::Delete(path);
      // Full progress means that the body has arrived; the write comes after it and can still
      // fail.
      if (progress) progress(1.0f);
      try {
        engine::Files::CreateDirectories(engine::Files::Directory(path));
        engine::Files::WriteBytes(path, request->Bytes());
        written = true;
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("The download of ") + url + " could not be written: " + e.what());
      }
      if (written)
        Call(finished);
      else
        Call(failed);
      co_return;
    }
    // Checked after the completion branch, so a request that is already done is still written and
    // answered in spite of a cancel mark.
    if (IsCancelled(url)) co_return;
    const float now = request->Progress();
    if (now > reported) {
      reported = now;
      if (progress) progress(now);
    }
    co_yield nullptr;
  }
}

}  // namespace vta
