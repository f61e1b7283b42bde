// The resource cache over a held web transport: answers arrive when the test releases them, so the order of
// events is exact.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/manager/ContentManager.h"
#include "content/manager/ContentTemplates.h"
#include "content/cache/CacheManager.h"
#include "content/cache/FileStreamingDownloader.h"
#include "engine/device/system/Application.h"
#include "engine/core/Threads.h"
#include "engine/device/system/SystemInfo.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/media/images/Texture2D.h"
#include "engine/net/WebRequest.h"
#include "framework/Toolkit/extensions/EpochConverter.h"
#include "tests/support/EngineFixture.h"

namespace vta {
namespace {

using VTExternal::HostObject;
using VTExternal::ResourceType;

// Runs the resource cache frame by frame against a transport that never touches the network. A
// load reaches the transport as an exchange, which is either held until the test answers it or
// completed at once from a standing reply; Settle then ticks frames and finishes the disk writes
// so the answer can reach the callbacks. The tests look at the results from four sides: the
// callbacks, the number of transfers started, the memory count, and the index with its files.
// Several of them write the index, the folder or a setting first, and must do so before their
// first call to Cache().
class HeldExchange : public engine::WebExchange {
 public:
  bool Done() const override { return done; }
  const engine::WebResponseData& Response() const override { return response; }
  // Ends the exchange with an error and leaves the status alone. As in Fill, done is set last, so
  // a reader that sees it true also sees the finished response.
  void Abort() override {
    response.error = "aborted";
    done = true;
  }
  std::pair<uint64_t, uint64_t> DownloadProgress() const override { return progress; }
  std::atomic<bool> done{false};
  engine::WebResponseData response;
  std::pair<uint64_t, uint64_t> progress{0, 0};
};

// Holds every exchange until Answer(); URLs given a standing reply are answered at once.
class HeldTransport : public engine::WebTransport {
 public:
  // Counts each transfer, retries included, which is how the tests tell a network answer from one
  // out of memory or disk. With a standing reply the exchange is already done when it is returned;
  // otherwise it waits in held, which keeps it alive even if the caller lets go of it.
  std::shared_ptr<engine::WebExchange> Start(const engine::WebRequestParams& params) override {
    auto exchange = std::make_shared<HeldExchange>();
    ++starts[params.url];
    auto standing = replies.find(params.url);
    if (standing != replies.end()) {
      Fill(*exchange, standing->second.first, standing->second.second);
      // The header is added after Fill has set done, which works because the exchange has not been
      // handed to anyone yet.
      if (auto length = announced.find(params.url); length != announced.end())
        exchange->response.headers.emplace_back("Content-Length", std::to_string(length->second));
    } else {
      held[params.url].push_back(exchange);
    }
    return exchange;
  }
  // Completes the exchanges held for the URL at this moment and forgets them. A transfer started
  // later is not affected, so a test must let a frame pass after LoadResource before it answers;
  // otherwise the list is still empty and the request stays open.
  void Answer(const std::string& url, long status, const std::string& body) {
    for (auto& exchange : held[url]) Fill(*exchange, status, body);
    held[url].clear();
  }
  static void Fill(HeldExchange& exchange, long status, const std::string& body) {
    exchange.response.statusCode = status;
    exchange.response.statusLine = "HTTP/1.1 " + std::to_string(status);
    exchange.response.body.assign(body.begin(), body.end());
    exchange.done = true;
  }
  std::map<std::string, std::pair<long, std::string>> replies;
  std::map<std::string, size_t> announced;  // a Content-Length sent with the standing reply
  std::map<std::string, std::vector<std::shared_ptr<HeldExchange>>> held;
  std::map<std::string, int> starts;
};

// Makes a real, decodable PNG in plain red. The tests choose different sizes so that the width or
// height tells which picture came back.
std::string PngBytes(int w, int h) {
  engine::Texture2D texture(w, h);
  texture.Fill({255, 0, 0, 255});
  auto bytes = texture.EncodeToPNG();
  return std::string(bytes.begin(), bytes.end());
}

class CacheManagerTest : public test::EngineFixture {
 protected:
  // Installs the transport but leaves the cache untouched, so each test can still prepare what the
  // manager will find when it comes up.
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterContentTemplates(Eng().Templates());
    transport = std::make_shared<HeldTransport>();
    engine::WebTransport::SetCurrent(transport);
  }
  CacheManager& Cache() { return *CacheManager::Instance(); }
  // Lets answers travel: frames, with the background writes finished in between.
  void Settle(int frames = 3) {
    for (int i = 0; i < frames; ++i) {
      TickFrames(1);
      CacheManager::WaitForPendingWrites();
    }
  }
  std::shared_ptr<HeldTransport> transport;
};

TEST_F(CacheManagerTest, TwoLoadsOfOneUrlShareOneTransferAndTheFirstId) {
  const std::string url = "http://example.test/story/a.json?v=1";
  std::vector<std::pair<std::string, uint64_t>> answers;
  // Each callback keeps its own copy of the name and shares the answers list, so the list shows
  // who was answered, in what order and with which id.
  auto record = [&answers](const std::string& who) {
    return [&answers, who](uint64_t id, HostObject r) { answers.emplace_back(who + ":" + std::any_cast<std::string>(r), id); };
  };
  const uint64_t first = Cache().LoadResource(url, ResourceType::TEXT, record("a"), nullptr, nullptr);
  const uint64_t second = Cache().LoadResource(url, ResourceType::TEXT, record("b"), nullptr, nullptr);
  EXPECT_EQ(first, second);
  // One frame lets the shared request reach the transport; Answer would find nothing to complete
  // before that.
  Settle(1);
  transport->Answer(url, 200, "hello");
  Settle();
  EXPECT_EQ(transport->starts[url], 1);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], std::make_pair(std::string("a:hello"), first));
  EXPECT_EQ(answers[1], std::make_pair(std::string("b:hello"), first));

  // On disk under a name of the URL's path, with an index row; a new load is answered from memory at once.
  const std::string file = Cache().GenFilename(ResourceType::TEXT, url);
  // Slashes of the path become underscores, the type adds .txt, and the query is not part of this
  // ending: /story/a.json?v=1 ends in _story_a.json.txt.
  EXPECT_TRUE(file.ends_with("_story_a.json.txt")) << file;
  EXPECT_EQ(engine::Files::ReadText(file).value_or(""), "hello");
  ASSERT_TRUE(Cache().CacheData().m_CachedFiles.count(url));
  // The row stores the name with its leading slash, so it is joined to CACHE_PATH without a
  // separator.
  EXPECT_EQ(Cache().CACHE_PATH + Cache().CacheData().m_CachedFiles.at(url).Filename, file);
  std::string now;
  const uint64_t third =
      Cache().LoadResource(url, ResourceType::TEXT, [&](uint64_t, HostObject r) { now = std::any_cast<std::string>(r); },
                           nullptr, nullptr);
  // No frame has run since the call, so the text can only be there if the callback ran inside
  // LoadResource. Such an answer still uses up a new, higher id.
  EXPECT_EQ(now, "hello");
  EXPECT_GT(third, first);
  EXPECT_FALSE(Cache().IsInProcess(url));
}

TEST_F(CacheManagerTest, ACallbackLoadingAgainGetsItsOwnRequest) {
  const std::string a = "http://example.test/a.txt", b = "http://example.test/b.txt";
  transport->replies[b] = {200, "bee"};
  Cache().LoadResource(a, ResourceType::TEXT, nullptr, nullptr, nullptr);
  Settle(1);
  transport->Answer(a, 200, "ay");
  Settle();
  // a is in memory now: its answer runs inside the call, and the nested load of a (joined or new) and of b
  // each get an id of their own request.
  uint64_t nestedA = 0, nestedB = 0, outer = 0;
  std::string reread;
  outer = Cache().LoadResource(a, ResourceType::TEXT, [&](uint64_t, HostObject) {
    nestedA = Cache().LoadResource(a, ResourceType::TEXT, [&](uint64_t, HostObject r) { reread = std::any_cast<std::string>(r); },
                                   nullptr, nullptr);
    nestedB = Cache().LoadResource(b, ResourceType::TEXT, nullptr, nullptr, nullptr);
  }, nullptr, nullptr);
  // The outer id is assigned only when the outer call returns, after both nested calls have set
  // theirs. All three must be real ids of separate requests, although the outer one is still being
  // answered when the others are made.
  EXPECT_NE(outer, nestedA);
  EXPECT_NE(nestedA, nestedB);
  EXPECT_EQ(reread, "ay");  // not lost by joining a request that was being answered
}

TEST_F(CacheManagerTest, LocalUrlIsKeptInMemoryOnly) {
  const std::string source = DataDir() + "/local.txt";
  engine::Files::WriteText(source, "local text");
  // The scheme is in capitals on purpose: a local URL has to be recognised whatever its case.
  const std::string url = "FILE://" + source;
  std::string got;
  Cache().LoadResource(url, ResourceType::TEXT, [&](uint64_t, HostObject r) { got = std::any_cast<std::string>(r); }, nullptr,
                       nullptr);
  Settle();
  EXPECT_EQ(got, "local text");
  // Neither a file nor an index row may appear, since the source is already on the device; only
  // the copy in memory remains.
  EXPECT_TRUE(engine::Files::List(Cache().CACHE_PATH).empty());
  EXPECT_FALSE(Cache().CacheData().m_CachedFiles.count(url));
  EXPECT_TRUE(Cache().IsResourceInCache(url));
}

// One row is sound, one has a negative access time and one a resource type the cache does not
// know. Their sizes are 10, 20 and 40, so the total shows exactly which rows were counted: 10
// means the first alone, while 30, 50 or 70 would mean a bad row slipped in.
TEST_F(CacheManagerTest, StartSkipsBadRowsAndCountsTheOthers) {
  CachePersistentData data = CachePersistentData::Load(CacheManager::FileName);
  auto row = [](std::string url, int type, int64_t access, int size) {
    CachedFile f;
    f.URL = url;
    f.Filename = "/_" + url;
    f.ResourceType = type;
    f.LastAccess = access;
    f.SizeOnDisk = size;
    return std::make_pair(url, f);
  };
  data.m_CachedFiles.Add(row("good", 0, 100, 10));
  data.m_CachedFiles.Add(row("negative", 0, -1, 20));
  data.m_CachedFiles.Add(row("unknown", 9, 100, 40));
  // The index has to be on disk before the first Cache() below, because the manager reads it when
  // it starts.
  data.Save();
  EXPECT_TRUE(Cache().HasEntry("good"));
  EXPECT_FALSE(Cache().HasEntry("negative"));
  EXPECT_FALSE(Cache().HasEntry("unknown"));
  EXPECT_EQ(Cache().CurrentDiskUsage(), 10u);
}

TEST_F(CacheManagerTest, AFullDiskEvictsTheLeastRecentlyAccessedFirst) {
  const std::string dir = engine::Application::TemporaryCachePath() + "/ResourceCache";
  engine::Files::CreateDirectories(dir);
  CachePersistentData data = CachePersistentData::Load(CacheManager::FileName);
  // Name, access time and claimed size. The files written below hold only a few bytes, so the
  // usage of 150000000 must come from the sizes in the rows, not from measuring the files.
  const std::vector<std::tuple<std::string, int64_t, int>> rows = {
      {"old", 1000, 60000000}, {"middle", 2000, 60000000}, {"new", 3000, 30000000}};
  for (const auto& [name, access, size] : rows) {
    CachedFile f;
    f.URL = "http://example.test/" + name;
    f.Filename = "/_" + name + ".txt";
    f.LastAccess = access;
    f.SizeOnDisk = size;
    engine::Files::WriteText(dir + f.Filename, name);
    data.m_CachedFiles.Add({f.URL, f});
  }
  data.Save();
  ASSERT_EQ(Cache().CurrentDiskUsage(), 150000000u);
  const std::string url = "http://example.test/fresh";
  Cache().LoadResource(url, ResourceType::TEXT, nullptr, nullptr, nullptr);
  Settle(1);
  // The 1000 new bytes do not fit beside the 150000000 already counted, so the row with the
  // smallest access time, 1000, has to go.
  transport->Answer(url, 200, std::string(1000, 'x'));
  Settle();
  EXPECT_FALSE(Cache().HasEntry("http://example.test/old"));
  EXPECT_FALSE(engine::Files::Exists(dir + "/_old.txt"));
  EXPECT_TRUE(Cache().HasEntry("http://example.test/middle"));
  EXPECT_TRUE(engine::Files::Exists(dir + "/_middle.txt"));
  // One eviction is enough: 60000000 + 30000000 + 1000 = 90001000. A second one would have taken
  // middle, with its file, as well.
  EXPECT_EQ(Cache().CurrentDiskUsage(), 90001000u);
  EXPECT_FALSE(Cache().CacheData().m_CachedFiles.count("http://example.test/old"));
}

TEST_F(CacheManagerTest, TheFourthFailedAttemptFailsOnceAndFreesTheUrl) {
  const std::string url = "http://example.test/broken.png";
  transport->replies[url] = {500, "no"};
  int failures = 0, answers = 0;
  Cache().LoadResource(url, ResourceType::TEXTURE, [&](uint64_t, HostObject) { ++answers; }, [&](uint64_t) { ++failures; },
                       nullptr);
  // Twelve frames are enough for the first attempt and its three retries, since the standing reply
  // fails each of them at once. The caller hears of the last failure only, and the URL is then
  // free for a new load.
  Settle(12);
  EXPECT_EQ(transport->starts[url], 4);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(answers, 0);
  EXPECT_FALSE(Cache().IsInProcess(url));
}

TEST_F(CacheManagerTest, ATextureIsReadBackFromDiskAfterTheMemoryIsCleared) {
  const std::string url = "http://example.test/pics/cat.png?size=2";
  transport->replies[url] = {200, PngBytes(4, 2)};
  std::shared_ptr<engine::Texture2D> got;
  auto keep = [&](uint64_t, HostObject r) { got = VTExternal::HostObjectAs<engine::Texture2D>(r); };
  Cache().LoadResource(url, ResourceType::TEXTURE, keep, nullptr, nullptr);
  Settle();
  ASSERT_TRUE(got);
  // A texture counts as width times height times four bytes: 4 x 2 x 4 = 32, whatever the length
  // of its PNG.
  EXPECT_EQ(Cache().CurrentMemUsage(), 4u * 2u * 4u);
  EXPECT_TRUE(engine::Files::Exists(Cache().GenFilename(ResourceType::TEXTURE, url)));

  Cache().ClearMemCache();
  EXPECT_EQ(Cache().CurrentMemUsage(), 0u);
  EXPECT_FALSE(Cache().IsResourceInCache(url));  // on disk only
  // Drops the picture of the first load, so that the check below can pass only if the second load
  // delivers one.
  got.reset();
  Cache().LoadResource(url, ResourceType::TEXTURE, keep, nullptr, nullptr);
  Settle();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Width(), 4);
  // Still one transfer after two loads: the second picture was decoded from the file, and it is
  // back in memory afterwards.
  EXPECT_EQ(transport->starts[url], 1);
  EXPECT_TRUE(Cache().IsResourceInCache(url));
}

TEST_F(CacheManagerTest, APreloadOfACachedPictureAnswersWithoutResource) {
  const std::string url = "http://example.test/p.png";
  transport->replies[url] = {200, PngBytes(2, 2)};
  // Two flags are needed because an answer without a resource and no answer at all would otherwise
  // look the same.
  bool answered = false, empty = false;
  Cache().PreloadResource(url, ResourceType::TEXTURE, [&](uint64_t, HostObject r) { answered = true; empty = !r.has_value(); },
                          nullptr, nullptr);
  Settle();
  EXPECT_TRUE(answered);
  EXPECT_TRUE(empty);
  // A preload fetches the picture for later but does not keep it as a texture, so the memory count
  // stays at zero.
  EXPECT_FALSE(Cache().IsResourceInCache(url));
  EXPECT_EQ(Cache().CurrentMemUsage(), 0u);
  // A local preload answers at once with id 0.
  EXPECT_EQ(Cache().PreloadResource("file:///nowhere", ResourceType::TEXTURE, nullptr, nullptr, nullptr), 0u);
}

TEST_F(CacheManagerTest, CancellingDropsTheAnswer) {
  const std::string url = "http://example.test/late.txt";
  int calls = 0;
  // Success and failure raise the same counter, since a cancelled load must call neither.
  Cache().LoadResource(url, ResourceType::TEXT, [&](uint64_t, HostObject) { ++calls; }, [&](uint64_t) { ++calls; }, nullptr);
  Settle(1);
  Cache().CancelResource(url);
  // The transport still holds the exchange after the cancel, so an answer does arrive late. It
  // must neither reach a callback nor leave an entry in the index.
  transport->Answer(url, 200, "late");
  Settle();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(Cache().HasEntry(url));
}

TEST_F(CacheManagerTest, GenericFilesAreDownloadedAndForgottenWhenTheFileVanishes) {
  const std::string url = "http://example.test/videos/clip.mp4";
  transport->replies[url] = {200, "movie"};
  std::string path;
  Cache().LoadResource(url, ResourceType::GENERIC_FILE, [&](uint64_t, HostObject r) { path = std::any_cast<std::string>(r); },
                       nullptr, nullptr);
  Settle();
  // For a generic file the resource handed over is the path of the file on disk, not its content.
  ASSERT_EQ(path, Cache().GenFilename(ResourceType::GENERIC_FILE, url));
  EXPECT_TRUE(path.ends_with("_videos_clip.mp4")) << path;
  EXPECT_EQ(engine::Files::ReadText(path).value_or(""), "movie");
  HostObject resource;
  EXPECT_TRUE(Cache().IsResourceInCache(url, resource));
  EXPECT_EQ(std::any_cast<std::string>(resource), path);
  engine::Files::Delete(path);
  // The lookup has to notice that the file behind the path is gone; afterwards the index no longer
  // has the entry either, so a stale path is not handed out.
  EXPECT_FALSE(Cache().IsResourceInCache(url));
  EXPECT_FALSE(Cache().HasEntry(url));
}

// Waiting for the cache's writes waits for those only, not for the other work of the shared pool (a camera
// picture being judged during a scan).
TEST_F(CacheManagerTest, WaitingForTheWritesIsNotHeldByOtherWorkOfThePool) {
  const std::string url = "http://example.test/texts/hello.txt";
  transport->replies[url] = {200, "hello"};
  bool answered = false;
  Cache().LoadResource(url, ResourceType::TEXT, [&](uint64_t, HostObject) { answered = true; }, nullptr, nullptr);
  // Ticks frames without Settle, which would finish the write before the wait under test is
  // reached. The limit of 30 frames keeps a lost answer from looping forever.
  for (int frame = 0; frame < 30 && !answered; ++frame) TickFrames(1);
  ASSERT_TRUE(answered);
  // Long work queued after the write, as a scan's pictures are.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> otherDone{false};
  // The task refers to otherDone on this test's stack and holds its own copy of the future. It
  // therefore has to end before the test returns, which the last two lines see to.
  engine::ThreadPool::Shared().Enqueue([&otherDone, released] {
    released.wait_for(std::chrono::seconds(20));  // bounded, so a wrong wait fails instead of hanging
    otherDone = true;
  });
  CacheManager::WaitForPendingWrites();
  EXPECT_EQ(engine::Files::ReadText(Cache().GenFilename(ResourceType::TEXT, url)).value_or(""), "hello");
  // If the wait had covered the whole pool, it would have returned only after the 20 seconds ran
  // out and the task had set the flag, and this check would fail.
  EXPECT_FALSE(otherDone.load()) << "the wait held on until the other work was done";
  // Released before WaitIdle; the other way round, the pool would stay busy until the task's own
  // time limit.
  release.set_value();
  engine::ThreadPool::Shared().WaitIdle();
}

// What a module asks through the host: the resource itself, from the network and again from disk.
TEST_F(CacheManagerTest, TheHostsDownloadHandsModulesTheResource) {
  const std::string url = "http://example.test/branded/logo.png";
  transport->replies[url] = {200, PngBytes(4, 2)};
  std::shared_ptr<engine::Texture2D> got;
  auto keep = [&](uint64_t, HostObject r) { got = VTExternal::HostObjectAs<engine::Texture2D>(r); };
  // The call goes through the host, yet the checks below look into the same CacheManager: both
  // share one memory, one disk folder and one transfer per URL.
  ContentManager::DownloadResource(url, ResourceType::TEXTURE, keep, nullptr, nullptr);
  Settle();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Width(), 4);
  EXPECT_TRUE(Cache().IsResourceInCache(url));

  Cache().ClearMemCache();
  got.reset();
  ContentManager::DownloadResource(url, ResourceType::TEXTURE, keep, nullptr, nullptr);
  Settle();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Height(), 2);
  // The second request was served from the file written by the first, so modules gain from the
  // disk copy just as direct callers do.
  EXPECT_EQ(transport->starts[url], 1);
}

// Both URLs have the path /pic.png, so a file name built from the path alone would let one picture
// overwrite the other. Widths 3 and 5 would show such a mix-up once the pictures are read back
// from disk.
TEST_F(CacheManagerTest, UrlsThatDifferOnlyInTheQueryKeepTheirOwnPictures) {
  const std::string a = "http://example.test/pic.png?id=1", b = "http://example.test/pic.png?id=2";
  transport->replies[a] = {200, PngBytes(3, 1)};
  transport->replies[b] = {200, PngBytes(5, 1)};
  std::map<std::string, int> widths;
  auto load = [&](const std::string& url) {
    // The URL is captured by value because the callback can run frames after load has returned. A
    // resource that is not a texture is noted as -1, while a missing answer reads as 0.
    Cache().LoadResource(url, ResourceType::TEXTURE, [&widths, url](uint64_t, HostObject r) {
      auto texture = VTExternal::HostObjectAs<engine::Texture2D>(r);
      widths[url] = texture ? texture->Width() : -1;
    }, nullptr, nullptr);
  };
  load(a);
  load(b);
  Settle();
  // The first round filled the disk; clearing memory and the noted widths makes the second round
  // prove what the files hold.
  Cache().ClearMemCache();
  widths.clear();
  load(a);
  load(b);
  Settle();
  EXPECT_EQ(widths[a], 3);
  EXPECT_EQ(widths[b], 5);
  EXPECT_EQ(transport->starts[a], 1);
  EXPECT_EQ(transport->starts[b], 1);
}

// At start the folder holds only what the index names; a row pointing elsewhere is neither read nor deleted.
TEST_F(CacheManagerTest, StartSweepsStrayFilesAndNothingOutsideTheFolderIsDeleted) {
  const std::string temp = engine::Application::TemporaryCachePath();
  const std::string dir = temp + "/ResourceCache";
  engine::Files::CreateDirectories(dir);
  engine::Files::WriteText(dir + "/_kept.txt", "kept");
  engine::Files::WriteText(dir + "/stray.img", "late write of an evicted entry");
  engine::Files::WriteText(temp + "/outside.txt", "not the cache's");
  CachePersistentData data = CachePersistentData::Load(CacheManager::FileName);
  // The two rows differ only in URL and file name and are otherwise alike, so the second can be
  // refused only for the path that leads out of the folder.
  for (const auto& [url, name] : {std::pair{"http://example.test/kept", "/_kept.txt"},
                                  {"http://example.test/escape", "/../outside.txt"}}) {
    CachedFile f;
    f.URL = url;
    f.Filename = name;
    f.LastAccess = 1000;
    f.SizeOnDisk = 4;
    data.m_CachedFiles.Add({f.URL, f});
  }
  data.Save();

  EXPECT_TRUE(Cache().HasEntry("http://example.test/kept"));
  EXPECT_FALSE(Cache().HasEntry("http://example.test/escape"));
  // Each row claims 4 bytes, so a total of 8 would mean the refused row had been counted.
  EXPECT_EQ(Cache().CurrentDiskUsage(), 4u);
  EXPECT_TRUE(engine::Files::Exists(dir + "/_kept.txt"));
  EXPECT_FALSE(engine::Files::Exists(dir + "/stray.img"));
  // The parent step has to be resolved before comparing, as the text of this path does begin with
  // the folder's name. The folder itself does not count as inside either.
  EXPECT_FALSE(Cache().IsInsideCache(dir + "/../outside.txt"));
  EXPECT_FALSE(Cache().IsInsideCache(dir));

  Cache().ClearCache();
  EXPECT_FALSE(engine::Files::Exists(dir + "/_kept.txt"));
  // Clearing deletes the kept file but must not follow the refused row to the file one level up.
  EXPECT_TRUE(engine::Files::Exists(temp + "/outside.txt"));
}

TEST_F(CacheManagerTest, ABodyShorterThanItsContentLengthIsAFailedDownload) {
  const std::string url = "http://example.test/cut.txt";
  transport->replies[url] = {200, "only a part"};
  // The body has 11 bytes against 5000 announced. The status is 200, so only comparing the lengths
  // can reveal that the transfer was cut.
  transport->announced[url] = 5000;
  int answers = 0, failures = 0;
  Cache().LoadResource(url, ResourceType::TEXT, [&](uint64_t, HostObject) { ++answers; }, [&](uint64_t) { ++failures; },
                       nullptr);
  Settle(12);
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(Cache().HasEntry(url));
  // A partial body must leave neither an index entry nor a file, or a later load would take it for
  // the whole text.
  EXPECT_FALSE(engine::Files::Exists(Cache().GenFilename(ResourceType::TEXT, url)));
}

// Only textures count in memory: the least recently used one is released to make room, its file stays.
TEST_F(CacheManagerTest, AFullMemoryReleasesTheLeastRecentlyUsedPicture) {
  const std::string a = "http://example.test/a.png", b = "http://example.test/b.png";
  transport->replies[a] = {200, PngBytes(4, 2)};
  transport->replies[b] = {200, PngBytes(4, 2)};
  // Room is made after the new picture is counted, so the budget holds two pictures with room to spare.
  Cache().MaxMemUsage = 2 * 4 * 2 * 4 + 10;
  Cache().LoadResource(a, ResourceType::TEXTURE, nullptr, nullptr, nullptr);
  Settle();
  ASSERT_TRUE(Cache().IsResourceInCache(a));
  Cache().LoadResource(b, ResourceType::TEXTURE, nullptr, nullptr, nullptr);
  Settle();
  // Each picture takes 32 bytes and the budget is 74, so the two together, 64, would fit. The
  // first is released all the same, because room for another 32 is asked for when the second is
  // already counted: 64 + 32 = 96.
  EXPECT_FALSE(Cache().IsResourceInCache(a));
  EXPECT_TRUE(Cache().IsResourceInCache(b));
  EXPECT_EQ(Cache().CurrentMemUsage(), 4u * 2u * 4u);
  EXPECT_TRUE(Cache().HasEntry(a));  // still on disk
}

// A cached copy that no longer decodes is dropped and the picture is fetched again, once.
TEST_F(CacheManagerTest, AnUndecodableCachedPictureIsFetchedAgain) {
  const std::string url = "http://example.test/pics/dog.png";
  const std::string dir = engine::Application::TemporaryCachePath() + "/ResourceCache";
  engine::Files::CreateDirectories(dir);
  engine::Files::WriteText(dir + "/_pics_dog.png.img", "not a picture any more");
  CachePersistentData data = CachePersistentData::Load(CacheManager::FileName);
  CachedFile row;
  row.URL = url;
  row.Filename = "/_pics_dog.png.img";
  row.ResourceType = static_cast<int>(ResourceType::TEXTURE);
  row.LastAccess = 1000;
  // The size matches the 22 characters written above, so the row itself looks sound and the fault
  // shows only when the picture is decoded.
  row.SizeOnDisk = 22;
  data.m_CachedFiles.Add({url, row});
  data.Save();
  transport->replies[url] = {200, PngBytes(6, 3)};
  std::shared_ptr<engine::Texture2D> got;
  int failures = 0;
  Cache().LoadResource(url, ResourceType::TEXTURE,
                       [&](uint64_t, HostObject r) { got = VTExternal::HostObjectAs<engine::Texture2D>(r); },
                       [&](uint64_t) { ++failures; }, nullptr);
  Settle(6);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Width(), 6);
  EXPECT_EQ(failures, 0);
  // The try from disk makes no request, so the single transfer is the fetch that replaced the bad
  // copy. The caller sees one ordinary success, without a failure in between.
  EXPECT_EQ(transport->starts[url], 1);
  EXPECT_FALSE(engine::Files::Exists(dir + "/_pics_dog.png.img"));
}

TEST_F(CacheManagerTest, UnknownMemorySizeGivesTheSmallBudget) {
  // Set before the first Cache(), since the budget is worked out when the manager comes up. Zero
  // stands for an unknown size and must not lead to a budget of zero, which would leave no room
  // for pictures.
  engine::Settings::Set("device.systemMemory", "0");
  EXPECT_EQ(Cache().MaxMemUsage, 26843546u);
}

}  // namespace
}  // namespace vta
