#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless:
#   1. the plain build (g++) and its test suite;
#   2. the same suite under AddressSanitizer and UndefinedBehaviorSanitizer
#      (clang), which also builds the fuzz targets and runs each one briefly
#      on its seed corpus, several at once;
#   3. the tests that need a real window, under Xvfb.
# Both builds fail on any compiler warning in the project's own code (TL_WERROR).
# Each phase ends with a line giving its time; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc)
fuzz_seconds=${TL_FUZZ_SECONDS:-10}
fuzz_rss_mb=2048

phase_name=""
phase_start=$SECONDS
phase() {  # <title>: closes the running phase with its time and opens the next
  [[ -n "$phase_name" ]] && echo "== $phase_name: done in $((SECONDS - phase_start)) s"
  phase_name=$1
  phase_start=$SECONDS
  [[ -n "$phase_name" ]] && echo "== $phase_name"
  return 0
}
trap '[[ -n "$phase_name" ]] && echo "== FAILED in $phase_name after $((SECONDS - phase_start)) s"' EXIT

configure_and_build() {  # <build dir> <cmake args...>
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

fuzz_one() {  # <name> <corpus>: fuzzes one target, starting from a copy of its seeds
  local name=$1 corpus=$2 work status=0
  work=$(mktemp -d)
  [[ -d "$corpus" ]] && cp -r "$corpus"/. "$work"/
  build/asan/fuzz/"$name" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb="$fuzz_rss_mb" \
    -artifact_prefix="build/asan/fuzz/$name-" "$work" >"build/asan/fuzz/$name.log" 2>&1 || status=$?
  rm -rf "$work"
  return "$status"
}

fuzz_rate() {  # <log>: inputs a second from libFuzzer's last status line
  grep -o 'exec/s: [0-9]*' "$1" | tail -1 | cut -d' ' -f2 || true
}

fuzz_report() {  # <log>: the head of the fault's report and where its input was written
  local log=$1 first
  first=$(grep -n -m1 -E 'ERROR:|runtime error:' "$log" | cut -d: -f1 || true)
  if [[ -n "$first" ]]; then
    sed -n "${first},$((first + 40))p" "$log"
    grep -E '^SUMMARY|Test unit written to|^Base64:' "$log" || true
  else
    tail -30 "$log"
  fi
}

fuzz_all() {  # fuzzes every target of build/asan/fuzz-targets.txt, a bounded number at once
  local -A running=()
  local names=() corpora=() rates=() name corpus pid log next=0 passed=0 failed=0 slots
  while IFS=: read -r name corpus; do
    [[ -n "$name" ]] && { names+=("$name"); corpora+=("$corpus"); }
  done < build/asan/fuzz-targets.txt
  # One core and up to fuzz_rss_mb of memory each.
  slots=$(( $(awk '/MemAvailable/ { print int($2 / 1024) }' /proc/meminfo) / fuzz_rss_mb ))
  (( slots > jobs )) && slots=$jobs
  (( slots < 1 )) && slots=1
  echo "${#names[@]} targets, $slots at once"
  while (( next < ${#names[@]} || ${#running[@]} > 0 )); do
    if (( next < ${#names[@]} && ${#running[@]} < slots )); then
      fuzz_one "${names[next]}" "${corpora[next]}" &
      running[$!]=${names[next]}
      next=$((next + 1))
      continue
    fi
    if wait -n -p pid; then
      passed=$((passed + 1))
      log="build/asan/fuzz/${running[$pid]}.log"
      rates+=("$(fuzz_rate "$log") ${running[$pid]}")
      echo "fuzz target ${running[$pid]}: ${rates[-1]%% *} inputs/s; $(tail -1 "$log")"
    else
      failed=$((failed + 1))
      echo "fuzz target ${running[$pid]} failed: see build/asan/fuzz/${running[$pid]}.log"
      fuzz_report "build/asan/fuzz/${running[$pid]}.log"
    fi
    unset "running[$pid]"
  done
  if (( ${#rates[@]} > 0 )); then
    echo "inputs a second, slowest first:"
    printf '%s\n' "${rates[@]}" | sort -n | awk '{ printf "  %8d  %s\n", $1, $2 }'
  fi
  echo "fuzzing: $passed passed, $failed failed"
  (( failed == 0 ))
}

phase "installing dependencies"
tools/install-deps.sh

phase "plain build"
configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTL_WERROR=ON
phase "plain tests"
ctest --test-dir build/release -LE x11 -j "$jobs" --no-tests=error --output-on-failure

phase "sanitizer build"
configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTL_SANITIZE=ON -DTL_FUZZ=ON -DTL_WERROR=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
phase "sanitizer tests"
ctest --test-dir build/asan -LE x11 -j "$jobs" --no-tests=error --output-on-failure

phase "fuzzing, ${fuzz_seconds} s a target"
fuzz_all

phase "window tests under Xvfb"
if [[ -n "$(ctest --test-dir build/release -L x11 -N | grep 'Test #' || true)" ]]; then
  # Each test has its own windows on the one server, so a few run side by side.
  xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir build/release -L x11 -j 4 --output-on-failure
else
  echo "no window tests: 0 passed, 0 failed"
fi
phase ""
echo "== all tests passed in $SECONDS s"
