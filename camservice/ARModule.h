#pragma once
// The AR presentation of a surprise: voice prompts guide the child while rays from the screen centre
// look for a surface (the light and flat hints alternate every 12 s until one is found); the island
// board is placed at the found point, the surprise revealed and its game started. From then on, once a
// second, it checks that AR still works (a dark camera for 5 s, a device lying flat for 8 s, the camera
// within 0.1 of the board's anchor) and otherwise reopens the service in the fallback view, once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "camservice/ARBaseModule.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"

namespace engine {
class Texture2D;
}

namespace vta {

enum class ARValidationType : int { Idle = 0, Ready = 1, Processing = 2 };

class ARModule : public ARBaseModule {
 public:
  static constexpr int SurfaceSamples = 10;
  static constexpr float SurfaceScanInterval = 0.1f;
  static constexpr float HintInterval = 12.0f;
  static constexpr float FindSurfaceMinWait = 3.0f;
  static constexpr float GreatJobMinWait = 2.0f;
  static constexpr float BoardMinWait = 2.5f;
  static constexpr float FlatAttitudeY = 0.05f;
  static constexpr float TooCloseDistance = 0.1f;

  engine::Ref<engine::Camera> ARCamera;
  engine::Vector3 AnchorPosition;
  bool SuggestLight = false;
  engine::Vector2 ScreenCenter;
  float LastSuggestTime = 0;
  engine::TaskHandle Suggestion;
  bool IsSuggestionActive = false;
  engine::Ref<engine::SceneObject> SurpriseInstance;
  bool AREnvironmentScanned = false;
  ARValidationType ValidationState = ARValidationType::Idle;
  float LastCheck = 0;
  float ARValidationInterval = 1.0f;
  std::shared_ptr<engine::Texture2D> Texture;
  std::vector<engine::Color32> CamPixels;
  float DarkPixelsTimeStart = 0;
  float DeviceHorizontalStart = 0;
  float DarkPixelsMaxTime = 5.0f;
  int DarkPixelsThreshold = 10;
  float DeviceHorizontalMaxTime = 8.0f;

  void SetARView(engine::Camera* arCamera) override;
  void Initialize() override;
  void OnClose() override;
  void OnGameComplete() override;
  // Leaves AR for the fallback view (the first call only), reporting `label`.
  void OnARInvalidated(const std::string& label);

  void OnDestroy() override;

 protected:
  void OnGameStarted() override { ValidationState = ARValidationType::Ready; }

 private:
  engine::Routine FloorStage();
  engine::Routine SurfaceScan();
  engine::Routine HintLoop();
  engine::Routine BoardStage();
  engine::Routine Validate();
  void OnCameraFrame();
  void StopListening();
  bool IsDark(const engine::Color32& pixel) const;

  engine::Connection m_FrameConnection;
};

}  // namespace vta
