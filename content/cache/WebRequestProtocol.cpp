#include "content/cache/WebRequestProtocol.h"

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace vta {
namespace {
engine::Ref<WebRequestProtocol> g_webRequestProtocol;
bool g_resetRegistered = false;
}  // namespace

WebRequestProtocol& WebRequestProtocol::WebRequest() {
  if (WebRequestProtocol* p = g_webRequestProtocol.Get()) return *p;
  if (!g_resetRegistered) {
    g_resetRegistered = true;
    engine::Engine::AtShutdown([] { g_webRequestProtocol.Reset(); });
  }
  auto* protocol = engine::HttpClient::HostObject().AddComponent<WebRequestProtocol>();
  protocol->InitProtocol(engine::HttpProtocol::DefaultRequestTimeOut, engine::HttpProtocol::DefaultTimeOutCheckPeriod);
  g_webRequestProtocol = engine::Ref<WebRequestProtocol>(protocol);
  return *protocol;
}

void WebRequestProtocol::OnDestroy() {
  if (g_webRequestProtocol.Get() == this) g_webRequestProtocol.Reset();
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

std::string WebRequestProtocol::GetTexture(engine::HttpRequest request) {
  return StartRequest(std::make_shared<engine::HttpRequest>(std::move(request)), ResultKind::Texture);
}

}  // namespace vta
