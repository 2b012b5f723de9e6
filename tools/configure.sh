#!/usr/bin/env bash
# tools/configure.sh PRESET: configures the preset's build folder
# (CMakePresets.json). A folder configured before keeps its generator, so
# that a plain `cmake -B build` (Unix Makefiles) and the presets (Ninja)
# share build/ without a clash.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
case "$preset" in
  default|game) dir=build ;;
  *) dir=build-$preset ;;
esac
generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$dir/CMakeCache.txt" 2>/dev/null || true)
cmake --preset "$preset" ${generator:+-G "$generator"} >/dev/null
