#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (their own CMake project,
# tests/fuzz: the main build's GBK literals need GCC) and runs each briefly
# over a copy of its corpus.  Any finding (crash, leak, sanitizer report, an
# input slower than the timeout) fails the run; the input that caused it is
# kept in <build directory>/findings.
#   scripts/run-fuzz.sh [seconds per target, default 15]
# VEXA_FUZZ_BUILD_DIR names the build directory (default build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
seconds="${1:-15}"
build_dir="${VEXA_FUZZ_BUILD_DIR:-build-fuzz}"
# Each target and the folder under tests/ of the corpus it starts from.
targets=(
  "packer_unpack_fuzzer strategyplugins/public/service/fuzz/corpus"
  "recordset_xml_fuzzer strategyplugins/public/recordset/fuzz/corpus"
  "commparam_document_fuzzer strategyplugins/public/commparam/fuzz/corpus"
  "config_document_fuzzer strategyplugins/public/config/fuzz/corpus"
  "quote_reply_fuzzer strategyplugins/public/marketdata/fuzz/corpus"
  "params_text_fuzzer strategyplugins/marketmaker/params/fuzz/corpus"
  "entrust_result_fuzzer strategyplugins/marketmaker/process/fuzz/corpus"
  "wtux_client_fuzzer standins/wtuxws32/fuzz/corpus"
  "mdserver_stream_fuzzer standins/mdserver/fuzz/corpus"
  "instrument_list_fuzzer standins/mdserver/fuzz/instrument_corpus"
  "host_inputs_fuzzer standins/host/fuzz/corpus"
)

cmake -S tests/fuzz -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

findings="$build_dir/findings"
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for entry in "${targets[@]}"; do
  read -r target corpus <<<"$entry"
  echo "== $target (${seconds}s) =="
  mkdir "$work/$target"
  cp -r "tests/$corpus/." "$work/$target/"
  # The parsers run on the host's threads: a stack of 1 MiB, the Windows
  # default for a thread, lets a short run find recursion that would
  # exhaust one.
  (ulimit -S -s 1024
   exec "$build_dir/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
     -artifact_prefix="$findings/$target-" "$work/$target") || {
    echo "fuzzing: $target found a fault; its input is in $findings"
    exit 1
  }
done
echo "fuzzing: no finding in ${seconds}s for each of ${#targets[@]} targets"
