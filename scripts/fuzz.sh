#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for a short, bounded time, starting from its
# kept corpus under tests/fuzz/corpus/. New inputs go to the build folder; an input that
# breaks a target is saved there too, and the run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=build/fuzz
for target in store assets settings feed; do
  work=$build/corpus/$target
  mkdir -p "$work" "$build/artifacts"
  log=$build/$target-fuzz.log
  if ! "$build/tests/fuzz/${target}_fuzzer" -max_total_time="$seconds" -runs=2000000 \
      -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$build/artifacts/$target-" \
      "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "fuzz target $target failed; the input is under $build/artifacts/" >&2
    exit 1
  fi
  echo "fuzz $target: $(grep -E '^(#[0-9]+\s+DONE|Done [0-9]+ runs)' "$log" | tail -n 1)"
done
