#!/usr/bin/env bash
# Draws every view and close-up of a room (or every shell screen and tutorial step) on one
# sheet: scripts/contact-sheet.sh NN|shell [OUT.png]
# (by default build/contact-sheet-NN.png), to look a room over at a glance.
set -euo pipefail
cd "$(dirname "$0")/.."
room=${1:?usage: scripts/contact-sheet.sh NN|shell [OUT.png]}
out=${2:-build/contact-sheet-$room.png}
cmake --preset release >/dev/null
cmake --build --preset release --target keyhole_contact_sheet >/dev/null
build/release/keyhole_contact_sheet "$room" "$out"
echo "$out"
