/*
 * Stores what the app tells the push plug-in and answers from it: the initialized flag, sender
 * ids, handlers and an optional registration id. Register does not check for Initialize and
 * produces no id; the id comes from SetRegistrationId or, failing that, the settings. Reset drops
 * the stored state, after which the setting counts again.
 */
#include "engine/device/services/PushMessaging.h"

#include <mutex>
#include <optional>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/io/Settings.h"

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  bool initialized = false;
  std::vector<std::string> senders;
  std::optional<std::string> id;
  PushMessaging::Handler error, message, registered, unregistered, deleted;
};

State& S() { return EngineState<State>(); }

}  // namespace

void PushMessaging::Initialize() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.initialized = true;
}

bool PushMessaging::IsInitialized() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.initialized;
}

void PushMessaging::Register(const std::vector<std::string>& senderIds) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Replaces the earlier list: registering {"a"} and then {"b"} leaves just "b".
  s.senders = senderIds;
}

const std::vector<std::string>& PushMessaging::SenderIds() { return S().senders; }

void PushMessaging::SetErrorHandler(Handler h) { S().error = std::move(h); }
void PushMessaging::SetMessageHandler(Handler h) { S().message = std::move(h); }
void PushMessaging::SetRegisteredHandler(Handler h) { S().registered = std::move(h); }
void PushMessaging::SetUnregisteredHandler(Handler h) { S().unregistered = std::move(h); }
void PushMessaging::SetDeleteMessagesHandler(Handler h) { S().deleted = std::move(h); }

std::string PushMessaging::GetRegistrationId() {
  State& s = S();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // An id set to "" still counts as set and is returned. An absent one falls through to the
    // setting, which is read after the lock is released.
    if (s.id) return *s.id;
  }
  return Settings::GetString("device.pushRegistrationId");
}

void PushMessaging::SetRegistrationId(const std::string& id) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.id = id;
}

void PushMessaging::Reset() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.initialized = false;
  s.senders.clear();
  s.id.reset();
  s.error = s.message = s.registered = s.unregistered = s.deleted = nullptr;
}

}  // namespace engine
