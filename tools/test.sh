#!/usr/bin/env bash
# Sets up, builds and runs every test headless: the run time's own tests, the
# scenarios, the media clips' tests and the monkey under AddressSanitizer and UBSan, the
# fuzzers for a bounded time, then every test of the normal build.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEPO_SANITIZE=ON >/dev/null
ninja -C build-sanitize zepo_runtime_tests zepo_scene_tests zepo-scenario zepo_media_tests fuzz_clip_object fuzz_rmid \
  zepo-monkey zepo-monkey-trap zepo-scenario-trap
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -L 'runtime|media|monkey'

# The fuzzers under libFuzzer (clang), both at once for 28 s each, on a copy
# of their seeds; a crash, a leak or a failed check fails the run, and its
# input stays in build-fuzz/tests/fuzz/artifacts/.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEPO_FUZZ=ON >/dev/null
ninja -C build-fuzz fuzz_clip_object fuzz_rmid
fuzz=build-fuzz/tests/fuzz
corpora=$(mktemp -d)
trap 'rm -rf "$corpora"' EXIT
mkdir -p "$fuzz/artifacts"
inputs=(clip_object rmid)
declare -A pid
for input in "${inputs[@]}"; do
  cp -r "$fuzz/seeds/$input" "$corpora/$input"
  "$fuzz/fuzz_$input" -max_total_time=28 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$fuzz/artifacts/$input-" "$corpora/$input" >"$corpora/$input.log" 2>&1 &
  pid[$input]=$!
done
crashed=0
for input in "${inputs[@]}"; do
  if wait "${pid[$input]}"; then
    echo "fuzz_$input:"
    grep -E '^(Done |stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb))' \
      "$corpora/$input.log" | sed 's/^/  /'
  else
    crashed=1
    echo "fuzz_$input FAILED:"
    tail -n 60 "$corpora/$input.log"
  fi
done
[ "$crashed" -eq 0 ] || exit 1

# Last, every test of the normal build, so that its summary closes the log.
ctest --test-dir build --output-on-failure -j "$jobs"
