#!/usr/bin/env bash
# Runs clang-tidy over the project's sources that a build compiles, with its compile
# commands (the browser build's own sources are not among the desktop build's).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}
[ -f "$build/compile_commands.json" ] || { echo "configure $build first" >&2; exit 2; }
git ls-files '*.cpp' | grep -v '^tests/\|^bench/' |
  grep -F -f <(grep -o '"file": *"[^"]*"' "$build/compile_commands.json" |
               sed "s|.*\"$PWD/\(.*\)\"|\1|") -x |
  xargs -P "$(nproc)" -n 8 clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option
