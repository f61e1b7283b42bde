#pragma once
// The start-up component of "BootstrapScene".
//
// FIXME: only the two links that the deep-link receiver parks while the app is starting are here so far;
// the start-up task (stages, language, stores, intro video, AR warning) and the launch task that consumes
// them come with the start-up sequence.

#include <string>

#include "engine/SceneObject.h"

namespace vta {

class Bootstraper : public engine::Component {
 public:
  // A parental-dashboard link that arrived while starting.
  std::string PerformRegisterURL;
  // A QR code to open once start-up is done.
  std::string ContentToOpen;
};

}  // namespace vta
