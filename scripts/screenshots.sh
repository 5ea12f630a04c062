#!/usr/bin/env bash
# Makes the README's pictures. Each docs/screenshots/NAME.khs is a headless script played
# off screen (a NAME.store beside it seeds the saved store); its last view is saved as
# docs/screenshots/NAME.png. The art sheet's two frames show every art style.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target keyhole keyhole_art_sheet
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for script in docs/screenshots/*.khs; do
  name=${script%.khs}
  rm -rf "${data:?}"/*
  if [ -f "$name.store" ]; then cp "$name.store" "$data/myStuff"; fi
  build/release/keyhole --script "$script" --screenshot "$name.png" --data-dir "$data" --seed 1 >/dev/null
  echo "$name.png"
done
for frame in 1 2; do
  out=docs/screenshots/art-sheet-$frame.png
  build/release/keyhole_art_sheet platform/desktop/tools/art_sheet.assets $frame $out
  echo "$out"
done
