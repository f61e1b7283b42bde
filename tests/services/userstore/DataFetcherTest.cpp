// Fetch-and-parse of a service answer: the parser runs off the main thread, the callbacks come by code.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/cache/CacheManager.h"
#include "content/manager/ContentManager.h"
#include "content/manager/ContentTemplates.h"
#include "framework/Toolkit/RoutineRunner.h"
#include "services/SvRequests.h"
#include "services/accounts/Country.h"
#include "services/userstore/DataFetcher.h"
#include "tests/services/ServiceClientFixture.h"

namespace vta::test {
namespace {

// Serves one country list under an API path and a file path, so that both forms of Fetch can be
// run against the same body.
class DataFetcherTest : public ServiceClientFixture {
 protected:
  void SetUp() override {
    ServiceClientFixture::SetUp();
    RegisterToolkitTemplates(Eng().Templates());
    RegisterContentTemplates(Eng().Templates());
    // The host downloads through the resource cache, as the content manager has it do in the app.
    m_download = VTExternal::VTExternalInterface::Instance().DownloadResource;
    // This hook is shared by the whole process, so the previous one is kept and put back in
    // TearDown.
    VTExternal::VTExternalInterface::Instance().DownloadResource = &ContentManager::DownloadResource;
    for (const char* path : {"v1/country/list", "files/countries.json"})
      Server().Route("GET", path, Credential::None, [this](const LoggedRequest&) {
        // The status is read when the request arrives, so a test can change it between fetches.
        // The body stays the same, which leaves the code as the only difference between success
        // and failure.
        return Reply{status, kCountries, {}};
      });
  }
  void TearDown() override {
    // Cache writes still under way have to finish before the hook and the fixture they started
    // under are taken down.
    CacheManager::WaitForPendingWrites();
    VTExternal::VTExternalInterface::Instance().DownloadResource = m_download;
    ServiceClientFixture::TearDown();
  }
  VTExternal::VT_EI_DownloadResource m_download;
  static constexpr const char* kCountries =
      R"({"result":{"countries":[{"id":2,"name":"spain","sms":false},{"id":1,"name":"Austria","sms":true}]}})";
  int status = 200;
};

TEST_F(DataFetcherTest, CallbacksFollowTheAnswersCode) {
  struct Case {
    int status;
    const char* called;
    size_t countries;
  };
  // A 481 counts as finished but hands over a null parser, so a finished callback has to test the
  // pointer before reading a result. A 500 reaches only the failure callback.
  const std::vector<Case> cases = {{200, "finished", 2}, {481, "finished without parser", 0}, {500, "failed", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    status = c.status;
    std::string called = "none";
    size_t countries = 0;
    // The callbacks write to locals of this loop pass, so the wait below has to see one of them
    // arrive before the pass ends.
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

// By URL the text comes through the resource cache: parsed when it arrives, a failure when the cache gives
// up, and a second fetch of the same address answered without asking the server again.
TEST_F(DataFetcherTest, ByUrlTheCachedTextIsParsedOrTheFailureCalled) {
  for (const int answer : {200, 404}) {
    SCOPED_TRACE(answer);
    status = answer;
    // The query gives each case an address of its own. Otherwise the 404 case could be answered
    // from the copy cached by the 200 case.
    const std::string url = Api("files/countries.json") + "?case=" + std::to_string(answer);
    std::string called = "none";
    std::shared_ptr<IParse<std::vector<Country>>> parsed;
    DataFetcher<std::vector<Country>> fetcher;
    fetcher.Fetch(url, std::make_shared<CountryParser>(),
                  [&](std::shared_ptr<IParse<std::vector<Country>>> parser) {
                    called = "finished";
                    // Holding the shared pointer keeps the parser alive after the callback, so its
                    // text and result can be checked outside.
                    parsed = parser;
                  },
                  [&] { called = "failed"; });
    ASSERT_TRUE(RunUntil([&] { return called != "none"; }, 60));
    // A failed download ends here, as there is no cached copy to ask for again.
    if (answer != 200) {
      EXPECT_EQ(called, "failed");
      continue;
    }
    ASSERT_EQ(called, "finished");
    ASSERT_TRUE(parsed);
    // The parser keeps the raw text next to the parsed list.
    EXPECT_EQ(parsed->Json, kCountries);
    ASSERT_EQ(parsed->Result.size(), 2u);

    // The request count after the first fetch. It must be unchanged after the second, which shows
    // that the server was not asked again.
    const size_t asked = Server().Requests().size();
    called = "none";
    DataFetcher<std::vector<Country>> again;
    again.Fetch(url, std::make_shared<CountryParser>(), [&](auto parser) { called = parser ? "finished" : "empty"; },
                [&] { called = "failed"; });
    ASSERT_TRUE(RunUntil([&] { return called != "none"; }, 10));
    EXPECT_EQ(called, "finished");
    EXPECT_EQ(Server().Requests().size(), asked) << "the cached copy answers";
  }
}

}  // namespace
}  // namespace vta::test
