// The main of every benchmark program: runs the benchmarks with the console table and then prints the
// ratio of each compared pair (see Compare.h): of the medians when the runs are repeated. A pair of which
// one side has no time (not run by the filter, failed, or named wrong) is listed without a ratio.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/Compare.h"

namespace bench {
namespace {

std::vector<std::pair<std::string, std::string>>& Pairs() {
  static std::vector<std::pair<std::string, std::string>> pairs;
  return pairs;
}

// The console table as usual, keeping the time per iteration of every run by name.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // A benchmark timed in real time (work spread over threads, whole processes) is compared in real time.
      const bool realTime = run.run_name.time_type == "real_time" || run.run_name.time_type == "manual_time";
      const double time = realTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
      if (run.run_type == Run::RT_Iteration) {
        times[run.benchmark_name()] = time;
      } else if (run.aggregate_name == "median") {
        medians[run.run_name.str()] = time;
      }
    }
  }
  // With --benchmark_repetitions the median of the repetitions stands for the benchmark.
  std::map<std::string, double> Times() const {
    std::map<std::string, double> out = times;
    for (const auto& [name, time] : medians) out[name] = time;
    return out;
  }
  std::map<std::string, double> times;
  std::map<std::string, double> medians;
};

}  // namespace

bool Compare(std::string subject, std::string reference) {
  Pairs().emplace_back(std::move(subject), std::move(reference));
  return true;
}

}  // namespace bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::map<std::string, double> times = reporter.Times();
  bool header = false;
  for (const auto& [subject, reference] : bench::Pairs()) {
    auto s = times.find(subject);
    auto r = times.find(reference);
    const bool both = s != times.end() && r != times.end() && r->second > 0;
    // A pair of which only one side ran (a name misspelt or changed, a side that failed) says so.
    if (!both && s == times.end() && r == times.end()) continue;
    if (!header) {
      std::printf("\n%-48s %-40s %s\n", "subject", "reference", "ratio");
      header = true;
    }
    if (both) {
      std::printf("%-48s %-40s %.2fx\n", subject.c_str(), reference.c_str(), s->second / r->second);
    } else {
      std::printf("%-48s %-40s none: %s has no time\n", subject.c_str(), reference.c_str(),
                  s == times.end() ? "the subject" : "the reference");
    }
  }
  benchmark::Shutdown();
  return 0;
}
