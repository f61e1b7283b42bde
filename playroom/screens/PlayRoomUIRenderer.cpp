/*
 * Connects the overlay's buttons to their actions and fits the overlay to the room's state. Start
 * binds the buttons, places the avatar and asks for the tips; after that Refresh reacts to state
 * changes by hiding or blocking buttons and closing the menu. The handlers themselves do little
 * beyond passing the tap on to the camera, the dispatcher or a content opener.
 */
#include "playroom/screens/PlayRoomUIRenderer.h"

#include "appbase/dialogs/MainMenuOverlay.h"
#include "appbase/dialogs/MessageBox.h"
#include "appbase/dialogs/VTClicktip.h"
#include "services/avatargallery/AvatarFigure.h"
#include "content/manager/AppServiceManager.h"
#include "content/manager/ContentManager.h"
#include "content/hub/HubButtons.h"
#include "content/manager/ParentalAreaEntry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "playroom/PlayRoomActions.h"
#include "playroom/PlayRoomStore.h"
#include "playroom/navigation/PlayRoomCameraNavigation.h"
#include "services/accounts/AvatarModelType.h"
#include "services/accounts/Child.h"
#include "services/analytics/OrdrixTracker.h"
#include "services/userstore/UserStore.h"

namespace vta {

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void PlayRoomUIRenderer::Start() {
  FluxStoreRenderer::Start();
  engine::Ref<PlayRoomUIRenderer> self(this);
  // The listener holds a Ref and looks the renderer up at click time, so a tap is dropped when the
  // renderer is no longer there. A button left unset is skipped.
  auto bind = [self](engine::Ref<engine::Button>& button, void (PlayRoomUIRenderer::*handler)()) {
    if (button)
      button->onClick.AddListener([self, handler] {
        if (PlayRoomUIRenderer* r = self.Get()) (r->*handler)();
      });
  };
  bind(_HomeButton, &PlayRoomUIRenderer::OnHomeButtonClicked);
  bind(_QRButton, &PlayRoomUIRenderer::OnQRButtonClicked);
  bind(_AvatarButton, &PlayRoomUIRenderer::OnAvatarButtonClicked);
  bind(_LeftArrowButton, &PlayRoomUIRenderer::OnLeftArrowClicked);
  bind(_RightArrowButton, &PlayRoomUIRenderer::OnRightArrowClicked);
  bind(_ParentalDashboardButton, &PlayRoomUIRenderer::OnParentalDashboardClicked);
  LoadAvatar();
  StartCoroutine(ShowOnBoarding());
}

void PlayRoomUIRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (!Flux::Is<PlayRoomStateChanged>(refreshEvent)) return;
  // The menu opens over the room with buttons of its own: the room's buttons, its caption and its bubbles
  // step aside rather than stand dead under it.
  const bool menuOver = PlayRoomStore::Instance()->State() == PlayRoomState::MainMenu;
  SetActive(_ButtonsContainer, !menuOver);
  SetActive(_Bubbles, !menuOver);
  if (PlayRoomStore::Instance()->State() == PlayRoomState::None) {
    MainMenuOverlay* menu = MainMenuOverlay::Current();
    if (menu && menu->Shown()) menu->Hide();
    // The blocker comes off again once the room is idle, so its buttons take taps.
    SetActive(_ButtonsBlocker, false);
    // The tips are asked for again on each return to idle, as well as from Start.
    StartCoroutine(ShowOnBoarding());
  } else {
    // Covers every state but None, the main menu included, so taps cannot reach the room's buttons
    // while something else is going on.
    SetActive(_ButtonsBlocker, true);
  }
}

void PlayRoomUIRenderer::LoadAvatar() {
  std::string model;
  if (AppServiceManager::HasInstance())
    if (std::shared_ptr<Child> child = Child::Current())
      model = AppServiceManager::Instance()->GetSimpleAvatar(static_cast<AvatarModelType>(child->AvatarID()));
  // The model stays empty when there is no service, no current child or no model for the avatar;
  // the container is then hidden rather than left bare.
  if (model.empty()) {
    SetActive(_AvatarContainer, false);
    return;
  }
  PlaceAvatarModel(model, _AvatarContainer.Get());
}

void PlayRoomUIRenderer::OnHomeButtonClicked() {
  // An open click-tip is closed first so it does not stay over the menu.
  if (VTClicktip::HasInstance() && VTClicktip::Instance()->IsActive()) VTClicktip::Instance()->Close();
  // The state request goes out before the menu is shown, because Refresh hides a shown menu
  // whenever it sees a change to None.
  VTDispatcher::Instance().Dispatch(std::make_shared<PlayRoomOpenMap>());
  if (MainMenuOverlay* menu = MainMenuOverlay::Current()) menu->Show();
}

void PlayRoomUIRenderer::OnQRButtonClicked() {
  // The callback given to the scanner leads back into the play room.
  OpenQRScanner("Playroom", [] { ContentManager::OpenContent(ContentType::PlayRoom, "", "", "", {}); });
}

void PlayRoomUIRenderer::OnAvatarButtonClicked() { ContentManager::OpenAvatarGallery({}); }
void PlayRoomUIRenderer::OnLeftArrowClicked() {
  if (_CameraNavigation) _CameraNavigation->GoToPreviousWaypoint();
}
void PlayRoomUIRenderer::OnRightArrowClicked() {
  if (_CameraNavigation) _CameraNavigation->GoToNextWaypoint();
}
void PlayRoomUIRenderer::OnParentalDashboardClicked() { OpenParentalAreaBehindGate(); }

engine::Routine PlayRoomUIRenderer::ShowOnBoarding() { return ShowQRAndMapTips(_CanvasRoot, _QRButton, _HomeButton); }

}  // namespace vta
