#pragma once
// The daily scan screen's view: the scan frame over the camera picture, the card scanner's callbacks for
// any character, the found effects, and the prize: a sticker pack, or stars when that genre's page is
// full. On old devices (the fallback scene) a random character is found 5 s after the screen opens.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "musicgame/app/Types.h"
#include "musicgame/scan/CardScanViews.h"
#include "musicgame/scan/View_Scanner.h"
#include "studiokit/ui/UIView.h"

namespace Tessant::Gnombles {

class StarPanel;
class StickerPack;

class View_DailyScan : public StudioKit::Music::UIView, public DailyCardScanView, public TinyGnomblesMaterials {
 public:
  static constexpr float kFakeScanDelay = 5.0f;

  engine::Ref<engine::SceneObject> markerMask;
  engine::Ref<engine::Button> focusButton, backButton;
  std::shared_ptr<engine::AudioClip> audioMarkerFound;
  std::vector<engine::Ref<engine::ParticleSystem>> particles;
  std::vector<engine::Ref<Firework>> fireworks;
  engine::Ref<engine::Renderer> tinyGnomblesRenderer;
  engine::Ref<engine::SceneObject> stickerPanel;
  engine::Ref<StickerPack> stickerPack;
  engine::Ref<StarPanel> starPanel;
  // Told when the sticker found could not be saved (the pack stays closed); confirming it leaves the screen.
  engine::Ref<StudioKit::Music::UIPopup> saveErrorPopup;

  engine::Signal<> onFocusTap, onBackTap;
  engine::Signal<GnombleType> onGnombleFound;

  void ExtendStart() override;

  void OnLumivaFound() override { OnGnombleFound(GnombleType::Lumiva); }
  void OnTovrinFound() override { OnGnombleFound(GnombleType::Tovrin); }
  void OnParskoFound() override { OnGnombleFound(GnombleType::Parsko); }
  void OnZandelFound() override { OnGnombleFound(GnombleType::Zandel); }
  void OnOrbiskFound() override { OnGnombleFound(GnombleType::Orbisk); }
  void OnWenloFound() override { OnGnombleFound(GnombleType::Wenlo); }
  void OnElgarodFound() override { OnGnombleFound(GnombleType::Elgarod); }
  void OnIsmiraFound() override { OnGnombleFound(GnombleType::Ismira); }
  // Starts the found sequence for any character.
  void OnGnombleFound(GnombleType gnombleType);
  // Cards count once the screen's state listens (a card held up behind the loading screen would be lost).
  bool LooksForCards() const override { return m_looking; }
  void SetLookingForCards(bool looking) { m_looking = looking; }

  void PlayEffectMarkerFound();
  void SetParticlesMaterial(GnombleType gnombleType);
  // The fallback scene's fake find (the name is the system's own).
  void CheckForFakAR();

  StickerPack* GetStickerPack() const { return stickerPack.Get(); }
  engine::SceneObject* GetStickerPanel() const { return stickerPanel.Get(); }
  StarPanel* GetStarPanel() const { return starPanel.Get(); }
  engine::SceneObject* GetMarkerMask() const { return markerMask.Get(); }

 private:
  engine::Routine FoundSequence(GnombleType gnombleType);
  bool m_looking = false;
};

}  // namespace Tessant::Gnombles
