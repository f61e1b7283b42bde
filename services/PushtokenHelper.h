#pragma once
// Registers the device's push-messaging id at the app server once: while no id is stored it starts the
// push plug-in and polls it every `tokenPollWaitTime` seconds; the first id it gets is handed to the
// service client's push registration. With an id stored already it switches its object off.

#include <string>

#include "engine/core/SceneObject.h"

namespace vta {

class PushtokenHelper : public engine::Component {
 public:
  // The push service's numeric sender id (setting "services.pushSenderId").
  std::string androidGoogleSenderID;
  float tokenPollWaitTime = 5.0f;
  bool m_TokenSent = false;

  void Awake() override;
  void Start() override;

 private:
  engine::Routine PollToken();
};

}  // namespace vta
