#!/usr/bin/env bash
# Installs what building, playing and testing the game needs on Debian 12, skipping
# what is already there. `scripts/setup.sh web` also installs what the browser build and
# its tests need: Emscripten, the tools that fetch and build Debian's source packages, the
# font subsetter and Chromium.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libpng-dev fonts-dejavu-core
  libcurl4-openssl-dev libpugixml-dev
  clang libclang-rt-14-dev python3
)
if [ "${1:-}" = web ]; then
  packages+=(emscripten dpkg-dev fonttools chromium)
  command -v npm >/dev/null || packages+=(nodejs npm)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
