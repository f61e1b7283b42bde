// Every answer's body is bounded as it arrives, after its content encoding is undone: a small gzip bomb
// served on 127.0.0.1 is refused with a clear error, nothing of it is kept, and an answer within its bound
// reads whole.

#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <thread>

#include "engine/io/AssetBundle.h"
#include "engine/net/AssetBundleDownload.h"
#include "engine/net/WebRequest.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

// `size` zero bytes as a gzip stream (about a thousandth of their size).
std::string GzipOfZeros(size_t size) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
  const std::string zeros(1 << 20, '\0');
  std::string out;
  char buffer[1 << 16];
  for (size_t left = size; left > 0 || z.avail_in > 0;) {
    const size_t n = std::min(left, zeros.size());
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    z.avail_in = static_cast<uInt>(n);
    left -= n;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
      out.append(buffer, sizeof buffer - z.avail_out);
    } while (z.avail_out == 0);
    if (left == 0) break;
  }
  deflateEnd(&z);
  return out;
}

class BodyBoundTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // A pre-compressed body, sent as it is (the type keeps the server from compressing it again).
    const auto serve = [](const std::string& gzip) {
      return [gzip](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Encoding", "gzip");
        res.set_content(gzip, "application/octet-stream");
      };
    };
    static const std::string bomb = GzipOfZeros(size_t{160} << 20);  // 160 KB that inflate to 160 MiB
    static const std::string small = GzipOfZeros(size_t{2} << 20);   // 2 MiB inflated
    m_server.Get("/bomb", serve(bomb));
    m_server.Get("/small", serve(small));
    m_port = m_server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(m_port, 0);
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    m_server.stop();
    if (m_thread.joinable()) m_thread.join();
    EngineFixture::TearDown();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

  std::shared_ptr<engine::WebRequest> Fetch(const std::string& path, uint64_t maxBody) {
    auto request = engine::WebRequest::Get(Url(path));
    if (maxBody) request->SetMaxBodyBytes(maxBody);
    request->Send();
    for (int i = 0; i < 3000 && !request->IsDone(); ++i) {
      TickFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(request->IsDone());
    return request;
  }

  httplib::Server m_server;
  std::thread m_thread;
  int m_port = 0;
};

TEST_F(BodyBoundTest, AnAnswerThatInflatesBeyondItsBoundIsRefusedAndNothingOfItIsKept) {
  const struct {
    const char* path;
    uint64_t maxBody;  // 0: the default bound
    bool refused;
  } cases[] = {
      {"/bomb", 0, true},
      {"/bomb", 1 << 20, true},
      {"/small", 1 << 20, true},   // 2 KB on the wire, 2 MiB inflated: counted inflated
      {"/small", 4 << 20, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " within " + std::to_string(c.maxBody));
    const auto request = Fetch(c.path, c.maxBody);
    const uint64_t bound = c.maxBody ? c.maxBody : engine::WebRequestParams::DefaultMaxBodyBytes;
    if (!c.refused) {
      EXPECT_EQ(request->Result(), engine::WebResult::Success) << request->Error();
      EXPECT_EQ(request->Bytes().size(), size_t{2} << 20);
      continue;
    }
    EXPECT_EQ(request->Result(), engine::WebResult::ConnectionError);
    EXPECT_EQ(request->Error(), engine::BodyTooLargeError(bound));
    EXPECT_TRUE(request->Bytes().empty());
  }
}

// A bundle download is bounded by the largest bundle the archive limits let open.
TEST_F(BodyBoundTest, ABundleDownloadThatInflatesBeyondAnyBundleEndsWithTheReason) {
  engine::ArchiveLimits limits;
  limits.maxPackedBytes = 1 << 20;
  limits.maxTotalBytes = 1 << 20;
  engine::AssetBundle::SetArchiveLimits(limits);
  const uint64_t bound = engine::AssetBundle::MaxBundleFileBytes();
  const auto download = engine::AssetBundleDownload::Get(Url("/bomb"));
  for (int i = 0; i < 3000 && !download->IsDone(); ++i) {
    TickFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  engine::AssetBundle::SetArchiveLimits({});
  ASSERT_TRUE(download->IsDone());
  EXPECT_EQ(download->Bundle(), nullptr);
  EXPECT_EQ(download->Error(), engine::BodyTooLargeError(bound));
}

}  // namespace
}  // namespace vta::test
