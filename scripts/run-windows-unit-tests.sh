#!/usr/bin/env bash
# Builds the platform layer's tests for Windows in build-win32/ and runs them
# under wine, in a wine prefix made fresh for the run and removed after it.
# Needs wine (scripts/install-windows-deps.sh installs it).  Exits non-zero
# when a test fails.
#   JOBS=N   parallel build jobs (default: the number of processors)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=build-win32
jobs=${JOBS:-$(nproc)}

for tool in wine wineboot wineserver; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "run-windows-unit-tests: '$tool' not found; install wine first" \
         "(scripts/install-windows-deps.sh)" >&2
    exit 2
  fi
done

# build-windows.sh configures (and builds) the cross build the first time;
# afterwards only the test programs are built, with the tests switched on.
if [ ! -f "$build/CMakeCache.txt" ]; then
  scripts/build-windows.sh
fi
cmake "$build" -DVEXA_BUILD_TESTS=ON -DVEXA_BUILD_WINDOWS_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs" --target tests/platform/all

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vexa-wine-tests.XXXXXX")
export WINEPREFIX="$scratch/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine takes the time zone from the system; a Linux TZ (a zone name such as
# Asia/Shanghai) would reach the Windows C runtime, which reads it otherwise.
unset TZ
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

echo "Making the wine prefix $WINEPREFIX"
if ! wineboot -i >"$scratch/wineboot.log" 2>&1; then
  cat "$scratch/wineboot.log" >&2
  echo "run-windows-unit-tests: wineboot failed" >&2
  exit 2
fi

status=0
ctest --test-dir "$build" --output-on-failure --no-tests=error --timeout 600 \
      >"$scratch/ctest.log" 2>&1 || status=$?
# Each test program's own totals, then ctest's closing summary.
grep -h -E '^\[  (PASSED|FAILED|SKIPPED) +\] [0-9]+ tests?[.,]' "$build/Testing/Temporary/LastTest.log" || true
if [ "$status" -ne 0 ]; then
  cat "$scratch/ctest.log"
else
  sed -n '/tests passed/,$p' "$scratch/ctest.log"
fi
WINEPREFIX="$WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
if [ "$status" -ne 0 ]; then
  echo "run-windows-unit-tests: FAILED (ctest status $status; build: $root/$build)" >&2
fi
exit "$status"
