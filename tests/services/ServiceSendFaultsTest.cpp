// Exchanges that break off after the server's status line, through the transport seam.

#include <gtest/gtest.h>

#include "engine/net/WebRequest.h"
#include "services/ServiceManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/server/TestTransports.h"

namespace vta::test {
namespace {

class ServiceSendFaultsTest : public EngineFixture {};

// Runs SendRequest against one scripted answer per case and checks which code survives when both a
// transport error text and a status line are present.
TEST_F(ServiceSendFaultsTest, ABodyCutShortAfterASuccessStatusIsATransportError) {
  struct Case {
    const char* name;
    engine::WebResponseData response;
    // The code expected on the request. A success status gives way to the transport error, so 200
    // and 204 become NETWORK_ERROR, whereas 452 and 302 are returned as they came; a redirect thus
    // counts as a failing status here.
    int code;
  } cases[] = {
      {"200 then cut short", {"transfer closed with 12 bytes remaining to read", "HTTP/1.1 200 OK", 200,
                              {{"Content-Length", "40"}}, {'{', '"', 'a'}}, ServiceManager::NETWORK_ERROR},
      {"204 then reset", {"Connection reset by peer", "HTTP/1.1 204 No Content", 204, {{"A", "b"}}, {}},
       ServiceManager::NETWORK_ERROR},
      // A failing status keeps its number, as before.
      {"452 then cut short", {"transfer closed", "HTTP/1.1 452 Unknown", 452, {{"A", "b"}}, {}}, 452},
      {"302 then cut short", {"transfer closed", "HTTP/1.1 302 Found", 302, {{"A", "b"}}, {}}, 302},
  };
  struct Host : engine::Component {};
  auto* host = engine::SceneObject::Create("Host")->AddComponent<Host>();
  auto* client = engine::SceneObject::Create("Client")->AddComponent<ServiceManager>();
  class Plain : public BaseServiceRequest {
   public:
    // Asks for no token, and .invalid is a reserved name that never resolves, so the answer has to
    // come from the scripted transport.
    Plain() : BaseServiceRequest(APIEndpoint::About, vta::TokenType::NONE, vta::HttpMethod::GET, "http://x.invalid/") {}
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto scripted = std::make_shared<ScriptedTransport>();
    scripted->Push(c.response);
    engine::WebTransport::SetCurrent(scripted);
    ServiceRequestPtr r = std::make_shared<Plain>();
    engine::TaskHandle h = host->StartCoroutine(client->SendRequest(r));
    TickFrames(3);
    // ASSERT, because the code and headers read next are final only once the coroutine has ended.
    ASSERT_FALSE(h.IsRunning());
    EXPECT_EQ(r->ResponseCode(), c.code);
    // Headers of a broken exchange are never taken over.
    EXPECT_TRUE(r->ResponseHeaders().empty());
  }
}

}  // namespace
}  // namespace vta::test
