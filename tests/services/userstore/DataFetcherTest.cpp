// Fetch-and-parse of a service answer: the parser runs off the main thread, the callbacks come by code.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Toolkit/RoutineRunner.h"
#include "services/SvRequests.h"
#include "services/accounts/Country.h"
#include "services/userstore/DataFetcher.h"
#include "tests/services/ServiceClientFixture.h"

namespace vta::test {
namespace {

class DataFetcherTest : public ServiceClientFixture {
 protected:
  void SetUp() override {
    ServiceClientFixture::SetUp();
    RegisterToolkitTemplates(Eng().Templates());
    Server().Route("GET", "v1/country/list", Credential::None, [this](const LoggedRequest&) {
      return Reply{status, R"({"result":{"countries":[{"id":2,"name":"spain","sms":false},{"id":1,"name":"Austria","sms":true}]}})", {}};
    });
  }
  int status = 200;
};

TEST_F(DataFetcherTest, CallbacksFollowTheAnswersCode) {
  struct Case {
    int status;
    const char* called;
    size_t countries;
  };
  const std::vector<Case> cases = {{200, "finished", 2}, {481, "finished without parser", 0}, {500, "failed", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    status = c.status;
    std::string called = "none";
    size_t countries = 0;
    DataFetcher<std::vector<Country>> fetcher;
    fetcher.Fetch(std::make_shared<SvCountryList>(), std::make_shared<CountryParser>(),
                  [&](std::shared_ptr<IParse<std::vector<Country>>> parser) {
                    called = parser ? "finished" : "finished without parser";
                    if (parser) countries = parser->Result.size();
                  },
                  [&] { called = "failed"; });
    ASSERT_TRUE(RunUntil([&] { return called != "none"; }, 30));
    EXPECT_EQ(called, c.called);
    EXPECT_EQ(countries, c.countries);
  }
}

}  // namespace
}  // namespace vta::test
