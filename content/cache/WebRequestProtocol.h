#pragma once
// Text (and texture) fetches by URL on the HTTP client's transaction table: each call returns the
// transaction id at once and later calls exactly one of the result, error or time-out callbacks on the main
// thread, unless the transaction was removed first. The one instance lives on the HTTP client's host object.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"

namespace vta {

class WebRequestProtocol : public engine::HttpProtocol {
 public:
  using TextCallback = std::function<void(const std::string& text, const std::vector<uint8_t>* bytes,
                                          const std::string& transactionId, const std::any& param)>;
  using TextureCallback = std::function<void(std::shared_ptr<engine::Texture2D> texture,
                                             const std::vector<uint8_t>& bytes, const std::string& transactionId,
                                             const std::any& param)>;
  using ErrorCallback =
      std::function<void(const std::string& error, const std::string& transactionId, const std::any& param)>;
  using TimeOutCallback = std::function<void(const std::string& transactionId, const std::any& param)>;

  // The instance; created on first use on the HTTP client's host object, with the client's default time-out
  // (10 s) and check period (0.5 s).
  static WebRequestProtocol& WebRequest();

  std::string GetString(const std::string& url, TextCallback onText, ErrorCallback onError, TimeOutCallback onTimeOut,
                        float timeOut, std::any param);
  std::string GetTextureNonReadable(const std::string& url, TextureCallback onTexture, ErrorCallback onError,
                                    TimeOutCallback onTimeOut, float timeOut, std::any param);
  // Sends a prepared request for a texture result.
  std::string GetTexture(engine::HttpRequest request);

  void OnDestroy() override;
};

}  // namespace vta
