#!/usr/bin/env bash
# Sets up, builds and runs everything headless, one stage after the other:
# every test under AddressSanitizer and UBSan, the fuzzers under libFuzzer
# for half a minute, then every test of the normal build. A failing stage
# does not stop the later ones; the end lists each stage's result, and the
# command fails if any failed.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

stages=() results=()
stage() {
  local name=$1; shift
  echo "=== $name"
  if "$@"; then results+=(ok); else results+=(FAILED); fi
  stages+=("$name")
}

setup() { tools/setup.sh test; }

sanitize() {
  tools/configure.sh sanitize &&
    cmake --build --preset sanitize --parallel "$jobs" &&
    ctest --preset sanitize -j "$jobs"
}

fuzz() {
  tools/configure.sh fuzz &&
    cmake --build --preset fuzz --parallel "$jobs" &&
    ctest --preset fuzz -j "$jobs"
  local status=$?
  # What each fuzzer did, from libFuzzer's closing statistics.
  grep -E '^([0-9]+/[0-9]+ Test: |Done |stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb))' \
    build-fuzz/Testing/Temporary/LastTest.log 2>/dev/null | sed 's/^/  /'
  return $status
}

normal() {
  tools/configure.sh default &&
    cmake --build --preset default --parallel "$jobs" &&
    ctest --preset default -j "$jobs"
}

stage setup setup
stage sanitize sanitize
stage fuzz fuzz
stage normal normal

echo "=== results"
passed=0 failed=0
for i in "${!stages[@]}"; do
  printf '%-10s %s\n' "${stages[$i]}" "${results[$i]}"
  if [ "${results[$i]}" = ok ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
