// A sign-out that falls inside a recovery: the login the chain started for the parent must not hand its
// user token to the guest who uses the app afterwards.

#include <gtest/gtest.h>

#include "tests/services/ServiceClientFixture.h"

namespace vta::test {
namespace {

const char* kUserPath = "v3/user/info";

class ServiceManagerLogoutTest : public ServiceClientFixture {
 protected:
  void SetUp() override {
    ServiceClientFixture::SetUp();
    Server().Route("GET", kUserPath, Credential::User, [](const LoggedRequest&) { return Reply{200, "{}", {}}; });
  }
  ServiceRequestPtr UserRequest() {
    return std::make_shared<TestRequest>(APIEndpoint::UserInfo, vta::TokenType::USER, vta::HttpMethod::GET,
                                         Api(kUserPath));
  }
};

TEST_F(ServiceManagerLogoutTest, ALoginAnsweredAfterTheSignOutStoresNoUserToken) {
  SignInParent();
  Server().FailNext(475, 1, "user/info");
  Server().StallNext(1, "user/login");
  auto request = UserRequest();
  auto task = Call(request);
  ASSERT_TRUE(RunUntil([&] { return Server().StalledCount() == 1; }, 10));

  // The user store signs the parent out while the login is held.
  Client().Logout();
  User::SetCurrent(User::CreateGuest());
  Server().ReleaseStalled();
  ASSERT_TRUE(RunUntilFinished(task, 30));

  // The server did issue a token, but it was not kept.
  ASSERT_EQ(Server().RequestsTo("user/login").back().status, 200);
  ASSERT_EQ(Server().IssuedUserTokens().size(), 1u);
  EXPECT_EQ(Client().UserToken(), "nil");
  EXPECT_EQ(ServicePersistentData::Load(ServiceManager::FileName).GetToken(TokenType::USER), "nil");
  // The parent's request ends with the code that started the recovery, without a resend.
  EXPECT_EQ(request->ResponseCode(), 475);
  EXPECT_EQ(Server().RequestsTo("user/info").size(), 1u);

  // The guest's next user request carries no parent token.
  auto guest = Call(UserRequest());
  ASSERT_TRUE(RunUntil([&] { return Server().RequestsTo("user/info").size() >= 2; }, 10));
  EXPECT_EQ(Server().RequestsTo("user/info")[1].Header("X-Quenmar-Token"), "nil");
}

TEST_F(ServiceManagerLogoutTest, ALoginOfTheSameParentStillStoresItsToken) {
  SignInParent();
  Server().FailNext(475, 1, "user/info");
  Server().StallNext(1, "user/login");
  auto task = Call(UserRequest());
  ASSERT_TRUE(RunUntil([&] { return Server().StalledCount() == 1; }, 10));
  Server().ReleaseStalled();
  ASSERT_TRUE(RunUntilFinished(task, 30));
  ASSERT_EQ(Server().IssuedUserTokens().size(), 1u);
  EXPECT_EQ(Client().UserToken(), *Server().IssuedUserTokens().begin());
}

}  // namespace
}  // namespace vta::test
