/*
 * Runs HTTP requests as coroutines and hands their results to callbacks, with a transaction table
 * deciding whether a result still counts. StartRequest fills in the id and time-out, enters the
 * request in the table, sends it and starts Run. Run waits frame by frame, then delivers only if
 * the table still holds that same request as added or sending. Update separately marks overdue
 * entries as timed out, which makes Run drop a late answer. The client itself is created on first
 * use, on a persistent host object.
 */
#include "engine/net/HttpClient.h"

#include <openssl/evp.h>

#include <cstdio>
#include <vector>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/media/images/Texture2D.h"
#include "engine/net/WebRequest.h"

namespace engine {
namespace {

struct ClientSlot {
  Ref<HttpClient> client;
};

Ref<HttpClient>& Client() { return EngineState<ClientSlot>().client; }

// An empty text means success. A transport error comes first, then codes from 400 up: 404 without
// a status line gives "HTTP/1.1 404", while 304 passes as a result.
std::string HttpErrorText(const WebRequest& web) {
  if (!web.Error().empty()) return web.Error();
  if (web.ResponseCode() >= 400) {
    if (!web.StatusLine().empty()) return web.StatusLine();
    return "HTTP/1.1 " + std::to_string(web.ResponseCode());
  }
  return {};
}

}  // namespace

void HttpProtocol::InitProtocol(float timeOut, float checkPeriod) {
  m_timeOut = timeOut;
  m_checkPeriod = checkPeriod;
  m_lastCheck = Time::UnscaledElapsed();
}

std::string HttpProtocol::MakeTransactionID(const std::string& url) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(url.data(), url.size(), digest, &size, EVP_md5(), nullptr);
  std::string hex;
  char buf[3];
  for (unsigned int i = 0; i < size; ++i) {
    std::snprintf(buf, sizeof buf, "%02x", digest[i]);
    hex += buf;
  }
  return hex;
}

void HttpProtocol::AddTransaction(const std::shared_ptr<HttpRequest>& request, float timeOut) {
  Transaction t;
  t.request = request;
  t.status = TransactionStatus::Added;
  t.timeOut = timeOut;
  t.startedAt = Time::UnscaledElapsed();
  // An entry already under this id is replaced; the earlier request then fails IsValid and its
  // answer is dropped.
  m_table[request->TransactionID] = std::move(t);
}

void HttpProtocol::SetStatus(const std::string& transactionId, TransactionStatus status) {
  auto found = m_table.find(transactionId);
  if (found != m_table.end()) found->second.status = status;
}

void HttpProtocol::RemoveTransaction(const std::string& transactionId) { m_table.erase(transactionId); }

bool HttpProtocol::IsValid(const std::shared_ptr<HttpRequest>& request) const {
  auto found = m_table.find(request->TransactionID);
  // Compares the request object as well as the id, since requests for one URL can share an id.
  if (found == m_table.end() || found->second.request != request) return false;
  return found->second.status == TransactionStatus::Added || found->second.status == TransactionStatus::Sending;
}

void HttpProtocol::Update() {
  const float now = Time::UnscaledElapsed();
  if (now - m_lastCheck < m_checkPeriod) return;
  m_lastCheck = now;
  CheckTimeOuts();
}

void HttpProtocol::CheckTimeOuts() {
  const float now = Time::UnscaledElapsed();
  std::vector<std::shared_ptr<HttpRequest>> expired;
  for (auto& [id, t] : m_table) {
    if (t.status != TransactionStatus::Added && t.status != TransactionStatus::Sending) continue;
    // Tested only at each check: with a 10 s time-out and checks every 0.5 s, the callback comes
    // roughly 10 to 10.5 s after the start. A time-out of 0 or less does not expire.
    if (t.timeOut > 0 && now - t.startedAt > t.timeOut) {
      t.status = TransactionStatus::TimeOut;
      expired.push_back(t.request);
    }
  }
  // Callbacks wait until the loop over the table has ended, because they may remove transactions
  // and so invalidate its iterator. Each has its own try, so one that throws does not stop the
  // rest.
  for (const auto& request : expired) {
    if (!request->OnTimeOut) continue;
    try {
      request->OnTimeOut(request->TransactionID, request->Param);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

std::string HttpProtocol::StartRequest(const std::shared_ptr<HttpRequest>& request, ResultKind kind) {
  // A request without an id gets one from its URL, so a second one for the same URL takes over the
  // first one's entry.
  if (request->TransactionID.empty()) request->TransactionID = MakeTransactionID(request->URL);
  if (request->TimeOut <= 0) request->TimeOut = m_timeOut;
  AddTransaction(request, request->TimeOut);
  SetStatus(request->TransactionID, TransactionStatus::Sending);
  auto web = WebRequest::Get(request->URL);
  // What an answer of each kind may hold: texts are documents and catalogs (a story is at most 8 MiB),
  // pictures a few megapixels in PNG or JPEG; sounds and files take the transport's general bound.
  const uint64_t bound = kind == ResultKind::Text                                                   ? 16ull << 20
                         : kind == ResultKind::Texture || kind == ResultKind::TextureNonReadable ? 32ull << 20
                                                                                                 : WebRequestParams::DefaultMaxBodyBytes;
  // The request's own bound wins when it is not 0; otherwise a text may hold 16 << 20 = 16,777,216
  // bytes.
  web->SetMaxBodyBytes(request->MaxBodyBytes ? request->MaxBodyBytes : bound);
  web->Send();
  StartCoroutine(Run(request, web, kind));
  return request->TransactionID;
}

// Takes the shared pointers by value, so the coroutine keeps both objects alive while suspended. A
// request removed, replaced or timed out meanwhile gets no result callback, but its web request is
// still disposed of.
Routine HttpProtocol::Run(std::shared_ptr<HttpRequest> request, std::shared_ptr<WebRequest> web, ResultKind kind) {
  while (!web->IsDone()) co_yield nullptr;
  if (IsValid(request)) {
    SetStatus(request->TransactionID, TransactionStatus::Completed);
    const std::string id = request->TransactionID;
    const std::string error = HttpErrorText(*web);
    try {
      if (!error.empty()) {
        if (request->OnError) request->OnError(error, id, request->Param);
      } else {
        switch (kind) {
          case ResultKind::Text:
            // OnText gets the text alone; its bytes argument is null.
            if (request->OnText) request->OnText(web->Text(), nullptr, id, request->Param);
            break;
          case ResultKind::Texture:
          case ResultKind::TextureNonReadable: {
            auto texture = std::make_shared<Texture2D>(2, 2);
            // Bytes that do not decode reach OnTexture as a null texture, not OnError.
            if (!texture->LoadImage(web->Bytes(), kind == ResultKind::TextureNonReadable)) texture.reset();
            if (request->OnTexture) request->OnTexture(texture, web->Bytes(), id, request->Param);
            break;
          }
          case ResultKind::Bytes:
            if (request->OnBytes) request->OnBytes(web->Bytes(), id, request->Param);
            break;
          case ResultKind::AudioClip: {
            auto clip = AudioClip::Decode(web->Bytes(), request->URL);
            if (request->OnAudioClip) request->OnAudioClip(clip, web->Bytes(), id, request->Param);
            break;
          }
        }
      }
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
    // A callback may have started a new transaction under the same id; only this one's entry goes.
    auto found = m_table.find(id);
    if (found != m_table.end() && found->second.request == request) m_table.erase(found);
  }
  web->Dispose();
}

// OnDestroy empties the slot, so a call after the client was destroyed builds a new host and
// client.
HttpClient& HttpClient::Instance() {
  if (HttpClient* client = Client().Get()) return *client;
  SceneObject* host = Engine::Current().SceneLoader().PersistentScene().CreateObject("HTTPClient");
  HttpClient* client = host->AddComponent<HttpClient>();
  Client() = Ref<HttpClient>(client);
  return *client;
}

bool HttpClient::Exists() { return Client().Get() != nullptr; }

SceneObject& HttpClient::HostObject() { return Instance().Object(); }

void HttpClient::Awake() { InitProtocol(); }

// Clears the slot only when it still names this client, so destroying another instance leaves the
// registered one in place.
void HttpClient::OnDestroy() {
  if (Client().Get() == this) Client() = Ref<HttpClient>();
}

// A positive timeOut overrides request.TimeOut; with 0 the request's own value holds, and the
// default applies only if that is not positive either. The request moves into a shared object
// whose pointer identifies the transaction.
std::string HttpClient::GetTextureNonReadable(HttpRequest request, float timeOut) {
  if (timeOut > 0) request.TimeOut = timeOut;
  return StartRequest(std::make_shared<HttpRequest>(std::move(request)), ResultKind::TextureNonReadable);
}

std::string HttpClient::GetTexture(HttpRequest request, float timeOut) {
  if (timeOut > 0) request.TimeOut = timeOut;
  return StartRequest(std::make_shared<HttpRequest>(std::move(request)), ResultKind::Texture);
}

std::string HttpClient::GetBytes(HttpRequest request, float timeOut) {
  if (timeOut > 0) request.TimeOut = timeOut;
  return StartRequest(std::make_shared<HttpRequest>(std::move(request)), ResultKind::Bytes);
}

std::string HttpClient::GetAudioClip(HttpRequest request, float timeOut) {
  if (timeOut > 0) request.TimeOut = timeOut;
  return StartRequest(std::make_shared<HttpRequest>(std::move(request)), ResultKind::AudioClip);
}

std::string HttpClient::GetString(HttpRequest request, float timeOut) {
  if (timeOut > 0) request.TimeOut = timeOut;
  return StartRequest(std::make_shared<HttpRequest>(std::move(request)), ResultKind::Text);
}

}  // namespace engine
