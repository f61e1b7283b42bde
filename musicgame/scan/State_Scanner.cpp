#include "musicgame/scan/State_Scanner.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/device/system/SystemInfo.h"
#include "engine/ui/Text.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/app/StarEconomy.h"
#include "musicgame/scan/View_Scanner.h"
#include "studiokit/fade/Faders.h"

namespace Tessant::Gnombles {

std::optional<int> State_ScannerLoader::ApiLevel(const std::string& operatingSystem) {
  const size_t dash = operatingSystem.find('-');
  if (dash == std::string::npos) return std::nullopt;
  const std::string digits = operatingSystem.substr(dash + 1, 3);
  size_t at = 0;
  while (at < digits.size() && std::isspace(static_cast<unsigned char>(digits[at]))) ++at;
  size_t end = at;
  while (end < digits.size() && std::isdigit(static_cast<unsigned char>(digits[end]))) ++end;
  if (end == at) return std::nullopt;
  for (size_t rest = end; rest < digits.size(); ++rest)
    if (!std::isspace(static_cast<unsigned char>(digits[rest]))) return std::nullopt;
  return std::stoi(digits.substr(at, end - at));
}

void State_ScannerLoader::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) {
  // A system that names no API level is no old Android device: it gets the camera scene.
  const std::optional<int> level = ApiLevel(engine::SystemInfo::OperatingSystem());
  const bool fake = level && *level <= 20;
  sceneToLoad = fake ? fakeArScene : realArScene;
  if (ApplicationController* app = ApplicationController::Instance()) app->SetIsFakeScan(fake);
  FSM_SceneLoader::OnStateEnter(animator, info, layer);
}

int State_Scanner::GetGnombleCost() const {
  ApplicationController* app = ApplicationController::Instance();
  const InstrumentData* current = app ? app->GetCurrentInstrumentData() : nullptr;
  return current ? StarEconomy::GnombleCost(*app, *current) : 0;
}

void State_Scanner::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) {
  viewScanner = EnterScreen<View_Scanner>(animator, info, layer);
  View_Scanner* view = viewScanner;
  ApplicationController* app = ApplicationController::Instance();
  if (!view || !app) return;
  view->SetTutorialUIEnabled(false);
  view->SetTutorialPopupEnabled(true);
  view->SetTutorialEnabled(!app->GetPersistentData().tutorialCompleted);
  view->SetParticlesMaterial(app->CurrentInstrument());
  if (engine::Text* text = view->GetUnlockWithStarsText()) text->text = std::to_string(GetGnombleCost());

  auto& s = m_subscriptions;
  s.push_back(view->onFocusTap.ConnectScoped([this] { OnFocusTap(); }));
  s.push_back(view->OnHomeSelected.ConnectScoped([this] { OnHomeSelected(); }));
  s.push_back(view->OnMarkerDetected.ConnectScoped([this] { OnMarkerDetected(); }));
  s.push_back(view->OnGnombleScanned.ConnectScoped([this] { OnGnombleScanned(); }));
  s.push_back(view->OnClosePopup.ConnectScoped([this] { OnClosePopup(); }));
  s.push_back(view->onUnlockWithStars.ConnectScoped([this] { OnStarSelected(); }));
  // A card held up while the loading screen was still going counts as soon as the screen is there.
  if (view->Scanned()) OnGnombleScanned();
}

void State_Scanner::OnHomeSelected() {
  Leave([this] { TransitionHome(); });
}

void State_Scanner::OnMarkerDetected() {
  if (StudioKit::AudioFader* music = MusicFader()) music->MusicVariationStart();
}

void State_Scanner::OnGnombleScanned() {
  ApplicationController* app = ApplicationController::Instance();
  if (!app) return;
  app->SetUnlockWithStars(false);
  // The scanned character is saved before it is celebrated, as a bought one is: when it cannot be kept
  // (the save file could not be read this run, or the write failed) the child is told and may try again.
  if (!app->KeepUnlocked(app->CurrentInstrument())) {
    engine::Log::Error("Gnombles: the scanned character could not be saved; it stays locked");
    if (View_Scanner* view = viewScanner) view->ScanNotKept();
    return;
  }
  Leave([this] { GoForward(); });
}

void State_Scanner::OnClosePopup() {
  if (View_Scanner* view = viewScanner) {
    view->SetTutorialPopupEnabled(false);
    view->SetTutorialUIEnabled(true);
    // The tour's arrow pointed at the hint's button; the card is next.
    if (StudioKit::Music::ViewTutorial* tour = view->GetTutorial())
      if (engine::SceneObject* arrow = tour->GetArrowObject()) arrow->SetActive(false);
    view->CheckForFakAR();
  }
}

void State_Scanner::OnStarSelected() {
  ApplicationController* app = ApplicationController::Instance();
  View_Scanner* view = viewScanner;
  InstrumentData* current = app ? app->GetCurrentInstrumentData() : nullptr;
  if (!view || !current) return;
  switch (StarEconomy::PayForGnomble(*app, *current)) {
    case StarEconomy::Purchase::Paid: break;
    case StarEconomy::Purchase::TooFewStars:
      if (view->GetNotEnoughPanel()) view->GetNotEnoughPanel()->Show();
      if (view->GetNotEnoughPopup()) view->GetNotEnoughPopup()->Show();
      return;
    case StarEconomy::Purchase::NotSaved:
      // The child is told that nothing was bought; the stars stay where they were.
      if (view->saveErrorPopup) view->saveErrorPopup->Show();
      return;
  }
  Leave([this] { GoForward(); });
}

void State_Scanner::ExtendExit() {
  m_subscriptions.clear();
  viewScanner = nullptr;
}

}  // namespace Tessant::Gnombles
