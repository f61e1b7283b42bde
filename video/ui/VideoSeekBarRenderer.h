#pragma once
// The player's time line: a slider that follows playback and seeks when let go, and the elapsed and total
// time as "mm:ss / mm:ss". Its value is the position the player saves for the clip.

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/events/EventHandlers.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "video/model/VideoStore.h"

namespace engine {
class MoviePlayer;
class Slider;
class Text;
}  // namespace engine

namespace vta {

class VideoRenderer;

class VideoSeekBarRenderer : public Flux::FluxStoreRenderer<VideoStore>,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler,
                             public engine::IPointerEnterHandler,
                             public engine::IPointerExitHandler {
 public:
  // Set in the scene.
  engine::Ref<engine::Slider> m_Slider;
  engine::Ref<engine::Text> m_CurrentTime;
  engine::Ref<engine::Text> m_CurrentTimeShadow;
  engine::Ref<vta::VideoRenderer> m_VideoRenderer;

  // Run time.
  engine::Ref<engine::MoviePlayer> m_PlayerCtrl;
  bool m_VideoIsReady = false;
  bool m_Update = true;
  bool m_ResumeAfterSeek = false;  // the clip played when the finger went down on the bar

  // "{0:D2}:{1:D2}" of whole minutes and seconds.
  static std::string FormatTime(int milliseconds);

  void Start() override;
  void Update() override;
  void Refresh(Flux::EventPtr refreshEvent) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

  float GetSliderValue() const;

 private:
  void ShowTimes(const std::string& text);
  // The slider and the times from the player's position.
  void FollowPlayer();
  // The movie player's position as a fraction of its length.
  float PlayerFraction() const;
};

}  // namespace vta
