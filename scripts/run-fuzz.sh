#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (their own CMake project: the main
# build's GBK literals need GCC) and runs each briefly over its corpus.
#   scripts/run-fuzz.sh [seconds per target, default 30]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
seconds="${1:-30}"
fuzz_dir=tests/strategyplugins/public/service/fuzz
cmake -S "$fuzz_dir" -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$(nproc)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$fuzz_dir/corpus/." "$work/"
build-fuzz/packer_unpack_fuzzer -max_total_time="$seconds" -print_final_stats=1 "$work"
echo "fuzzing: no finding in ${seconds}s"
