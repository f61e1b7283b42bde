/*
 * Drives the service client against a local server double and checks what is sent, in which order,
 * and how a request ends. A request that needs a credential goes through a queue; a credential
 * failure starts a recovery chain of device registration, session start and, for a signed-in
 * parent, login, after which the request is sent again or completed with its code. Tests arrange
 * failures, stalls or closed connections first, then call, then run frames until the task finishes
 * and read the double's log. Tokens persist within a test, so several tests send a warm-up request
 * before the part they measure.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "tests/support/ActionRecorder.h"
#include "tests/services/ServiceClientFixture.h"
#include "tests/support/server/RefusingPort.h"

namespace vta::test {
namespace {

// The address is percent-encoded here, while the route in SetUp and the logged path use the
// decoded form with @.
const char* kSessionPath = "v1/user/checkMailAddress/a%40b.org";
const char* kUserPath = "v3/user/info";

// Adds the routes and request builders for the client tests. The credential given with a route
// decides which token the double demands, and so whether a first send with start values is
// refused.
class ServiceManagerTest : public ServiceClientFixture {
 protected:
  void SetUp() override {
    ServiceClientFixture::SetUp();
    Server().Route("GET", "v1/user/checkMailAddress/a@b.org", Credential::Session,
                   [](const LoggedRequest&) { return Reply{200, "false", {}}; });
    Server().Route("GET", kUserPath, Credential::User, [](const LoggedRequest&) { return Reply{200, "{}", {}}; });
    // Echoes the body, so a test can compare the response with what it sent.
    Server().Route("POST", kUserPath, Credential::User, [](const LoggedRequest& r) { return Reply{200, r.body, {}}; });
    Server().Route("GET", "v1/country/list", Credential::None, [](const LoggedRequest&) { return Reply{200, "[]", {}}; });
  }

  ServiceRequestPtr SessionRequest() {
    // Built as POST but without a body, which the client sends as GET; that is why the route above
    // and the expected logs say GET.
    return std::make_shared<TestRequest>(APIEndpoint::EmailValidation, vta::TokenType::SESSION, vta::HttpMethod::POST,
                                         Api(kSessionPath));
  }
  // The endpoint can be chosen because the queue replaces waiting requests by endpoint, not by
  // address.
  ServiceRequestPtr UserRequest(APIEndpoint endpoint = APIEndpoint::UserInfo) {
    return std::make_shared<TestRequest>(endpoint, vta::TokenType::USER, vta::HttpMethod::GET,
                                         Api(std::string(kUserPath) + "?timestamp=0"));
  }

  // The paths of the logged requests, shortened to what follows the API root.
  std::vector<std::string> Paths() {
    std::vector<std::string> out;
    for (const auto& r : Server().Requests()) out.push_back(r.method + " " + r.path.substr(std::string(AppServerDouble::ApiRoot).size()));
    return out;
  }
};

TEST_F(ServiceManagerTest, FreshInstallRegistersStartsSessionAndResendsFiveSecondsLater) {
  auto request = SessionRequest();
  auto task = Call(request);
  // Three requests are the refused first send, the registration and the session start. The time
  // taken next is therefore the end of the chain, from which the pause is measured.
  ASSERT_TRUE(RunUntil([&] { return Server().Requests().size() == 3; }, 10));
  const float recovered = engine::Time::RealtimeSinceStartup();
  RunFor(4.8f);
  EXPECT_EQ(Server().Requests().size(), 3u) << "resent before the 5 s pause ended";
  ASSERT_TRUE(RunUntilFinished(task, 5));
  // The margin of 0.3 s allows for whole frames and for the exchange itself.
  EXPECT_NEAR(engine::Time::RealtimeSinceStartup() - recovered, 5.0f, 0.3f);

  EXPECT_EQ(Paths(), (std::vector<std::string>{"GET v1/user/checkMailAddress/a@b.org", "POST v1/session/client/register",
                                               "POST v1/session/start", "GET v1/user/checkMailAddress/a@b.org"}));
  auto log = Server().Requests();
  // A fresh install sends the start value.
  EXPECT_EQ(log[0].Header("X-Quenmar-Token"), "nil");
  EXPECT_EQ(log[0].Header("Content-Type"), "application/json");
  // The code 452 for the start value is what sets the recovery going.
  EXPECT_EQ(log[0].status, 452);
  // The registration carries only the content type; its body describes the device.
  EXPECT_FALSE(log[1].HasHeader("X-Quenmar-Token"));
  EXPECT_FALSE(log[1].HasHeader("Authorization"));
  auto reg = nlohmann::json::parse(log[1].body);
  EXPECT_EQ(reg["app_platform"], "ANDROID");
  EXPECT_EQ(reg["app_id"], "Vontrel_App");
  EXPECT_FALSE(reg["device_udid"].get<std::string>().empty());
  // The registration's query carries the current user's locale.
  EXPECT_EQ(log[1].query, "locale=" + User::Current()->LocaleText());
  // The session start is signed with the new device token; its push id is still the start value.
  EXPECT_TRUE(Server().IsValidDeviceToken(log[2].Header("X-Quenmar-Token")));
  EXPECT_EQ(log[2].Header("X-Quenmar-Token").size(), 62u);
  EXPECT_EQ(nlohmann::json::parse(log[2].body)["push_id"], "nil");
  EXPECT_EQ(log[2].status, 200);
  // The resend carries a valid session token and succeeds.
  EXPECT_TRUE(Server().IsValidSessionToken(log[3].Header("X-Quenmar-Token")));
  EXPECT_EQ(log[3].status, 200);

  EXPECT_EQ(request->ResponseCode(), 200);
  EXPECT_EQ(request->Body(), "false");
  EXPECT_EQ(request->ServiceState(), ServiceState::COMPLETE);
  // The task returns the very request object that was passed in, now holding the response.
  EXPECT_EQ(task->returnVal, request);
  EXPECT_EQ(Client().DeviceToken(), log[2].Header("X-Quenmar-Token"));
  EXPECT_EQ(Client().SessionToken(), log[3].Header("X-Quenmar-Token"));
  ASSERT_TRUE(Client().InstallationKey.has_value());
  EXPECT_EQ(Client().InstallationKey->installation_id, Server().LastInstallationId());
}

TEST_F(ServiceManagerTest, FiveCredentialFailuresEndAfterFiveSends) {
  // 1000 failures are far more than will be used, so it is the client's own limit that ends the
  // sending.
  Server().FailNext(452, 1000, "checkMailAddress");
  auto request = SessionRequest();
  auto task = Call(request);
  ASSERT_TRUE(RunUntilFinished(task, 60));
  EXPECT_EQ(Server().RequestsTo("checkMailAddress").size(), 5u);
  // Each send was followed by the chain: registration and session.
  EXPECT_EQ(Server().RequestsTo("client/register").size(), 5u);
  EXPECT_EQ(Server().RequestsTo("session/start").size(), 5u);
  // When the attempts are used up, the request completes with the code of its last failure.
  EXPECT_EQ(request->ResponseCode(), 452);
  EXPECT_EQ(request->ServiceState(), ServiceState::COMPLETE);
  EXPECT_EQ(task->returnVal, request);
  // Five sends, each followed by a 5 s pause.
  EXPECT_GE(engine::Time::RealtimeSinceStartup(), 25.0f);
  // A pause follows the last send too, so 5 times 5 s gives 25 s, where pauses just between the
  // sends would give 20. The remaining 2 s leave room for the exchanges.
  EXPECT_LT(engine::Time::RealtimeSinceStartup(), 27.0f);
  // The client must be free again, or later requests would wait in the queue without end.
  EXPECT_FALSE(Client().IsWorking());
}

// The chain depends on the credential the request needs and on who is signed in. A device request
// needs registration alone, a user request adds the session start, and a parent's user request
// adds the login. The first two are sent again after recovery; the parent's request ends with the
// code that began it. A code such as 500 starts no chain.
TEST_F(ServiceManagerTest, RecoveryStepsFollowTheRequestKind) {
  struct Case {
    const char* name;
    vta::TokenType kind;
    int code;
    bool parent;
    std::vector<std::string> chain;  // the recovery exchanges after the first send
    int finalCode;
  } cases[] = {
      {"device request: registration only", vta::TokenType::DEVICE, 477, false, {"client/register"}, 200},
      {"guest user request: no login", vta::TokenType::USER, 454, false, {"client/register", "session/start"}, 200},
      {"parent user request: login, completed with its code", vta::TokenType::USER, 475, true,
       {"client/register", "session/start", "user/login"}, 475},
      {"other failure: no recovery", vta::TokenType::SESSION, 500, false, {}, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The sign-in lasts for the remaining cases, so the guest case has to stand before the parent
    // case.
    if (c.parent) SignInParent();
    Server().ClearLog();
    Server().FailNext(c.code, 1, "user/info");
    // Replaces the route from SetUp with one that demands no credential. Otherwise the resend of a
    // device or guest request, which has no user token, would be refused again.
    Server().Route("GET", kUserPath, Credential::None, [](const LoggedRequest&) { return Reply{200, "{}", {}}; });
    auto request = std::make_shared<TestRequest>(APIEndpoint::UserInfo, c.kind, vta::HttpMethod::GET, Api(kUserPath));
    auto task = Call(request);
    ASSERT_TRUE(RunUntilFinished(task, 30));
    auto log = Server().Requests();
    // Must hold before going on: the loop indexes into the log, and the unsigned subtraction below
    // would wrap round if the log were shorter.
    ASSERT_GE(log.size(), 1 + c.chain.size());
    for (size_t i = 0; i < c.chain.size(); ++i) EXPECT_NE(log[1 + i].path.find(c.chain[i]), std::string::npos) << i;
    // What remains after the first send and the chain. The device case logs 3 requests, 3 - 1 - 1
    // = 1 resend; the parent case logs 4, 4 - 1 - 3 = 0.
    const size_t resends = log.size() - 1 - c.chain.size();
    EXPECT_EQ(resends, c.finalCode == 200 ? 1u : 0u);
    EXPECT_EQ(request->ResponseCode(), c.finalCode);
  }
  // The re-login stored the user token the double issued.
  EXPECT_EQ(Server().IssuedUserTokens().count(Client().UserToken()), 1u);
}

// When the login inside the chain is refused, the client dispatches one logout action and
// completes the request with its original code, without a resend.
TEST_F(ServiceManagerTest, ReloginOfARejectedParentSignsOutAndCompletes) {
  ActionRecorder store;
  store.Attach();
  SignInParent();
  // Has to follow SignInParent, which registers the matching hash for the same address; this call
  // puts another in its place.
  Server().AddAccount("parent@example.org", "another-hash");  // the stored hash no longer matches: 403
  Server().FailNext(475, 1, "user/info");
  auto request = UserRequest();
  auto task = Call(request);
  ASSERT_TRUE(RunUntilFinished(task, 30));
  store.Detach();
  EXPECT_EQ(store.Count<VTUserDoLogout>(), 1);
  EXPECT_EQ(request->ResponseCode(), 475);
  EXPECT_EQ(Server().RequestsTo("user/info").size(), 1u);
  EXPECT_EQ(Server().RequestsTo("user/login").back().status, 403);
}

TEST_F(ServiceManagerTest, LoginReadsTheUserTokenInAnyHeaderCaseAndSessionStart453KeepsTheSession) {
  SignInParent();
  // A first chain leaves a session; then the server says the session already runs.
  Server().userTokenHeader = "x-quenmar-token";
  Server().FailNext(475, 1, "user/info");
  auto first = Call(UserRequest());
  ASSERT_TRUE(RunUntilFinished(first, 30));
  // Kept for comparison: after the second chain the client must still hold exactly this token.
  const std::string session = Client().SessionToken();
  EXPECT_TRUE(Server().IsValidSessionToken(session));
  EXPECT_EQ(Server().IssuedUserTokens().count(Client().UserToken()), 1u);

  // From here the double answers a session start with 453 and issues no new token. The client has
  // to treat that as success and resend with the session it already has.
  Server().sessionAlreadyRunning = true;
  Server().ClearLog();
  Server().FailNext(454, 1, "checkMailAddress");
  auto request = SessionRequest();
  auto task = Call(request);
  ASSERT_TRUE(RunUntilFinished(task, 30));
  EXPECT_EQ(Server().RequestsTo("session/start").back().status, 453);
  EXPECT_EQ(Client().SessionToken(), session);
  EXPECT_EQ(Server().RequestsTo("checkMailAddress").back().Header("X-Quenmar-Token"), session);
  EXPECT_EQ(request->ResponseCode(), 200);
}

// The queue keeps at most one waiting request per endpoint. Behind the request in flight it holds
// first older, then older and sameAsInFlight, and after the newer call sameAsInFlight and newer.
// The one replaced ends its task with a null result.
TEST_F(ServiceManagerTest, NewerRequestForAQueuedEndpointCancelsTheOlder) {
  // A stalled request holds the queue.
  Server().Route("GET", "v1/about", Credential::None, [](const LoggedRequest&) { return Reply{200, "{}", {}}; });
  auto about = [&] {
    return std::make_shared<TestRequest>(APIEndpoint::About, vta::TokenType::DEVICE, vta::HttpMethod::GET,
                                         Api("v1/about"));
  };
  Server().StallNext(1, "v1/about");
  auto inFlight = Call(about());
  // The first request must really be out before the others are called, since a request in flight
  // is not replaced but a waiting one is.
  ASSERT_TRUE(RunUntil([&] { return Server().StalledCount() == 1; }, 5));
  auto older = SessionRequest();
  auto olderTask = Call(older);
  // The endpoint in flight is queued normally.
  auto sameAsInFlight = about();
  auto sameTask = Call(sameAsInFlight);
  // The newer request takes the older one's place and moves to the tail, behind the one just queued.
  auto newer = SessionRequest();
  auto newerTask = Call(newer);
  // A request without credential does not wait for the queue.
  auto free = std::make_shared<TestRequest>(APIEndpoint::CountryList, vta::TokenType::NONE, vta::HttpMethod::GET,
                                            Api("v1/country/list"));
  auto freeTask = Call(free);
  ASSERT_TRUE(RunUntilFinished(freeTask, 5));
  EXPECT_EQ(free->ResponseCode(), 200);
  // Requests that bypass the queue do not have their state advanced, so it still reads WAITING
  // after the answer; the response code is what tells that it arrived.
  EXPECT_EQ(free->ServiceState(), ServiceState::WAITING);
  EXPECT_FALSE(Server().RequestsTo("country/list")[0].HasHeader("Content-Type"));
  // The cancelled caller's task notices on a later frame that its request was dropped.
  Frames(2);
  EXPECT_TRUE(Finished(olderTask));
  EXPECT_EQ(olderTask->returnVal, nullptr);
  EXPECT_EQ(older->ServiceState(), ServiceState::CANCELED);
  // The code stays 0 because the request was never sent.
  EXPECT_EQ(older->ResponseCode(), 0);

  Server().ReleaseStalled();
  ASSERT_TRUE(RunUntilFinished(newerTask, 60));
  ASSERT_TRUE(RunUntilFinished(sameTask, 60));
  EXPECT_EQ(newerTask->returnVal, newer);
  EXPECT_EQ(Server().RequestsTo("checkMailAddress").size(), 2u);  // 452 on "nil", then the resend
  EXPECT_EQ(Server().RequestsTo("v1/about").size(), 2u);          // the one in flight, then the queued one
  EXPECT_EQ(sameTask->returnVal, sameAsInFlight);
  auto log = Server().Requests();
  // Gives the index in the log of a matching path, counting matches from nth = 0. The decrement
  // runs just on a match, as it stands behind the &&. With no such match the result is the log's
  // size, so a missing second "v1/about" would fail the comparison below.
  auto position = [&](const std::string& part, size_t nth) {
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i].path.find(part) != std::string::npos && nth-- == 0) return i;
    return log.size();
  };
  EXPECT_LT(position("v1/about", 1), position("checkMailAddress", 0));
}

// One attempt may take 60 s, and each permitted rebuild adds another attempt: 2 retries make 3
// attempts and 3 times 60 = 180 s. Moving the calendar clock an hour either way while the request
// is out must neither shorten nor lengthen this.
TEST_F(ServiceManagerTest, StalledRequestEndsWithTimeoutCodesAfterItsRebuilds) {
  struct Case {
    int retries;
    size_t attempts;
    float seconds;
    int64_t dateChangeMs;  // the calendar clock set forward or back while the request is out
  } cases[] = {{0, 1, 60, 0}, {2, 3, 180, 0}, {0, 1, 60, 3600 * 1000}, {0, 1, 60, -3600 * 1000}};
  Server().Route("GET", "v1/about", Credential::Ip, [](const LoggedRequest&) { return Reply{200, "{}", {}}; });
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.retries) + " rebuilds, date changed by " + std::to_string(c.dateChangeMs) + " ms");
    Server().ClearLog();
    // As many stalls as attempts, so that no rebuild gets an answer.
    Server().StallNext(static_cast<int>(c.attempts), "v1/about");
    auto request = std::make_shared<TestRequest>(APIEndpoint::About, vta::TokenType::IP, vta::HttpMethod::GET,
                                                 Api("v1/about"));
    request->SetMaximumTimeoutRetries(c.retries);
    const float start = engine::Time::RealtimeSinceStartup();
    auto task = Call(request);
    if (c.dateChangeMs != 0) {
      // The clock is changed after the request has gone out, so its waiting time is already being
      // measured when the date jumps.
      ASSERT_TRUE(RunUntil([&] { return Server().StalledCount() == 1; }, 5));
      engine::Clock::SetFixed(engine::Clock::UnixMilliseconds() + c.dateChangeMs);
    }
    ASSERT_TRUE(RunUntilFinished(task, c.seconds + 10));
    EXPECT_EQ(request->ResponseCode(), ServiceManager::NETWORK_TIMEDOUT);
    EXPECT_EQ(request->ServiceState(), ServiceState::COMPLETE);
    EXPECT_EQ(Server().RequestsTo("v1/about").size(), c.attempts);
    EXPECT_NEAR(engine::Time::RealtimeSinceStartup() - start, c.seconds, 0.5f);
    // A request of the IP kind carries its token in the Authorization header, unlike session and
    // user requests, which use X-Quenmar-Token.
    EXPECT_EQ(Server().RequestsTo("v1/about")[0].Header("Authorization"), Server().ipToken);
    // Lets go of the held requests so that the next case starts counting stalls from none.
    Server().ReleaseStalled();
    Frames(2);
  }
}

// Two codes tell the failures apart: NETWORK_ERROR when the connection was refused or closed
// without an answer, and NETWORK_NULL when the address cannot be used for a request, here a scheme
// other than the web's or a line break inside it. In each case the request still reaches COMPLETE,
// so callers are not left waiting.
TEST_F(ServiceManagerTest, TransportFailuresGiveTheirCodes) {
  vta::test::RefusingPort port;
  const std::string refused = port.Url("/ws-portlet/api/v1/about");
  struct Case {
    const char* name;
    std::string url;
    bool close;
    int code;
  } cases[] = {
      {"refused", refused, false, ServiceManager::NETWORK_ERROR},
      {"closed without answer", Api("v1/about"), true, ServiceManager::NETWORK_ERROR},
      {"not a web address", "ftp://127.0.0.1/x", false, ServiceManager::NETWORK_NULL},
      {"header-breaking address", Api("v1/about\r\nX: y"), false, ServiceManager::NETWORK_NULL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.close) Server().CloseNext(1, "v1/about");
    auto request = std::make_shared<TestRequest>(APIEndpoint::About, vta::TokenType::DEVICE, vta::HttpMethod::GET, c.url);
    auto task = Call(request);
    ASSERT_TRUE(RunUntilFinished(task, 10));
    EXPECT_EQ(request->ResponseCode(), c.code);
    EXPECT_EQ(request->ServiceState(), ServiceState::COMPLETE);
  }
}

TEST_F(ServiceManagerTest, PostWithoutBodyGoesOutAsGetWithContentTypeAndToken) {
  SignInParent();
  auto noBody = std::make_shared<TestRequest>(APIEndpoint::UserInfo, vta::TokenType::USER, vta::HttpMethod::POST,
                                              Api(kUserPath));
  // Uses another endpoint although the address is the same; with UserInfo again, this request
  // would compete with the one before it in the queue.
  auto withBody = std::make_shared<TestRequest>(APIEndpoint::UPDATE_SETTINGS, vta::TokenType::USER,
                                                vta::HttpMethod::POST, Api(kUserPath), std::string("{\"a\":1}"));
  auto t1 = Call(noBody);
  auto t2 = Call(withBody);
  ASSERT_TRUE(RunUntilFinished(t1, 60));
  ASSERT_TRUE(RunUntilFinished(t2, 60));
  auto log = Server().RequestsTo("user/info");
  ASSERT_GE(log.size(), 2u);
  // The queue keeps the order of the calls, so the first log entry belongs to the request without
  // a body and the last to the one with it.
  EXPECT_EQ(log.front().method, "GET");
  EXPECT_EQ(log.front().body, "");
  EXPECT_EQ(log.front().Header("Content-Type"), "application/json");
  EXPECT_TRUE(log.front().HasHeader("X-Quenmar-Token"));
  EXPECT_EQ(log.back().method, "POST");
  EXPECT_EQ(log.back().body, "{\"a\":1}");
  EXPECT_EQ(withBody->Body(), "{\"a\":1}");
}

TEST_F(ServiceManagerTest, LogoutDropsTheQueueAndKeepsTheTokens) {
  SignInParent();
  auto first = Call(UserRequest());
  ASSERT_TRUE(RunUntilFinished(first, 60));
  // The comparison after the sign-out needs a real token; with the start value it would prove
  // nothing.
  ASSERT_NE(Client().UserToken(), "nil");

  Server().StallNext(1, "user/info");
  auto inFlight = UserRequest();
  auto inFlightTask = Call(inFlight);
  // Once the user request is held at the server, the next one has to wait in the queue, which
  // gives the sign-out something to drop.
  ASSERT_TRUE(RunUntil([&] { return Server().StalledCount() == 1; }, 5));
  auto queued = SessionRequest();
  auto queuedTask = Call(queued);
  Frames(1);
  const std::string userToken = Client().UserToken();
  const std::string sessionToken = Client().SessionToken();
  Client().Logout();
  User::SetCurrent(User::CreateGuest());
  Frames(2);
  EXPECT_TRUE(Finished(queuedTask));
  EXPECT_EQ(queuedTask->returnVal, nullptr);
  EXPECT_EQ(queued->ServiceState(), ServiceState::CANCELED);
  EXPECT_EQ(Client().QueuedCount(), 0);
  // The request in flight goes on.
  Server().ReleaseStalled();
  ASSERT_TRUE(RunUntilFinished(inFlightTask, 60));
  // Unlike the queued caller, this one gets its request back instead of null.
  EXPECT_EQ(inFlightTask->returnVal, inFlight);
  // Nothing clears the tokens: a later "already logged in" answer relies on the stored user token.
  EXPECT_EQ(Client().UserToken(), userToken);
  EXPECT_EQ(Client().SessionToken(), sessionToken);
  // Read back from the file, since the tokens have to survive a restart and not just stay in
  // memory.
  const ServicePersistentData saved = ServicePersistentData::Load(ServiceManager::FileName);
  EXPECT_EQ(saved.GetToken(TokenType::USER), userToken);
  EXPECT_EQ(saved.GetToken(TokenType::SESSION), sessionToken);
}

TEST_F(ServiceManagerTest, TheTimeOutRunsOnTheWallClockNotOnTheFrames) {
  // Frames far faster than real time (each frame one virtual second) while the server holds its answer.
  engine::Clock::SetFixed(std::nullopt);
  Server().Route("GET", "v1/about", Credential::Ip, [](const LoggedRequest&) { return Reply{200, "{}", {}}; });
  Server().StallNext(1, "v1/about");
  auto request = std::make_shared<TestRequest>(APIEndpoint::About, vta::TokenType::IP, vta::HttpMethod::GET,
                                               Api("v1/about"));
  auto task = Call(request);
  ASSERT_TRUE(RunUntil([&] { return Server().StalledCount() == 1; }, 10));
  // 120 virtual seconds are twice the 60 s limit but pass in far less real time, so a time-out
  // counted in frame time would already have ended the task.
  TickSeconds(120, 1.0f);
  ASSERT_FALSE(Finished(task)) << "timed out on the frames' clock";
  Server().ReleaseStalled();
  ASSERT_TRUE(RunUntilFinished(task, 10));
  EXPECT_EQ(request->ResponseCode(), 200);
}

// A connection kept open may be closed by the server just as it is used again. Repeating the
// request quietly would be harmful for a change such as StarsDelta 6, which could be applied twice
// and add 12. So the request must appear once in the log and the caller learns of the failure.
TEST_F(ServiceManagerTest, ADataChangeClosedWithoutAnAnswerIsSentOnceAndReportsATransportError) {
  SignInParent();
  // A first exchange leaves a connection open for reuse.
  Server().KeepConnectionsAlive();
  // The first round ends with its credential code after the login, as a parent's request is not
  // resent; the second succeeds with the new token, which the check for 200 below confirms.
  for (int i = 0; i < 2; ++i) {  // the first one also fetches the tokens
    auto warm = Call(UserRequest());
    ASSERT_TRUE(RunUntilFinished(warm, 60));
  }
  ASSERT_EQ(Server().Requests().back().status, 200);
  Server().ClearLog();

  Server().CloseNext(1, "user/info");
  auto stars = std::make_shared<TestRequest>(APIEndpoint::UserInfo, vta::TokenType::USER, vta::HttpMethod::POST,
                                             Api(kUserPath), std::string(R"({"StarsDelta":6})"));
  auto task = Call(stars);
  ASSERT_TRUE(RunUntilFinished(task, 30));
  EXPECT_EQ(stars->ResponseCode(), ServiceManager::NETWORK_ERROR);
  EXPECT_EQ(Server().RequestsTo("user/info").size(), 1u);
}

// A plain 200 is not taken as a successful registration, and neither is 500; with 201 the id is
// kept. The 201 case stands last because a stored id would spoil the "nil" expected by the others.
TEST_F(ServiceManagerTest, PushIdIsStoredOnlyAfterA2xxOtherThan200) {
  // A session first, so the registration may start.
  auto warm = Call(SessionRequest());
  ASSERT_TRUE(RunUntilFinished(warm, 30));
  struct Case {
    int status;
    std::string stored;
  } cases[] = {{200, "nil"}, {500, "nil"}, {201, "push-42"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    Server().pushStatus = c.status;
    Client().RegisterPushToken("push-42");
    // Having seen the request is not enough: the client must also be idle with an empty queue, so
    // that the answer has been handled before the stored id is read.
    ASSERT_TRUE(RunUntil([&] { return Server().RequestsTo("push/register").size() > 0 && !Client().IsWorking() &&
                                      Client().QueuedCount() == 0; },
                         10));
    Frames(3);
    EXPECT_EQ(Client().PushToken(), c.stored);
    auto last = Server().RequestsTo("push/register").back();
    EXPECT_EQ(nlohmann::json::parse(last.body)["push_id"], "push-42");
    EXPECT_TRUE(Server().IsValidSessionToken(last.Header("X-Quenmar-Token")));
    // Without this, the entry of the previous case would end the next wait at once.
    Server().ClearLog();
  }
}

TEST_F(ServiceManagerTest, PushRegistrationWaitsForTheUsersLocaleAndCarriesItWithItsCountry) {
  auto warm = Call(SessionRequest());
  ASSERT_TRUE(RunUntilFinished(warm, 30));
  Server().ClearLog();
  // The first frames of a start: no user yet, so no locale to register with.
  User::SetCurrent(nullptr);
  Client().RegisterPushToken("push-9");
  // Long enough for several frames to pass, which shows that the registration is held back and not
  // merely late.
  RunFor(3);
  EXPECT_TRUE(Server().RequestsTo("push/register").empty());

  auto user = User::CreateGuest();
  user->SetLocale(Locale("de", "AT"));
  User::SetCurrent(user);
  ASSERT_TRUE(RunUntil([&] { return Client().PushToken() == "push-9"; }, 10));
  const auto sent = Server().RequestsTo("push/register");
  ASSERT_EQ(sent.size(), 1u);
  // The locale keeps its form de-AT, while the country is sent separately in lower case as at.
  EXPECT_EQ(sent[0].query, "locale=de-AT&countryId=at");
}

}  // namespace
}  // namespace vta::test

#include "engine/device/services/PushMessaging.h"
#include "services/PushtokenHelper.h"

namespace vta::test {
namespace {

// The helper asks for a push id at intervals, so a missing id is no failure: nothing is sent until
// one appears. No warm-up request is made here, which is why the registration itself meets the
// refused start tokens and goes through recovery.
TEST_F(ServiceManagerTest, PushHelperPollsUntilAnIdAppearsThenRegistersItOnce) {
  auto* helper = engine::SceneObject::Create("Push")->AddComponent<PushtokenHelper>();
  RunFor(12);
  EXPECT_TRUE(engine::PushMessaging::IsInitialized());
  EXPECT_TRUE(Server().RequestsTo("push/register").empty());
  engine::PushMessaging::SetRegistrationId("push-7");
  ASSERT_TRUE(RunUntil([&] { return Client().PushToken() == "push-7"; }, 60));
  EXPECT_TRUE(helper->m_TokenSent);
  // Further time for polling after success; the count below would rise if the helper registered
  // the id again.
  RunFor(12);
  EXPECT_EQ(Server().RequestsTo("push/register").size(), 2u);  // 452 on the fresh tokens, then the resend
  // Later starts find the id stored and switch the helper off.
  auto* next = engine::SceneObject::Create("Push2")->AddComponent<PushtokenHelper>();
  Frames(2);
  // It deactivates its own scene object, so its polling does not go on when there is nothing left
  // to register.
  EXPECT_FALSE(next->Object().ActiveSelf());
}

}  // namespace
}  // namespace vta::test
