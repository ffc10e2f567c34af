#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless:
#   1. the plain build (g++) and its test suite;
#   2. the same suite under AddressSanitizer and UndefinedBehaviorSanitizer
#      (clang), which also builds the fuzz targets and runs each one briefly
#      on its seed corpus;
#   3. the tests that need a real window, under Xvfb.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${TL_FUZZ_SECONDS:-10}

configure_and_build() {  # <build dir> <cmake args...>
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

echo "== plain build"
configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/release -LE x11 -j "$jobs" --output-on-failure

echo "== sanitizer build"
configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTL_SANITIZE=ON -DTL_FUZZ=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/asan -LE x11 -j "$jobs" --output-on-failure

echo "== fuzzing, ${fuzz_seconds} s a target"
fuzz_failed=0
while IFS=: read -r name corpus; do
  [[ -z "$name" ]] && continue
  work=$(mktemp -d)
  [[ -d "$corpus" ]] && cp -r "$corpus"/. "$work"/
  if ! build/asan/fuzz/"$name" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="build/asan/fuzz/$name-" "$work" >"build/asan/fuzz/$name.log" 2>&1; then
    echo "fuzz target $name failed: see build/asan/fuzz/$name.log"; tail -30 "build/asan/fuzz/$name.log"
    fuzz_failed=1
  else
    echo "fuzz target $name: $(tail -1 "build/asan/fuzz/$name.log")"
  fi
  rm -rf "$work"
done < build/asan/fuzz-targets.txt
[[ $fuzz_failed -eq 0 ]]

echo "== window tests under Xvfb"
if [[ -n "$(ctest --test-dir build/release -L x11 -N | grep 'Test #' || true)" ]]; then
  xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir build/release -L x11 --output-on-failure
fi
echo "== all tests passed"
