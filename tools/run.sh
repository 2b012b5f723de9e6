#!/usr/bin/env bash
# Installs what playing needs, builds the game alone and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh play

if [ -f build/CMakeCache.txt ]; then
  # Configured before (by us, by tools/test.sh or by hand): keep its settings.
  echo "Building the game in build/ ..."
  cmake build >/dev/null
else
  echo "Configuring build/ (the game alone) ..."
  tools/configure.sh game
  echo "Building the game in build/ (the first time takes about 12 s on 15 cores) ..."
fi
cmake --build build --target zepo --parallel "$(nproc)"
echo "Starting build/zepo"
exec build/zepo "$@"
