#pragma once
// How the camera service is opened: scanning a code, or running a surprise's AR game.

#include <any>
#include <functional>
#include <string>
#include <utility>

#include "appbase/model/IAppServiceContext.h"
#include "engine/device/screen/ScreenOrientation.h"

namespace vta {

enum class CamServiceMode : int {
  QRScan = 0,  // scan a code
  ARGame = 1,  // a surprise's AR game; the payload is an ARGameStartParameters
  DeepLink = 2,
};

// The payload of the ARGame mode.
struct ARGameStartParameters {
  int SurpriseID = 0;
  // Open on the camera-feed fallback view instead of AR.
  bool ForceFallback = false;
  // Skip the surprise's unlock animation.
  bool BypassUnlock = false;
};

class CamServiceContext : public IAppServiceContext {
 public:
  using ExitCallback = std::function<void()>;
  using ScanSuccessCallback = std::function<void(const std::string& code)>;

  CamServiceContext(ExitCallback onExit, ScanSuccessCallback onScanSuccessExit, CamServiceMode mode,
                    std::any payload)
      : OnExit(std::move(onExit)),
        OnScanSuccessExit(std::move(onScanSuccessExit)),
        Mode(mode),
        Payload(std::move(payload)) {}

  ExitCallback OnExit;
  ScanSuccessCallback OnScanSuccessExit;
  CamServiceMode Mode;
  // For ARGame a std::shared_ptr<ARGameStartParameters>; empty otherwise.
  std::any Payload;
  // Not set by the constructor.
  engine::ScreenOrientation CallerOrientation = engine::ScreenOrientation::LandscapeLeft;
};

}  // namespace vta
