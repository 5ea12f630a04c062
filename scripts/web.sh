#!/usr/bin/env bash
# The game in the browser:
#   scripts/web.sh build                  sets up and builds the site into build/web/site/
#   scripts/web.sh serve [PORT [ADDRESS]]  builds it and serves it, on 127.0.0.1:8080
#                                         unless told
#   scripts/web.sh test                   builds it and runs the browser tests
#   scripts/web.sh screenshot OUT.png     builds it and takes a picture of it on a phone
set -euo pipefail
cd "$(dirname "$0")/.."
web=build/web

# The libraries are built once for each set of source package versions and each version
# of their recipe, and kept under build/web/ for the next build.
libraries() {
  local sources=() package
  for package in libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev \
      libfreetype-dev libpugixml-dev; do
    sources+=("$(dpkg-query -W -f '${source:Package}=${source:Version}' "$package")")
  done
  local key
  key=$( (printf '%s\n' "${sources[@]}"; emcc --version | head -n 1; cat scripts/web-libs.sh) |
    sha256sum | cut -c 1-16)
  local prefix=$web/libraries-$key
  if [ ! -f "$prefix/built" ]; then
    echo "Building the web libraries (${sources[*]})"
    find "$web" -maxdepth 1 -name 'libraries-*' -exec rm -rf {} +
    scripts/web-libs.sh "$prefix" "$web/libraries-work" "${sources[@]}"
    touch "$prefix/built"
  fi
  ln -sfn "libraries-$key" "$web/libraries"
}

build() {
  scripts/setup.sh web
  export NODE_PATH=/usr/share/nodejs
  mkdir -p "$web"
  libraries
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$(nproc)"
}

case "${1:-build}" in
  build)
    build
    ;;
  serve)
    build
    exec python3 platform/web/serve.py "$web/site" "${2:-8080}" "${3:-127.0.0.1}"
    ;;
  test)
    build
    tests/web/run.sh "$web"
    ;;
  screenshot)
    [ -n "${2:-}" ] || { echo "usage: scripts/web.sh screenshot OUT.png" >&2; exit 2; }
    build
    tests/web/run.sh "$web" tests/web/phone_screenshot.js "$2"
    ;;
  *)
    echo "usage: scripts/web.sh build | serve [PORT [ADDRESS]] | test | screenshot OUT.png" >&2
    exit 2
    ;;
esac
