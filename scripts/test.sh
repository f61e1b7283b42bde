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
# A failed test runs once more: the sanitizers' own machinery (LeakSanitizer's tracer at exit) can fail
# under load. A test that fails twice fails the run; ctest lists every failed attempt.
ctest --preset "$preset" -j "$jobs" --repeat until-pass:2
