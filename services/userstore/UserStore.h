#pragma once
// The only store that changes users and children. It owns the saved record "UserData", reacts to the
// account, star, avatar, surprise, QR and game-data actions by changing Child::Current() and saving, keeps
// a signed-in parent's data in step with the server (the sync task), runs the play-time limit (the limit
// task) and finishes a registration started in the parental dashboard.
//
// A component store on VTDispatcher under id 3 that survives scene loads; start-up creates it through
// Instance(). Every other part reads User::Current() and Child::Current() and changes them only by
// dispatching actions here.

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/App/VTDispatcher.h"
#include "framework/App/VTStoreType.h"
#include "framework/App/VTToolTipType.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "services/accounts/Child.h"
#include "services/accounts/Country.h"
#include "services/userstore/UserPersistentData.h"

#include "engine/core/EngineState.h"

namespace vta {

class UserStore : public Flux::FluxBaseComponentPersistentStore<UserStore>, public ChildEditor {
 public:
  using Callback = std::function<void()>;

  static constexpr const char* FileName = "UserData";
  // Engine seconds between two syncs that are neither forced nor carry changes.
  static constexpr float UserDataFetchInterval = 60.0f;
  // Engine seconds between two looks of the limit task at the clock.
  static constexpr float SleepLockCheckInterval = 10.0f;
  // Stars given to a newly registered account on top of the guest's.
  static constexpr int RegistrationBonusStars = 30;
  static constexpr const char* RegistrationCompleteKey = "PARENTAL_CONTROL_REGISTATION_COMPLETE";

  std::vector<Country> CountryList;
  Country FirstCountry;

  // Set once the store has started.
  static inline engine::EngineLocal<bool> Started{false};

  int FluxStoreID() const override { return static_cast<int>(VTStoreType::UserStore); }
  Flux::IFluxDispatcher& Dispatcher() override { return VTDispatcher::Instance(); }
  void OnDispatch(Flux::ActionPtr action) override;

  // Loads "UserData" (a new record without a file) and initializes it.
  void Initialize() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  int NumberOfSessions() const { return m_UserData.SessionCount(); }
  bool AcceptedARWarning() const { return m_UserData.AcceptedARWarning; }
  // Not saved at once.
  void SetAcceptedARWarning(bool accepted) { m_UserData.AcceptedARWarning = accepted; }
  bool AppRaterAcceptedOrDismissed() const { return !m_UserData.AppRaterCanShow(); }
  bool IsToolTipUsed(VTToolTipType type) const { return m_UserData.IsToolTipUsed(type); }
  bool AllTooltipsShown() const { return m_UserData.AllTooltipsShown(); }
  // The guest is the current user and a registration with an address is pending.
  bool HasPendingRegisteredAccount() const;
  // Finishes the pending registration as a frame task of the store; each callback may be empty.
  void BeginLoginAfterRegister(Callback onComplete, Callback onError, Callback onRegistrationNotCompleted);

  const UserPersistentData& UserData() const { return m_UserData; }
  // A sync task or a limit task of the store is running.
  bool IsFetchingUserData() const { return m_UserDataFetchRoutine.IsRunning(); }
  bool IsSleepLockRunning() const { return m_SleepLockRoutine.IsRunning(); }

 private:
  // Saves "UserData"; a failing disk is logged, the record stays in memory.
  void Save();
  void Login(const SvUser& svUser, const std::string& authInfo);
  void Logout();
  void StartFetchUserData(bool forceUpdate);
  void RestartSleepLock();
  void StopSleepLock();

  engine::Routine FetchUserData(bool forceUpdate);
  engine::Routine OpenSleepLock();
  engine::Routine LoginAfterRegister(Callback onComplete, Callback onError, Callback onRegistrationNotCompleted);

  UserPersistentData m_UserData;
  engine::TaskHandle m_SleepLockRoutine;
  engine::TaskHandle m_UserDataFetchRoutine;
  double m_LastUserDataFetch = std::numeric_limits<float>::lowest();
  bool m_WasOnDashboard = false;
};

}  // namespace vta
