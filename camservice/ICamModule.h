#pragma once
// A module that the camera-service host creates for its mode: a QR scanner, or the AR or fallback view
// of a surprise.

namespace vta {

class ICamModule {
 public:
  virtual ~ICamModule() = default;
  // The service is closing: stop the camera work and hide the prompts.
  virtual void OnClose() = 0;
};

}  // namespace vta
