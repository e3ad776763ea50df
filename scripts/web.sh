#!/usr/bin/env bash
# Builds the browser version of the game into build-web/site/ and serves it on
# http://127.0.0.1:8080/ (--port N to change the port, --build to only build).
#
# Everything comes from Debian: Emscripten, and the source packages of SDL2 and
# its libraries, which are built once with emcc into a cache folder outside the
# clone (keyed by the package versions) and reused by every later run.
set -euo pipefail
cd "$(dirname "$0")/.."
# The caches live in the user's home, also when the environment names none.
: "${HOME:=$(getent passwd "$(id -u)" | cut -d: -f6)}"
root=$(pwd)

port=8080
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="${2:?--port needs a number}"; shift 2 ;;
    --port=*) port="${1#--port=}"; shift ;;
    --build) serve=0; shift ;;
    -h|--help) echo "Usage: bash scripts/web.sh [--port N] [--build]"; exit 0 ;;
    *) echo "Usage: bash scripts/web.sh [--port N] [--build]" >&2; exit 2 ;;
  esac
done
case "$port" in ''|*[!0-9]*) echo "--port needs a number" >&2; exit 2 ;; esac

jobs=$(nproc 2>/dev/null || echo 2)
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

# --- Debian packages ---------------------------------------------------------------
# The native build's header-only libraries (json, glm, tweeny, CLI11) are shared
# with the browser build; fonttools subsets the fonts the page downloads.
packages=(emscripten dpkg-dev cmake make ninja-build python3 fonttools
  nlohmann-json3-dev libglm-dev libtweeny-dev libcli11-dev fonts-dejavu-core fonts-droid-fallback)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq < /dev/null
  updated=1
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" < /dev/null
fi

# The game draws its pictures and mixes its sounds itself: of SDL's companions
# it needs only the font renderer.
sources=(libsdl2 freetype libsdl2-ttf zlib libpng1.6 pugixml)
. scripts/source-packages.sh
source_package_versions /etc/apt/sources.list.d/kelvano-web-src.sources

# --- dependency cache --------------------------------------------------------------
# Bump when the way the libraries are built changes.
recipe=4
emver=$(dpkg-query -W -f='${Version}' emscripten)
key_text="recipe $recipe emscripten $emver"
for p in "${sources[@]}"; do key_text+=" $p ${version[$p]}"; done
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/kelvano-web/$key
prefix=$cache/prefix
mkdir -p "$cache"/{src,build,prefix,stamps}
printf '%s\n' "$key_text" > "$cache/versions.txt"

# Debian's emcc keeps its library cache in a read-only, frozen folder: work on a
# copy of it that emcc may add to.
export EM_CONFIG=$cache/emscripten.config
if [ ! -f "$cache/stamps/emcache" ]; then
  rm -rf "$cache/emcache"
  cp -a /usr/share/emscripten/cache "$cache/emcache"
  rm -f "$cache/emcache/cache.lock"
  touch "$cache/stamps/emcache"
fi
{
  grep -v '^FROZEN_CACHE' /usr/share/emscripten/.emscripten
  echo "CACHE = '$cache/emcache'"
  echo "FROZEN_CACHE = False"
} > "$EM_CONFIG"
# emcc's JavaScript tools want Debian's acorn, also under a node from elsewhere.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

fetch() {  # unpacks the source package $1 and prints its folder
  local p=$1 dir
  dir=$(find "$cache/src/$p" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -n1)
  if [ -z "$dir" ]; then
    rm -rf "$cache/src/$p"
    mkdir -p "$cache/src/$p"
    # apt warns that it downloads as root; that is all it says here.
    (cd "$cache/src/$p" && apt-get source -qq --download-only "$p/$suite" < /dev/null 2> >(grep -v unsandboxed >&2) > /dev/null &&
      dpkg-source --no-check -x ./*.dsc unpacked > /dev/null)
    dir=$cache/src/$p/unpacked
  fi
  echo "$dir"
}

cmake_dep() {  # name, then cmake arguments
  local p=$1; shift
  local src b
  src=$(fetch "$p")
  b=$cache/build/$p
  rm -rf "$b"
  emcmake cmake -S "$src" -B "$b" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="-Os" "$@" > "$b.log" 2>&1 || { tail -n 40 "$b.log"; exit 1; }
  cmake --build "$b" -j"$jobs" >> "$b.log" 2>&1 || { tail -n 40 "$b.log"; exit 1; }
  cmake --install "$b" >> "$b.log" 2>&1 || { tail -n 40 "$b.log"; exit 1; }
}

build_dep() {
  local p=$1
  [ -f "$cache/stamps/$p" ] && return 0
  echo "Building $p ${version[$p]} with emcc"
  case "$p" in
    zlib)
      local src
      src=$(fetch zlib)
      rm -rf "$cache/build/zlib" && cp -a "$src" "$cache/build/zlib"
      (cd "$cache/build/zlib" && CFLAGS="-Os" emconfigure ./configure --static --prefix="$prefix" &&
        emmake make -j"$jobs" libz.a && emmake make install) > "$cache/build/zlib.log" 2>&1 ||
        { tail -n 40 "$cache/build/zlib.log"; exit 1; }
      ;;
    libsdl2)
      # SDL's configure asks emcc a few hundred questions, one link each; their
      # answers for this emcc and this SDL are kept in web/, so a build from
      # nothing skips them. With other versions the checks run, and their
      # answers are written next to the build, to be copied to web/.
      local answers=$root/web/libsdl2-checks.cmake
      local answers_for="emscripten $emver libsdl2 ${version[libsdl2]}"
      local seed=()
      grep -qxF "# for: $answers_for" "$answers" 2> /dev/null && seed=(-C "$answers")
      # No game pads, haptics, sensors or battery readings, no stand-in video
      # or sound drivers (the game refuses them anyway), and none of the YUV
      # video formats, run-length coded surfaces or palette pictures: the game
      # uses none. Nor SDL's generated blitters for every pair of formats: WebGL
      # draws the page; only the software renderer (a browser without WebGL,
      # and the sprites' scratch) blits, and a tinted copy there takes SDL's
      # general blitter, which gives the same pixels, more slowly.
      cmake_dep libsdl2 "${seed[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF \
        -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF \
        -DSDL_OFFSCREEN=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DISKAUDIO=OFF \
        -DCMAKE_C_FLAGS="-Os -DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_N_RGB565=0 -DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_1=0 -DSDL_HAVE_BLIT_AUTO=0"
      if [ ${#seed[@]} = 0 ]; then
        {
          echo "# The answers of SDL's configure checks under Debian's emcc (scripts/web.sh)."
          echo "# for: $answers_for"
          grep -E '^(HAVE_[A-Za-z0-9_]*|LIBC_IS_GLIBC|STDC_HEADERS):INTERNAL=' "$cache/build/libsdl2/CMakeCache.txt" |
            sed -E 's/^([^:]*):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/'
        } > "$cache/build/libsdl2-checks.cmake"
        echo "SDL's configure answers for these versions: $cache/build/libsdl2-checks.cmake (copy it to web/)"
      fi
      ;;
    freetype)
      # The page's fonts are TrueType, cut without hints, colour layers,
      # bitmaps or variations: FreeType's other font formats, its PostScript
      # tables, its extra renderers and its hinting interpreter were a tenth of
      # the download. The auto-hinter stays: the cut fonts are drawn through
      # it, as before.
      local ftconfig=$cache/build/freetype-config
      mkdir -p "$ftconfig"
      printf '%s\n' 'FT_USE_MODULE( FT_Module_Class, autofit_module_class )' \
        'FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )' \
        'FT_USE_MODULE( FT_Module_Class, sfnt_module_class )' \
        'FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )' > "$ftconfig/kelvano-ftmodule.h"
      printf '%s\n' '#include <freetype/config/ftoption.h>' \
        '#undef TT_CONFIG_OPTION_BYTECODE_INTERPRETER' '#undef TT_CONFIG_OPTION_SUBPIXEL_HINTING' \
        '#undef TT_USE_BYTECODE_INTERPRETER' '#undef TT_SUPPORT_SUBPIXEL_HINTING_INFINALITY' \
        '#undef TT_SUPPORT_SUBPIXEL_HINTING_MINIMAL' '#undef TT_SUPPORT_COLRV1' \
        '#undef TT_CONFIG_OPTION_GX_VAR_SUPPORT' '#undef TT_CONFIG_OPTION_EMBEDDED_BITMAPS' \
        '#undef TT_CONFIG_OPTION_COLOR_LAYERS' '#undef TT_CONFIG_OPTION_BDF' \
        '#undef TT_CONFIG_OPTION_POSTSCRIPT_NAMES' '#undef FT_CONFIG_OPTION_POSTSCRIPT_NAMES' \
        '#undef FT_CONFIG_OPTION_ADOBE_GLYPH_LIST' '#undef FT_CONFIG_OPTION_MAC_FONTS' \
        '#undef FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK' '#undef FT_CONFIG_OPTION_INCREMENTAL' \
        '#undef FT_CONFIG_OPTION_USE_LZW' '#undef AF_CONFIG_OPTION_INDIC' > "$ftconfig/kelvano-ftoption.h"
      cmake_dep freetype -DCMAKE_C_FLAGS="-Os -I$ftconfig -DFT_CONFIG_MODULES_H='<kelvano-ftmodule.h>' -DFT_CONFIG_OPTIONS_H='<kelvano-ftoption.h>'" \
        -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
      ;;
    libpng1.6)
      cmake_dep libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_EXECUTABLES=ON -DSKIP_INSTALL_PROGRAMS=ON \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
      ;;
    libsdl2-ttf)
      cmake_dep libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2"
      ;;
    pugixml)
      # The game reads its XML by walking it; XPath is never asked.
      cmake_dep pugixml -DPUGIXML_BUILD_TESTS=OFF -DPUGIXML_NO_XPATH=ON
      ;;
  esac
  touch "$cache/stamps/$p"
}

. scripts/stage.sh
web_deps() {
  # SDL's configure runs its few hundred checks one at a time, each an emcc
  # link: the libraries that do not need SDL build meanwhile.
  build_dep libsdl2 &
  local sdl=$!
  for p in zlib freetype libpng1.6 pugixml; do build_dep "$p"; done
  wait "$sdl"
  build_dep libsdl2-ttf
}
stage deps web_deps
echo "Libraries ready in $cache"

# --- the game ------------------------------------------------------------------------
# build-web/ is kept between runs, so a rebuild compiles only what changed.
# ccache keeps compiled files outside the clone too: a fresh clone's first
# build then costs little more than its link.
launcher=()
if command -v ccache > /dev/null; then launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
. scripts/cmake-config.sh
kelvano_fresh_build_dir "$root/build-web"
web_game() {
  emcmake cmake -S "$root" -B "$root/build-web" -DCMAKE_BUILD_TYPE=MinSizeRel "${kelvano_cmake_args[@]}" "${launcher[@]}" \
    -DKELVANO_WEB_PREFIX="$prefix" -DKELVANO_DEVELOPMENT_BUILD=OFF > "$root/build-web.log" 2>&1 ||
    { tail -n 60 "$root/build-web.log"; exit 1; }
  cmake --build "$root/build-web" -j"$jobs" >> "$root/build-web.log" 2>&1 || { grep -E "error|Error" -A3 "$root/build-web.log" | head -n 80; exit 1; }
}
stage game web_game

if [ "$serve" = 1 ]; then
  echo "Serving http://127.0.0.1:$port/ (Ctrl-C stops)"
  cd "$root/build-web/site"
  exec python3 -m http.server "$port" --bind 127.0.0.1
fi
