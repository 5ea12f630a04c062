#!/usr/bin/env bash
# Runs the browser tests against the built site: tests/web/run.sh BUILD_FOLDER, or with a
# SCRIPT and its arguments after the folder, that script instead.
# playwright-core comes from npm into the build folder, once for each lock file; it drives
# the system's Chromium, since its own browser download cannot be used.
set -euo pipefail
cd "$(dirname "$0")/../.."
web=$(realpath "$1")
npm=$web/npm
lock=$(sha256sum tests/web/package-lock.json | cut -c 1-16)
if [ ! -f "$npm/installed-$lock" ]; then
  rm -rf "$npm"
  mkdir -p "$npm"
  cp tests/web/package.json tests/web/package-lock.json "$npm/"
  (cd "$npm" && npm ci --no-audit --no-fund --loglevel=error)
  touch "$npm/installed-$lock"
fi
export NODE_PATH=$npm/node_modules
export KEYHOLE_SITE=$web/site
if (($# > 1)); then
  shift
  exec node "$@"
fi
node --test --test-concurrency=1 tests/web/*.test.js
