#!/usr/bin/env bash
# The main job: installs what is missing, builds everything in build/ and
# runs the trading-day simulator with its built-in schemes for about a
# minute.  Arguments go to the simulator, e.g.
#   scripts/run-main.sh --seconds 10
#   scripts/run-main.sh --help
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja && cmake --build build -j"$(nproc)"
exec build/simulator/vexa-simulator "$@"
