// The soak in the suite: a few seeds of a few thousand frames of random input anywhere on the screen
// (tests/support/soak/Soak.h), some with every frame drawn. Label "soak"; scripts/soak.sh runs the long
// one. A seed that once found a fault stays here as its regression case.

#include <gtest/gtest.h>

#include "tests/support/Subprocess.h"
#include "tests/support/soak/Soak.h"

namespace vta::test {
namespace {

struct SoakCase {
  uint32_t seed;
  int frames;
  bool draw;
};

void PrintTo(const SoakCase& c, std::ostream* out) { *out << "seed " << c.seed << (c.draw ? ", drawn" : ""); }

class Soak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(Soak, AChildTappingAnywhereMeetsNoFailureNoErrorAndNoParentsArea) {
  const SoakCase& c = GetParam();
  SoakOptions options;
  options.seed = c.seed;
  options.frames = c.frames;
  options.drawEveryFrame = c.draw;
  const SoakReport report = RunSoak(options);
  EXPECT_TRUE(report.Clean()) << report.Summary();
  EXPECT_GE(report.frames, c.frames);
  std::printf("%s", report.Summary().c_str());
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak,
                         ::testing::Values(SoakCase{1, 3000, false}, SoakCase{2, 3000, false}, SoakCase{3, 1000, true}),
                         [](const ::testing::TestParamInfo<SoakCase>& info) {
                           return "Seed" + std::to_string(info.param.seed) + (info.param.draw ? "Drawn" : "");
                         });

// The soak as a program, drawn: a clean run exits 0 with its report as one line of JSON, and the
// process of a road ends with the one thread it began with: the rasteriser's threads, the pool's, the
// transport's and the server double's are ended and joined before the exit work of a sanitizer's leak
// check, which stops every thread still there and can crash on one that is just ending.
TEST(SoakProgram, ADrawnRunReportsItselfAndEndsWithOneThread) {
  std::string out, err;
  const int status = RunProgram(VTA_SOAK_EXECUTABLE, {"--seed", "3", "--frames", "200", "--draw", "--json"}, &out, &err,
                                {"VTA_REPORT_EXIT_THREADS=1"});
  EXPECT_EQ(status, 0) << out << err;
  EXPECT_EQ(out.rfind("{\"", 0), 0u) << out;
  EXPECT_NE(out.find("\"seed\":3"), std::string::npos) << out;
  EXPECT_NE(err.find(kOnlyMainThreadAtExit), std::string::npos) << err.substr(err.size() > 2000 ? err.size() - 2000 : 0);
}

}  // namespace
}  // namespace vta::test
