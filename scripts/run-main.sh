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
# With --day it rehearses a whole trading day, 09:14 to 15:01, on a fast
# clock (libfaketime): at --speed auto unless a --speed is given, e.g.
#   scripts/run-main.sh --day
#   scripts/run-main.sh --day --speed 12
set -euo pipefail
cd "$(dirname "$0")/.."
windows=0
day=0
speed=0
args=()
for arg in "$@"; do
  case "$arg" in
    --windows) windows=1 ;;
    --day) day=1; args+=("$arg") ;;
    --speed) speed=1; args+=("$arg") ;;
    *) args+=("$arg") ;;
  esac
done
if [ "$day" -eq 1 ] && [ "$speed" -eq 0 ]; then args+=(--speed auto); fi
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
