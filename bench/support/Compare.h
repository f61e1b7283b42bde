#pragma once
// Pairs a benchmark with the reference that does the same work, so the run ends with their ratio:
//
//   BENCH_COMPARE("BM_TextureEncodeJpg/90", "BM_LibjpegEncodeDirect/90");
//
// Names are the full benchmark names as printed (arguments included). The shared main prints, after the
// usual table, one line per pair: subject / reference of the CPU time per iteration (steadier than wall
// time on a shared machine), or of the real time for benchmarks timed with UseRealTime.

#include <string>

namespace bench {
bool Compare(std::string subject, std::string reference);
}

#define BENCH_CONCAT_(a, b) a##b
#define BENCH_CONCAT(a, b) BENCH_CONCAT_(a, b)
#define BENCH_COMPARE(subject, reference) \
  static const bool BENCH_CONCAT(bench_compare_, __LINE__) = ::bench::Compare(subject, reference)
