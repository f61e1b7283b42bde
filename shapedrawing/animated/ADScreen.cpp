/*
 * Turns the store's events into sound and animation, and the top bar's taps into actions. The
 * observers receive events through Refresh and ignore those they have no use for. Taps go the
 * other way: they dispatch ADReset, and the paper sheet answers that event with its change
 * animation.
 */
#include "shapedrawing/animated/ADScreen.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "shapedrawing/physics/PDHost.h"

namespace VTAnimatedDrawings {

// ---- sounds ----

std::shared_ptr<engine::AudioClip> ADAudioPlayer::ClipOf(ADAudioType type) const {
  switch (type) {
    case ADAudioType::Draw: return _Draw;
    case ADAudioType::Transformation: return _Transformation;
    case ADAudioType::Explosion: return _Explosion;
  }
  return nullptr;
}

void ADAudioPlayer::Refresh(Flux::EventPtr refreshEvent) {
  using VTPhysicsDrawings::PDAudioPlayer;
  if (auto play = Flux::As<ADPlayAudioShot>(refreshEvent))
    PDAudioPlayer::PlayShot(_AudioSource.Get(), _AudioSourceLoop.Get(), ClipOf(play->Type), play->Loop);
  else if (auto stop = Flux::As<ADStopAudioShot>(refreshEvent))
    PDAudioPlayer::StopShot(_AudioSourceLoop.Get(), ClipOf(stop->Type));
}

// ---- the finished drawing's picture ----

void ADTemplateRenderer::Refresh(Flux::EventPtr refreshEvent) {
  auto loaded = Flux::As<ADDrawingLoaded>(refreshEvent);
  if (!loaded) return;
  if (auto* image = _Template.Get()) image->sprite = loaded->Template;
  if (auto* animator = _Animator.Get()) animator->SetBool(Hidden, false);
  // The earlier timer must go first. After loads at 0 s and 1 s, it would otherwise hide the
  // second picture at 1.5 s instead of 2.5 s.
  _hide.Stop();
  _hide = StartCoroutine(HideLater());
}

engine::Routine ADTemplateRenderer::HideLater() {
  co_yield engine::WaitForSeconds{ShowSeconds};
  if (auto* animator = _Animator.Get()) animator->SetBool(Hidden, true);
}

// ---- the paper sheet ----

void ADPaperSheetRenderer::Start() {
  if (auto* animator = _Animator.Get()) animator->SetBool(SheetDown, false);
  ADStoreObserver::Start();
}

void ADPaperSheetRenderer::Refresh(Flux::EventPtr refreshEvent) {
  auto* animator = _Animator.Get();
  if (!animator) return;
  if (Flux::Is<ADDrawingComplete>(refreshEvent)) {
    animator->SetBool(SheetDown, true);
  } else if (Flux::Is<ADChangeDrawing>(refreshEvent) || Flux::Is<ADReset>(refreshEvent)) {
    if (animator->GetBool(SheetDown)) animator->SetBool(SheetDown, false);
    // Fires even when the sheet was already up, so turning an unfinished page is animated too.
    animator->SetTrigger(ChangeDrawing);
  }
}

// ---- top bar ----

void ADTopLayerRenderer::Start() {
  ADStoreObserver::Start();
  if (auto* reset = _ResetBtn.Get()) {
    reset->Object().SetActive(true);
    reset->onClick.AddListener([this] { OnResetClicked(); });
  }
  if (auto* close = _CloseBtn.Get()) {
    close->Object().SetActive(true);
    close->onClick.AddListener([this] { OnCloseClicked(); });
  }
}

void ADTopLayerRenderer::PlayTap() {
  if (auto* tap = _TapAudioSource.Get(); tap && tap->clip) tap->PlayOneShot(tap->clip);
}

void ADTopLayerRenderer::OnResetClicked() {
  PlayTap();
  Dispatch<ADReset>();
}

// The order matters: the reset is dispatched while the store still exists, then the store is
// disposed, and the host is asked to close last.
void ADTopLayerRenderer::OnCloseClicked() {
  PlayTap();
  Dispatch<ADReset>();
  if (ADStore::InstanceExists()) ADStore::Instance()->Dispose();
  VTPhysicsDrawings::CloseExternalApp();
}

}  // namespace VTAnimatedDrawings
