#!/usr/bin/env bash
# Builds the SDL2 and SDL2_ttf the desktop game links in, from Debian's source
# packages, into a cache folder outside the clone (keyed by the package
# versions and this recipe), and prints the folder they are installed in.
# Later runs find them built and print it at once.
#
# Debian's shared SDL2 links every driver it may ever want: the Wayland, KMS
# and D-Bus clients, the sound server's client with the codec libraries it
# brings, each mapped at start and partly resident, some 3.5 MiB of a game that
# plays in an X window. Built as a static library with the X11 and sound
# drivers only, and those loading their system libraries when they are
# tried, the game carries just the parts of SDL it runs. SDL2_ttf is built
# against it (a shared one would bring Debian's SDL2 back), shaping with
# HarfBuzz as Debian's own SDL2_ttf does, so text looks the same; HarfBuzz is
# built too, on its own Unicode tables, without GLib and Graphite, which the
# shared one maps in (0.8 MiB) for fonts and scripts the game has none of.
set -euo pipefail
cd "$(dirname "$0")/.."
: "${HOME:=$(getent passwd "$(id -u)" | cut -d: -f6)}"
jobs=$(nproc 2>/dev/null || echo 2)
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

updated=0
sources=(harfbuzz libsdl2 libsdl2-ttf)
. scripts/source-packages.sh
source_package_versions /etc/apt/sources.list.d/kelvano-src.sources

# Bump when the way the libraries are built changes.
recipe=3
key_text="recipe $recipe cc $(cc -dumpfullversion) freetype $(dpkg-query -W -f='${Version}' libfreetype-dev)"
for p in "${sources[@]}"; do key_text+=" $p ${version[$p]}"; done
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/kelvano-desktop/$key
prefix=$cache/prefix
# Two builds at once (two clones, CI jobs) would build into the same folder:
# the second waits for the first and then finds the libraries made.
mkdir -p "$(dirname "$cache")"
exec 9> "$cache.lock"
flock 9
if [ -f "$cache/stamps/done" ]; then
  echo "$prefix"
  exit 0
fi
mkdir -p "$cache"/{src,build,stamps}
printf '%s\n' "$key_text" > "$cache/versions.txt"

fetch() {  # unpacks the source package $1 and prints its folder
  local p=$1
  if [ ! -d "$cache/src/$p/unpacked" ]; then
    rm -rf "$cache/src/$p"
    mkdir -p "$cache/src/$p"
    # apt warns that it downloads as root; that is all it says here.
    (cd "$cache/src/$p" && apt-get source -qq --download-only "$p/$suite" < /dev/null 2> >(grep -v unsandboxed >&2) > /dev/null &&
      dpkg-source --no-check -x ./*.dsc unpacked > /dev/null)
  fi
  echo "$cache/src/$p/unpacked"
}

cmake_dep() {  # name, then cmake arguments
  local p=$1; shift
  local src b
  src=$(fetch "$p")
  b=$cache/build/$p
  rm -rf "$b"
  echo "Building $p ${version[$p]} for the desktop game" >&2
  # A function a section: the game's link leaves out what it never calls, so
  # the code it runs lies closer together, in fewer resident pages.
  cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DCMAKE_C_FLAGS="-ffunction-sections -fdata-sections" -DCMAKE_CXX_FLAGS="-ffunction-sections -fdata-sections" "$@" > "$b.log" 2>&1 || { tail -n 40 "$b.log" >&2; exit 1; }
  cmake --build "$b" -j"$jobs" >> "$b.log" 2>&1 || { tail -n 40 "$b.log" >&2; exit 1; }
  cmake --install "$b" >> "$b.log" 2>&1 || { tail -n 40 "$b.log" >&2; exit 1; }
}

rm -rf "$prefix"
# Shaping runs once for each new text, so HarfBuzz's megabyte of code is
# built for size.
cmake_dep harfbuzz -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_SHARED_LIBS=OFF -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_GRAPHITE2=OFF \
  -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF
# X11 video (with the offscreen and dummy drivers the tests and a display-less
# start use), the OpenGL renderer for the accelerated option, and sound through
# PulseAudio (PipeWire serves it too) or ALSA. Every system library is loaded
# when its driver is tried, not linked.
cmake_dep libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DSDL2_DISABLE_UNINSTALL=ON -DSDL_CCACHE=OFF \
  -DSDL_X11=ON -DSDL_X11_SHARED=ON -DSDL_WAYLAND=OFF -DSDL_KMSDRM=OFF -DSDL_RPI=OFF -DSDL_VIVANTE=OFF \
  -DSDL_DIRECTFB=OFF -DSDL_OPENGL=ON -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF \
  -DSDL_DBUS=OFF -DSDL_IBUS=OFF -DSDL_HIDAPI=OFF \
  -DSDL_PULSEAUDIO=ON -DSDL_PULSEAUDIO_SHARED=ON -DSDL_ALSA=ON -DSDL_ALSA_SHARED=ON \
  -DSDL_PIPEWIRE=OFF -DSDL_JACK=OFF -DSDL_ESD=OFF -DSDL_ARTS=OFF -DSDL_NAS=OFF -DSDL_SNDIO=OFF -DSDL_OSS=OFF \
  -DSDL_FUSIONSOUND=OFF -DSDL_LIBSAMPLERATE=ON -DSDL_LIBSAMPLERATE_SHARED=ON
PKG_CONFIG_PATH="$prefix/lib/pkgconfig" cmake_dep libsdl2-ttf -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"
touch "$cache/stamps/done"
echo "$prefix"
