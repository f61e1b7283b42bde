#pragma once
// The app's action vocabulary: plain data classes dispatched on VTDispatcher. An action's public fields are
// its payload (empty, 0 or false when the sender leaves them). "Both" actions are also refresh events: the
// store that handles one passes the same object on to its observers. Store ids in brackets give the order
// in which the handlers see an action.
//
// Records of later parts of the app (content, services) travel as shared pointers to types declared here
// only by name, so this library does not depend on the code that defines them.

#include <functional>
#include <memory>
#include <string>

#include "framework/App/VTToolTipType.h"
#include "framework/Flux/FluxInterfaces.h"

namespace vta {

class ContentInfo;     // appbase/model/ContentInfo.h
class AppServiceInfo;  // appbase/model/AppServiceInfo.h
class SvUser;          // services/SvUser.h
class Locale;          // services/Locale.h
enum class ContentType : int;  // framework/App/ContentType.h

// Kinds of vocabulary entry.
class VTAction : public Flux::IFluxAction {};
class VTEvent : public Flux::IFluxEvent {};
class VTActionEvent : public Flux::IFluxAction, public Flux::IFluxEvent {};

// ---- navigation ---------------------------------------------------------------------------------------

// Open the scene of a content. Navigation store [0], user store [3]; observer: the navigator.
// OnFinish and HideTransisitionAnimation are read by the navigator; no sender sets them.
class VTOpenContent : public VTActionEvent {
 public:
  VTOpenContent() = default;
  VTOpenContent(std::shared_ptr<vta::ContentInfo> content, std::string sceneName)
      : Content(std::move(content)), SceneName(std::move(sceneName)) {}
  std::shared_ptr<vta::ContentInfo> Content;
  std::string SceneName;
  std::function<void()> OnFinish;
  bool HideTransisitionAnimation = false;
};

// Load another scene of the active content (the host's OpenScene). Navigation store [0]; navigator.
// From: the content whose scene asked (the host sets it; null when unknown). A request that arrives while
// a move runs is kept for its end only when it comes from the content that move opens.
class VTOpenContentScene : public VTActionEvent {
 public:
  VTOpenContentScene() = default;
  VTOpenContentScene(std::string sceneName, std::function<void()> onFinish, bool hideTransisitionAnimation,
                     std::shared_ptr<vta::ContentInfo> from = nullptr)
      : SceneName(std::move(sceneName)),
        OnFinish(std::move(onFinish)),
        HideTransisitionAnimation(hideTransisitionAnimation),
        From(std::move(from)) {}
  std::string SceneName;
  std::function<void()> OnFinish;
  bool HideTransisitionAnimation = false;
  std::shared_ptr<vta::ContentInfo> From;
};

// Go to the play room. Navigation store [0]; navigator.
class VTOpenPlayRoom : public VTActionEvent {};

// Open an app service scene (camera service, video service). Navigation store [0]; navigator.
class VTOpenAppService : public VTActionEvent {
 public:
  VTOpenAppService() = default;
  explicit VTOpenAppService(std::shared_ptr<vta::AppServiceInfo> service) : Service(std::move(service)) {}
  std::shared_ptr<vta::AppServiceInfo> Service;
};

// Leave the open app service. Navigation store [0]; navigator.
class VTCloseAppService : public VTActionEvent {};

// Go back along the breadcrumb. Navigation store [0], user store [3].
class VTOpenPreviousContent : public VTActionEvent {};

// Open the content behind a QR code. Navigation store [0], play-room store [2], analytics store [8].
class VTOpenQRContent : public VTAction {
 public:
  VTOpenQRContent() = default;
  explicit VTOpenQRContent(std::string qrCode) : QRCode(std::move(qrCode)) {}
  std::string QRCode;
};

// Open a content by type (the main menu's branded-content button). Navigation store [0].
class VTUpdateAndOpenContent : public VTAction {
 public:
  VTUpdateAndOpenContent() = default;
  explicit VTUpdateAndOpenContent(vta::ContentType contentType) : ContentType(contentType) {}
  vta::ContentType ContentType{};
};

// A scene change is complete. Navigation store [0] (ends the transition), analytics store [8].
class VTFinishedOpeningScene : public VTAction {};

// An app service is on screen (sent right after VTFinishedOpeningScene). Analytics store [8].
class VTServiceOpenened : public VTAction {};

// Part of the vocabulary; nothing sends or handles it.
class VTOpenDashboard : public VTAction {};

// Open a dashboard page in the web view. User store [3]; observer: the dashboard's screen manager.
class VTOpenWebView : public VTActionEvent {
 public:
  VTOpenWebView() = default;
  explicit VTOpenWebView(std::string url) : Url(std::move(url)) {}
  std::string Url;
};

// Connectivity changed; never sent. Play-room store [2].
class VTInternetAvailabilityChanged : public VTActionEvent {};

// Switch the language; never sent. Language store [5].
class VTLocaleChange : public VTAction {
 public:
  VTLocaleChange() = default;
  explicit VTLocaleChange(std::shared_ptr<vta::Locale> locale) : Locale(std::move(locale)) {}
  std::shared_ptr<vta::Locale> Locale;
};

// ---- user and child -----------------------------------------------------------------------------------

// The child's country changed. Play-room store [2], surprise store [4].
class VTUserCountryChanged : public VTAction {
 public:
  VTUserCountryChanged() = default;
  explicit VTUserCountryChanged(std::string countryCode) : CountryCode(std::move(countryCode)) {}
  std::string CountryCode;
};

// The current user or child changed: the user store dispatches it from inside its own handling, then
// emits it. Surprise store [4]; observer: the dashboard's screen manager.
class VTUserChanged : public VTActionEvent {};

// A login succeeded. User store [3], analytics store [8].
class VTUserDoLogin : public VTAction {
 public:
  VTUserDoLogin() = default;
  VTUserDoLogin(std::shared_ptr<vta::SvUser> svUser, std::string authInfo)
      : SvUser(std::move(svUser)), AuthInfo(std::move(authInfo)) {}
  std::shared_ptr<vta::SvUser> SvUser;
  std::string AuthInfo;
};

// Log the user out. User store [3], analytics store [8].
class VTUserDoLogout : public VTAction {};

// Award stars to the current child. User store [3], analytics store [8].
class VTAddStars : public VTAction {
 public:
  VTAddStars() = default;
  VTAddStars(int amount, std::string reason) : Amount(amount), Reason(std::move(reason)) {}
  int Amount = 0;
  std::string Reason;
};

// Spend stars of the current child. User store [3], analytics store [8].
class VTUseStars : public VTAction {
 public:
  VTUseStars() = default;
  VTUseStars(int amount, std::string reason) : Amount(amount), Reason(std::move(reason)) {}
  int Amount = 0;
  std::string Reason;
};

// Emitted by the user store after a star change; observer: SurpriseLand's canvas.
class VTStarsUpdated : public VTEvent {};

// Record the daily surprise. User store [3].
class VTRegisterDaily : public VTAction {
 public:
  VTRegisterDaily() = default;
  explicit VTRegisterDaily(int surpriseID) : SurpriseID(surpriseID) {}
  int SurpriseID = 0;
};

// Record a scanned QR code. User store [3].
class VTRegisterQRCode : public VTAction {
 public:
  VTRegisterQRCode() = default;
  explicit VTRegisterQRCode(std::string code) : Code(std::move(code)) {}
  std::string Code;
};

// An onboarding tip was used. User store [3].
class VTRegisterToolTip : public VTAction {
 public:
  VTRegisterToolTip() = default;
  explicit VTRegisterToolTip(VTToolTipType toolTipType) : ToolTipType(toolTipType) {}
  VTToolTipType ToolTipType = VTToolTipType::IslandButton;
};

// Emitted by the user store when a tip was recorded.
class VTOnboardingStepAdvanced : public VTEvent {};

// Keep a module's game data for the current child. User store [3]. RemoteSync is the content's
// data-synced flag.
class VTUpdateContentGameData : public VTAction {
 public:
  VTUpdateContentGameData() = default;
  VTUpdateContentGameData(vta::ContentType contentType, std::string gameData, bool remoteSync)
      : ContentType(contentType), GameData(std::move(gameData)), RemoteSync(remoteSync) {}
  vta::ContentType ContentType{};
  std::string GameData;
  bool RemoteSync = false;
};

// ---- avatars and surprises ----------------------------------------------------------------------------

// Choose an avatar. User store [3], analytics store [8]; observer: the gallery's main screen.
class VTSelectAvatar : public VTActionEvent {
 public:
  VTSelectAvatar() = default;
  explicit VTSelectAvatar(int avatarID) : AvatarID(avatarID) {}
  int AvatarID = 0;
};

// An avatar was bought. User store [3], analytics store [8].
class VTUnlockAvatar : public VTAction {
 public:
  VTUnlockAvatar() = default;
  explicit VTUnlockAvatar(int avatarID) : AvatarID(avatarID) {}
  int AvatarID = 0;
};

// Show the purchase panel. User store [3], analytics store [8]; observer: the gallery's main screen.
class VTOpenAvatarPurchasePanel : public VTActionEvent {
 public:
  VTOpenAvatarPurchasePanel() = default;
  VTOpenAvatarPurchasePanel(int avatarID, int starCost) : AvatarID(avatarID), StarCost(starCost) {}
  int AvatarID = 0;
  int StarCost = 0;
};

// Load a surprise's model (SurpriseLand's island renderer). Surprise store [4].
class VTSurpriseRequestLoad : public VTAction {
 public:
  VTSurpriseRequestLoad() = default;
  explicit VTSurpriseRequestLoad(int surpriseID) : SurpriseID(surpriseID) {}
  int SurpriseID = 0;
};

// ---- main menu, intro, locks, app rater ---------------------------------------------------------------

// The main menu opened. Analytics store [8].
class VTMainMenuOpened : public VTAction {};
// The main menu's close button. Play-room store [2], SurpriseLand store [7], analytics store [8].
class VTMainMenuClosed : public VTAction {};
// The play-room button while the play room is already the active content. Play-room store [2],
// SurpriseLand store [7].
class VTMainMenuPlayRoomClicked : public VTAction {};

// Intro video playback started. Analytics store [8].
class VTIntroVideoStarted : public VTAction {};

// The intro video player closed, with how. Analytics store [8].
class VTIntroVideoFinished : public VTAction {
 public:
  VTIntroVideoFinished() = default;
  VTIntroVideoFinished(bool completed, bool error, bool skipped)
      : Completed(completed), Error(error), Skipped(skipped) {}
  bool Completed = false;
  bool Error = false;
  bool Skipped = false;
};

// The play-time lock is shown. Analytics store [8].
class VTSleepLockOpened : public VTAction {};
// The play-time lock was lifted by a parent. User store [3], analytics store [8].
class VTSleepLockClosed : public VTAction {};

// The app rater is shown; no store handles it.
class VTOpenAppRater : public VTAction {};
// The user chose to rate. Play-room store [2], user store [3], analytics store [8].
class VTAppRaterAccepted : public VTAction {};
// The user declined. Play-room store [2], user store [3], analytics store [8].
class VTAppRaterRejected : public VTAction {};
// The user postponed. Play-room store [2], analytics store [8].
class VTAppRaterLater : public VTAction {};

// ---- parent gate ---------------------------------------------------------------------------------------

// The parent gate is shown. Analytics store [8].
class VTParentGateOpen : public VTAction {};
// The adult passed the gate; nothing dispatches it. Analytics store [8].
class VTParentGateVerified : public VTAction {};
// The adult left the gate; nothing dispatches it. Analytics store [8].
class VTParentGateCancel : public VTAction {};

// ---- reason to register --------------------------------------------------------------------------------

// The reason-to-register prompt is shown; no store handles it.
class VTRTROpen : public VTAction {};
// The prompt's close button was pressed. Play-room store [2], analytics store [8].
class VTCancelRTR : public VTAction {};
// The parent passed the gate after the prompt's register button. Play-room store [2], analytics store [8].
class VTRTRAccept : public VTAction {};
// The parent cancelled the gate after the prompt's register button. Play-room store [2].
class VTRTRFail : public VTAction {};

}  // namespace vta
