// A first start registers the device for push messages with the user's locale and its country, once
// there is a user to take them from, and keeps the id the server accepted: the next start finds it and
// registers no more. An id the server answered without accepting it (200) is not kept, so the next start
// registers it again.

#include <string>

#include "services/ServiceManager.h"
#include "tests/support/server/AppServerDouble.h"
#include "tests/support/road/Road.h"

namespace {

using vta::test::Road;

class PushRegistrationRoad : public vta::test::RoadTest {
 protected:
  // Runs until a push registration is answered `status` (the first ones, sent before the device has
  // registered, are refused for their credential and resent).
  static Road::Result UntilAnswered(Road& road, vta::test::AppServerDouble& server, int status) {
    return road.Until("a push registration answered " + std::to_string(status), [&] {
      for (const auto& request : server.RequestsTo("push/register"))
        if (request.status == status) return true;
      return false;
    }, 60);
  }
};

TEST_F(PushRegistrationRoad, TheFirstRegistrationCarriesTheUsersLocaleAndCountryAndTheAcceptedIdIsKept) {
  struct Case {
    int answer;     // what the server answers the registration
    bool kept;      // whether the id is the device's from then on
  };
  // The case not kept runs on folders of its own, which go once the next case's start has ended it.
  const vta::test::RoadFolders other = vta::test::RoadFolders::Fresh();
  for (const Case c : {Case{200, false}, Case{201, true}}) {
    SCOPED_TRACE(c.answer);
    Server().ClearLog();
    Server().pushStatus = c.answer;
    vta::test::RoadOptions options;
    options.language = "de";
    options.settings = {{"device.country", "AT"}, {"device.pushRegistrationId", "push-road-1"}};
    Road& road = c.kept ? Start(options) : StartOn(other, options);
    ASSERT_TRUE(UntilAnswered(road, Server(), c.answer));
    const auto sent = Server().RequestsTo("push/register");
    EXPECT_EQ(sent.front().query, "locale=de-AT&countryId=at") << "the very first one, not only a resend";
    EXPECT_NE(sent.front().body.find("\"push-road-1\""), std::string::npos) << sent.front().body;
    for (const auto& request : sent) EXPECT_EQ(request.query, sent.front().query);
    // The app takes the answer a frame or more after the server gave it.
    auto stored = [] { return vta::ServiceManager::Instance()->PushToken() == "push-road-1"; };
    if (c.kept) {
      ASSERT_TRUE(road.Until("the accepted id is stored", stored, 5));
    } else {
      road.Seconds(1);
      EXPECT_FALSE(stored());
    }

    // A new start on the same folders: the kept id is the device's, and nothing is registered again
    // within the helper's polling time (5 s).
    Server().ClearLog();
    Road& again = Restart();
    if (c.kept) {
      again.Seconds(6);
      EXPECT_TRUE(stored());
      EXPECT_TRUE(Server().RequestsTo("push/register").empty()) << "the kept id was registered again";
    } else {
      ASSERT_TRUE(UntilAnswered(again, Server(), c.answer)) << "an id not accepted is registered again";
    }
  }
  other.Remove();
}

}  // namespace
