#!/usr/bin/env bash
# Tests the 32-bit Windows target on this Linux machine, under Wine:
# installs what is missing, cross-builds build-win32/, builds the Linux
# target in build/ (the Linux host and stand-ins the comparison runs, and
# the test programs), then runs
#   - the tests labelled "wine" of build/: the Windows images' exports and
#     imports, and a trading session of vexa-host.exe with the plug-in DLL
#     under Wine compared with the same session on Linux;
#   - the cross build's own test programs (build-win32/), under Wine
#     (scripts/run-windows-unit-tests.sh).
# A missing part fails the run (VEXA_REQUIRE_WINE=1) instead of skipping.
# Every Wine program runs in a fresh prefix of its own, never in ~/.wine,
# and needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/install-windows-deps.sh
scripts/build-windows.sh
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)"

export VEXA_REQUIRE_WINE=1
unset DISPLAY
status=0

echo "== tests of the Windows target (label wine) =="
log=build/wine-tests.log
if ctest --test-dir build -L wine --output-on-failure --no-tests=error -j "$(nproc)" \
         --timeout 300 >"$log" 2>&1; then
  sed -n '/tests passed/,$p' "$log"
else
  cat "$log"
  status=1
fi

echo "== the cross build's tests under Wine =="
scripts/run-windows-unit-tests.sh || status=1
exit "$status"
