#!/usr/bin/env bash
# Sets up, builds and runs every test headless; the run time's own tests and
# the scenarios run a second time under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEPO_SANITIZE=ON >/dev/null
ninja -C build-sanitize zepo_runtime_tests zepo_scene_tests zepo-scenario
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -L runtime
