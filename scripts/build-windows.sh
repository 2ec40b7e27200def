#!/usr/bin/env bash
# Cross-compiles the 32-bit Windows target with mingw-w64 into build-win32/.
# SQLite is compiled from the amalgamation that fetch-sqlite-source.sh makes
# from Debian's source package (kept in build-deps/sqlite/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
sqlite_dir=$(scripts/fetch-sqlite-source.sh | tail -n 1)
cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
      -DCMAKE_BUILD_TYPE=Release -DVEXA_SQLITE_SOURCE_DIR="$sqlite_dir"
cmake --build build-win32 -j "$(nproc)"
