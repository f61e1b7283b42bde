/*
 * Gives the scan screens their found effects and drives the unlock scan. Card callbacks pass
 * through FoundIfCurrent, which drops every character but the current instrument's; GnombleFound
 * then switches the view off and hands FoundSequence to the controller. The sequence ends by
 * setting m_scanned and raising OnGnombleScanned, and ScanNotKept takes that back.
 * PlayFoundEffects and ExplodeFireworks keep no state of their own, and the daily view uses them
 * too.
 */
#include "musicgame/scan/View_Scanner.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/media/drawing/Renderer.h"
#include "engine/ui/controls/Button.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/ui/Firework.h"
#include "studiokit/audio/AudioManager.h"

namespace Tessant::Gnombles {

std::shared_ptr<engine::Material> TinyGnomblesMaterials::Of(GnombleType gnomble) const {
  switch (gnomble) {
    case GnombleType::Lumiva: return tinyGnomblesLumivaMaterial;
    case GnombleType::Tovrin: return tinyGnomblesTovrinMaterial;
    case GnombleType::Parsko: return tinyGnomblesParskoMaterial;
    case GnombleType::Zandel: return tinyGnomblesZandelMaterial;
    case GnombleType::Orbisk: return tinyGnomblesOrbiskMaterial;
    case GnombleType::Wenlo: return tinyGnomblesWenloMaterial;
    case GnombleType::Elgarod: return tinyGnomblesElgarodMaterial;
    case GnombleType::Ismira: return tinyGnomblesIsmiraMaterial;
    case GnombleType::None: break;
  }
  return nullptr;
}

void PlayFoundEffects(const std::vector<engine::Ref<engine::ParticleSystem>>& particles,
                      const std::shared_ptr<engine::AudioClip>& sound) {
  for (const engine::Ref<engine::ParticleSystem>& system : particles)
    if (system) system->Play();
  if (sound)
    if (StudioKit::AudioManager* audio = StudioKit::AudioManager::Instance()) audio->PlayAndDestroySFX(sound);
}

// The list is taken by value, so the coroutine keeps its own copy across its waits and does not
// lean on the caller's vector. A missing firework still costs its gap: three entries take 1.5 s.
engine::Routine ExplodeFireworks(std::vector<engine::Ref<Firework>> fireworks) {
  for (const engine::Ref<Firework>& firework : fireworks) {
    if (Firework* f = firework.Get()) f->Explode();
    engine::WaitForSeconds gap{0.5f};
    co_yield gap;
  }
}

void View_Scanner::ExtendStart() {
  if (unlockWithStarsButton) unlockWithStarsButton->onClick.AddListener([this] { onUnlockWithStars(); });
}

void View_Scanner::SetParticlesMaterial(InstrumentType instrument) {
  std::shared_ptr<engine::Material> material = Of(Utils::FromInstrumentToGnomble(instrument));
  if (material && tinyGnomblesRenderer) tinyGnomblesRenderer->SetSharedMaterial(std::move(material));
}

void View_Scanner::SetTutorialPopupEnabled(bool enabled) {
  if (tutorialPopup) tutorialPopup->SetActive(enabled);
}

void View_Scanner::SetTutorialUIEnabled(bool enabled) {
  for (const engine::Ref<engine::SceneObject>& o : tutorialUI)
    if (o) o->SetActive(enabled);
}

void View_Scanner::OnFocusTap() {
  if (audioTapScreen) audioTapScreen->Play();
  onFocusTap();
}

// A popup that was never set counts as down, so it does not block the scan.
bool View_Scanner::LooksForCards() const {
  const auto up = [](const engine::SceneObject* popup) { return popup && popup->ActiveSelf(); };
  return !up(tutorialPopup.Get()) && !up(saveErrorPopup ? &saveErrorPopup->Object() : nullptr);
}

void View_Scanner::FoundIfCurrent(GnombleType gnomble) {
  ApplicationController* app = ApplicationController::Instance();
  if (app && Utils::FromInstrumentToGnomble(app->CurrentInstrument()) == gnomble) GnombleFound();
}

void View_Scanner::GnombleFound() {
  // The view goes off before the signal is raised, so listeners of OnMarkerDetected already find
  // it switched off.
  Object().SetActive(false);
  OnMarkerDetected();
  // The view is switched off now and cannot run the sequence itself.
  if (ApplicationController* app = ApplicationController::Instance()) app->StartCoroutine(FoundSequence());
}

void View_Scanner::ScanNotKept() {
  // Cleared first, so that Scanned() no longer reports this card once the view is back.
  m_scanned = false;
  Object().SetActive(true);
  SetTutorialUIEnabled(true);
  if (saveErrorPopup) saveErrorPopup->Show();
}

engine::Routine View_Scanner::FoundSequence() {
  // The controller runs this coroutine, so the view may be gone after a wait; self is tested after
  // each one before a member is touched again.
  engine::Ref<View_Scanner> self(this);
  PlayEffectMarkerFound();
  SetTutorialUIEnabled(false);
  engine::WaitForSeconds sound{audioMarkerFound ? audioMarkerFound->Length() : 0.0f};
  co_yield sound;
  if (!self) co_return;
  engine::Routine bursts = ExplodeFireworks(fireworks);
  co_yield bursts;
  if (View_Scanner* view = self.Get()) {
    view->m_scanned = true;
    view->OnGnombleScanned();
  }
}

void View_Scanner::PlayEffectMarkerFound() { PlayFoundEffects(particles, audioMarkerFound); }

void View_Scanner::SelectHome() {
  if (audioTapButton) audioTapButton->Play();
  OnHomeSelected();
}

// Raises the signal and then shows the star button; the popup itself is not switched off here.
void View_Scanner::SelectClosePopup() {
  OnClosePopup();
  if (unlockWithStarsButton) unlockWithStarsButton->Object().SetActive(true);
}

void View_Scanner::CheckForFakAR() {
  ApplicationController* app = ApplicationController::Instance();
  if (!app || !app->IsFakeScan()) return;
  Invoke([this] { Found(Utils::FromInstrumentToGnomble(ApplicationController::Instance()->CurrentInstrument())); },
         kFakeScanDelay);
}

}  // namespace Tessant::Gnombles
