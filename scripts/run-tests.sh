#!/usr/bin/env bash
# Builds the Linux target and runs every test but those of the Windows
# target (label "wine": scripts/run-windows-tests.sh runs them).
#   scripts/run-tests.sh              the normal build (build/)
#   scripts/run-tests.sh --sanitize   with AddressSanitizer and UBSan (build-asan/)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The report's test opens report.html in headless Chromium: it must run.
scripts/install-browser.sh
export VEXA_REQUIRE_BROWSER=1

build=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  flags=(-DVEXA_SANITIZE=ON -DVEXA_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
fi
jobs=$(nproc)
cmake -S . -B "$build" -G Ninja "${flags[@]}"
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300 -LE wine
