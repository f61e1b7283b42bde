/*
 * Runs web requests against a local server double and checks what the caller sees and what the
 * server logged. A test first sets up routes or a one-time misbehaviour, then sends, and lets
 * frames run until the request is done. Result tells whether an answer arrived at all, while the
 * response code tells what the answer said. The last test replaces the transport with a scripted
 * one and needs no server.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "tests/support/server/RefusingPort.h"
#include "tests/support/server/ServerFixture.h"

namespace vta::test {
namespace {

class WebRequestTest : public ServerFixture {
 protected:
  std::string Url(const std::string& rest) { return Server().BaseUrl() + AppServerDouble::ApiRoot + rest; }

  // The GET reply repeats the X-Name header and the POST reply returns the body, so the answer
  // itself shows what reached the server.
  void AddEcho() {
    Server().Route("GET", "echo", Credential::None, [](const LoggedRequest& r) {
      return Reply{200, "hello " + r.Header("X-Name"), {{"X-Answer", "42"}}};
    });
    Server().Route("POST", "echo", Credential::None, [](const LoggedRequest& r) {
      return Reply{200, r.body, {}};
    });
  }

  // Running out of time is recorded as a non-fatal failure, so the request is returned either way
  // and the checks after it still run.
  std::shared_ptr<engine::WebRequest> SendAndWait(std::shared_ptr<engine::WebRequest> r, float maxSeconds = 120) {
    r->Send();
    EXPECT_TRUE(RunUntil([&] { return r->IsDone(); }, maxSeconds));
    return r;
  }
};

TEST_F(WebRequestTest, GetCarriesHeadersBothWaysAndReadsStatusLineAndBody) {
  AddEcho();
  auto r = engine::WebRequest::Get(Url("echo?x=1"));
  r->SetRequestHeader("X-Name", "first");
  r->SetRequestHeader("x-name", "ada");  // same header, another case: replaced
  SendAndWait(r);
  EXPECT_EQ(r->Result(), engine::WebResult::Success);
  EXPECT_EQ(r->Error(), "");
  EXPECT_EQ(r->ResponseCode(), 200);
  EXPECT_EQ(r->StatusLine(), "HTTP/1.1 200 OK");
  EXPECT_EQ(r->Text(), "hello ada");
  EXPECT_EQ(r->GetResponseHeader("x-answer"), "42");
  auto log = Server().RequestsTo("/echo");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].method, "GET");
  EXPECT_EQ(log[0].query, "x=1");
  // One value, not two joined ones, proves that the second call replaced the first despite the
  // different case.
  EXPECT_EQ(log[0].Header("X-Name"), "ada");
}

TEST_F(WebRequestTest, PostSendsTheBodyBytes) {
  AddEcho();
  auto r = engine::WebRequest::Post(Url("echo"), std::string("{\"a\":1}"));
  r->SetRequestHeader("Content-Type", "application/json");
  SendAndWait(r);
  EXPECT_EQ(r->ResponseCode(), 200);
  EXPECT_EQ(r->Text(), "{\"a\":1}");
  auto log = Server().RequestsTo("/echo");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].method, "POST");
  EXPECT_EQ(log[0].body, "{\"a\":1}");
  EXPECT_EQ(log[0].Header("Content-Type"), "application/json");
  // An Expect header would make the exchange wait for an interim go-ahead before the body is sent.
  EXPECT_FALSE(log[0].HasHeader("Expect"));
}

TEST_F(WebRequestTest, FailingStatusIsAnAnswerNotAnError) {
  Server().FailNext(452, 1);
  auto r = SendAndWait(engine::WebRequest::Get(Url("anything")));
  // Success means an answer came in, whatever its status, so callers have to look at the response
  // code as well.
  EXPECT_EQ(r->Result(), engine::WebResult::Success);
  EXPECT_EQ(r->ResponseCode(), 452);
  // Thirteen characters reach up to the space after the code; the reason phrase is left open.
  EXPECT_EQ(r->StatusLine().substr(0, 13), "HTTP/1.1 452 ");
}

TEST_F(WebRequestTest, RedirectsAreFollowedUnlessSwitchedOff) {
  AddEcho();
  Server().Route("GET", "moved", Credential::None, [this](const LoggedRequest&) {
    return Reply{302, "", {{"Location", Url("echo")}}};
  });
  auto followed = SendAndWait(engine::WebRequest::Get(Url("moved")));
  EXPECT_EQ(followed->ResponseCode(), 200);
  // The first request reached echo through the redirect. Without clearing the log, the emptiness
  // check below would count it.
  Server().ClearLog();

  auto kept = engine::WebRequest::Get(Url("moved"));
  kept->SetRequestHeader("X-Name", "secret");
  kept->SetFollowRedirects(false);
  SendAndWait(kept);
  EXPECT_EQ(kept->Result(), engine::WebResult::Success);
  EXPECT_EQ(kept->ResponseCode(), 302);
  EXPECT_TRUE(Server().RequestsTo("echo").empty()) << "the headers must not follow the redirect";
}

TEST_F(WebRequestTest, RefusedConnectionIsAConnectionError) {
  vta::test::RefusingPort port;
  auto r = SendAndWait(engine::WebRequest::Get(port.Url("/x")));
  EXPECT_EQ(r->Result(), engine::WebResult::ConnectionError);
  EXPECT_FALSE(r->Error().empty());
  // No answer came, so the code stays 0 and the status line empty.
  EXPECT_EQ(r->ResponseCode(), 0);
  EXPECT_EQ(r->StatusLine(), "");
}

TEST_F(WebRequestTest, CloseWithoutAnswerIsAConnectionError) {
  Server().CloseNext(1);
  auto r = SendAndWait(engine::WebRequest::Get(Url("anything")));
  EXPECT_EQ(r->Result(), engine::WebResult::ConnectionError);
  EXPECT_FALSE(r->Error().empty());
  EXPECT_EQ(r->StatusLine(), "");
}

TEST_F(WebRequestTest, StalledRequestTimesOutOnTheEngineClock) {
  AddEcho();
  Server().StallNext(1);
  auto r = engine::WebRequest::Get(Url("echo"));
  r->SetTimeout(60);
  r->Send();
  // Half a second before the limit the request must still be waiting, and the stalled count shows
  // that it did reach the server.
  RunFor(59.5f);
  EXPECT_FALSE(r->IsDone());
  EXPECT_EQ(Server().StalledCount(), 1u);
  ASSERT_TRUE(RunUntil([&] { return r->IsDone(); }, 2));
  EXPECT_EQ(r->Result(), engine::WebResult::TimedOut);
  EXPECT_EQ(r->Error(), "Request timeout");
  // The clock reads about 60 only because nothing before Send used up noticeable engine time.
  EXPECT_NEAR(engine::Time::RealtimeSinceStartup(), 60.0f, 0.1f);
  Server().ReleaseStalled();
}

TEST_F(WebRequestTest, AbortEndsAtOnceAndDisposeDropsTheAnswer) {
  Server().StallNext(1);
  auto r = engine::WebRequest::Get(Url("anything"));
  r->Send();
  Frames(3);
  r->Abort();
  // Checked without running another frame: Abort itself completes the request, even though the
  // server is still holding it.
  EXPECT_TRUE(r->IsDone());
  EXPECT_EQ(r->Result(), engine::WebResult::Aborted);
  Server().ReleaseStalled();

  AddEcho();
  auto d = SendAndWait(engine::WebRequest::Get(Url("echo")));
  d->Dispose();  // after completion: the result stays, the data go
  EXPECT_EQ(d->Result(), engine::WebResult::Success);
  EXPECT_TRUE(d->Bytes().empty());
}

// The request has to be set before Run starts, as Run sends it at once. resumedAtFrame stays -1
// until the routine continues after its yield, which is what the test waits for.
struct Waiter : engine::Component {
  std::shared_ptr<engine::WebRequest> request;
  int resumedAtFrame = -1;
  engine::Routine Run() {
    request->Send();
    co_yield request;
    resumedAtFrame = static_cast<int>(engine::Time::FrameCount());
  }
};

TEST_F(WebRequestTest, RoutineWaitsForTheRequest) {
  AddEcho();
  auto* w = engine::SceneObject::Create("Waiter")->AddComponent<Waiter>();
  w->request = engine::WebRequest::Get(Url("echo"));
  w->StartCoroutine(w->Run());
  ASSERT_TRUE(RunUntil([&] { return w->resumedAtFrame >= 0; }, 5));
  EXPECT_EQ(w->request->ResponseCode(), 200);
}

class ScriptedWebRequestTest : public EngineFixture {};

TEST_F(ScriptedWebRequestTest, AnswerWithoutStatusLineAndTransportErrorsComeThroughTheSeam) {
  auto scripted = std::make_shared<ScriptedTransport>();
  // Has to come before the first Send so that both requests go to the script and not to the
  // network.
  engine::WebTransport::SetCurrent(scripted);
  engine::WebResponseData noStatus;
  noStatus.headers = {{"Content-Type", "text/plain"}};
  noStatus.body = {'o', 'k'};
  scripted->Push(noStatus);
  engine::WebResponseData failed;
  // The text looks like a status line, but a filled error field makes this a connection error, not
  // an answer with code 404.
  failed.error = "404 Not Found";
  scripted->Push(failed);

  auto a = engine::WebRequest::Get("http://example.invalid/a");
  a->Send();
  // No frame has run since Send: the scripted answer completes the request within the call.
  // Answers are used in the order they were pushed.
  EXPECT_TRUE(a->IsDone());
  EXPECT_EQ(a->Result(), engine::WebResult::Success);
  EXPECT_EQ(a->StatusLine(), "");
  EXPECT_EQ(a->Text(), "ok");

  auto b = engine::WebRequest::Post("http://example.invalid/b", std::string("x"));
  b->SetRequestHeader("H", "v");
  b->Send();
  EXPECT_EQ(b->Result(), engine::WebResult::ConnectionError);
  EXPECT_EQ(b->Error(), "404 Not Found");
  ASSERT_EQ(scripted->Sent().size(), 2u);
  EXPECT_EQ(scripted->Sent()[1].method, "POST");
  EXPECT_EQ(scripted->Sent()[1].headers, (engine::HeaderList{{"H", "v"}}));
}

}  // namespace
}  // namespace vta::test
