#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_ttf with FreeType, SDL2_mixer,
# SDL2_image and pugixml) as static WebAssembly libraries into PREFIX, from Debian's own
# source packages at the versions this machine has installed. Emscripten's own ports
# would be downloaded, so they are not used. APT runs with a configuration of its own:
# the machine's sources are read, never changed.
set -euo pipefail
prefix=$(realpath -m "$1")
work=$(realpath -m "$2")
shift 2
# The rest are PACKAGE=VERSION source packages: the caller keys the prefix on them.
sources=("$@")

rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/archives/partial" "$work/src" "$prefix"

# The same archives as the machine's binary packages, as source lines.
{
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && sed 's/^Types:.*/Types: deb-src/' "$file" && echo
  done
} >"$work/apt/src.sources"
{
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$file"
  done
} >"$work/apt/src.list"
cat >"$work/apt/apt.conf" <<EOF
Dir::Etc::sourcelist "$work/apt/src.list";
Dir::Etc::sourceparts "$work/apt/parts";
Dir::State::lists "$work/apt/lists";
Dir::Cache::archives "$work/apt/archives";
Dir::Cache "$work/apt/cache";
EOF
# As root APT would hand the downloads to its own user, who cannot write here.
[ "$(id -u)" -ne 0 ] || echo 'APT::Sandbox::User "root";' >>"$work/apt/apt.conf"
mkdir -p "$work/apt/parts" "$work/apt/cache"
mv "$work/apt/src.sources" "$work/apt/parts/"
export APT_CONFIG=$work/apt/apt.conf
apt-get update -qq
(cd "$work/src" && apt-get source -qq --only-source "${sources[@]}" >/dev/null)

folder() { find "$work/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

build() {
  local name=$1 source=$2
  shift 2
  emcmake cmake -S "$source" -B "$work/build/$name" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >"$work/$name-configure.log" 2>&1 ||
    { tail -n 30 "$work/$name-configure.log" >&2; exit 1; }
  cmake --build "$work/build/$name" --target install >"$work/$name-build.log" 2>&1 ||
    { tail -n 30 "$work/$name-build.log" >&2; exit 1; }
  echo "built $name"
}

# SDL's configure step is the slow one: it runs while FreeType and pugixml build.
build sdl2 "$(folder libsdl2)" -DSDL_PTHREADS=OFF -DSDL_TEST=OFF -DSDL_SHARED=OFF \
  -DSDL_STATIC=ON &
sdl=$!
build freetype "$(folder freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build pugixml "$(folder pugixml)" -DPUGIXML_BUILD_TESTS=OFF
wait "$sdl"
build sdl2_ttf "$(folder libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF
build sdl2_mixer "$(folder libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF
# Pictures through stb_image, PNGs written through miniz, SVG drawn by its own parser.
build sdl2_image "$(folder libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_GIF=ON -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
rm -rf "$work"
