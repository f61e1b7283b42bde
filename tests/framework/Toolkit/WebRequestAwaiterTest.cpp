// Awaiting a web request to the local server double: the continuation waits for the answer and runs once,
// on the main thread, however it was asked for.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Threads.h"
#include "engine/net/WebRequest.h"
#include "framework/Toolkit/WebRequestAwaiter.h"
#include "tests/support/server/ServerFixture.h"

namespace {

using vta::test::Credential;
using vta::test::LoggedRequest;
using vta::test::Reply;

// Sends a request to a local server double and checks when, where and how often the continuation
// given to its awaiter runs. Sending does not wait for the answer, so the tests run frames until
// the continuation has left its marks in a Seen record. One test holds the answer back, one asks
// after it has arrived, one asks from another thread and one throws.
class WebRequestAwaiterTest : public vta::test::ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    // The base set-up has to come first, because the route is added to its server.
    Server().Route("GET", "v1/ping", Credential::None, [](const LoggedRequest&) { return Reply{200, "pong", {}}; });
  }
  std::shared_ptr<engine::WebRequest> SendPing() {
    auto request = engine::WebRequest::Get(Server().BaseUrl() + vta::test::AppServerDouble::ApiRoot + "v1/ping");
    request->Send();
    return request;
  }

  // What the continuation saw.
  struct Seen {
    int calls = 0;
    bool onMainThread = false;
    std::string text;
  };
  // The request is shared and stays alive with the continuation, but seen is held by reference and
  // must outlive it.
  std::function<void()> Note(Seen& seen, const std::shared_ptr<engine::WebRequest>& request) {
    return [&seen, request] {
      ++seen.calls;
      seen.onMainThread = engine::MainThread::IsMainThread();
      seen.text = request->Text();
    };
  }
};

TEST_F(WebRequestAwaiterTest, ContinuationWaitsForTheAnswerAndRunsOnce) {
  // Has to precede the send, or the answer could arrive before the stall is in place.
  Server().StallNext(1, "v1/ping");
  auto request = SendPing();
  auto awaiter = vta::ExtensionMethods::GetAwaiter(request);
  Seen seen;
  awaiter.OnCompleted(Note(seen, request));
  Frames(5);
  EXPECT_FALSE(awaiter.IsCompleted());
  EXPECT_EQ(seen.calls, 0) << "called before the answer arrived";

  Server().ReleaseStalled();
  ASSERT_TRUE(RunUntil([&] { return seen.calls > 0; }, 10.0f));
  EXPECT_TRUE(awaiter.IsCompleted());
  EXPECT_TRUE(seen.onMainThread);
  EXPECT_EQ(seen.text, "pong");
  EXPECT_EQ(awaiter.GetResult(), request);
  // Further frames give a wrongly repeated call the chance to show.
  Frames(5);
  EXPECT_EQ(seen.calls, 1);
}

TEST_F(WebRequestAwaiterTest, ContinuationForADoneRequestRunsAtOnce) {
  auto request = SendPing();
  auto awaiter = vta::ExtensionMethods::GetAwaiter(request);
  ASSERT_TRUE(RunUntil([&] { return awaiter.IsCompleted(); }, 10.0f));
  Seen seen;
  awaiter.OnCompleted(Note(seen, request));
  // No frame runs after OnCompleted, so the call must have happened inside it.
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.text, "pong");
}

TEST_F(WebRequestAwaiterTest, ContinuationAskedForOnAWorkerRunsOnTheMainThread) {
  auto request = SendPing();
  auto awaiter = vta::ExtensionMethods::GetAwaiter(request);
  Seen seen;
  std::thread worker([&] { awaiter.OnCompleted(Note(seen, request)); });
  // While joining, the main thread runs no frames, so the count is still 0 even if the answer is
  // already in. The join also makes reading seen here free of a race.
  worker.join();
  EXPECT_EQ(seen.calls, 0);
  ASSERT_TRUE(RunUntil([&] { return seen.calls > 0; }, 10.0f));
  EXPECT_TRUE(seen.onMainThread);
  EXPECT_EQ(seen.text, "pong");
}

TEST_F(WebRequestAwaiterTest, ThrowingContinuationIsLoggedAndTheFrameLoopGoesOn) {
  auto request = SendPing();
  // The awaiter is a temporary, gone after this statement, yet its continuation must still run.
  vta::ExtensionMethods::GetAwaiter(request).OnCompleted([] { throw std::runtime_error("continuation failed"); });
  ASSERT_TRUE(RunUntil([&] { return CountLogged(engine::LogLevel::Exception, "continuation failed") > 0; }, 10.0f));
  Frames(3);
  EXPECT_EQ(CountLogged(engine::LogLevel::Exception, "continuation failed"), 1);
}

}  // namespace
