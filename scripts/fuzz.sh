#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for SECONDS each (20 by default), starting
# from its kept corpus under tests/fuzz/corpus/. New inputs go to the build folder; an
# input that breaks a target is saved there too, and the run fails. Only time ends a
# target's run, and a run that ends early fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=build/fuzz
for target in store assets settings feed; do
  work=$build/corpus/$target
  mkdir -p "$work" "$build/artifacts"
  log=$build/$target-fuzz.log
  if ! "$build/tests/fuzz/${target}_fuzzer" -max_total_time="$seconds" \
      -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$build/artifacts/$target-" \
      "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "fuzz target $target failed; the input is under $build/artifacts/" >&2
    exit 1
  fi
  done_line=$(grep -E '^Done [0-9]+ runs in [0-9]+ second' "$log" | tail -n 1 || true)
  ran=$(sed -E 's/^Done [0-9]+ runs in ([0-9]+) second.*/\1/' <<<"$done_line")
  if [ -z "$done_line" ] || [ "$ran" -lt "$seconds" ]; then
    tail -n 20 "$log" >&2
    echo "fuzz target $target stopped after ${ran:-0} of $seconds seconds" >&2
    exit 1
  fi
  echo "fuzz $target: $done_line"
done
