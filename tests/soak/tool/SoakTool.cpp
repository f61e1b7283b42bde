// vta-soak: one seeded soak of the app (tests/support/soak/Soak.h) as a program of its own, so that a
// crash ends only its run. scripts/soak.sh runs many and sums them up.
//
//   vta-soak --seed 7 --frames 10000 [--draw] [--language he] [--output DIR] [--json]
//
// Prints a summary (or, with --json, one line of JSON) on standard output. Exit status: 0 when the run
// was clean (no failed frame, no error line, the parent gate never passed), 1 when not, 2 for a bad
// option.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/soak/Soak.h"

namespace {

int Usage(const std::string& why) {
  std::fprintf(stderr, "vta-soak: %s\nUsage: vta-soak --seed N [--frames N] [--draw] [--language CODE] [--output DIR] [--json]\n",
               why.c_str());
  return 2;
}

bool Number(const char* text, long lo, long hi, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end && *end == '\0' && end != text && out >= lo && out <= hi;
}

}  // namespace

int main(int argc, char** argv) {
  vta::test::SoakOptions options;
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    long n = 0;
    if (arg == "--seed") {
      const char* v = value();
      if (!v || !Number(v, 0, 0xffffffffL, n)) return Usage("--seed needs a whole number");
      options.seed = static_cast<uint32_t>(n);
    } else if (arg == "--frames") {
      const char* v = value();
      if (!v || !Number(v, 1, 100000000L, n)) return Usage("--frames needs a whole number of at least 1");
      options.frames = static_cast<int>(n);
    } else if (arg == "--draw") {
      options.drawEveryFrame = true;
    } else if (arg == "--language") {
      const char* v = value();
      if (!v) return Usage("--language needs a code");
      options.language = v;
    } else if (arg == "--output") {
      const char* v = value();
      if (!v) return Usage("--output needs a folder");
      options.outputFolder = v;
    } else if (arg == "--json") {
      json = true;
    } else {
      return Usage("unknown option " + arg);
    }
  }
  vta::test::SoakReport report = vta::test::RunSoak(options);
  // What the road's own checks found (outside a test they are counted here).
  const testing::TestResult& checks = testing::UnitTest::GetInstance()->ad_hoc_test_result();
  for (int i = 0; i < checks.total_part_count(); ++i)
    if (checks.GetTestPartResult(i).failed()) report.failures.push_back(checks.GetTestPartResult(i).summary());
  if (json)
    std::printf("%s\n", report.Json().c_str());
  else
    std::fputs(report.Summary().c_str(), stdout);
  std::fflush(stdout);
  return report.Clean() ? 0 : 1;
}
