#pragma once
// A clip cell of the channel grid: its picture, a play button, a download button whose fill shows the
// offline copy's download, a fill showing how far the clip was watched, and the clip's title.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "video/model/VideoStore.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class Image;
class RawImage;
class Text;
}  // namespace engine

namespace vta {

class VideoItemCellRenderer : public Flux::FluxStoreRenderer<VideoStore> {
 public:
  static constexpr float ClickDelay = 0.5f;

  // Set in the scene.
  engine::Ref<engine::RawImage> Icon;
  engine::Ref<engine::Button> Button;
  engine::Ref<engine::Button> DownloadButton;
  engine::Ref<engine::Image> DownloadFilledStatus;
  engine::Ref<engine::Image> m_ProgressSlider;
  engine::Ref<engine::Text> Title;
  engine::Ref<engine::AudioSource> m_AudioSource;
  std::shared_ptr<engine::AudioClip> m_AudioClip;

  // Run time.
  std::shared_ptr<CatalogVideo> Item;
  std::shared_ptr<CatalogContainer> Channel;
  int VideoIndex = 0;
  bool WaitingToLoadImage = false;
  bool GetLastProgress = false;
  bool IsActive = true;
  bool SetProgress = false;

  void SetData(std::shared_ptr<CatalogVideo> clip, std::shared_ptr<CatalogContainer> channel, int index);
  void Update() override;
  void OnDisable() override;
  void Refresh(Flux::EventPtr refreshEvent) override;

  // Whether a clip cell may start a picture download in this frame; the first asking cell takes the frame.
  static bool TakeImageLoadSlot();

 private:
  engine::Routine Play();
  engine::Routine ShowProgressWhenActive();
  void Download();
  void LoadPicture();
  void ShowSavedProgress();
};

}  // namespace vta
