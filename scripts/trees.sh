# The build trees of scripts/test, sourced by the scripts that use them ($src: the sources).
# The Release tree keeps assertions; the sanitizer tree is built with clang++ (address and
# undefined behaviour sanitizers, instrumented for libFuzzer so the fuzz targets are built
# beside the tests) and line tables only as debug information (enough for stack traces).
# Set TAVO_CMAKE_ARGS to pass more (for example -DCMAKE_CXX_COMPILER_LAUNCHER=ccache).
release_tree=$src/build/release
sanitizer_tree=$src/build/asan

# Seconds each fuzz target runs as a test: three per core, at most 25, or TAVO_FUZZ_SECONDS
# (a longer round: TAVO_FUZZ_SECONDS=180 scripts/test sanitizer).
fuzz_seconds() {
  if [ -n "${TAVO_FUZZ_SECONDS:-}" ]; then
    case $TAVO_FUZZ_SECONDS in
      *[!0-9]* | 0*) echo "TAVO_FUZZ_SECONDS must be a whole number of seconds from 1" >&2; return 1 ;;
    esac
    echo "$TAVO_FUZZ_SECONDS"
    return
  fi
  local s=$(( $(nproc) * 3 ))
  [ "$s" -gt 25 ] && s=25
  echo "$s"
}

configure_release() {
  # shellcheck disable=SC2086
  cmake -S "$src" -B "$release_tree" -DCMAKE_BUILD_TYPE=Release ${TAVO_CMAKE_ARGS:-} >/dev/null
}

configure_sanitizer() {
  local seconds
  seconds=$(fuzz_seconds) || return 1
  # shellcheck disable=SC2086
  cmake -S "$src" -B "$sanitizer_tree" -DCMAKE_CXX_COMPILER="${FUZZ_CXX:-clang++}" -DCMAKE_BUILD_TYPE=Debug \
    -DTAVO_SANITIZE=ON -DTAVO_FUZZ=ON -DTAVO_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
    -DTAVO_FUZZ_SECONDS="$seconds" ${TAVO_CMAKE_ARGS:-} >/dev/null
}

# What the sanitizers report and how they stop.
sanitizer_env() {
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export LSAN_OPTIONS="suppressions=$src/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
}
