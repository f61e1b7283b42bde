// The file downloader against a local server and local files: what each answer status does to the target
// file and the callbacks, the cancel mark cleared by the next download, local copies and their failures.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include <condition_variable>
#include <mutex>

#include "content/cache/FileStreamingDownloader.h"
#include "engine/io/Files.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/server/RefusingPort.h"
#include "tests/support/server/ServerFixture.h"

namespace vta::test {
namespace {

// What the callbacks of one download saw.
struct Outcome {
  int finished = 0;
  int failed = 0;
  std::vector<float> progress;
  bool Ended() const { return finished + failed > 0; }
};

class FileStreamingDownloaderTest : public ServerFixture {
 protected:
  std::string Url(const std::string& rest) { return Server().BaseUrl() + AppServerDouble::ApiRoot + rest; }
  std::string Target(const std::string& name) { return CacheDir() + "/downloads/" + name; }

  void Serve(const std::string& path, int status, const std::string& body) {
    Server().Route("GET", path, Credential::None, [status, body](const LoggedRequest&) { return Reply{status, body, {}}; });
  }
  void Start(const std::string& url, const std::string& target, Outcome& out) {
    FileStreamingDownloader::Download(
        url, target, [&out](float p) { out.progress.push_back(p); }, [&out] { ++out.finished; },
        [&out] { ++out.failed; }, 5);
  }
  // Frames until `done`; a local copy ends on a pool thread, so this waits in real time too (the bound
  // only catches a hang).
  bool FramesUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < end) {
      Frames(1);
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Runs the download to its end and a few frames beyond, so a second callback would show.
  Outcome Run(const std::string& url, const std::string& target) {
    Outcome out;
    Start(url, target, out);
    EXPECT_TRUE(FramesUntil([&] { return out.Ended(); }));
    Frames(3);
    return out;
  }
};

TEST_F(FileStreamingDownloaderTest, AnswersUpTo302AreWrittenAndLaterOnesFailBeforeAnyFileIsWritten) {
  struct Case {
    int status;
    bool written;
  };
  for (const Case c : {Case{200, true}, Case{302, true}, Case{303, false}, Case{404, false}, Case{500, false}}) {
    SCOPED_TRACE(c.status);
    const std::string path = "files/answer" + std::to_string(c.status);
    const std::string body = "body of " + std::to_string(c.status);
    Serve(path, c.status, body);
    const std::string target = Target("answer" + std::to_string(c.status) + ".bin");
    // An older copy at the target never survives a download.
    engine::Files::CreateDirectories(engine::Files::Directory(target));
    engine::Files::WriteText(target, "stale");

    const Outcome out = Run(Url(path), target);
    EXPECT_EQ(out.finished, c.written ? 1 : 0);
    EXPECT_EQ(out.failed, c.written ? 0 : 1);
    if (c.written) {
      EXPECT_EQ(engine::Files::ReadText(target).value_or(""), body);
      ASSERT_FALSE(out.progress.empty());
      EXPECT_FLOAT_EQ(out.progress.back(), 1.0f);
    } else {
      EXPECT_FALSE(engine::Files::Exists(target));
      EXPECT_TRUE(out.progress.empty());
    }
  }
}

TEST_F(FileStreamingDownloaderTest, AnUnreachableServerFailsOnce) {
  RefusingPort refusing;
  const std::string target = Target("unreachable.bin");
  const Outcome out = Run(refusing.Url("/file.bin"), target);
  EXPECT_EQ(out.failed, 1);
  EXPECT_EQ(out.finished, 0);
  EXPECT_FALSE(engine::Files::Exists(target));
}

TEST_F(FileStreamingDownloaderTest, ACancelledAddressDownloadsAgainWhenAskedAgain) {
  Serve("files/video.mp4", 200, "frames");
  const std::string url = Url("files/video.mp4");
  FileStreamingDownloader::CancelDownload(url);
  EXPECT_TRUE(FileStreamingDownloader::IsCancelled(url));

  const Outcome again = Run(url, Target("video.mp4"));
  EXPECT_FALSE(FileStreamingDownloader::IsCancelled(url));
  EXPECT_EQ(again.finished, 1);
  EXPECT_EQ(engine::Files::ReadText(Target("video.mp4")).value_or(""), "frames");

  // A mark set before the transfer's first check finds the answer complete: it is written as usual.
  Outcome late;
  Start(url, Target("late.mp4"), late);
  FileStreamingDownloader::CancelDownload(url);
  ASSERT_TRUE(FramesUntil([&] { return late.Ended(); }));
  EXPECT_EQ(late.finished, 1);
  EXPECT_EQ(engine::Files::ReadText(Target("late.mp4")).value_or(""), "frames");
}

TEST_F(FileStreamingDownloaderTest, LocalFilesAreCopiedAndAMissingSourceOrATakenTargetFails) {
  const std::string source = DataDir() + "/source/clip.bin";
  engine::Files::CreateDirectories(engine::Files::Directory(source));
  engine::Files::WriteText(source, "local bytes");

  const Outcome copied = Run("file://" + source, Target("clip.bin"));
  EXPECT_EQ(copied.finished, 1);
  EXPECT_EQ(copied.failed, 0);
  EXPECT_EQ(engine::Files::ReadText(Target("clip.bin")).value_or(""), "local bytes");
  // No progress is reported for a local copy.
  EXPECT_TRUE(copied.progress.empty());

  const Outcome missing = Run("file://" + DataDir() + "/source/none.bin", Target("none.bin"));
  EXPECT_EQ(missing.failed, 1);
  EXPECT_EQ(missing.finished, 0);
  EXPECT_FALSE(engine::Files::Exists(Target("none.bin")));

  // The copy never overwrites: the cache deletes the target first.
  engine::Files::WriteText(Target("taken.bin"), "kept");
  const Outcome taken = Run("file://" + source, Target("taken.bin"));
  EXPECT_EQ(taken.failed, 1);
  EXPECT_EQ(engine::Files::ReadText(Target("taken.bin")).value_or(""), "kept");
}

// A local server whose answer stops after the first half of its body until released, so a test can act
// while the body is still arriving.
class HalfwayServer {
 public:
  static constexpr size_t kSize = 2000;

  HalfwayServer() {
    m_server.Get("/video.mp4", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(kSize, "application/octet-stream",
                               [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                 if (offset == 0) {
                                   const std::string half(kSize / 2, 'a');
                                   sink.write(half.data(), half.size());
                                   return true;
                                 }
                                 {
                                   std::unique_lock<std::mutex> lock(m_mutex);
                                   // Bounded, so a failing test cannot hang the run.
                                   m_released.wait_for(lock, std::chrono::seconds(10), [this] { return !m_hold; });
                                 }
                                 const std::string rest(length, 'b');
                                 sink.write(rest.data(), rest.size());
                                 std::lock_guard<std::mutex> lock(m_mutex);
                                 ++m_completed;
                                 return true;
                               });
    });
    // One answer per connection, so stopping never waits for an idle kept-alive one.
    m_server.set_keep_alive_max_count(1);
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~HalfwayServer() {
    Release();
    m_server.stop();
    m_thread.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/video.mp4"; }
  void Hold() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hold = true;
  }
  void Release() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_hold = false;
    }
    m_released.notify_all();
  }
  int Completed() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_completed;
  }

 private:
  httplib::Server m_server;
  int m_port = 0;
  std::thread m_thread;
  mutable std::mutex m_mutex;
  std::condition_variable m_released;
  bool m_hold = false;
  int m_completed = 0;
};

// On the plain transport: the halfway server is not the app-server double the settling transport knows.
class StreamingDownloadTest : public EngineFixture {
 protected:
  bool FramesUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < end) {
      TickFrames(1);
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  void Start(const std::string& target, Outcome& out) {
    FileStreamingDownloader::Download(
        server.Url(), target, [&out](float p) { out.progress.push_back(p); }, [&out] { ++out.finished; },
        [&out] { ++out.failed; }, 5);
  }

  HalfwayServer server;
};

TEST_F(StreamingDownloadTest, ACancelWhileTheBodyArrivesEndsWithoutAFileOrACallbackAndTheNextDownloadRuns) {
  const std::string target = CacheDir() + "/downloads/video.mp4";
  server.Hold();
  Outcome cancelled;
  Start(target, cancelled);
  // The answer's headers and half its body are in: the transfer reports its progress.
  ASSERT_TRUE(FramesUntil([&] { return !cancelled.progress.empty(); }));
  EXPECT_LT(cancelled.progress.back(), 1.0f);

  FileStreamingDownloader::CancelDownload(server.Url());
  TickFrames(1);
  server.Release();
  ASSERT_TRUE(FramesUntil([&] { return server.Completed() == 1; }));
  TickFrames(10);
  EXPECT_EQ(cancelled.finished, 0);
  EXPECT_EQ(cancelled.failed, 0);
  EXPECT_FALSE(engine::Files::Exists(target));

  Outcome again;
  Start(target, again);
  ASSERT_TRUE(FramesUntil([&] { return again.finished + again.failed > 0; }));
  EXPECT_EQ(again.finished, 1);
  EXPECT_EQ(engine::Files::ReadBytes(target).value_or(std::vector<uint8_t>{}).size(), HalfwayServer::kSize);
}

}  // namespace
}  // namespace vta::test
