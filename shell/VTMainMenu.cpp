/*
 * Runs the main menu overlay: it shows and hides the canvas, routes each hub button to a module or
 * an event, and keeps the stars, avatar and branded shortcut current. Start wires the buttons
 * once; after that Show and Hide drive everything through the Active flag and two animator bools,
 * and a completed scene load also ends in Hide. Delayed and asynchronous work re-checks its state
 * when it runs, because the menu may have been closed, reopened or destroyed meanwhile. The
 * blocker object goes on when some of the buttons are pressed, and comes off on failure or once
 * the hide delay has passed.
 */
#include "shell/VTMainMenu.h"

#include "services/accounts/AvatarLook.h"

#include "appbase/dialogs/MessageBox.h"
#include "appbase/dialogs/VTClicktip.h"
#include "appbase/dialogs/VTSceneTransitionHandler.h"
#include "appbase/localization/TextElementExt.h"
#include "services/avatargallery/AvatarFigure.h"
#include "content/manager/AppServiceManager.h"
#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "content/manager/ParentalAreaEntry.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTConstants.h"
#include "framework/App/VTDispatcher.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "services/accounts/Child.h"
#include "playroom/PlayRoomActions.h"
#include "services/parental/ParentGate.h"
#include "services/userstore/UserStore.h"
#include "services/analytics/OrdrixTracker.h"
#include "shell/navigation/AppNavigationStore.h"
#include "surpriseland/SLActions.h"

#include "content/surprises/SurpriseInfo.h"
#include "content/surprises/SurpriseStore.h"

namespace vta {

namespace {

// Passed to the message box when the camera service reports that it was not authorized.
constexpr float kMessageScale = 1.3f;
// Shown by a hub button whose module this build does not hold yet.

void SetActive(engine::SceneObject* object, bool on) {
  if (object) object->SetActive(on);
}

// Switches the whole object that carries the component, not just the component. A null reference
// is ignored, so a template may leave a field unset.
template <class T>
void SetObjectActive(T* component, bool on) {
  if (component) component->Object().SetActive(on);
}

void SetAnimatorBool(engine::Animator* animator, int hash, bool value) {
  if (animator) animator->SetBool(hash, value);
}

// Without a store the list is empty, which Show handles like a store that has no branded content.
std::vector<BrandedContentInfo> BrandedContents() {
  SurpriseStore* store = SurpriseStore::Instance();
  return store ? store->BrandedContents() : std::vector<BrandedContentInfo>{};
}

// A missing store and a failed request both reach onDone as a null sprite, so the caller needs one
// path only. With no store, onDone runs before this function returns.
void GetPromoImage(IslandType island, std::function<void(std::shared_ptr<engine::Sprite>)> onDone) {
  SurpriseStore* store = SurpriseStore::Instance();
  if (!store) {
    onDone(nullptr);
    return;
  }
  store->GetPromoImage(island, onDone, [onDone] { onDone(nullptr); });
}

}  // namespace

// Both buttons go off first, so the layout not in use stays hidden. The chosen one stays off too
// until SetButton gives it an action.
void VTIslandButton::Initialize(bool tabletLayout) {
  SetObjectActive(m_ButtonPhone.Get(), false);
  SetObjectActive(m_ButtonTablet.Get(), false);
  CurrentButton = tabletLayout ? m_ButtonTablet : m_ButtonPhone;
}

// Needs Initialize first, since CurrentButton is unset until then. Old listeners are removed so
// that a repeated call replaces the action instead of running both.
void VTIslandButton::SetButton(std::function<void()> onClick) {
  engine::Button* button = CurrentButton.Get();
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(onClick));
  button->Object().SetActive(true);
}

// Hides both containers and picks the current pair. Calling it again therefore hides a picture
// shown earlier until SetImage runs once more.
void VTIslandLogoImage::Initialize(bool tabletLayout) {
  SetActive(m_ContainerTablet.Get(), false);
  SetActive(m_ContainerPhone.Get(), false);
  CurrentPlaceholder = tabletLayout ? m_ImageTablet : m_ImagePhone;
  CurrentContainer = tabletLayout ? m_ContainerTablet : m_ContainerPhone;
}

// A null sprite clears the picture and hides its container, so an island without a promotion shows
// no empty frame.
void VTIslandLogoImage::SetImage(std::shared_ptr<engine::Sprite> promoImage) {
  if (engine::Image* image = CurrentPlaceholder.Get()) image->sprite = promoImage;
  SetActive(CurrentContainer.Get(), promoImage != nullptr);
}

// The name is hashed on the first call only; later calls return the stored value.
int VTMainMenu::s_Hub() {
  static const int hash = engine::Animator::StringToHash("Hub");
  return hash;
}

int VTMainMenu::s_Window() {
  static const int hash = engine::Animator::StringToHash("Window");
  return hash;
}

// The height check avoids a division by zero and falls back to the phone layout. The casts keep
// the fraction: 2048 by 1536 gives 1.33, where integer division would give 1.
bool VTMainMenu::IsTabletLayout() {
  const int height = engine::Screen::Height();
  if (height <= 0) return false;
  return static_cast<float>(engine::Screen::Width()) / static_cast<float>(height) < VTConstants::TabletMaxRatio;
}

void VTMainMenu::Start() {
  const bool tablet = IsTabletLayout();
  for (auto& [island, logo] : m_IslandsLogos) logo.Initialize(tablet);
  for (auto& [island, button] : m_IslandsButtons) {
    button.Initialize(tablet);
    // The lambda outlives this loop, so it captures its own copy of the key.
    const IslandType type = island;
    button.SetButton([this, type] { OnIslandClicked(type); });
  }
  auto bind = [](engine::Ref<engine::Button>& ref, std::function<void()> fn) {
    if (engine::Button* b = ref.Get()) b->onClick.AddListener(std::move(fn));
  };
  bind(m_QRButton, [this] { OnQRClicked(); });
  bind(m_ParentalButton, [this] { OnParentalClicked(); });
  bind(m_CloseMainButton, [this] { OnCloseClicked(); });
  bind(m_AvatarButton, [this] { OnAvatarClicked(); });
  bind(m_IslandsButton, [this] { OnIslandsClicked(); });
  bind(m_PlayRoomButton, [this] { OnPlayRoomClicked(); });
  bind(m_CloseIslandsButton, [this] { SetAnimatorBool(m_IslandsMenuAnimator.Get(), s_Window(), false); });
  RefreshStars();
  LoadAvatar();
  SetObjectActive(m_CanvasRoot.Get(), false);
  SetActive(m_Blocker.Get(), false);
  SetActive(m_TabletIslandsMenu.Get(), tablet);
  SetActive(m_PhoneIslandsMenu.Get(), !tablet);
  m_started = true;
  // Show can run before Start, and the set-up above has just switched the canvas off. In that case
  // the canvas and the hub animation are switched on again here.
  if (Active) {
    SetObjectActive(m_CanvasRoot.Get(), true);
    SetAnimatorBool(m_MainMenuAnimator.Get(), s_Hub(), true);
  }
}

engine::Button* VTMainMenu::IslandsButton() const { return m_IslandsButton.Get(); }

// The scene-load connection lasts only while the component is enabled, but the overlay
// registration stays through a disable and ends in OnDestroy.
void VTMainMenu::OnEnable() {
  MainMenuOverlay::Register(this);
  m_sceneLoaded = engine::Engine::Current().SceneLoader().sceneLoaded.ConnectScoped(
      [this](engine::Scene&, engine::LoadSceneMode) { Hide(); });
}

void VTMainMenu::OnDisable() { m_sceneLoaded.Disconnect(); }

void VTMainMenu::OnDestroy() {
  m_sceneLoaded.Disconnect();
  MainMenuOverlay::Unregister(this);
  ComponentSingleton<VTMainMenu>::OnDestroy();
}

// Remembers the number it displays, so that Update can compare against it and rewrite the text
// only on a change. No current child counts as 0 stars.
void VTMainMenu::RefreshStars() {
  auto child = Child::Current();
  m_shownStars = child ? child->Stars() : 0;
  TextElementExt::SetLocalizedTextLiteral(m_StarCounterText.Get(), std::to_string(m_shownStars));
}

void VTMainMenu::Update() {
  if (!Active || !m_started) return;
  auto child = Child::Current();
  if ((child ? child->Stars() : 0) != m_shownStars) RefreshStars();
}

void VTMainMenu::Show() {
  std::vector<BrandedContentInfo> branded = BrandedContents();
  if (!branded.empty()) {
    LoadBrandedContent(branded.front());
  } else {
    SetActive(m_BrandedContentContainer.Get(), false);
  }
  SetObjectActive(m_CanvasRoot.Get(), true);
  SetAnimatorBool(m_MainMenuAnimator.Get(), s_Hub(), true);
  RefreshStars();
  Active = true;
  // Marks any hide timer still pending from an earlier Hide as outdated.
  ++m_showCount;
  // Closing makes sense only when some content is active beneath the menu.
  SetObjectActive(m_CloseMainButton.Get(), AppNavigationStore::Instance().ActiveContent != nullptr);
  VTDispatcher::Instance().Dispatch(std::make_shared<VTMainMenuOpened>());
  LoadAvatar();
  // The menu can be closed again during this delay, so ShowOnboardingTip checks Active itself.
  Invoke([this] { ShowOnboardingTip(); }, kTipDelaySeconds);
}

void VTMainMenu::Hide() {
  Active = false;
  SetAnimatorBool(m_MainMenuAnimator.Get(), s_Hub(), false);
  if (VTClicktip::HasInstance())
    if (VTClicktip* tip = VTClicktip::Instance(); tip && tip->IsActive()) tip->Close();
  // Example: Hide at count 3, Show raises it to 4, then Hide again. The first timer finds 3
  // against 4 and does nothing, so it can't cut the second closing animation short; the second
  // timer switches the canvas off.
  const int shownAt = m_showCount;
  Invoke(
      [this, shownAt] {
        if (Active || m_showCount != shownAt) return;
        SetObjectActive(m_CanvasRoot.Get(), false);
        SetActive(m_Blocker.Get(), false);
      },
      kHideDelaySeconds);
}

// The simple model of the current child's avatar, from the app-service launcher.
void VTMainMenu::LoadAvatar() {
  if (std::shared_ptr<Child> child = Child::Current()) {
    const AvatarLook look = AvatarLookOf(static_cast<AvatarModelType>(child->AvatarID()));
    if (engine::Image* badge = m_AvatarBadge.Get()) badge->color = look.color;
    TextElementExt::SetLocalizedText(m_AvatarName.Get(), look.nameKey, false);
  }
  std::string model;
  if (AppServiceManager::HasInstance())
    if (std::shared_ptr<Child> child = Child::Current())
      model = AppServiceManager::Instance()->GetSimpleAvatar(static_cast<AvatarModelType>(child->AvatarID()));
  // Show calls this every time, so an unchanged model is kept rather than rebuilt. An empty name
  // goes on to hide the container and clears m_LoadedAvatar, which makes the next model get placed
  // afresh.
  if (!m_LoadedAvatar.empty() && !model.empty() && m_LoadedAvatar == model) return;
  m_LoadedAvatar = model;
  if (model.empty()) {
    SetActive(m_AvatarContainer.Get(), false);
    return;
  }
  if (engine::SceneObject* old = m_AvatarClone.Get()) engine::Destroy(old);
  m_AvatarClone = PlaceAvatarModel(model, m_AvatarContainer.Get());
}

// Runs on each Show that has branded content, hence the listener is replaced, not added. The ID is
// stored before the image is fetched, so the button and BrandedContentID use it whatever the
// download does.
void VTMainMenu::LoadBrandedContent(const BrandedContentInfo& info) {
  m_BrandedContentID = info.ContentID();
  if (engine::Button* button = m_BrandedButton.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { OnBrandedClicked(); });
  }
  if (info.ImageURL().empty()) {
    SetActive(m_BrandedContentContainer.Get(), false);
    return;
  }
  const auto& download = VTExternal::VTExternalInterface::Instance().DownloadResource;
  if (!download) {
    SetActive(m_BrandedContentContainer.Get(), false);
    return;
  }
  // The download may finish after the menu is destroyed. The callbacks hold this reference instead
  // of a bare pointer and stop when it yields null.
  engine::Ref<VTMainMenu> self(this);
  download(
      info.ImageURL(), VTExternal::ResourceType::TEXTURE,
      [self](uint64_t, VTExternal::HostObject resource) {
        VTMainMenu* menu = self.Get();
        if (!menu) return;
        auto texture = VTExternal::HostObjectAs<engine::Texture2D>(resource);
        if (!texture) {
          SetActive(menu->m_BrandedContentContainer.Get(), false);
          return;
        }
        SetActive(menu->m_BrandedContentContainer.Get(), true);
        if (engine::Image* image = menu->m_BrandedContentImage.Get()) image->sprite = engine::Sprite::Create(texture);
      },
      [self](uint64_t) {
        if (VTMainMenu* menu = self.Get()) SetActive(menu->m_BrandedContentContainer.Get(), false);
      },
      nullptr);
}

// False when no content is active at all.
bool VTMainMenu::ActiveContentIs(int contentType) const {
  const auto& active = AppNavigationStore::Instance().ActiveContent;
  return active && static_cast<int>(active->ContentType) == contentType;
}

// Shows at most one tip per call, trying islands, play room and QR in that order. Example: with
// the island tip used and the play room active, the second case is skipped even if its tip is
// unused, and the QR tip is next.
void VTMainMenu::ShowOnboardingTip() {
  if (!Active) return;
  UserStore* users = UserStore::Instance();
  VTClicktip* tip = VTClicktip::Instance();
  engine::Canvas* canvas = m_CanvasRoot.Get();
  if (!users || !tip || !canvas) return;
  auto point = [&](engine::Button* button, const char* key, float voice, VTToolTipType type,
                   std::function<void()> press) {
    if (!button) return;
    // Pressing the tip registers it and then calls the button's handler directly. The lambda
    // copies type and press because it is kept after this function has returned.
    tip->Show(canvas, &button->GetTransform(),
              [type, press] {
                VTDispatcher::Instance().Dispatch(std::make_shared<VTRegisterToolTip>(type));
                press();
              },
              key, voice);
  };
  // Over the islands the child is there already: no tip asks to visit them.
  const bool onTheIslands = ActiveContentIs(static_cast<int>(ContentType::Surpriseland));
  if (!users->IsToolTipUsed(VTToolTipType::IslandButton) && !onTheIslands) {
    point(m_IslandsButton.Get(), "SUP_ONBOARDING_1", 3.5f, VTToolTipType::IslandButton, [this] { OnIslandsClicked(); });
  } else if (!users->IsToolTipUsed(VTToolTipType::KidsRoomButton) &&
             !ActiveContentIs(static_cast<int>(ContentType::PlayRoom))) {
    point(m_PlayRoomButton.Get(), "SUP_ONBOARDING_11", 5.0f, VTToolTipType::KidsRoomButton,
          [this] { OnPlayRoomClicked(); });
  } else if (!users->IsToolTipUsed(VTToolTipType::QRButton)) {
    point(m_QRButton.Get(), "SUP_ONBOARDING_4", 3.0f, VTToolTipType::QRButton, [this] { OnQRClicked(); });
  }
}

// Switches the blocker off on failure because some callers turn it on before asking; for the
// others this changes nothing.
bool VTMainMenu::PresentOrTold(bool present, const char* what) {
  if (present) return true;
  ContentManager::TellModuleNotAvailable(what, "VTMainMenu");
  SetActive(m_Blocker.Get(), false);
  return false;
}

// On success the blocker stays on, which keeps it up while the menu is leaving. The delayed part
// of Hide removes it.
void VTMainMenu::WhileBlocked(const std::function<void()>& action) {
  SetActive(m_Blocker.Get(), true);
  try {
    action();
  } catch (...) {
    // The action did not leave the menu (SurpriseLand or the gallery not ready): the menu stays usable.
    SetActive(m_Blocker.Get(), false);
    throw;
  }
}

// With Surpriseland already active, the menu hides, the curtain is shown and an event names the
// island; otherwise the module is opened on that island. The presence check is needed only for the
// second way.
void VTMainMenu::OnIslandClicked(IslandType island) {
  SetActive(m_Blocker.Get(), true);
  const bool inSurpriseland = ActiveContentIs(static_cast<int>(ContentType::Surpriseland));
  if (!inSurpriseland && !PresentOrTold(ContentManager::ModuleIsPresent(ContentType::Surpriseland), "SurpriseLand"))
    return;
  WhileBlocked([this, island, inSurpriseland] {
    if (inSurpriseland) {
      Hide();
      if (VTSceneTransitionHandler* curtain = VTSceneTransitionHandler::Instance()) curtain->Show();
      VTDispatcher::Instance().Dispatch(std::make_shared<SLNavigateToIsland>(island));
    } else {
      ContentManager::OpenSurpriseland(island);
    }
  });
  // Not reached if opening throws, so the menu then stays up with its blocker off.
  Hide();
}

void VTMainMenu::OnIslandsClicked() {
  SetAnimatorBool(m_IslandsMenuAnimator.Get(), s_Window(), true);
  const bool tablet = IsTabletLayout();
  engine::Ref<VTMainMenu> self(this);
  for (auto& [island, logo] : m_IslandsLogos) {
    // Hides the pictures of an earlier opening; each one returns when its own request delivers a
    // sprite.
    logo.Initialize(tablet);
    const IslandType type = island;
    GetPromoImage(type, [self, type](std::shared_ptr<engine::Sprite> sprite) {
      VTMainMenu* menu = self.Get();
      if (!menu) return;
      // Looks the island up again by key, since the answer may come later and no reference into
      // the dictionary is held.
      auto it = menu->m_IslandsLogos.find(type);
      if (it != menu->m_IslandsLogos.end()) it->second.SetImage(std::move(sprite));
    });
  }
  if (VTClicktip::HasInstance())
    if (VTClicktip* tip = VTClicktip::Instance(); tip && tip->IsActive()) tip->Close();
}

// Also reached from the onboarding tip and from the camera service's second callback. It does not
// hide the menu itself; a scene load does that.
void VTMainMenu::OnPlayRoomClicked() {
  if (!ActiveContentIs(static_cast<int>(ContentType::PlayRoom))) {
    if (!PresentOrTold(ContentManager::ModuleIsPresent(ContentType::PlayRoom), "The play room")) return;
    ContentManager::OpenContent(ContentType::PlayRoom, {}, {}, {}, {});
  } else {
    VTDispatcher::Instance().Dispatch(std::make_shared<VTMainMenuPlayRoomClicked>());
  }
}

// The record is looked up at click time, and an ID the manager does not know ends the click
// silently. Inside the play room the content ID is sent to it; elsewhere only the record's content
// type is dispatched.
void VTMainMenu::OnBrandedClicked() {
  ContentManager* manager = ContentManager::Instance();
  std::shared_ptr<ContentInfo> record = manager ? manager->GetContentInfoByID(m_BrandedContentID) : nullptr;
  if (!record) return;
  if (!ActiveContentIs(static_cast<int>(ContentType::PlayRoom))) {
    if (!PresentOrTold(ContentManager::ModuleIsPresent(record->ContentType), "The branded content")) return;
    VTDispatcher::Instance().Dispatch(std::make_shared<VTUpdateAndOpenContent>(record->ContentType));
  } else {
    VTDispatcher::Instance().Dispatch(std::make_shared<PlayRoomOpenContent>(m_BrandedContentID));
  }
}

void VTMainMenu::OnQRClicked() {
  SetActive(m_Blocker.Get(), true);
  if (Ordrix::OrdrixTracker::Initialized()) Ordrix::OrdrixTracker::TrackEvent("Button Click", "Main Menu", "QR", "");
  if (!PresentOrTold(AppServiceManager::ServiceIsPresent(AppServiceType::CamService), "The camera service")) return;
  engine::Ref<VTMainMenu> self(this);
  // The second callback ignores its string and goes on to the play room. The third reports the
  // missing camera permission and lifts the blocker, so the menu can be used again.
  AppServiceManager::OpenCamService(
      [] { VTDispatcher::Instance().Dispatch(std::make_shared<VTCloseAppService>()); },
      [self](const std::string&) {
        if (VTMainMenu* menu = self.Get()) menu->OnPlayRoomClicked();
      },
      [self] {
        if (MessageBox* box = MessageBox::Instance()) box->ShowMessage("NO_CAMERA_AUTHORIZED", {}, {}, kMessageScale);
        if (VTMainMenu* menu = self.Get()) SetActive(menu->m_Blocker.Get(), false);
      });
}

// The module check comes before the gate, so nobody passes the gate only to learn that the
// dashboard is absent.
void VTMainMenu::OnParentalClicked() {
  if (!PresentOrTold(ContentManager::ModuleIsPresent(ContentType::UserDashboard), "The parental dashboard")) return;
  OpenParentalAreaBehindGate();
}

void VTMainMenu::OnAvatarClicked() {
  SetActive(m_Blocker.Get(), true);
  if (!PresentOrTold(ContentManager::ModuleIsPresent(ContentType::AvatarGallery), "The avatar gallery")) return;
  WhileBlocked([] { ContentManager::OpenAvatarGallery({}); });
}

void VTMainMenu::OnCloseClicked() {
  // Hide clears Active at once while the canvas stays on for the delay, so a second tap in that
  // time does not dispatch VTMainMenuClosed again.
  if (!Active) return;
  VTDispatcher::Instance().Dispatch(std::make_shared<VTMainMenuClosed>());
  Hide();
}

}  // namespace vta
