// The interactive login against the local app-server double, the login form's identifier, the ban text
// and the address and phone checks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appbase/dialogs/MessageBox.h"
#include "appbase/dialogs/ScreenlockHelper.h"
#include "appbase/localization/VTLanguageManager.h"
#include "engine/io/Settings.h"
#include "engine/ui/Text.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTConstants.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Toolkit/extensions/BehaviourExt.h"
#include "services/ServiceManager.h"
#include "services/accounts/MailValidator.h"
#include "services/userstore/LoginHandler.h"
#include "services/userstore/UserStore.h"
#include "shell/ShellTemplates.h"
#include "tests/services/ServiceClientFixture.h"

namespace vta::test {
namespace {

constexpr const char* kEmail = "parent@example.org";

// Sets up one known account, its data route and the language before each test, and starts logins
// as coroutines that the test then runs to their end.
class LoginTest : public ServiceClientFixture {
 protected:
  void SetUp() override {
    ServiceClientFixture::SetUp();
    RegisterShellTemplates(Eng().Templates());
    // The account is stored with the hashed password because StartLogin sends the hash, never the
    // plain text.
    Server().AddAccount(kEmail, ServiceManager::ToMD5Hash("secret"));
    Server().Route("GET", "v3/user/info", Credential::User, [this](const LoggedRequest&) {
      // The status can be changed apart from the login's own answer, so a login can succeed and
      // the account fetch after it still fail.
      return Reply{infoStatus,
                   R"({"Timestamp":3,"UserID":7,"LoginInfo":"parent@example.org","Country":"12","MaxPlayTime":0,)"
                   R"("Children":[{"ChildID":70,"Name":"Ada"}]})",
                   {}};
    });
    // Set before the language manager is first asked for below, so that it starts out with these
    // values.
    engine::Settings::Set("device.language", "en");
    engine::Settings::Set("device.country", "US");
    VTLanguageManager::Instance();
    UserStore::Instance();
    Frames(3);
  }

  std::shared_ptr<TaskWithResult<bool>> StartLogin(const std::string& email, const std::string& password) {
    // The handle tells when the coroutine has ended, and returnVal holds its answer after that.
    return BehaviourExt::StartTaskWithResult<bool>(m_caller,
                                                   Client().Login(email, ServiceManager::ToMD5Hash(password)));
  }
  bool RunLogin(const std::shared_ptr<TaskWithResult<bool>>& task) {
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(RunUntil([&] { return !task->Handle.IsRunning(); }, 120));
    return task->returnVal;
  }
  // HasInstance comes first, so asking about a message does not request a box when there is none.
  bool MessageShown() { return MessageBox::HasInstance() && MessageBox::Instance()->Active; }

  int infoStatus = 200;
};

TEST_F(LoginTest, KnownAccountSignsInAndBecomesCurrent) {
  auto task = StartLogin(kEmail, "secret");
  // The screen is locked as soon as the login starts, before another frame runs.
  EXPECT_TRUE(ScreenlockHelper::Active());
  EXPECT_TRUE(RunLogin(task));
  EXPECT_FALSE(MessageShown());
  EXPECT_FALSE(ScreenlockHelper::Active());
  ASSERT_FALSE(User::Current()->IsGuest());
  EXPECT_EQ(User::Current()->UserID(), 7);
  EXPECT_EQ(User::Current()->Password(), ServiceManager::ToMD5Hash("secret"));
  // The client must hold a token that the server really issued, not merely some text.
  EXPECT_TRUE(Server().IssuedUserTokens().count(Client().UserToken()));
  // The account's data was fetched with the new token.
  const auto info = Server().RequestsTo("v3/user/info");
  ASSERT_FALSE(info.empty());
  EXPECT_EQ(info.back().status, 200);
}

TEST_F(LoginTest, FailuresShowTheirMessageAndKeepTheGuest) {
  struct Case {
    const char* name;
    std::function<void(AppServerDouble&, int&)> arrange;
    std::string key;  // "" for the ban text
  };
  // Builds a step that makes just the next login request fail with the given code.
  auto status = [](int code) { return [code](AppServerDouble& s, int&) { s.FailNext(code, 1, "v1/user/login"); }; };
  const std::vector<Case> cases = {
      {"wrong password", [](AppServerDouble&, int&) {}, VTConstants::Forbidden},
      {"465", status(465), VTConstants::Forbidden},
      {"476", status(476), VTConstants::EmailNotVerified},
      {"transport failure", [](AppServerDouble& s, int&) { s.CloseNext(1, "v1/user/login"); }, VTConstants::NetworkError},
      {"ban", status(429), ""},
      {"account data missing", [](AppServerDouble&, int& info) { info = 500; }, VTConstants::NetworkError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last case changes this value through the reference, so each pass starts by resetting it.
    infoStatus = 200;
    c.arrange(Server(), infoStatus);
    // Only the first case sends a wrong password. The others send the right one, so their failure
    // comes from the arranged fault alone.
    const std::string password = std::string(c.name) == "wrong password" ? "wrong" : "secret";
    const std::string tokenBefore = Client().UserToken();
    auto task = StartLogin(kEmail, password);
    EXPECT_FALSE(RunLogin(task));
    ASSERT_TRUE(MessageShown());
    const std::string expected =
        c.key.empty() ? ServiceManager::BannedMessage("") : VTLanguageManager::Instance()->GetTextValue(c.key);
    EXPECT_EQ(MessageBox::Instance()->m_TextMessage->text, expected);
    EXPECT_FALSE(ScreenlockHelper::Active());
    EXPECT_TRUE(User::Current()->IsGuest());
    // A failed login leaves the token table as it was, also when the server had issued a token.
    EXPECT_EQ(Client().UserToken(), tokenBefore);
    // The saved table is loaded again as well, since a token written there would come back later
    // even if the client had dropped it.
    EXPECT_EQ(ServicePersistentData::Load(ServiceManager::FileName).GetToken(TokenType::USER), tokenBefore);
    // The message is dismissed and given time to go, so the next case cannot mistake it for its
    // own.
    if (MessageShown()) MessageBox::Instance()->Apply();
    RunFor(3);
  }
}

TEST_F(LoginTest, AlreadyLoggedInFetchesTheAccountWithTheStoredToken) {
  ASSERT_TRUE(RunLogin(StartLogin(kEmail, "secret")));
  const std::string token = Client().UserToken();
  // Logging out returns to the guest but leaves the client's user token in place, and the 455 case
  // below depends on that.
  VTDispatcher::Instance().Dispatch(std::make_shared<VTUserDoLogout>());
  ASSERT_TRUE(User::Current()->IsGuest());
  Server().ClearLog();

  // With 455 as the login's answer no new token is issued, yet the login still succeeds by
  // fetching the account with the stored one.
  Server().FailNext(455, 1, "v1/user/login");
  EXPECT_TRUE(RunLogin(StartLogin(kEmail, "secret")));
  EXPECT_FALSE(MessageShown());
  EXPECT_FALSE(User::Current()->IsGuest());
  EXPECT_EQ(Client().UserToken(), token);
  // One login, one fetch with the stored token, and no recovery.
  const auto log = Server().Requests();
  // Entry 0 is the login and entry 1 the account fetch. A third entry would mean that the client
  // had tried to recover.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].Header("X-Quenmar-Token"), token);
  EXPECT_EQ(log[1].status, 200);
}

TEST_F(LoginTest, ASecondLoginCancelsTheFirstQuietly) {
  auto first = StartLogin(kEmail, "secret");
  // Started while the first login is still pending. The first has to end with false, without a
  // message and without leaving the screen locked.
  auto second = StartLogin(kEmail, "secret");
  EXPECT_TRUE(RunLogin(second));
  EXPECT_FALSE(first->Handle.IsRunning());
  EXPECT_FALSE(first->returnVal);
  EXPECT_FALSE(MessageShown());
  EXPECT_FALSE(ScreenlockHelper::Active());
}

TEST(LoginIdentifier, PhoneNumbersGetTheChineseCode) {
  // A leading plus or an @ leaves the text as typed; anything else gets +86 in front. There is no
  // check for digits, as "name" shows.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"13812345678", "+8613812345678"},
      {"+4915112345678", "+4915112345678"},
      {"a@b.cd", "a@b.cd"},
      {"name", "+86name"},
  };
  for (const auto& [typed, sent] : cases) EXPECT_EQ(LoginHandler::LoginIdentifier(typed), sent) << typed;
}

TEST(BanMessage, HoursMinutesSecondsOfTheFirstNumber) {
  // 3725 s are 1 h, 2 min and 5 s, shown without leading zeros, and the later 429 is ignored.
  // 90000 s are 25 h and show as 1:0:0, because whole days are dropped. Text without a number
  // counts as zero.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"retry_after":3725,"code":429})", "1:2:5"},
      {"90000", "1:0:0"},
      {"no number", "0:0:0"},
  };
  for (const auto& [body, shown] : cases) EXPECT_EQ(ServiceManager::FormatBanned("{0}:{1}:{2}", body), shown) << body;
  // A number longer than any counter still gives a time of day, without overflowing.
  const std::string huge = ServiceManager::FormatBanned("{0}", std::string(40, '9'));
  EXPECT_LT(std::stoi(huge), 24);
}

TEST(MailValidator, AddressesAndPhoneNumbers) {
  // The cast selects the overload for C strings, where null is answered with false.
  EXPECT_FALSE(MailValidator::IsEmail(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(MailValidator::IsPhone(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(MailValidator::IsPhoneChinese(""));
  // A bracketed numeric host passes, while a host without a dot and one ending in "museum" are
  // refused.
  const std::vector<std::pair<std::string, bool>> emails = {
      {"parent.name-1@example.org", true},
      {"x@[192.168.0.1]", true},
      {"x@localhost", false},
      {"x@example.museum", false},
      {"no-at.example.org", false},
  };
  for (const auto& [text, ok] : emails) EXPECT_EQ(MailValidator::IsEmail(text), ok) << text;
  // Eight digits are too few and nine are enough; fourteen after a plus still pass and sixteen are
  // too many.
  const std::vector<std::pair<std::string, bool>> phones = {
      {"12345678", false}, {"123456789", true}, {"+49151123456789", true}, {"1234567890123456", false}};
  for (const auto& [text, ok] : phones) EXPECT_EQ(MailValidator::IsPhone(text), ok) << text;
  // The number needs 86 followed by eleven digits, with or without a plus. The third entry has
  // only ten after the 86, and the last starts with 49.
  const std::vector<std::pair<std::string, bool>> chinese = {
      {"8613812345678", true}, {"+8613812345678", true}, {"861381234567", false}, {"4913812345678", false}};
  for (const auto& [text, ok] : chinese) EXPECT_EQ(MailValidator::IsPhoneChinese(text), ok) << text;
}

}  // namespace
}  // namespace vta::test
