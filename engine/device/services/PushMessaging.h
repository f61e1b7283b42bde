#pragma once
// The push-messaging plug-in stand-in: initialise, register with sender ids, handler slots, and the
// current registration id, which comes from the setting "device.pushRegistrationId" or from
// SetRegistrationId (tests, the desktop runner). Without either there is no id ("").

#include <functional>
#include <string>
#include <vector>

namespace engine {

class PushMessaging {
 public:
  using Handler = std::function<void(const std::string&)>;

  static void Initialize();
  static bool IsInitialized();
  static void Register(const std::vector<std::string>& senderIds);
  static const std::vector<std::string>& SenderIds();
  static void SetErrorHandler(Handler h);
  static void SetMessageHandler(Handler h);
  static void SetRegisteredHandler(Handler h);
  static void SetUnregisteredHandler(Handler h);
  static void SetDeleteMessagesHandler(Handler h);

  static std::string GetRegistrationId();
  static void SetRegistrationId(const std::string& id);
  // Back to the start state (done when an engine shuts down).
  static void Reset();
};

}  // namespace engine
