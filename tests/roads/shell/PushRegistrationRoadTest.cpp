// A first start registers the device for push messages with the user's locale and its country, once
// there is a user to take them from, and keeps the id the server accepted.

#include <string>

#include "tests/support/AppServerDouble.h"
#include "tests/support/road/Road.h"

namespace {

using vta::test::Road;

class PushRegistrationRoad : public vta::test::RoadTest {};

TEST_F(PushRegistrationRoad, TheFirstRegistrationCarriesTheUsersLocaleAndCountry) {
  vta::test::RoadOptions options;
  options.language = "de";
  options.settings = {{"device.country", "AT"}, {"device.pushRegistrationId", "push-road-1"}};
  Road& road = Start(options);
  ASSERT_TRUE(road.Until("a push registration answered", [&] {
    for (const auto& request : Server().RequestsTo("push/register"))
      if (request.status != 0) return true;
    return false;
  }, 60));
  const auto sent = Server().RequestsTo("push/register");
  EXPECT_EQ(sent.front().query, "locale=de-AT&countryId=at") << "the very first one, not only a resend";
  for (const auto& request : sent) EXPECT_EQ(request.query, sent.front().query);
}

}  // namespace
