/*
 * Decides at start whether a push id still has to be registered, and if so polls for one. The id
 * is fetched by PollToken alone, so the plug-in's callbacks are given an empty handler.
 * m_TokenSent links the two methods: Start clears it and PollToken ends once it is set.
 */
#include "services/PushtokenHelper.h"

#include "engine/device/services/PushMessaging.h"
#include "engine/io/Settings.h"
#include "services/ServiceManager.h"

namespace vta {

void PushtokenHelper::Awake() {
  if (androidGoogleSenderID.empty()) androidGoogleSenderID = engine::Settings::GetString("services.pushSenderId");
  engine::DontDestroyOnLoad(&Object());
}

void PushtokenHelper::Start() {
  ServiceManager* client = ServiceManager::Instance();
  // Without a service client the object is switched off, just as when an id is stored.
  const std::string stored = client ? client->PushToken() : std::string();
  if (client && (stored.empty() || stored == ServicePersistentData::NilToken)) {
    m_TokenSent = false;
    engine::PushMessaging::Initialize();
    engine::PushMessaging::Register({androidGoogleSenderID});
    auto ignore = [](const std::string&) {};
    engine::PushMessaging::SetErrorHandler(ignore);
    engine::PushMessaging::SetMessageHandler(ignore);
    engine::PushMessaging::SetRegisteredHandler(ignore);
    engine::PushMessaging::SetUnregisteredHandler(ignore);
    engine::PushMessaging::SetDeleteMessagesHandler(ignore);
    StartCoroutine(PollToken());
  } else {
    Object().SetActive(false);
  }
}

engine::Routine PushtokenHelper::PollToken() {
  for (;;) {
    if (m_TokenSent) co_return;
    const std::string id = engine::PushMessaging::GetRegistrationId();
    if (!id.empty()) {
      // With no client at this moment the id is not lost: the flag stays false and the next round
      // asks again.
      if (ServiceManager* client = ServiceManager::Instance()) {
        client->RegisterPushToken(id);
        // Means handed over, not accepted by the server.
        m_TokenSent = true;
      }
    }
    co_yield engine::WaitForSeconds{tokenPollWaitTime};
  }
}

}  // namespace vta
