/*
 * Turns a found character into the daily scan's show. A card callback or the delayed fake find
 * enters OnGnombleFound, whose coroutine plays the effects, waits out the sound, gives the
 * particles the character's material, sets off the fireworks and only then raises onGnombleFound.
 * The button listeners just pass taps on as signals.
 */
#include "musicgame/scan/View_DailyScan.h"

#include "engine/audio/AudioClip.h"
#include "engine/math/Random.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Renderer.h"
#include "engine/ui/controls/Button.h"
#include "musicgame/app/ApplicationController.h"

namespace Tessant::Gnombles {

void View_DailyScan::ExtendStart() {
  if (focusButton) focusButton->onClick.AddListener([this] { onFocusTap(); });
  if (backButton) backButton->onClick.AddListener([this] { onBackTap(); });
}

void View_DailyScan::OnGnombleFound(GnombleType gnombleType) { StartCoroutine(FoundSequence(gnombleType)); }

engine::Routine View_DailyScan::FoundSequence(GnombleType gnombleType) {
  PlayEffectMarkerFound();
  // Without a clip the wait is zero seconds and the sequence runs on.
  engine::WaitForSeconds sound{audioMarkerFound ? audioMarkerFound->Length() : 0.0f};
  co_yield sound;
  SetParticlesMaterial(gnombleType);
  engine::Routine bursts = ExplodeFireworks(fireworks);
  co_yield bursts;
  onGnombleFound(gnombleType);
}

void View_DailyScan::PlayEffectMarkerFound() { PlayFoundEffects(particles, audioMarkerFound); }

void View_DailyScan::SetParticlesMaterial(GnombleType gnombleType) {
  std::shared_ptr<engine::Material> material = Of(gnombleType);
  // A character with no material, such as None, leaves the renderer as it is.
  if (material && tinyGnomblesRenderer) tinyGnomblesRenderer->SetSharedMaterial(std::move(material));
}

void View_DailyScan::CheckForFakAR() {
  ApplicationController* app = ApplicationController::Instance();
  if (!app || !app->IsFakeScan()) return;
  Invoke(
      [this] {
        // Instruments 1 to 8 with equal chance, then the character that plays it.
        const auto instrument = static_cast<InstrumentType>(engine::Random::Range(0, 8) + 1);
        OnGnombleFound(Utils::FromInstrumentToGnomble(instrument));
      },
      kFakeScanDelay);
}

}  // namespace Tessant::Gnombles
