#!/usr/bin/env bash
# Installs what is needed, configures, builds and runs the whole test suite.
# Usage: scripts/test.sh [preset]   (preset: default, asan or tsan; default: default)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/install-deps.sh
bash scripts/check-includes.sh
jobs="$(nproc)"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
# A failed test runs again, up to three runs in all: the sanitizers' own machinery can fail under load
# (LeakSanitizer's tracer crashing as it stops the threads at exit, seen twice in a row on one test while
# the machine was busy). Its known cause, threads still ending as the process exits, is gone: the pool's,
# the rasteriser's, the transport's and the speech program's threads are joined before the leak check
# (VTA_REPORT_EXIT_THREADS=1 says how many are left), so the rerun is the last resort only. A test that
# fails three times fails the run; ctest lists every failed attempt.
if ! ctest --preset "$preset" -j "$jobs" --repeat until-pass:3; then
  # The failures' own words, last, so that the tail of a long log says why: each test's first two failed
  # checks or sanitizer report, one line each.
  echo "== why they failed ($preset; $(uname -m), $(nproc) cpus, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)$(grep -qw avx512f /proc/cpuinfo && echo ', avx512f'))"
  awk '
    function flush() { if (line != "" && seen[test]++ < 2) print test ": " substr(line, 1, 300); line = "" }
    / Testing: / { flush(); test = $3; n = 0 }
    /: Failure$|^==[0-9]+==ERROR: |^WARNING: ThreadSanitizer|^SUMMARY: |^Tracer caught|Sanitizer has encountered a fatal error/ { flush(); n = 3; line = $0; next }
    n > 0 { line = line " | " $0; if (--n == 0) flush() }
    END { flush() }
  ' "build/$preset/Testing/Temporary/LastTest.log" | head -20
  exit 1
fi
