#!/usr/bin/env bash
# Encodes the level sources in levels/*.json into the packaged level files
# assets/levels/*.bytes with the game's own level tool. Run it after editing a
# source; the tests check that every packaged file matches its source.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${FONTANAL:-build/src/app/fontanal}
[ -x "$bin" ] || { echo "build the game first (or set FONTANAL=path/to/fontanal)" >&2; exit 1; }
mkdir -p assets/levels
for src in levels/*.json; do
  name=$(basename "$src" .json)
  "$bin" level encode "$src" "assets/levels/$name.bytes"
done
echo "encoded $(ls levels/*.json | wc -l) level files"
