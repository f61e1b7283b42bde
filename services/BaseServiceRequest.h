#pragma once
// The base of every request class. A request class fixes its endpoint, credential kind, method, URL and
// body in its constructor:
//
//   class SvLogin : public vta::BaseServiceRequest {
//    public:
//     SvLogin(const std::string& locale, const std::string& email, const std::string& passwordHash)
//         : BaseServiceRequest(APIEndpoint::Login, vta::TokenType::SESSION, vta::HttpMethod::POST) {
//       m_URL = FormatURL(LinkFor(APIEndpoint::Login), {Escape(locale)});
//       m_RawData = EncodeJson(SvLoginJson{email, passwordHash}.ToString());
//     }
//   };
//
// The request starts WAITING with ResponseCode 0 and no headers.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "services/IServiceRequest.h"

namespace vta {

class BaseServiceRequest : public IServiceRequest {
 public:
  vta::ServiceState ServiceState() const override { return m_ServiceState; }
  void SetServiceState(vta::ServiceState state) override { m_ServiceState = state; }
  APIEndpoint ServiceType() const override { return m_ServiceType; }
  vta::TokenType TokenType() const override { return m_TokenType; }
  vta::HttpMethod HttpMethod() const override { return m_HttpMethod; }
  int ResponseCode() const override { return m_ResponseCode; }
  void SetResponseCode(int code) override { m_ResponseCode = code; }
  int MaximumTimeoutRetries() const override { return m_MaximumTimeoutRetries; }
  void SetMaximumTimeoutRetries(int retries) override { m_MaximumTimeoutRetries = retries; }
  const std::string& URL() const override { return m_URL; }
  const std::optional<std::vector<uint8_t>>& RawData() const override { return m_RawData; }
  const std::string& Body() const override { return m_Body; }
  void SetBody(std::string body) override { m_Body = std::move(body); }
  const std::optional<ServiceHeaders>& Headers() const override { return m_Headers; }
  void SetHeaders(std::optional<ServiceHeaders> headers) override { m_Headers = std::move(headers); }
  const ServiceHeaders& ResponseHeaders() const override { return m_ResponseHeaders; }
  void SetResponseHeaders(ServiceHeaders headers) override { m_ResponseHeaders = std::move(headers); }

  // ---- helpers of the request classes ----

  // The URL template of an endpoint (ServiceManager::LinkList; built from the settings when the service
  // client does not exist yet).
  static std::string LinkFor(APIEndpoint endpoint);
  // Fills {0}, {1}, ... with the arguments in order (a placeholder may occur more than once).
  static std::string FormatURL(const std::string& urlTemplate, std::initializer_list<std::string> args);
  // Percent-encodes everything but letters, digits and "-_.~", for a path segment or a query value.
  static std::string Escape(std::string_view text);
  // The current local time in 100-ns ticks since the year 1, as decimal text.
  static std::string Ticks();
  // url + "&tmst=" + Ticks().
  static std::string AppendTmst(const std::string& url);
  // UTF-8 bytes of a JSON text, without byte-order mark (the shared encoding of every request class).
  static std::vector<uint8_t> EncodeJson(std::string_view json);

 protected:
  BaseServiceRequest(APIEndpoint endpoint, vta::TokenType tokenType, vta::HttpMethod method)
      : m_ServiceType(endpoint), m_TokenType(tokenType), m_HttpMethod(method) {}
  BaseServiceRequest(APIEndpoint endpoint, vta::TokenType tokenType, vta::HttpMethod method, std::string url,
                     std::optional<std::vector<uint8_t>> rawData = std::nullopt)
      : m_ServiceType(endpoint), m_TokenType(tokenType), m_HttpMethod(method), m_URL(std::move(url)),
        m_RawData(std::move(rawData)) {}

  vta::ServiceState m_ServiceState = vta::ServiceState::WAITING;
  APIEndpoint m_ServiceType;
  vta::TokenType m_TokenType;
  vta::HttpMethod m_HttpMethod;
  int m_ResponseCode = 0;
  int m_MaximumTimeoutRetries = 0;
  std::string m_URL;
  std::string m_Body;
  std::optional<std::vector<uint8_t>> m_RawData;
  std::optional<ServiceHeaders> m_Headers;
  ServiceHeaders m_ResponseHeaders;
};

using ServiceRequestPtr = std::shared_ptr<IServiceRequest>;

}  // namespace vta
