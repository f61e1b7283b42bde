#pragma once
// The analytics SDK's small HTTP sender: batches are queued and posted one at a time to the collection
// address by a loop that runs on the main thread until the manager is stopped.

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace Ordrix {

struct DispatchRequest {
  std::string JsonData;
  std::function<void()> OnSuccess;
  std::function<void()> OnFailed;
};

class NetworkManager : public std::enable_shared_from_this<NetworkManager> {
 public:
  // Seconds of the engine clock a post may take.
  static constexpr float kRequestTimeout = 10000.0f;
  // Pause after each pass of the loop, in milliseconds.
  static constexpr int kLoopDelay = 1000;

  explicit NetworkManager(std::string url) : m_Url(std::move(url)) {}

  // Makes a manager and starts its loop at once.
  static std::shared_ptr<NetworkManager> Create(std::string url);

  // Queues the JSON text; a 200 answer calls onSuccess, anything else (no answer too) onFailed.
  void Dispatch(std::string json, std::function<void()> onSuccess, std::function<void()> onFailed);
  // The loop ends at its next pass; a post under way is not waited for.
  void Stop() { m_Active = false; }
  bool IsActive() const { return m_Active; }
  size_t QueuedCount() const { return m_DispathQueue.size(); }
  const std::string& Url() const { return m_Url; }

 private:
  void StartLoop();

  std::string m_Url;
  std::deque<DispatchRequest> m_DispathQueue;
  bool m_Active = false;
};

}  // namespace Ordrix
