#!/usr/bin/env bash
# Builds the history-reader fuzz target with clang's libFuzzer (address and undefined
# behaviour sanitizers on) and runs it for a bounded time from the seed files.
# Usage: fuzz_cvh.sh [work folder] [seconds]. Exit 77 (skipped) without clang++.
# A crash leaves its input in the work folder; turn it into a test fixture.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../../.." && pwd)
work=${1:-${TMPDIR:-/tmp}/tavo-fuzz-cvh}
seconds=${2:-${TAVO_FUZZ_SECONDS:-60}}
cxx=${FUZZ_CXX:-clang++}
if ! command -v "$cxx" >/dev/null; then
  echo "fuzz_cvh: $cxx not found, skipped"
  exit 77
fi
mkdir -p "$work/obj" "$work/corpus"
flags=(-std=c++20 -O1 -g -fPIC -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all
       -I"$src/Lib" -I"$src/tests/support" -I"${FUZZ_GENERATED:?build folder of version.h}" $(pkg-config --cflags Qt6Core))

# The library sources the reader may pull in, instrumented for coverage; only the
# archive members the target needs are linked.
export FUZZ_COMPILE="$cxx -c ${flags[*]} -fsanitize=fuzzer-no-link"
sources=$(ls "$src"/Lib/core/*.cpp "$src"/Lib/platform/*.cpp "$src"/Lib/files/*.cpp "$src"/Lib/history/*.cpp \
  "$src"/tests/support/RecordingDialogs.cpp)
objects=()
for f in $sources; do objects+=("$work/obj/$(echo "${f#"$src"/}" | tr / _).o"); done
for f in $sources; do
  o="$work/obj/$(echo "${f#"$src"/}" | tr / _).o"
  if [ ! -f "$o" ] || [ "$f" -nt "$o" ] || [ -n "$(find "$src/Lib" -name '*.h' -newer "$o" -print -quit)" ]; then
    printf '%s\n%s\n' "$f" "$o"
  fi
done | xargs -r -d '\n' -P3 -n2 sh -c '$FUZZ_COMPILE "$0" -o "$1"'
rm -f "$work/libfuzzdeps.a"
ar qc "$work/libfuzzdeps.a" "${objects[@]}"
ranlib "$work/libfuzzdeps.a"
"$cxx" "${flags[@]}" -fsanitize=fuzzer "$here/fuzz_cvh.cpp" "$work/libfuzzdeps.a" $(pkg-config --libs Qt6Core) \
  -o "$work/fuzz_cvh"

cd "$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
./fuzz_cvh -max_total_time="$seconds" -max_len=8192 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
  corpus "$here/fuzz_seeds"
