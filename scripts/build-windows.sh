#!/usr/bin/env bash
# Cross-compiles the 32-bit Windows target with mingw-w64 into build-win32/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
      -DCMAKE_BUILD_TYPE=Release
cmake --build build-win32 -j "$(nproc)"
