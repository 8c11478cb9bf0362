#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and runs it.
# Extra arguments go to the game: tools/run-game.sh --headless --level 3 --seconds 5 --report
set -euo pipefail
cd "$(dirname "$0")/.."
tools/packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DFONTANAL_TESTS=OFF > /dev/null
cmake --build build -j"$(nproc)" --target fontanal
exec build/src/app/fontanal "$@"
