#pragma once
// The HTTP client: requests with a transaction table. Every request carries a transaction id; the table
// keeps each transaction's status and time-out, checks them every `TimeOutCheckPeriod` seconds (unscaled
// engine time) and calls the time-out callback of one that outlived its time-out. A transaction removed
// from the table (by the caller, or after a time-out) has its result dropped: no callback runs for it.
//
//   engine::HttpRequest request;
//   request.URL = url;
//   request.OnBytes = [](const std::vector<uint8_t>& bytes, const std::string& id, const std::any& param) {...};
//   request.OnError = [](const std::string& error, const std::string& id, const std::any& param) {...};
//   request.OnTimeOut = [](const std::string& id, const std::any& param) {...};
//   std::string id = engine::HttpClient::Instance().GetBytes(request, 10);
//   ...
//   engine::HttpClient::Instance().RemoveTransaction(id);   // drop the answer
//
// Callbacks run on the main thread, in the frame loop. A request whose answer carries an HTTP status of 400
// or more is an error ("HTTP/1.1 404 Not Found" style text).

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Texture2D;
class AudioClip;
class WebRequest;

enum class TransactionStatus { Added, Sending, TimeOut, Resend, Completed };

// One request of the HTTP client with its callbacks; exactly one result callback is used per request.
struct HttpRequest {
  std::string URL;
  std::string TransactionID;
  std::function<void(const std::string& error, const std::string& transactionId, const std::any& param)> OnError;
  std::function<void(const std::string& transactionId, const std::any& param)> OnTimeOut;
  // Seconds; 0 takes the protocol's default.
  float TimeOut = 0;
  // The most the answer's body may hold (inflated); 0 takes the bound of the result's kind.
  uint64_t MaxBodyBytes = 0;
  std::any Param;
  std::function<void(const std::string& text, const std::vector<uint8_t>* bytes, const std::string& transactionId,
                     const std::any& param)>
      OnText;
  // The texture is null when the bytes are not a picture.
  std::function<void(std::shared_ptr<Texture2D> texture, const std::vector<uint8_t>& bytes,
                     const std::string& transactionId, const std::any& param)>
      OnTexture;
  std::function<void(const std::vector<uint8_t>& bytes, const std::string& transactionId, const std::any& param)>
      OnBytes;
  // The clip is null when the bytes are not audio.
  std::function<void(std::shared_ptr<AudioClip> clip, const std::vector<uint8_t>& bytes,
                     const std::string& transactionId, const std::any& param)>
      OnAudioClip;
};

// The base protocol: the transaction table with its time-out check. A component, so that its requests run
// as frame tasks of its object.
class HttpProtocol : public Component {
 public:
  static constexpr float DefaultRequestTimeOut = 10.0f;
  static constexpr float DefaultTimeOutCheckPeriod = 0.5f;

  // Base initialisation: default time-out and check period.
  void InitProtocol(float timeOut = DefaultRequestTimeOut, float checkPeriod = DefaultTimeOutCheckPeriod);
  float TimeOut() const { return m_timeOut; }
  float TimeOutCheckPeriod() const { return m_checkPeriod; }

  // The transaction id the client derives from a URL: the MD5 digest of the URL as 32 lower-case hex digits.
  static std::string MakeTransactionID(const std::string& url);

  void AddTransaction(const std::shared_ptr<HttpRequest>& request, float timeOut);
  void SetStatus(const std::string& transactionId, TransactionStatus status);
  // Removes the transaction, so that its result is dropped; nothing when it is not in the table.
  void RemoveTransaction(const std::string& transactionId);
  bool HasTransaction(const std::string& transactionId) const { return m_table.count(transactionId) != 0; }
  // The request's transaction is in the table for this very request and still added or sending.
  bool IsValid(const std::shared_ptr<HttpRequest>& request) const;
  size_t TransactionCount() const { return m_table.size(); }

  void Update() override;

 protected:
  enum class ResultKind { Text, Texture, TextureNonReadable, Bytes, AudioClip };
  // Completes the request's defaults, adds its transaction, marks it sending and starts its frame task.
  std::string StartRequest(const std::shared_ptr<HttpRequest>& request, ResultKind kind);
  Routine Run(std::shared_ptr<HttpRequest> request, std::shared_ptr<WebRequest> web, ResultKind kind);

 private:
  struct Transaction {
    std::shared_ptr<HttpRequest> request;
    TransactionStatus status = TransactionStatus::Added;
    float timeOut = 0;
    float startedAt = 0;
  };
  void CheckTimeOuts();

  std::map<std::string, Transaction> m_table;
  float m_timeOut = DefaultRequestTimeOut;
  float m_checkPeriod = DefaultTimeOutCheckPeriod;
  float m_lastCheck = 0;
};

// The client with its own host object ("HTTPClient", kept across scene loads).
class HttpClient : public HttpProtocol {
 public:
  // The client, created on first use; it lives until the engine shuts down.
  static HttpClient& Instance();
  static bool Exists();
  // Its host object, to which other protocols are added.
  static SceneObject& HostObject();

  void Awake() override;
  void OnDestroy() override;

  // Each returns the transaction id at once; `timeOut` 0 takes the default.
  std::string GetTextureNonReadable(HttpRequest request, float timeOut = 0);
  std::string GetTexture(HttpRequest request, float timeOut = 0);
  std::string GetBytes(HttpRequest request, float timeOut = 0);
  std::string GetAudioClip(HttpRequest request, float timeOut = 0);
  std::string GetString(HttpRequest request, float timeOut = 0);
};

}  // namespace engine
