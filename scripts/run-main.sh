#!/usr/bin/env bash
# The main job: installs what is missing, builds everything in build/ and
# runs the trading-day simulator with its built-in schemes for about a
# minute.  Arguments go to the simulator, e.g.
#   scripts/run-main.sh --seconds 10
#   scripts/run-main.sh --help
# With --windows it rehearses the Windows target instead: it also installs
# Wine, cross-builds build-win32/ (scripts/build-windows.sh) and runs
# vexa-host.exe with the plug-in DLL under Wine, e.g.
#   scripts/run-main.sh --windows --seconds 10
set -euo pipefail
cd "$(dirname "$0")/.."
windows=0
args=()
for arg in "$@"; do
  if [ "$arg" = "--windows" ]; then windows=1; else args+=("$arg"); fi
done
scripts/install-deps.sh
if [ "$windows" -eq 1 ]; then
  scripts/install-windows-deps.sh
  scripts/build-windows.sh
  args=(--target windows "${args[@]}")
  # Wine needs no display for the host, a console program.
  unset DISPLAY
fi
cmake -S . -B build -G Ninja && cmake --build build -j"$(nproc)"
exec build/simulator/vexa-simulator "${args[@]}"
