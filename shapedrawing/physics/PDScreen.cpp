/*
 * Connects the screen's buttons, sounds and animations to the activity through dispatched actions.
 * Button clicks and the intro animation send actions out, while the top bar and the sound player
 * react to those that reach their Refresh. The reset button's visibility follows the store's count
 * of active shapes, read again whenever an action suggests it has changed.
 */
#include "shapedrawing/physics/PDScreen.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/controls/Button.h"
#include "shapedrawing/engine/PDDrawingManager.h"
#include "shapedrawing/physics/PDHost.h"

namespace VTPhysicsDrawings {

// ---- top bar ----

void PDTopLayerRenderer::Start() {
  PDStoreObserver::Start();
  if (auto* reset = _ResetBtn.Get()) {
    reset->Object().SetActive(false);
    reset->onClick.AddListener([this] { OnResetClicked(); });
  }
  if (auto* close = _CloseBtn.Get()) {
    close->Object().SetActive(true);
    close->onClick.AddListener([this] { OnCloseClicked(); });
  }
}

void PDTopLayerRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (Flux::Is<PDShapeCreated>(refreshEvent)) {
    UpdateResetButton();
  } else if (auto shot = Flux::As<PDPlayAudioShot>(refreshEvent); shot && shot->Type == PDAudioType::Explosion) {
    UpdateResetButton();
  }
}

void PDTopLayerRenderer::UpdateResetButton() {
  auto* reset = _ResetBtn.Get();
  if (!reset || !PDStore::InstanceExists()) return;
  reset->Object().SetActive(PDStore::Instance()->CurrentActiveShapes() > 0);
}

void PDTopLayerRenderer::PlayTap() {
  if (auto* tap = _TapAudioSource.Get(); tap && tap->clip) tap->PlayOneShot(tap->clip);
}

void PDTopLayerRenderer::OnResetClicked() {
  PlayTap();
  PDDispatcher::Instance().Dispatch(std::make_shared<PDReset>());
  if (auto* reset = _ResetBtn.Get()) reset->Object().SetActive(false);
}

void PDTopLayerRenderer::OnCloseClicked() {
  PlayTap();
  PDDispatcher::Instance().Dispatch(std::make_shared<PDReset>());
  int created = 0;
  // The count has to be read before Dispose, while the store can still supply the manager. Without
  // a store or manager, zero is reported.
  if (PDStore::InstanceExists()) {
    PDStore* store = PDStore::Instance();
    if (auto* manager = store->DrawingManager()) created = manager->CloneNumber();
    TrackAnalyticsEvent("Total Created Shapes", std::to_string(created));
    store->Dispose();
  } else {
    TrackAnalyticsEvent("Total Created Shapes", std::to_string(created));
  }
  CloseExternalApp();
}

// ---- sounds ----

std::shared_ptr<engine::AudioClip> PDAudioPlayer::ClipOf(PDAudioType type) const {
  switch (type) {
    case PDAudioType::Draw: return _Draw;
    case PDAudioType::Transformation: return _Transformation;
    case PDAudioType::Explosion: return _Explosion;
  }
  return nullptr;
}

void PDAudioPlayer::PlayShot(engine::AudioSource* once, engine::AudioSource* loop,
                             std::shared_ptr<engine::AudioClip> clip, bool looping) {
  if (looping) {
    if (!loop) return;
    if (clip) loop->clip = std::move(clip);
    loop->Play();
  } else if (once && clip) {
    once->PlayOneShot(clip);
  }
}

void PDAudioPlayer::StopShot(engine::AudioSource* loop, const std::shared_ptr<engine::AudioClip>& clip) {
  // Clips are compared by identity, so a late stop cannot silence a newer loop: if Transformation
  // has replaced Draw on the source, stopping Draw does nothing.
  if (loop && loop->IsPlaying() && clip && loop->clip == clip) loop->Stop();
}

void PDAudioPlayer::Refresh(Flux::EventPtr refreshEvent) {
  if (auto play = Flux::As<PDPlayAudioShot>(refreshEvent))
    PlayShot(_AudioSource.Get(), _AudioSourceLoop.Get(), ClipOf(play->Type), play->Loop);
  else if (auto stop = Flux::As<PDStopAudioShot>(refreshEvent))
    StopShot(_AudioSourceLoop.Get(), ClipOf(stop->Type));
}

// ---- intro and animation events ----

void PDIntroAnimNotifier::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo& info, int) {
  if (info.normalizedTime < Threshold || _Notified) return;
  // Set before dispatching and never cleared, so each notifier sends the action once, even if the
  // state goes on or is played again.
  _Notified = true;
  PDDispatcher::Instance().Dispatch(std::make_shared<PDBackgroundAnimFinished>());
}

void PDAnimationEventListener::ExecuteAction(int i) {
  // Indexes outside the list and empty entries are ignored; calling an empty std::function would
  // throw.
  if (i < 0 || i >= static_cast<int>(Actions.size()) || !Actions[static_cast<size_t>(i)]) return;
  Actions[static_cast<size_t>(i)]();
}

}  // namespace VTPhysicsDrawings
