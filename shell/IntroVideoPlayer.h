#pragma once
// Plays the intro video of the first start over the start-up scene: the movie player renders into a
// texture shown by an image; a skip button appears a little after the picture. The video closes at its
// end, on a player error, on skip, or (when the player is not ready 5 s after Play) is abandoned.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Button;
class MoviePlayer;
class RawImage;
}  // namespace engine

namespace vta {

class IntroVideoPlayer : public engine::Component {
 public:
  static constexpr float kWatchdogSeconds = 5.0f;
  static constexpr float kImageDelaySeconds = 1.5f;
  static constexpr float kSkipDelaySeconds = 1.0f;

  // Set in the scene.
  engine::Ref<engine::MoviePlayer> m_Player;
  engine::Ref<engine::RawImage> m_ImageTarget;
  engine::Ref<engine::Button> m_SkipButton;

  // Hands the video to the player (which lets the waiting play task go on) and starts the watchdog.
  void Play(const std::string& videoURL, std::function<void()> onClose, bool canSkip);

  bool CanShow() const { return m_CanShow; }
  bool Skipped() const { return m_Skipped; }
  bool Error() const { return m_Error; }
  bool IsPlayTaskRunning() const { return m_PlayRoutine.IsRunning(); }

  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::Routine PlayRoutine();
  void Watchdog();
  void Close();
  void Subscribe();
  void DropNotifications();
  void StopAndUnload();
  void RunOnClose();

  std::function<void()> m_OnClose;
  bool m_CanShow = false;
  bool m_CanSkip = false;
  engine::TaskHandle m_PlayRoutine;
  bool m_Skipped = false;
  bool m_Error = false;
  bool m_Closed = false;
  int m_readyId = 0, m_endId = 0, m_errorId = 0;
  bool m_subscribed = false;
};

}  // namespace vta
