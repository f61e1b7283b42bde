/*
 * Starts HTTP requests for texts and textures on one shared component, which lives on the HTTP
 * client's host object. The getters put their arguments into a request object, or take a prepared
 * one, and pass it to StartRequest with the kind of result wanted; the string they return is the
 * one StartRequest gives back.
 */
#include "content/cache/WebRequestProtocol.h"

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace vta {
namespace {
struct ProtocolSlot {
  engine::Ref<WebRequestProtocol> protocol;
};

engine::Ref<WebRequestProtocol>& Protocol() { return engine::EngineState<ProtocolSlot>().protocol; }
}  // namespace

// Creates the component when the slot holds no living one. The default time-outs are set before it
// is returned, so they are in place for the first request.
WebRequestProtocol& WebRequestProtocol::WebRequest() {
  if (WebRequestProtocol* p = Protocol().Get()) return *p;
  auto* protocol = engine::HttpClient::HostObject().AddComponent<WebRequestProtocol>();
  protocol->InitProtocol(engine::HttpProtocol::DefaultRequestTimeOut, engine::HttpProtocol::DefaultTimeOutCheckPeriod);
  Protocol() = engine::Ref<WebRequestProtocol>(protocol);
  return *protocol;
}

void WebRequestProtocol::OnDestroy() {
  // Compared first, so that a component other than the registered one does not clear the slot when
  // it is destroyed.
  if (Protocol().Get() == this) Protocol().Reset();
}

std::string WebRequestProtocol::GetString(const std::string& url, TextCallback onText, ErrorCallback onError,
                                          TimeOutCallback onTimeOut, float timeOut, std::any param) {
  auto request = std::make_shared<engine::HttpRequest>();
  request->URL = url;
  request->OnText = std::move(onText);
  request->OnError = std::move(onError);
  request->OnTimeOut = std::move(onTimeOut);
  request->TimeOut = timeOut;
  request->Param = std::move(param);
  return StartRequest(request, ResultKind::Text);
}

// Differs from GetString in the success callback and the result kind; errors, time-outs and the
// caller's parameter travel the same way.
std::string WebRequestProtocol::GetTextureNonReadable(const std::string& url, TextureCallback onTexture,
                                                      ErrorCallback onError, TimeOutCallback onTimeOut, float timeOut,
                                                      std::any param) {
  auto request = std::make_shared<engine::HttpRequest>();
  request->URL = url;
  request->OnTexture = std::move(onTexture);
  request->OnError = std::move(onError);
  request->OnTimeOut = std::move(onTimeOut);
  request->TimeOut = timeOut;
  request->Param = std::move(param);
  return StartRequest(request, ResultKind::TextureNonReadable);
}

// Takes a request filled in by the caller and moves it into shared ownership; its callbacks and
// time-out are used as set there.
std::string WebRequestProtocol::GetTexture(engine::HttpRequest request) {
  return StartRequest(std::make_shared<engine::HttpRequest>(std::move(request)), ResultKind::Texture);
}

}  // namespace vta
