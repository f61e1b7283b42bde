/*
 * Posts queued JSON batches one after another and reports each outcome through the request's
 * callbacks. Dispatch merely appends to the queue; a coroutine started by Create takes requests
 * from the front, waits for the answer and then pauses before the next pass.
 */
#include "services/analytics/NetworkManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/net/WebRequest.h"

namespace Ordrix {
namespace {

// `queue` points into the manager, which the shared_ptr parameter keeps alive for as long as the
// coroutine runs.
engine::Routine SendLoop(std::shared_ptr<NetworkManager> manager, std::deque<DispatchRequest>* queue) {
  while (manager->IsActive()) {
    if (!queue->empty()) {
      DispatchRequest request = std::move(queue->front());
      queue->pop_front();
      std::shared_ptr<engine::WebRequest> web = engine::WebRequest::Post(manager->Url(), request.JsonData);
      web->SetRequestHeader("Content-Type", "application/json");
      web->SetTimeout(NetworkManager::kRequestTimeout);
      web->SetMaxBodyBytes(1 << 20);  // the collector answers with a status
      web->Send();
      co_yield web;
      // Any status but 200 counts as failed, even another success code such as 204.
      const bool delivered = web->Result() == engine::WebResult::Success && web->ResponseCode() == 200;
      if (delivered) {
        if (request.OnSuccess) request.OnSuccess();
      } else {
        if (request.OnFailed) request.OnFailed();
      }
    }
    engine::WaitForSecondsRealtime pause{NetworkManager::kLoopDelay / 1000.0f};
    co_yield pause;
  }
}

}  // namespace

std::shared_ptr<NetworkManager> NetworkManager::Create(std::string url) {
  auto manager = std::make_shared<NetworkManager>(std::move(url));
  manager->StartLoop();
  return manager;
}

void NetworkManager::StartLoop() {
  // Set before the loop starts, because the loop ends as soon as it finds this false.
  m_Active = true;
  // Not owned by a component: the loop lives until the manager is stopped (or the engine shuts down).
  engine::Engine::Current().Tasks().Start(nullptr, SendLoop(shared_from_this(), &m_DispathQueue));
}

// Requests still queued when the manager is stopped get neither callback.
void NetworkManager::Dispatch(std::string json, std::function<void()> onSuccess, std::function<void()> onFailed) {
  m_DispathQueue.push_back(DispatchRequest{std::move(json), std::move(onSuccess), std::move(onFailed)});
}

}  // namespace Ordrix
