#!/usr/bin/env bash
# Runs the shell examples of the given Markdown files as they are written:
# every ```sh block, from the top of a scratch copy of the repository whose
# build/ is BUILD_DIR, each in a shell of its own that stops at the first
# failing command.  A block preceded by a line
#   <!-- not run by the examples' test: REASON -->
# is left out and named with its reason.
#
#   tests/docs/run-doc-examples.sh SOURCE_DIR BUILD_DIR FILE.md...
set -euo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 SOURCE_DIR BUILD_DIR FILE.md..." >&2
  exit 2
fi
source_dir=$(cd "$1" && pwd)
build_dir=$(cd "$2" && pwd)
shift 2

scratch=$(mktemp -d "${TMPDIR:-/tmp}/doc-examples.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# Each block's limit: the longest example runs the simulator for a few
# seconds.
block_limit=300
skip_marker="<!-- not run by the examples' test:"

# An example the test runs must neither build (build/ is the build under
# test) nor install: cmake, apt-get and sudo of its own on the PATH refuse.
guard="$scratch/guard"
mkdir -p "$guard"
for tool in cmake apt-get sudo; do
  printf '#!/bin/sh\necho "an example run by the test must not run %s" >&2\nexit 1\n' "$tool" \
    > "$guard/$tool"
  chmod +x "$guard/$tool"
done

failed=0
ran=0
for doc in "$@"; do
  blocks="$scratch/blocks"
  rm -rf "$blocks" && mkdir -p "$blocks"
  # One file per block, named by its first line; a file .skip beside a block
  # left out holds its reason.
  awk -v dir="$blocks" -v marker="$skip_marker" '
    /^```sh[[:space:]]*$/ && !inside { inside = 1; n++; file = sprintf("%s/%03d-%d", dir, n, NR + 1);
                                       if (index(previous, marker) == 1) print previous > (file ".skip");
                                       printf "" > file; next }
    /^```/ && inside { inside = 0; close(file); next }
    inside { print >> file }
    { previous = $0 }
  ' "$source_dir/$doc"
  for block in "$blocks"/*; do
    case "$block" in *.skip) continue ;; esac
    [ -e "$block" ] || continue
    line=${block##*-}
    if [ -e "$block.skip" ]; then
      echo "$doc:$line: not run: $(sed -e "s/^$skip_marker *//" -e 's/ *-->$//' "$block.skip")"
      continue
    fi
    # A fresh copy of the repository's top for each block: its folders
    # linked, build/ the build folder under test.
    top="$scratch/top"
    rm -rf "$top" && mkdir -p "$top"
    for entry in "$source_dir"/* "$source_dir"/.[!.]*; do
      [ -e "$entry" ] || continue
      name=${entry##*/}
      case "$name" in build|build-*|out|.git) continue ;; esac
      ln -s "$entry" "$top/$name"
    done
    ln -s "$build_dir" "$top/build"
    ran=$((ran + 1))
    if (cd "$top" && PATH="$guard:$PATH" timeout "$block_limit" bash -e "$block") \
        > "$scratch/output" 2>&1; then
      echo "$doc:$line: ok"
    else
      status=$?
      failed=$((failed + 1))
      echo "$doc:$line: FAILED with status $status; the block:"
      sed 's/^/  | /' "$block"
      echo "its output:"
      sed 's/^/  > /' "$scratch/output" | tail -n 60
    fi
  done
done
echo "$ran examples run, $failed failed"
[ "$failed" -eq 0 ] && [ "$ran" -gt 0 ]
