#pragma once
// The scan-to-unlock screen's view: the card scanner's callbacks for the character being unlocked, the
// found effects and fireworks, the tutorial popup, the unlock-with-stars button, the not-enough-stars
// popup, and the timed fake scan of the fallback scene.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "musicgame/app/Types.h"
#include "musicgame/scan/CardScanViews.h"
#include "studiokit/ui/Popup.h"
#include "studiokit/ui/UIObject.h"
#include "studiokit/ui/UIView.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class Material;
class ParticleSystem;
class Renderer;
class Text;
}

namespace Tessant::Gnombles {

class Firework;

// The particle materials of the eight characters.
struct TinyGnomblesMaterials {
  std::shared_ptr<engine::Material> tinyGnomblesLumivaMaterial, tinyGnomblesTovrinMaterial,
      tinyGnomblesParskoMaterial, tinyGnomblesZandelMaterial, tinyGnomblesOrbiskMaterial, tinyGnomblesWenloMaterial,
      tinyGnomblesElgarodMaterial, tinyGnomblesIsmiraMaterial;
  // The character's material, or null.
  std::shared_ptr<engine::Material> Of(GnombleType gnomble) const;
};

class View_Scanner : public StudioKit::Music::UIView, public CardScanView, public TinyGnomblesMaterials {
 public:
  // Seconds after the tutorial popup closes at which the fake scan finds the card.
  static constexpr float kFakeScanDelay = 5.0f;

  engine::Ref<engine::AudioSource> audioTapButton, audioTapScreen;
  std::shared_ptr<engine::AudioClip> audioMarkerFound;
  std::vector<engine::Ref<engine::ParticleSystem>> particles;
  std::vector<engine::Ref<Firework>> fireworks;
  engine::Ref<engine::SceneObject> tutorialPopup;
  std::vector<engine::Ref<engine::SceneObject>> tutorialUI;
  engine::Ref<engine::Renderer> tinyGnomblesRenderer;
  engine::Ref<engine::Text> unlockWithStarsText;
  engine::Ref<engine::Button> unlockWithStarsButton;
  engine::Ref<StudioKit::Music::UIObject> notEnoughPanel;
  engine::Ref<StudioKit::Music::UIPopup> notEnoughPopup;
  // Told when a purchase or a scanned card could not be saved (nothing unlocked, no star spent).
  engine::Ref<StudioKit::Music::UIPopup> saveErrorPopup;

  engine::Signal<> onFocusTap, OnHomeSelected, OnMarkerDetected, OnGnombleScanned, OnClosePopup, onUnlockWithStars;

  void ExtendStart() override;
  void SetParticlesMaterial(InstrumentType instrument);
  // The found sequence has ended (the card counts as scanned), also before a state listened.
  bool Scanned() const { return m_scanned; }
  void SetTutorialPopupEnabled(bool enabled);
  void SetTutorialUIEnabled(bool enabled);
  void OnFocusTap();

  // The card scanner's callbacks: only the current instrument's character counts.
  void LumivaFound() override { FoundIfCurrent(GnombleType::Lumiva); }
  void TovrinFound() override { FoundIfCurrent(GnombleType::Tovrin); }
  void ParskoFound() override { FoundIfCurrent(GnombleType::Parsko); }
  void ZandelFound() override { FoundIfCurrent(GnombleType::Zandel); }
  void OrbiskFound() override { FoundIfCurrent(GnombleType::Orbisk); }
  void WenloFound() override { FoundIfCurrent(GnombleType::Wenlo); }
  void ElgarodFound() override { FoundIfCurrent(GnombleType::Elgarod); }
  void IsmiraFound() override { FoundIfCurrent(GnombleType::Ismira); }
  // Cards count once the hint popup (and any save error popup) has been dismissed.
  bool LooksForCards() const override;

  // Switches the view off, raises OnMarkerDetected and runs the found sequence on the controller.
  void GnombleFound();
  // The scanned card's unlock could not be saved: the view comes back with the save error popup, and
  // looks for cards again once the popup is closed.
  void ScanNotKept();
  void DetectMarker() { OnMarkerDetected(); }
  void PlayEffectMarkerFound();
  void SelectHome();
  void SelectClosePopup();
  // The fallback scene's fake scan (the name is the system's own).
  void CheckForFakAR();

  engine::Text* GetUnlockWithStarsText() const { return unlockWithStarsText.Get(); }
  StudioKit::Music::UIObject* GetNotEnoughPanel() const { return notEnoughPanel.Get(); }
  StudioKit::Music::UIPopup* GetNotEnoughPopup() const { return notEnoughPopup.Get(); }

 private:
  void FoundIfCurrent(GnombleType gnomble);
  engine::Routine FoundSequence();

 private:
  bool m_scanned = false;
};

// Plays the found effects: every particle system, and the found sound once through the audio manager.
void PlayFoundEffects(const std::vector<engine::Ref<engine::ParticleSystem>>& particles,
                      const std::shared_ptr<engine::AudioClip>& sound);
// Each firework in turn, half a second apart (also after the last one).
engine::Routine ExplodeFireworks(std::vector<engine::Ref<Firework>> fireworks);

}  // namespace Tessant::Gnombles
