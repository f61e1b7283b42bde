#pragma once
// One request to the app server and its result. Callers build a request class (Sv...), run
// ServiceManager::GetService on it as a frame task, and read ResponseCode, Body and ResponseHeaders.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/APIEndpoint.h"
#include "services/TokenType.h"

namespace vta {

enum class ServiceState : int { WAITING = 0, COMPLETE = 1, CANCELED = 2 };
enum class HttpMethod : int { GET = 0, POST = 1 };

using ServiceHeaders = std::map<std::string, std::string>;

// The member functions carry the names of the properties they stand for; inside this class family the
// enum types are therefore written with their namespace (vta::ServiceState, vta::TokenType, ...).
class IServiceRequest {
 public:
  virtual ~IServiceRequest() = default;

  virtual vta::ServiceState ServiceState() const = 0;
  virtual void SetServiceState(vta::ServiceState state) = 0;
  virtual APIEndpoint ServiceType() const = 0;
  virtual vta::TokenType TokenType() const = 0;
  virtual vta::HttpMethod HttpMethod() const = 0;
  virtual int ResponseCode() const = 0;
  virtual void SetResponseCode(int code) = 0;
  virtual int MaximumTimeoutRetries() const = 0;
  virtual void SetMaximumTimeoutRetries(int retries) = 0;
  virtual const std::string& URL() const = 0;
  // The request body (UTF-8 bytes of the request's JSON), or none.
  virtual const std::optional<std::vector<uint8_t>>& RawData() const = 0;
  // The response text.
  virtual const std::string& Body() const = 0;
  virtual void SetBody(std::string body) = 0;
  // Request headers; none until the client adds them.
  virtual const std::optional<ServiceHeaders>& Headers() const = 0;
  virtual void SetHeaders(std::optional<ServiceHeaders> headers) = 0;
  // Response headers of the last successful exchange; "STATUS" holds the status line.
  virtual const ServiceHeaders& ResponseHeaders() const = 0;
  virtual void SetResponseHeaders(ServiceHeaders headers) = 0;
};

}  // namespace vta
