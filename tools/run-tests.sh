#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: a Release
# build, then a Debug build under AddressSanitizer and UndefinedBehaviorSanitizer.
# No display is needed: windows open on SDL's offscreen driver.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/packages.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export MESA_SHADER_CACHE_DIR="$(mktemp -d)"
export XDG_DATA_HOME="$(mktemp -d)"   # tests never touch the real saves
jobs="$(nproc)"
run() {  # build-dir, cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" > /dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 600)
}
run build-test -DCMAKE_BUILD_TYPE=Release -DFONTANAL_BENCH=ON
UBSAN_OPTIONS=print_stacktrace=1 \
  run build-asan -DCMAKE_BUILD_TYPE=Debug -DFONTANAL_SANITIZE=ON
