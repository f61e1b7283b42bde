/*
 * Keeps the current account and child in step with the app's actions, the server and the disk.
 * OnDispatch applies an action to the account or child in memory, saves the record and, for some
 * actions, emits a change to listeners. Three coroutines do the slow work: one exchanges the
 * child's changes with the server, one measures play time, one finishes a pending registration.
 * They share m_UserData and the static current user and child, which can change while a coroutine
 * waits, so the sync and the play-time task look them up again after a yield. Initialize has to
 * load the record before Start launches the first sync.
 */
#include "services/userstore/UserStore.h"

#include <exception>
#include <string>

#include "appbase/model/ContentCommands.h"
#include "appbase/DeviceUtils.h"
#include "appbase/dialogs/MessageBox.h"
#include "appbase/dialogs/ScreenlockHelper.h"
#include "services/parental/SleepLock.h"
#include "appbase/model/ContentInfo.h"
#include "framework/App/ContentType.h"
#include "appbase/model/SPUpdateSurprise.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Base64.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTConstants.h"
#include "framework/Toolkit/extensions/BehaviourExt.h"
#include "services/RsaEncoder.h"
#include "services/ServiceManager.h"
#include "services/SvRequests.h"
#include "services/accounts/SvUser.h"
#include "services/accounts/VTBeginRegistration.h"

namespace vta {
namespace {

void ShowScreenLock() {
  if (auto* lock = ScreenlockHelper::Instance()) lock->Show();
}

void HideScreenLock() {
  if (auto* lock = ScreenlockHelper::Instance()) lock->Hide();
}

void Call(const UserStore::Callback& callback) {
  if (callback) callback();
}

// Runs `request` through the service client as a task of `owner`.
std::shared_ptr<TaskWithResult<ServiceRequestPtr>> Send(engine::Component* owner, ServiceRequestPtr request) {
  // The client is used unchecked, so a caller has to make sure that it exists; both coroutines
  // test it first.
  return BehaviourExt::StartTaskWithResult<ServiceRequestPtr>(owner,
                                                              ServiceManager::Instance()->GetService(std::move(request)));
}

}  // namespace

// ---- engine hooks ---------------------------------------------------------------------------------

void UserStore::Initialize() {
  m_UserData = UserPersistentData::Load(FileName);
  try {
    m_UserData.Initialize();
  } catch (const std::exception& e) {
    // The accounts stay usable in memory; the next save tries the disk again.
    engine::Log::Error(std::string("[UserStore] Saving ") + FileName + " failed: " + e.what());
  }
  // Reached after a failed save too, so listeners learn of the loaded accounts either way.
  EmitChanges();
}

void UserStore::Start() {
  StartFetchUserData(false);
  m_SleepLockRoutine = StartCoroutine(OpenSleepLock());
  Started = true;
}

void UserStore::OnApplicationPause(bool paused) {
  // Only a return to the foreground counts, as the registration may have been completed in the
  // meantime. Errors and "not completed yet" stay silent because those callbacks are empty, and
  // the check is made again at each return while the registration is pending.
  if (paused || !HasPendingRegisteredAccount()) return;
  BeginLoginAfterRegister(
      [] {
        if (auto* box = MessageBox::Instance()) box->ShowMessage(RegistrationCompleteKey, {}, {}, 1.3f);
      },
      {}, {});
}

void UserStore::OnApplicationQuit() {
  Flux::FluxBaseComponentPersistentStore<UserStore>::OnApplicationQuit();
  Save();
}

// Stops a failed write from breaking out into the action handler or coroutine that asked for it.
// The change stays in memory and goes out with the next save, since the record is written whole.
void UserStore::Save() {
  try {
    m_UserData.Save();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[UserStore] Saving ") + FileName + " failed: " + e.what());
  }
}

// ---- actions ----------------------------------------------------------------------------------------

void UserStore::OnDispatch(Flux::ActionPtr action) {
  if (!action) return;
  if (auto login = Flux::As<VTUserDoLogin>(action)) {
    if (!login->SvUser) {
      engine::Log::Warning("[UserStore] A login without the account's data was ignored");
      return;
    }
    // The account becomes current before VTUserChanged goes out, so its handlers already find the
    // new user. The play-time task is restarted last and counts from zero with the new account's
    // limit.
    Login(*login->SvUser, login->AuthInfo);
    auto changed = std::make_shared<VTUserChanged>();
    VTDispatcher::Instance().Dispatch(changed);
    EmitChanges(changed);
    RestartSleepLock();
  } else if (Flux::Is<VTUserDoLogout>(action)) {
    Logout();
    if (auto* client = ServiceManager::Instance()) client->Logout();
    auto changed = std::make_shared<VTUserChanged>();
    VTDispatcher::Instance().Dispatch(changed);
    EmitChanges(changed);
    // No new period starts here; the next one begins with a login or when the sleep lock is
    // closed.
    StopSleepLock();
  } else if (auto begin = Flux::As<VTBeginRegistration>(action)) {
    // Both parts are needed later: LoginAfterRegister asks for the credential with the address and
    // opens the answer with the key pair.
    if (begin->RegisterInfo && !begin->RegisterInfo->Email.empty() && !begin->RegisterInfo->Rsa.empty()) {
      m_UserData.SetRegisterInfo(*begin->RegisterInfo);
      Save();
    }
  } else if (Flux::Is<VTOpenContent>(action) || Flux::Is<VTOpenPreviousContent>(action)) {
    if (IsFetchingUserData()) return;
    auto open = Flux::As<VTOpenContent>(action);
    if (open && open->Content && open->Content->ContentType == ContentType::UserDashboard) {
      StartFetchUserData(false);
      m_WasOnDashboard = true;
    } else {
      // The first content opened after the dashboard forces one sync regardless of the interval.
      // The mark is cleared at once, so the contents after it follow the ordinary rule again.
      const bool force = m_WasOnDashboard;
      m_WasOnDashboard = false;
      StartFetchUserData(force);
    }
  } else if (Flux::Is<VTSleepLockClosed>(action)) {
    // OpenSleepLock returns once it has shown the lock, so closing the lock has to start the next
    // period.
    m_SleepLockRoutine = StartCoroutine(OpenSleepLock());
  } else if (auto update = Flux::As<SPUpdateSurprise>(action)) {
    if (!update->SurpriseState || update->SurpriseState->State < 0) return;
    auto child = Child::Current();
    if (!child) return;
    child->UnlockSurprise(this, update->SurpriseState->SurpriseID);
    Save();
  } else if (auto data = Flux::As<SPUpdateSurpriseData>(action)) {
    auto child = Child::Current();
    if (!child) return;
    child->SetSurpriseData(this, data->SurpriseID, data->ChildData);
    Save();
  } else if (auto use = Flux::As<VTUseStars>(action)) {
    auto child = Child::Current();
    if (!child) return;
    child->UseStars(this, use->Amount);
    Save();
    EmitChanges(std::make_shared<VTStarsUpdated>());
  } else if (auto add = Flux::As<VTAddStars>(action)) {
    auto child = Child::Current();
    if (!child) return;
    child->AddStars(this, add->Amount);
    Save();
    EmitChanges(std::make_shared<VTStarsUpdated>());
  } else if (auto game = Flux::As<VTUpdateContentGameData>(action)) {
    auto child = Child::Current();
    if (!child) return;
    child->SetContentData(this, game->ContentType, game->GameData, game->RemoteSync);
    Save();
  } else if (Flux::Is<VTAppRaterRejected>(action) || Flux::Is<VTAppRaterAccepted>(action)) {
    m_UserData.ToggleApprater(false);
    Save();
  } else if (auto web = Flux::As<VTOpenWebView>(action)) {
    EmitChanges(web);
  } else if (auto tip = Flux::As<VTRegisterToolTip>(action)) {
    m_UserData.RegisterToolTip(tip->ToolTipType);
    Save();
    EmitChanges(std::make_shared<VTOnboardingStepAdvanced>());
  } else if (auto select = Flux::As<VTSelectAvatar>(action)) {
    auto child = Child::Current();
    if (!child) return;
    const int before = child->AvatarID();
    child->SetAvatar(this, select->AvatarID);
    // Saved at once, like every change a purchase makes: a kill must not keep the spend and lose the rest.
    if (child->AvatarID() != before) Save();
    // Picking the avatar already in use skips the save above but is still announced; a locked one
    // is not announced.
    if (child->AvatarUnlocked(select->AvatarID)) EmitChanges(select);
  } else if (auto unlock = Flux::As<VTUnlockAvatar>(action)) {
    auto child = Child::Current();
    if (!child) return;
    child->UnlockAvatar(this, unlock->AvatarID);
    Save();
  } else if (auto panel = Flux::As<VTOpenAvatarPurchasePanel>(action)) {
    EmitChanges(panel);
  } else if (auto daily = Flux::As<VTRegisterDaily>(action)) {
    auto child = Child::Current();
    if (!child) return;
    child->RegisterDailySurprise(this, daily->SurpriseID);
    Save();
  } else if (auto qr = Flux::As<VTRegisterQRCode>(action)) {
    auto child = Child::Current();
    if (!child) return;
    child->RegisterQR(this, qr->Code);
    Save();
  } else if (Flux::Is<DebugClearGuestSurprises>(action)) {
    auto user = User::Current();
    auto child = Child::Current();
    if (!user || !user->IsGuest() || !child) return;
    child->Debug_ClearSurprises(this);
    Save();
  }
}

void UserStore::Login(const SvUser& svUser, const std::string& authInfo) {
  // A known account is updated in place, so the object already in the store stays the one in use.
  std::shared_ptr<User> account = m_UserData.GetUser(svUser.UserID);
  if (account) {
    account->UpdateUser(svUser);
  } else {
    account = User::CreateUser(&svUser);
  }
  // The credential and the cleared registration must be set before SetActiveUser, because that
  // call writes the record: its save then holds the complete login.
  account->SetPassword(authInfo);
  m_UserData.SetRegisterInfo(RegisterInfo{});
  m_UserData.SetActiveUser(account);
  Save();
}

void UserStore::Logout() {
  // The stored guest is used again with its progress; a new one is made only when the store has
  // none.
  std::shared_ptr<User> guest = m_UserData.GetUser(User::GuestID);
  if (!guest) guest = User::CreateGuest();
  m_UserData.SetActiveUser(guest);
  Save();
}

bool UserStore::HasPendingRegisteredAccount() const {
  auto user = User::Current();
  // An empty address stands for "nothing pending", which is why the registration is dropped by
  // storing a default RegisterInfo. While a real account is current the answer is false even if an
  // address is stored.
  return user && user->IsGuest() && !m_UserData.RegisterInfo().Email.empty();
}

// ---- sync task ----------------------------------------------------------------------------------

void UserStore::StartFetchUserData(bool forceUpdate) { m_UserDataFetchRoutine = StartCoroutine(FetchUserData(forceUpdate)); }

engine::Routine UserStore::FetchUserData(bool forceUpdate) {
  std::shared_ptr<User> user = User::Current();
  std::shared_ptr<Child> child = Child::Current();
  ServiceManager* client = ServiceManager::Instance();
  // Only a child of this account is synced: an account without children has no current child.
  if (child && child->UserID() != (user ? user->UserID() : User::GuestID)) child = nullptr;
  // Taken once before the request, as it decides both whether a sync is worth sending and whether
  // it carries an update.
  const bool hasChanges = child && child->HasChanges();
  const bool due = engine::Time::ElapsedDouble() - m_LastUserDataFetch >= UserDataFetchInterval;
  // The guest is never synced. For other accounts one reason is enough: the interval has passed,
  // the child has unsent changes, or the caller forces it.
  if (client && user && !user->IsGuest() && (due || hasChanges || forceUpdate)) {
    std::optional<SvUserUpdate> update;
    if (hasChanges) update = SvUserUpdate::From(*user, *child);
    // What this sync carries; changes made while it is under way are kept for the next one.
    ChildSyncState sent = child ? child->SyncState() : ChildSyncState{};
    // Without an update the request carries no stars, so the snapshot must not count any as sent.
    if (!update) sent.StarsDelta = 0;
    ServiceRequestPtr request = std::make_shared<SvGetUserInfo>(user->Timestamp(), update);
    auto task = Send(this, request);
    co_yield task->Handle;
    // An answer for an account that is no longer in use (signed out meanwhile) changes nothing.
    if (task->returnVal && request->ResponseCode() == 200 && User::Current() == user) {
      if (std::optional<SvUser> answer = SvUser::FromJson(request->Body())) {
        // An answer that is not newer than the stored account is not applied, which keeps older
        // server data from replacing it.
        if (answer->Timestamp > user->Timestamp()) {
          const std::string countryBefore = user->CountryID();
          // Both snapshots must be taken after the wait and before UpdateUser brings in the
          // server's data. If the star delta was 3 when the request was built and is 5 now, sent
          // and local differ by the 2 earned meanwhile, and KeepUnsentChanges gets both.
          const ChildSyncState local = child ? child->SyncState() : ChildSyncState{};
          const ChildPersistedData localData = child ? child->PersistedData() : ChildPersistedData{};
          user->UpdateUser(*answer);
          if (child) child->KeepUnsentChanges(this, sent, local, localData);
          if (!Child::Current() || Child::Current()->UserID() != user->UserID()) {
            // The account had no child until now.
            if (auto first = user->GetFirstChild()) user->SelectChild(first);
          }
          Save();
          // Compared with the value from before UpdateUser, so the content is told of a country
          // change only when there is one, and after the new country has been saved.
          if (user->CountryID() != countryBefore) {
            ContentCountryChanged();
            VTDispatcher::Instance().Dispatch(std::make_shared<VTUserCountryChanged>());
          }
        }
        // Noted for any readable answer, even one that was not newer. A failed or unreadable
        // answer leaves the time alone, so a sync that was due stays due.
        m_LastUserDataFetch = engine::Time::ElapsedDouble();
      } else {
        engine::Log::Warning("[UserStore] The account's data could not be read from the server's answer");
      }
    }
  }
  m_UserDataFetchRoutine = {};
}

// ---- limit task ---------------------------------------------------------------------------------

void UserStore::RestartSleepLock() {
  // The old task has to go first: two would otherwise count side by side, and overwriting the
  // handle would leave the first one beyond the reach of StopSleepLock.
  StopSleepLock();
  m_SleepLockRoutine = StartCoroutine(OpenSleepLock());
}

void UserStore::StopSleepLock() {
  if (m_SleepLockRoutine.IsRunning()) StopCoroutine(m_SleepLockRoutine);
  m_SleepLockRoutine = {};
}

engine::Routine UserStore::OpenSleepLock() {
  std::shared_ptr<User> user = User::Current();
  if (!user || user->MaxPlayTime() <= 0) co_return;
  for (;;) {
    const double start = engine::Time::ElapsedDouble();
    // Minutes to seconds: 30 gives 1800.0.
    double limit = user->MaxPlayTime() * 60.0;
    while (engine::Time::ElapsedDouble() - start < limit) {
      // The limit is read again at each check, so a change made by a sync applies to the running
      // period. If 30 minutes become 20 after 25 were played, the limit drops from 1800 to 1200
      // seconds, and with 1500 elapsed the loop ends after one more wait. A limit of zero, or no
      // user, ends the task.
      std::shared_ptr<User> current = User::Current();
      const int minutes = current ? current->MaxPlayTime() : 0;
      if (minutes <= 0) co_return;
      limit = minutes * 60.0;
      engine::WaitForSeconds wait{SleepLockCheckInterval};
      co_yield wait;
    }
    engine::Scene* active = engine::Engine::Current().SceneLoader().GetActiveScene();
    const std::string scene = active ? active->Name() : std::string();
    if (scene != VTConstants::BootstrapSceneName && scene != VTConstants::ParentalDashboardSceneName) {
      if (auto* lock = SleepLock::Instance()) lock->Show();
      co_return;
    }
    // Not on a playing scene now: a whole new period begins, in this same task, so that login and logout
    // can still stop it.
    std::shared_ptr<User> current = User::Current();
    if (!current || current->MaxPlayTime() <= 0) co_return;
    user = current;
  }
}

// ---- finishing a pending registration --------------------------------------------------------------

void UserStore::BeginLoginAfterRegister(Callback onComplete, Callback onError, Callback onRegistrationNotCompleted) {
  StartCoroutine(LoginAfterRegister(std::move(onComplete), std::move(onError), std::move(onRegistrationNotCompleted)));
}

// Works in steps that each need the one before: fetch the sealed credential, open it, register the
// guest's progress under it, then log in. Each way out after ShowScreenLock hides the lock again,
// and a new exit must do the same or the screen stays blocked. Callbacks run while the lock is
// still up.
engine::Routine UserStore::LoginAfterRegister(Callback onComplete, Callback onError,
                                              Callback onRegistrationNotCompleted) {
  // A copy, because the stored registration can be replaced while this routine waits, and the
  // address and key are needed after the waits.
  const RegisterInfo info = m_UserData.RegisterInfo();
  const std::string deviceId = DeviceUtils::GetUDID();
  ServiceManager* client = ServiceManager::Instance();
  if (!client) {
    Call(onError);
    co_return;
  }
  ShowScreenLock();

  ServiceRequestPtr passwordRequest = std::make_shared<SvGetPasswordRequest>(info.Email, deviceId);
  auto passwordTask = Send(this, passwordRequest);
  co_yield passwordTask->Handle;
  if (!passwordTask->returnVal) {
    Call(onError);
    HideScreenLock();
    co_return;
  }
  const int code = passwordRequest->ResponseCode();
  const std::string& body = passwordRequest->Body();
  // This code ends the registration for good: the pending data is erased, so returning to the app
  // no longer starts this routine. None of the callbacks is called.
  if (code == 403) {
    m_UserData.SetRegisterInfo(RegisterInfo{});
    Save();
    HideScreenLock();
    co_return;
  }
  // Other failures leave the pending data in place, so a later return to the app can try again.
  if (code != 200) {
    Call(onError);
    HideScreenLock();
    co_return;
  }
  // Success without a body means that there is no credential yet; the registration stays pending.
  if (body.empty()) {
    Call(onRegistrationNotCompleted);
    HideScreenLock();
    co_return;
  }
  std::optional<std::vector<uint8_t>> sealed = engine::Base64::Decode(body);
  // The bytes are decrypted only if the Base64 text could be decoded; either failure leaves
  // `opened` empty, so one test covers both.
  std::optional<std::vector<uint8_t>> opened = sealed ? RsaEncoder::Decrypt(*sealed, info.Rsa) : std::nullopt;
  if (!opened) {
    // An answer that does not open with the pending key pair is a failure like any other.
    engine::Log::Error("[UserStore] The registration's credential could not be read");
    Call(onError);
    HideScreenLock();
    co_return;
  }
  const std::string credential(opened->begin(), opened->end());

  SvGuestOverride guestOverride = m_UserData.GetGuestOverride();
  guestOverride.Username = info.Email;
  guestOverride.Password = credential;
  // The bonus goes only into this copy, not to the stored guest, so a repeated attempt does not
  // add it twice: with 10 stars and a bonus of 5, for example, each attempt sends 15.
  guestOverride.Stars += RegistrationBonusStars;
  ServiceRequestPtr migrationRequest = std::make_shared<SvRegisterGuestMigration>(guestOverride);
  auto migrationTask = Send(this, migrationRequest);
  co_yield migrationTask->Handle;
  if (!migrationTask->returnVal || migrationRequest->ResponseCode() != 200) {
    Call(onError);
    HideScreenLock();
    co_return;
  }

  auto login = BehaviourExt::StartTaskWithResult<bool>(this, client->Login(info.Email, credential));
  co_yield login->Handle;
  // Completion is reported only if the login task ended without an exception and returned true.
  // The pending registration is not cleared here; UserStore::Login does that when it handles
  // VTUserDoLogin.
  if (!login->e && login->returnVal) Call(onComplete);
  HideScreenLock();
}

}  // namespace vta
