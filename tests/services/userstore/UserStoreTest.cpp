// The user store against a real "UserData" file and the local app-server double.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "appbase/dialogs/ScreenlockHelper.h"
#include "services/parental/SleepLock.h"
#include "appbase/model/ContentInfo.h"
#include "framework/App/ContentType.h"
#include "appbase/model/SPUpdateSurprise.h"
#include "engine/core/Scene.h"
#include "engine/io/BackgroundWrites.h"
#include "engine/io/Base64.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTConstants.h"
#include "framework/App/VTDispatcher.h"
#include "services/ProtectedStorage.h"
#include "services/RsaEncoder.h"
#include "services/ServiceManager.h"
#include "services/accounts/SvUser.h"
#include "services/accounts/VTBeginRegistration.h"
#include "services/userstore/UserStore.h"
#include "shell/ShellTemplates.h"
#include "tests/support/ActionRecorder.h"
#include "tests/services/ServiceClientFixture.h"
#include "tests/support/server/RsaSeal.h"

namespace vta::test {
namespace {

// The account is user 7 with one child, 70, who holds 5 stars. A test can vary the timestamp, the
// play-time limit and the country. The country goes between quotes unescaped, so it must be plain
// text. The same shape serves as the server's answer and, in LoginParent, as the account that
// signs in.
std::string UserInfoBody(int timestamp, int maxPlayTime, const std::string& country = "12") {
  return R"({"Timestamp":)" + std::to_string(timestamp) + R"(,"UserID":7,"LoginInfo":"parent@example.org","Country":")" +
         country + R"(","MaxPlayTime":)" + std::to_string(maxPlayTime) +
         R"(,"Children":[{"ChildID":70,"Name":"Ada","Gender":"f","Birthday":0,"Stars":5,"AvatarID":0}]})";
}

class UserStoreTest : public ServiceClientFixture {
 protected:
  void SetUp() override {
    ServiceClientFixture::SetUp();
    RegisterShellTemplates(Eng().Templates());
    // The handler reads the info fields when a request arrives, not when the route is set up. A
    // test therefore changes the next answer by assigning a field, with no need to register the
    // route again.
    for (const char* method : {"GET", "POST"}) {
      Server().Route(method, "v3/user/info", Credential::None, [this](const LoggedRequest&) {
        return Reply{infoStatus, UserInfoBody(infoTimestamp, infoMaxPlayTime, infoCountry), {}};
      });
    }
  }
  // The observer is a member of this fixture, so it has to leave the store before the fixture goes
  // away. The flag spares a test that has not called Store() from asking for the instance, which
  // would start a store just to unregister from it.
  void TearDown() override {
    if (m_observed) UserStore::Instance()->UnregisterObserver(&log);
    ServiceClientFixture::TearDown();
  }

  // The first call starts the store if there is none and registers the recorder. The flag stays
  // set when a test destroys the store, so a later store is not registered here a second time;
  // tests that restart the store check its state rather than its events.
  UserStore& Store() {
    UserStore* store = UserStore::Instance();
    if (!m_observed) {
      store->RegisterObserver(&log);
      m_observed = true;
    }
    return *store;
  }
  void Dispatch(Flux::ActionPtr action) { VTDispatcher::Instance().Dispatch(std::move(action)); }
  std::string RecordPath() const { return DataDir() + "/UserData.vta"; }
  // Each call loads the record afresh, so a check on it tests what was saved and not what the
  // store holds in memory.
  UserPersistentData SavedRecord() const { return UserPersistentData::Load("UserData"); }
  // This is a running total since the test began and includes requests that were answered with an
  // error, so tests compare totals and not differences.
  size_t Syncs() { return Server().RequestsTo("v3/user/info").size(); }

  // Signs the parent in as the login does.
  void LoginParent(int maxPlayTime = 0) {
    // The timestamp of 1 equals the default infoTimestamp. Tests that expect the server's values
    // to replace the local ones first raise infoTimestamp above it.
    auto sv = std::make_shared<SvUser>(*SvUser::FromJson(UserInfoBody(1, maxPlayTime)));
    Dispatch(std::make_shared<VTUserDoLogin>(sv, ServiceManager::ToMD5Hash("secret")));
  }
  // When no sync was started the condition already holds, so this can also follow an action that
  // is expected to start none. The result of the wait is dropped: a sync that outlasts the limit
  // shows up in the checks that come after.
  void Settle() {
    RunUntil([&] { return !Store().IsFetchingUserData(); }, 200);
  }

  int infoStatus = 200;
  int infoTimestamp = 1;
  int infoMaxPlayTime = 0;
  std::string infoCountry = "12";
  ActionRecorder log;

 private:
  bool m_observed = false;
};

TEST_F(UserStoreTest, FirstStartMakesTheGuestCurrentAndCountsStarts) {
  // This has to come before Store(), because starting the store is what creates the record.
  ASSERT_FALSE(engine::Files::Exists(RecordPath()));
  Store();
  Frames(2);
  EXPECT_EQ(Store().NumberOfSessions(), 1);
  ASSERT_TRUE(User::Current());
  EXPECT_TRUE(User::Current()->IsGuest());
  ASSERT_TRUE(Child::Current());
  EXPECT_EQ(Child::Current()->ChildID(), Child::GuestChildID);
  EXPECT_TRUE(UserStore::Started);
  EXPECT_TRUE(SavedRecord().Migrated());
  // No old database on a fresh installation is no fault.
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning), 0);
  // A guest never syncs.
  EXPECT_EQ(Syncs(), 0u);

  // The next start restores the same guest and counts on.
  Dispatch(std::make_shared<VTAddStars>(4, "test"));
  // Destroying the object and asking for the instance again plays a restart inside one process.
  // What the new store knows must come from the record: the session count goes from 1 to 2 and the
  // 4 stars are back.
  engine::DestroyImmediate(&Store().Object());
  UserStore* again = UserStore::Instance();
  EXPECT_EQ(again->NumberOfSessions(), 2);
  EXPECT_EQ(Child::Current()->Stars(), 4);
}

// A start writes its record once (its session count changed), off the frame; a start whose write dies
// before the new file takes the old one's place (a crash after the flush) leaves the old record whole, and
// a save that changes nothing leaves the file untouched.
TEST_F(UserStoreTest, AStartsWriteThatDiesLosesNothingAndAnUnchangedSaveWritesNothing) {
  Store();
  Frames(1);
  Dispatch(std::make_shared<VTAddStars>(4, "test"));
  engine::DestroyImmediate(&Store().Object());
  // The bytes are taken once the first store is gone, so they are the last state of session 1, and
  // the failed write is compared with them.
  const auto before = engine::Files::ReadBytes(RecordPath());
  ASSERT_TRUE(before);

  // The failure has to be armed before the next instance exists, because the start itself queues
  // the write that is meant to fail.
  engine::Files::FailAtomicWritesAt(engine::Files::AtomicWriteStep::Rename);
  EXPECT_EQ(UserStore::Instance()->NumberOfSessions(), 2);
  // The queued write must run while the failure is still armed. If the failure were cleared first,
  // the write could go through and the old record would be replaced.
  engine::Files::FinishBackgroundWrites();
  engine::Files::FailAtomicWritesAt(std::nullopt);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "The saved record " + RecordPath() + " could not be saved"), 1);
  EXPECT_EQ(engine::Files::ReadBytes(RecordPath()), before);
  EXPECT_EQ(SavedRecord().SessionCount(), 1);
  // This store counted session 2 in memory, but the record still says 1. The next start therefore
  // arrives at 2 again; a 3 would mean that the failed session had reached the disk after all.
  engine::DestroyImmediate(&UserStore::Instance()->Object());

  EXPECT_EQ(UserStore::Instance()->NumberOfSessions(), 2);
  EXPECT_EQ(Child::Current()->Stars(), 4);
  EXPECT_EQ(SavedRecord().SessionCount(), 2);
  struct stat written {};
  ASSERT_EQ(::stat(RecordPath().c_str(), &written), 0);
  SavedRecord().Save();
  struct stat again {};
  ASSERT_EQ(::stat(RecordPath().c_str(), &again), 0);
  // An atomic write puts a new file in the old one's place, which would show as another inode. The
  // modification time covers a rewrite of the same file.
  EXPECT_EQ(again.st_ino, written.st_ino);
  EXPECT_EQ(again.st_mtim.tv_nsec, written.st_mtim.tv_nsec);
}

TEST_F(UserStoreTest, ChildActionsChangeTheCurrentChildAndSave) {
  Store();
  Frames(1);
  Dispatch(std::make_shared<VTAddStars>(10, "quiz"));
  Dispatch(std::make_shared<VTUseStars>(3, "shop"));
  // Earning and spending each announce the new total once, and 10 − 3 leaves the 7 stars checked
  // in the record below.
  EXPECT_EQ(log.EventCount<VTStarsUpdated>(), 2);
  auto state = std::make_shared<SvSurpriseState>();
  state->SurpriseID = 42;
  // State 1 unlocks the surprise, while the next test sends −1 and expects no unlock.
  state->State = 1;
  Dispatch(std::make_shared<SPUpdateSurprise>(state, "code"));
  Dispatch(std::make_shared<VTRegisterQRCode>("abc"));
  Dispatch(std::make_shared<VTRegisterToolTip>(VTToolTipType::QRButton));
  EXPECT_EQ(log.EventCount<VTOnboardingStepAdvanced>(), 1);
  Dispatch(std::make_shared<VTAppRaterRejected>());

  // No frame runs between the last action and this load, so a save put off to a later frame would
  // miss the checks below.
  UserPersistentData saved = SavedRecord();
  auto guest = saved.GetUser(User::GuestID);
  ASSERT_TRUE(guest);
  auto child = guest->GetChild(Child::GuestChildID);
  ASSERT_TRUE(child);
  EXPECT_EQ(child->Stars(), 7);
  EXPECT_TRUE(child->SurpriseUnlocked(42));
  EXPECT_TRUE(child->UsedQRCodes().count("abc"));
  EXPECT_TRUE(saved.IsToolTipUsed(VTToolTipType::QRButton));
  EXPECT_FALSE(saved.AppRaterCanShow());
  EXPECT_TRUE(Store().AppRaterAcceptedOrDismissed());

  // A bought avatar is on disk at once, unlocked and selected, like the stars it cost.
  const int robot = static_cast<int>(AvatarModelType::Robot);
  // The order matters: the unlock has to come before the selection, because selecting an avatar
  // that the child does not own is refused. The price of 5 comes off the 7 stars left above, which
  // gives the 2 checked below.
  Dispatch(std::make_shared<VTUseStars>(5, "Purchased Avatar Robot"));
  Dispatch(std::make_shared<VTUnlockAvatar>(robot));
  Dispatch(std::make_shared<VTSelectAvatar>(robot));
  auto bought = SavedRecord().GetUser(User::GuestID)->GetChild(Child::GuestChildID);
  EXPECT_EQ(bought->Stars(), 2);
  EXPECT_TRUE(bought->AvatarUnlocked(robot));
  EXPECT_EQ(bought->AvatarID(), robot);
}

TEST_F(UserStoreTest, RefusedSurpriseAndUnownedAvatarChangeNothing) {
  Store();
  Frames(1);
  // Comparing the whole file shows that neither the negative state nor the missing one touched any
  // saved value, not just surprise 9.
  const auto before = engine::Files::ReadBytes(RecordPath());
  auto refused = std::make_shared<SvSurpriseState>();
  refused->SurpriseID = 9;
  refused->State = -1;
  Dispatch(std::make_shared<SPUpdateSurprise>(refused, "bad"));
  Dispatch(std::make_shared<SPUpdateSurprise>(nullptr, ""));
  EXPECT_FALSE(Child::Current()->SurpriseUnlocked(9));
  EXPECT_EQ(engine::Files::ReadBytes(RecordPath()), before);

  const int avatar = Child::Current()->AvatarID();
  Dispatch(std::make_shared<VTSelectAvatar>(static_cast<int>(AvatarModelType::Robot)));
  EXPECT_EQ(Child::Current()->AvatarID(), avatar);
  // A refused selection is not passed on to the observers. After the unlock the same action is, so
  // the count below is 1 and not 2.
  EXPECT_EQ(log.EventCount<VTSelectAvatar>(), 0);
  Dispatch(std::make_shared<VTUnlockAvatar>(static_cast<int>(AvatarModelType::Robot)));
  Dispatch(std::make_shared<VTSelectAvatar>(static_cast<int>(AvatarModelType::Robot)));
  EXPECT_EQ(Child::Current()->AvatarID(), static_cast<int>(AvatarModelType::Robot));
  EXPECT_EQ(log.EventCount<VTSelectAvatar>(), 1);
}

TEST_F(UserStoreTest, RegistrationIsKeptOnlyWhenComplete) {
  Store();
  Frames(1);
  // A registration needs both an address and a key pair. The first action has an empty key and the
  // second has no data at all; both are ignored, and the complete one after them is still
  // accepted.
  Dispatch(std::make_shared<VTBeginRegistration>(std::make_shared<RegisterInfo>("a@b.cd", "")));
  Dispatch(std::make_shared<VTBeginRegistration>(nullptr));
  EXPECT_FALSE(Store().HasPendingRegisteredAccount());
  Dispatch(std::make_shared<VTBeginRegistration>(std::make_shared<RegisterInfo>("a@b.cd", "<RSAKeyValue/>")));
  EXPECT_TRUE(Store().HasPendingRegisteredAccount());
  UserPersistentData saved = SavedRecord();
  EXPECT_EQ(saved.RegisterInfo().Email, "a@b.cd");
  EXPECT_EQ(saved.RegisterInfo().Rsa, "<RSAKeyValue/>");
  // The key pair is not written in the clear.
  const auto bytes = engine::Files::ReadBytes(RecordPath());
  ASSERT_TRUE(bytes);
  // The load above returned the key pair intact, so the record does hold it in a form that can be
  // turned back. The search uses the tag name, which a plain copy of the key would contain.
  const std::string json = UserPersistentData::ReadFile(RecordPath());
  EXPECT_EQ(json.find("RSAKeyValue"), std::string::npos);
}

TEST_F(UserStoreTest, LoginAndLogoutSwitchAccountsAndKeepBoth) {
  Store();
  Frames(1);
  // The registration is begun first so that the login has something to clear; the empty address
  // checked below shows that it did.
  Dispatch(std::make_shared<VTBeginRegistration>(std::make_shared<RegisterInfo>("a@b.cd", "<RSAKeyValue/>")));
  LoginParent();
  ASSERT_FALSE(User::Current()->IsGuest());
  EXPECT_EQ(User::Current()->UserID(), 7);
  EXPECT_EQ(User::Current()->Password(), ServiceManager::ToMD5Hash("secret"));
  EXPECT_EQ(Child::Current()->ChildID(), 70);
  EXPECT_TRUE(SavedRecord().RegisterInfo().Email.empty());
  // The count covers the login alone. The guest who became current at the start is not in it, and
  // the logout below brings it to 2.
  EXPECT_EQ(log.EventCount<VTUserChanged>(), 1);

  Dispatch(std::make_shared<VTUserDoLogout>());
  EXPECT_TRUE(User::Current()->IsGuest());
  EXPECT_EQ(log.EventCount<VTUserChanged>(), 2);
  // A logout takes the token from the client but keeps the parent's account in the record. The
  // guest becomes the last user, so the next start begins with the guest.
  EXPECT_EQ(Client().UserToken(), ServicePersistentData::NilToken);
  UserPersistentData saved = SavedRecord();
  EXPECT_TRUE(saved.GetUser(7));
  EXPECT_TRUE(saved.GetUser(User::GuestID));
  EXPECT_EQ(saved.LastUserID(), User::GuestID);
}

TEST_F(UserStoreTest, ABadByteInTheDeviceLanguageCostsNoAccount) {
  // In UTF-8 this byte opens a two-byte character, and nothing follows it, so the string is not
  // valid text for JSON. It is set before the store starts, so every save in this test happens
  // with it in place.
  engine::Settings::Set("device.language", "\xC3");  // as from a command line in another encoding
  Store();
  Frames(1);
  LoginParent();
  Dispatch(std::make_shared<VTUserDoLogout>());

  engine::DestroyImmediate(&Store().Object());  // the next start reads the record again
  UserPersistentData saved = SavedRecord();
  EXPECT_TRUE(saved.GetUser(7));
  EXPECT_TRUE(saved.GetUser(User::GuestID));
  for (const std::string& name : engine::Files::List(DataDir()))
    EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name << " was set aside";
}

TEST_F(UserStoreTest, WhenTheKeyIsLostTheParentSignsInAgainAndThePendingRegistrationIsDropped) {
  Store();
  Frames(1);
  LoginParent();
  // This comes after the login because a login clears a pending registration. The record now holds
  // two protected values at once: the parent's password and the registration's key pair.
  Dispatch(std::make_shared<VTBeginRegistration>(std::make_shared<RegisterInfo>("a@b.cd", "<RSAKeyValue/>")));
  ASSERT_FALSE(User::Current()->IsGuest());
  engine::DestroyImmediate(&Store().Object());

  // The key file goes while no store exists, so it is the next start that has to cope with values
  // it can no longer read.
  ASSERT_TRUE(engine::Files::Delete(ProtectedStorage::KeyFilePath()));
  ClearLogged();
  UserStore* again = UserStore::Instance();
  EXPECT_TRUE(User::Current()->IsGuest());
  EXPECT_FALSE(again->HasPendingRegisteredAccount());
  EXPECT_TRUE(again->UserData().RegisterInfo().IsEmpty());
  // The two lost values are reported separately, with one warning each. The log was cleared just
  // before the start, so both counts belong to it.
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "sign in again"), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "registration is dropped"), 1);
  // The record now reads without errors: the lost values are gone, the parent's account stays.
  ClearLogged();
  // A fresh load shows that the start saved the repaired record. Had it dropped the values in
  // memory alone, this load would meet the unreadable ones again and log errors.
  const UserPersistentData saved = SavedRecord();
  EXPECT_EQ(CountLogged(engine::LogLevel::Error), 0);
  ASSERT_TRUE(saved.GetUser(7));
  EXPECT_EQ(saved.GetUser(7)->Password(), "");
  EXPECT_EQ(saved.LastUserID(), User::GuestID);
}

TEST_F(UserStoreTest, SyncRunsOncePerMinuteAndAlwaysAfterTheDashboard) {
  Store();
  Frames(1);
  LoginParent();
  Dispatch(std::make_shared<VTOpenPreviousContent>());  // the first sync of the parent
  Settle();
  ASSERT_EQ(Syncs(), 1u);
  // These opens follow the first sync without a minute passing, and the child has no changes
  // waiting, so the total stays at 1.
  for (int i = 0; i < 3; ++i) {
    Dispatch(std::make_shared<VTOpenContent>(nullptr, "Scene"));
    Settle();
  }
  EXPECT_EQ(Syncs(), 1u);

  auto dashboard = std::make_shared<ContentInfo>();
  dashboard->ContentType = ContentType::UserDashboard;
  // Opening the dashboard does not sync by itself. It makes the next open sync even though the
  // minute is not over, which is why the total moves from 1 to 2 only after the step back.
  Dispatch(std::make_shared<VTOpenContent>(dashboard, "UserDashboardScene"));
  Settle();
  EXPECT_EQ(Syncs(), 1u);
  Dispatch(std::make_shared<VTOpenPreviousContent>());
  Settle();
  EXPECT_EQ(Syncs(), 2u);
}

TEST_F(UserStoreTest, OpenWhileSyncRunsStartsNoOtherSync) {
  Store();
  Frames(1);
  LoginParent();
  Server().StallNext(1, "v3/user/info");
  Dispatch(std::make_shared<VTOpenPreviousContent>());
  // The request has to be held at the server before the dashboard opens. Otherwise the open could
  // arrive before the sync is under way, and the test would cover another case.
  ASSERT_TRUE(RunUntil([&] { return Server().StalledCount() == 1; }, 30));
  auto dashboard = std::make_shared<ContentInfo>();
  dashboard->ContentType = ContentType::UserDashboard;
  Dispatch(std::make_shared<VTOpenContent>(dashboard, "UserDashboardScene"));
  Server().ReleaseStalled();
  Settle();
  EXPECT_EQ(Syncs(), 1u);
  // The dashboard open was not taken into account: the next open is not forced and not due.
  Dispatch(std::make_shared<VTOpenPreviousContent>());
  Settle();
  EXPECT_EQ(Syncs(), 1u);
}

TEST_F(UserStoreTest, SyncSendsChangesAndKeepsThemWhenItFails) {
  Store();
  Frames(1);
  LoginParent();
  Dispatch(std::make_shared<VTOpenPreviousContent>());
  Settle();
  Dispatch(std::make_shared<VTAddStars>(6, "game"));
  // The sync with the 6 stars is refused. The delta must survive that, because it is the only note
  // of what the server still has to add.
  infoStatus = 500;
  Dispatch(std::make_shared<VTOpenContent>(nullptr, "Scene"));
  Settle();
  EXPECT_EQ(Child::Current()->StarsDelta(), 6);
  EXPECT_TRUE(Child::Current()->HasChanges());

  infoStatus = 200;
  // The timestamp rises from 1 to 2 so that the answer counts as newer and its country replaces
  // the 12 from the login.
  infoTimestamp = 2;
  infoCountry = "31";
  // This recorder is attached around the one sync that brings the new country, so no earlier
  // change can enter its count.
  ActionRecorder watch;
  watch.Attach();
  Dispatch(std::make_shared<VTOpenContent>(nullptr, "Scene"));
  Settle();
  watch.Detach();
  const auto sent = Server().RequestsTo("v3/user/info");
  // The three are the first sync, the refused one and the repeat. The last two come without a
  // minute passing, so changes that wait to be sent make a sync due at once.
  ASSERT_GE(sent.size(), 3u);
  EXPECT_NE(sent.back().body.find("\"StarsDelta\":6"), std::string::npos);
  EXPECT_EQ(Child::Current()->StarsDelta(), 0);
  EXPECT_EQ(User::Current()->CountryID(), "31");
  EXPECT_EQ(watch.Count<VTUserCountryChanged>(), 1);
}

TEST_F(UserStoreTest, ChangesMadeWhileASyncIsUnderWayGoWithTheNextSync) {
  // The server adds the sent delta to its stars and keeps the sent game data, as the app server does.
  int serverStars = 5;
  int serverTimestamp = 1;
  std::string serverGameData;
  // This handler takes the place of the fixture's for POST. It holds the local variables by
  // reference, so each sync has to be finished before the test ends; the calls to Settle see to
  // that.
  Server().Route("POST", "v3/user/info", Credential::None, [&](const LoggedRequest& r) {
    if (!r.body.empty()) {
      auto update = nlohmann::json::parse(r.body);
      serverStars += update["StarsDelta"].get<int>();
      if (!update["GameData"].get<std::string>().empty()) serverGameData = update["GameData"].get<std::string>();
    }
    // Every answer carries a higher timestamp than the one before, starting at 2, so the client
    // treats each one as news.
    nlohmann::json answer = nlohmann::json::parse(UserInfoBody(++serverTimestamp, 0));
    answer["Children"][0]["Stars"] = serverStars;
    answer["Children"][0]["GameData"] = serverGameData;
    return Reply{200, answer.dump(), {}};
  });
  Store();
  Frames(1);
  LoginParent();
  Dispatch(std::make_shared<VTAddStars>(6, "game"));
  Server().StallNext(1, "v3/user/info");
  Dispatch(std::make_shared<VTOpenPreviousContent>());
  ASSERT_TRUE(RunUntil([&] { return Server().StalledCount() == 1; }, 30));
  // Earned and played while the sync is held.
  Dispatch(std::make_shared<VTAddStars>(3, "game"));
  // The flag is true here and in the reads below. Content stored this way ends up in
  // ChildRemoteContentData, the part that the last check finds at the server.
  Dispatch(std::make_shared<VTUpdateContentGameData>(ContentType::DrawingsFree, std::string("late drawing"), true));
  Server().ReleaseStalled();
  Settle();
  ASSERT_EQ(serverStars, 11);
  // The server made 5 + 6 = 11 of what was sent, and the 3 stars earned meanwhile go on top,
  // giving 14 with a delta of 3. Taking the answer as it stands would lose the 3. Keeping the
  // whole delta of 9 would make the server count the 6 twice and reach 20.
  EXPECT_EQ(Child::Current()->Stars(), 14);
  EXPECT_EQ(Child::Current()->StarsDelta(), 3);
  EXPECT_TRUE(Child::Current()->HasChanges());
  // The answer's game data dates from before the drawing, so the merge must not let it overwrite
  // the newer local content.
  EXPECT_EQ(Child::Current()->GetContentData(ContentType::DrawingsFree, true), "late drawing");

  Dispatch(std::make_shared<VTOpenContent>(nullptr, "Scene"));
  Settle();
  EXPECT_EQ(serverStars, 14);
  EXPECT_EQ(Child::Current()->Stars(), 14);
  EXPECT_EQ(Child::Current()->StarsDelta(), 0);
  EXPECT_FALSE(Child::Current()->HasChanges());
  EXPECT_EQ(Child::Current()->GetContentData(ContentType::DrawingsFree, true), "late drawing");
  auto sent = ChildPersistedData::FromGameData(serverGameData);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->ChildRemoteContentData[ContentType::DrawingsFree], "late drawing");
}

TEST_F(UserStoreTest, AnAccountWithoutChildrenTakesNoneOfTheGuestsAndSyncsNoChild) {
  Store();
  Frames(1);
  Dispatch(std::make_shared<VTAddStars>(4, "guest game"));
  const std::string childless =
      R"({"Timestamp":1,"UserID":7,"LoginInfo":"parent@example.org","Country":"12","MaxPlayTime":0,"Children":[]})";
  Dispatch(std::make_shared<VTUserDoLogin>(std::make_shared<SvUser>(*SvUser::FromJson(childless)), "hash"));
  ASSERT_FALSE(User::Current()->IsGuest());
  // The guest's child must not stay current for the parent. If it did, the 6 stars dispatched next
  // would raise the guest's saved 4 to 10.
  EXPECT_EQ(Child::Current(), nullptr);
  Dispatch(std::make_shared<VTAddStars>(6, "game"));
  EXPECT_EQ(SavedRecord().GetUser(User::GuestID)->GetChild(Child::GuestChildID)->Stars(), 4);

  Dispatch(std::make_shared<VTOpenPreviousContent>());
  Settle();
  auto sent = Server().RequestsTo("v3/user/info");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body.find("ChildID"), std::string::npos);
  // Once the server reports a child, it becomes current.
  infoTimestamp = 2;
  // Nothing waits to be sent and no dashboard was opened, so the next sync is due only once the
  // minute has passed; 61 seconds are just enough.
  TickSeconds(61);
  Dispatch(std::make_shared<VTOpenContent>(nullptr, "Scene"));
  Settle();
  ASSERT_TRUE(Child::Current());
  EXPECT_EQ(Child::Current()->ChildID(), 70);
}

TEST_F(UserStoreTest, PlayTimeLimitLocksAfterItsMinute) {
  Store();
  Frames(1);
  LoginParent(1);
  // The limit of one minute ends at about 60 seconds. Checking at 58 and at 58 + 13 = 71 leaves
  // room on both sides for a timer that starts a few frames late.
  TickSeconds(58);
  EXPECT_FALSE(SleepLock::HasInstance());
  TickSeconds(13);
  EXPECT_TRUE(SleepLock::HasInstance());
}

TEST_F(UserStoreTest, PlayTimeLimitWaitsOffTheStartUpAndDashboardScenesAndStopsAtLogout) {
  // The loader finds scenes by their registered name, and the play-time limit looks at which scene
  // is loaded, so empty scenes are enough.
  for (const char* name : {VTConstants::BootstrapSceneName, VTConstants::ParentalDashboardSceneName, "PlayScene"})
    Eng().Scenes().Register(name, [](engine::Scene&) {});
  for (const char* calm : {VTConstants::BootstrapSceneName, VTConstants::ParentalDashboardSceneName}) {
    SCOPED_TRACE(calm);
    Store();
    Frames(1);
    ASSERT_NE(Eng().SceneLoader().LoadScene(calm), nullptr);
    LoginParent(1);
    TickSeconds(75);
    EXPECT_FALSE(SleepLock::HasInstance()) << "the lock showed on a scene without play";
    // The next whole minute, now on a playing scene, ends with the lock.
    ASSERT_NE(Eng().SceneLoader().LoadScene("PlayScene"), nullptr);
    // The first period ended at 60 seconds on the calm scene without a lock and a new one began,
    // 15 seconds of which are gone. Another 60 bring the total to 135, past the end of the second
    // period at 120.
    TickSeconds(60);
    EXPECT_TRUE(SleepLock::HasInstance());
    // The lock has to go before the next pass, whose first check expects none.
    if (SleepLock::HasInstance()) engine::DestroyImmediate(&SleepLock::Instance()->Object());
    Dispatch(std::make_shared<VTUserDoLogout>());
  }
  // A period restarted on a calm scene is still the store's: logout and login stop it, and the login's own
  // period is the only one that runs.
  ASSERT_NE(Eng().SceneLoader().LoadScene(VTConstants::BootstrapSceneName), nullptr);
  LoginParent(1);
  // At 75 seconds the first period has ended and its successor is 15 seconds old, so the logout
  // has to stop the renewed period and not just the one that the login began.
  TickSeconds(75);
  Dispatch(std::make_shared<VTUserDoLogout>());
  EXPECT_FALSE(Store().IsSleepLockRunning());
  ASSERT_NE(Eng().SceneLoader().LoadScene("PlayScene"), nullptr);
  LoginParent(1);
  // Had the renewed period gone on, it would have ended 45 seconds into this wait and the lock
  // would be there at 58. The new login's own period is not over until 60.
  TickSeconds(58);
  EXPECT_FALSE(SleepLock::HasInstance()) << "an earlier period went on";
  TickSeconds(13);
  EXPECT_TRUE(SleepLock::HasInstance());
}

TEST_F(UserStoreTest, PlayTimeLimitRemovedMeanwhileNeverLocks) {
  Store();
  Frames(1);
  LoginParent(1);
  TickSeconds(20);
  infoTimestamp = 5;
  infoMaxPlayTime = 0;
  Dispatch(std::make_shared<VTOpenContent>(nullptr, "Scene"));
  Settle();
  // The test means nothing unless the new limit has arrived, so it stops here if the sync did not
  // bring it. The wait below then runs to 80 seconds, well past the minute of the old limit.
  ASSERT_EQ(User::Current()->MaxPlayTime(), 0);
  TickSeconds(60);
  EXPECT_FALSE(SleepLock::HasInstance());
  EXPECT_FALSE(Store().IsSleepLockRunning());
}

TEST_F(UserStoreTest, AConfirmedRegistrationCarriesTheGuestsProgressWithTheBonusAndSignsIn) {
  Store();
  Frames(1);
  Dispatch(std::make_shared<VTAddStars>(12, "guest game"));
  const std::string xml = RsaEncoder::GetRsa();
  const std::string credential = "0123456789abcdef0123456789abcdef";
  // The credential is sealed with the public half of the registration's key pair, so the store can
  // read the server's answer only with the private half that it kept. The password in the
  // migration request shows that it did.
  const std::vector<uint8_t> sealed = SealWithPublicKey(RsaEncoder::ConvertToPublicKey(xml), credential);
  ASSERT_FALSE(sealed.empty());
  Server().Route("POST", "v1/user/auto", Credential::None,
                 [&](const LoggedRequest&) { return Reply{200, engine::Base64::Encode(sealed), {}}; });
  Server().Route("POST", "v3/user/migrate/register", Credential::None,
                 [](const LoggedRequest&) { return Reply{200, "{}", {}}; });
  // The login that follows the migration uses this credential, so the server double has to know
  // the account or the chain would not reach its end.
  Server().AddAccount("new@example.org", credential);
  Dispatch(std::make_shared<VTBeginRegistration>(std::make_shared<RegisterInfo>("new@example.org", xml)));
  std::string called = "none";
  Store().BeginLoginAfterRegister([&] { called = "complete"; }, [&] { called = "error"; },
                                  [&] { called = "not completed"; });
  RunFor(30);
  EXPECT_EQ(called, "complete");
  const auto migration = Server().RequestsTo("v3/user/migrate/register");
  ASSERT_EQ(migration.size(), 1u);
  const auto body = nlohmann::json::parse(migration[0].body);
  // The guest's 12 stars and the bonus travel in the one migration request. The count of 1 above
  // makes sure that the progress is not handed over twice.
  EXPECT_EQ(body["Stars"], 12 + UserStore::RegistrationBonusStars);
  EXPECT_EQ(body["Username"], "new@example.org");
  EXPECT_EQ(body["Password"], credential);
  EXPECT_FALSE(User::Current()->IsGuest());
  EXPECT_FALSE(Store().HasPendingRegisteredAccount());
}

TEST_F(UserStoreTest, FinishingRegistrationByTheServersAnswer) {
  // An empty 200 means not completed yet, and the registration stays pending for another try. A
  // 403 drops it without any callback. A server error or an answer that cannot be decoded calls
  // the error callback and keeps the registration.
  struct Case {
    int status;
    std::string body;
    bool pendingAfter;
    const char* callback;
  };
  const std::vector<Case> cases = {
      {200, "", true, "not completed"},
      {403, "", false, "none"},
      {500, "", true, "error"},
      {200, "not base64!", true, "error"},
  };
  Store();
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Server().Route("POST", "v1/user/auto", Credential::None, [c](const LoggedRequest&) { return Reply{c.status, c.body, {}}; });
    // Each pass begins the registration anew, because the 403 case leaves none behind for the
    // cases after it.
    Dispatch(std::make_shared<VTBeginRegistration>(std::make_shared<RegisterInfo>("a@b.cd", "<RSAKeyValue/>")));
    std::string called = "none";
    Store().BeginLoginAfterRegister([&] { called = "complete"; }, [&] { called = "error"; },
                                    [&] { called = "not completed"; });
    RunFor(20);
    EXPECT_EQ(called, c.callback);
    EXPECT_EQ(Store().HasPendingRegisteredAccount(), c.pendingAfter);
    // Whatever the answer, the screen must not stay locked. No migration may be sent either, since
    // none of these answers yields a credential.
    EXPECT_FALSE(ScreenlockHelper::Active());
    EXPECT_TRUE(Server().RequestsTo("v3/user/migrate/register").empty());
  }
}

}  // namespace
}  // namespace vta::test
