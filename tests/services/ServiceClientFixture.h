#pragma once
// The service client against the local app-server double: settings point at the double, the manager's
// template is registered, and the current user is a fresh guest unless a test signs a parent in.

#include <memory>

#include "engine/io/Settings.h"
#include "framework/Toolkit/extensions/BehaviourExt.h"
#include "services/BaseServiceRequest.h"
#include "services/ServiceManager.h"
#include "services/accounts/SvUser.h"
#include "services/accounts/User.h"
#include "tests/support/server/ServerFixture.h"

namespace vta::test {

// A request of any endpoint, kind and method, for driving the client.
class TestRequest : public BaseServiceRequest {
 public:
  TestRequest(APIEndpoint endpoint, vta::TokenType kind, vta::HttpMethod method, std::string url,
              std::optional<std::string> body = std::nullopt)
      : BaseServiceRequest(endpoint, kind, method, std::move(url),
                           body ? std::optional<std::vector<uint8_t>>(EncodeJson(*body)) : std::nullopt) {}
};

// Owns the callers' frame tasks.
struct CallerComponent : engine::Component {};

class ServiceClientFixture : public ServerFixture {
 protected:
  using Task = std::shared_ptr<TaskWithResult<ServiceRequestPtr>>;

  void SetUp() override {
    ServerFixture::SetUp();
    engine::Settings::Set(ServiceManager::ApiServerSetting, Server().BaseUrl());
    engine::Settings::Set(ServiceManager::GatewayServerSetting, Server().BaseUrl());
    engine::Settings::Set(ServicePersistentData::InitialIpTokenSetting, Server().ipToken);
    ServiceManager::RegisterTemplate(Eng().Templates());
    User::SetCurrent(User::CreateGuest());
    m_caller = engine::SceneObject::Create("Caller")->AddComponent<CallerComponent>();
  }

  void TearDown() override {
    User::SetCurrent(nullptr);
    ServerFixture::TearDown();
  }

  ServiceManager& Client() { return *ServiceManager::Instance(); }

  std::string Api(const std::string& path) { return Server().BaseUrl() + AppServerDouble::ApiRoot + path; }

  // GetService as a caller runs it.
  Task Call(ServiceRequestPtr request) {
    return BehaviourExt::StartTaskWithResult<ServiceRequestPtr>(m_caller, Client().GetService(std::move(request)));
  }
  bool Finished(const Task& t) const { return !t->Handle.IsRunning(); }
  bool RunUntilFinished(const Task& t, float maxSeconds = 400) {
    return RunUntil([&] { return Finished(t); }, maxSeconds);
  }

  // A signed-in parent known to the double.
  void SignInParent(const std::string& email = "parent@example.org", const std::string& password = "secret") {
    SvUser sv;
    sv.UserID = 7;
    sv.LoginInfo = email;
    sv.Country = "12";
    auto user = User::CreateUser(&sv);
    user->SetPassword(ServiceManager::ToMD5Hash(password));
    User::SetCurrent(user);
    Server().AddAccount(email, ServiceManager::ToMD5Hash(password));
  }

  CallerComponent* m_caller = nullptr;
};

}  // namespace vta::test
