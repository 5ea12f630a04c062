#!/usr/bin/env bash
# Runs clang-tidy over the project's sources with the compile commands of a build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}
[ -f "$build/compile_commands.json" ] || { echo "configure $build first" >&2; exit 2; }
git ls-files '*.cpp' | grep -v '^tests/\|^bench/' |
  xargs -P "$(nproc)" -n 8 clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option
