/*
 * Plays the pack's burst as one timed chain: a press starts the animation and the Reveal
 * coroutine, which shows the sticker and then raises the burst signal. A tap on the shown sticker
 * raises onStickerSelected and hides the sticker again. The picture comes from the owner through
 * SetSticker.
 */
#include "musicgame/album/StickerPack.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/media/images/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "studiokit/app/HostResources.h"

namespace Tessant::Gnombles {

void StickerPack::Awake() {
  // Hidden as soon as the pack is shown: the frame the panel appears in draws the pack alone.
  if (sticker) sticker->Object().SetActive(false);
}

void StickerPack::Start() {
  if (stickerButton) stickerButton->onClick.AddListener([this] { SelectSticker(); });
}

void StickerPack::OnPackPressed() {
  if (animator) animator->SetTrigger("Explode");
  // Stops a running reveal first, so a second press cannot lead to two reveals and two burst
  // signals.
  StopCoroutine(m_reveal);
  m_reveal = StartCoroutine(Reveal());
}

// With packExplosionTime at 1.5 the sticker appears after 1.5 seconds and the burst is reported
// after 3.
engine::Routine StickerPack::Reveal() {
  engine::WaitForSeconds first{packExplosionTime};
  co_yield first;
  UnlockSticker();
  engine::WaitForSeconds second{packExplosionTime};
  co_yield second;
  onPackExplostion();
}

void StickerPack::SetSticker(const std::string& sprite) {
  if (!sticker) return;
  // A picture that fails to load leaves the earlier one in place.
  if (std::shared_ptr<engine::Sprite> loaded = StudioKit::LoadHostSprite(sprite)) sticker->sprite = std::move(loaded);
}

engine::SceneObject* StickerPack::GetSticker() const { return sticker ? &sticker->Object() : nullptr; }

void StickerPack::UnlockSticker() {
  if (!sticker) return;
  sticker->Object().SetActive(true);
  engine::Tween::Scale(sticker->GetTransform(), 1.0f, 0.5f).SetEase(engine::Ease::OutElastic);
}

void StickerPack::SelectSticker() {
  if (audioTapButton) audioTapButton->Play();
  onStickerSelected();
  if (sticker) sticker->Object().SetActive(false);
}

void StickerPackButton::SetCost(int value) {
  const bool shown = value > 0;
  if (starCost) starCost->Object().SetActive(shown);
  if (textCost) {
    textCost->Object().SetActive(shown);
    if (shown) textCost->text = std::to_string(value);
  }
}

}  // namespace Tessant::Gnombles
