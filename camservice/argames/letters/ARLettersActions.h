#pragma once
// Actions and events of the Letters game, on VTDispatcher (Letters store, id 1000).

#include "engine/core/Ref.h"
#include "framework/App/VTActions.h"

namespace vta {

class ARGameEnvironment;

// The board the game plays on; sent by the AR and fallback modules once the game is made.
class ARLettersRegisterEnvProperties : public VTAction {
 public:
  ARLettersRegisterEnvProperties() = default;
  explicit ARLettersRegisterEnvProperties(ARGameEnvironment* properties) : Properties(properties) {}
  engine::Ref<ARGameEnvironment> Properties;
};

}  // namespace vta
