/*
 * Holds links until there is a receiver, then hands them over. SetReceiver and Open both end in
 * DeliverDeferred, so a fresh link takes the same path as a waiting one: into the deferred list
 * under the mutex, out of it in one swap, then to the receiver. The launch link joins the list the
 * first time SetReceiver, Open or Deferred runs on the main path.
 */
#include "engine/device/services/DeepLink.h"

#include <memory>
#include <mutex>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/io/Settings.h"

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  bool launchRead = false;
  std::vector<std::string> deferred;
  std::shared_ptr<DeepLink::Handler> receiver;
};

State& S() { return EngineState<State>(); }

// Takes the launch link into the deferred list once per run; the caller holds the lock.
void ReadLaunchLink(State& s) {
  if (s.launchRead) return;
  // Set before the setting is read, so an empty setting counts as read too and later changes to it
  // are ignored until Reset.
  s.launchRead = true;
  const std::string url = Settings::GetString(DeepLink::LaunchUrlSetting);
  if (!url.empty()) s.deferred.insert(s.deferred.begin(), url);
}

void Deliver(const std::shared_ptr<DeepLink::Handler>& receiver, const std::string& url) {
  Guarded([&] { (*receiver)(url); });
}

// The handler runs without the lock because it may call back into DeepLink, and a std::mutex must
// not be locked twice by one thread. The copied pointer keeps the handler alive even if it
// replaces itself meanwhile.
void DeliverDeferred() {
  State& s = S();
  std::vector<std::string> links;
  std::shared_ptr<DeepLink::Handler> receiver;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.receiver) return;
    receiver = s.receiver;
    links.swap(s.deferred);
  }
  for (const std::string& url : links) Deliver(receiver, url);
}

}  // namespace

void DeepLink::SetReceiver(Handler receiver) {
  State& s = S();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // An empty function becomes a null pointer, so a null test is enough to tell that links must
    // wait.
    s.receiver = receiver ? std::make_shared<Handler>(std::move(receiver)) : nullptr;
    ReadLaunchLink(s);
  }
  DeliverDeferred();
}

bool DeepLink::HasReceiver() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.receiver != nullptr;
}

void DeepLink::Open(const std::string& url) {
  if (!MainThread::IsMainThread()) {
    MainThreadQueue::Post([url] { DeepLink::Open(url); });
    return;
  }
  State& s = S();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    ReadLaunchLink(s);
    s.deferred.push_back(url);
  }
  DeliverDeferred();
}

std::vector<std::string> DeepLink::Deferred() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  ReadLaunchLink(s);
  return s.deferred;
}

void DeepLink::Reset() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.launchRead = false;
  s.deferred.clear();
  s.receiver.reset();
}

}  // namespace engine
