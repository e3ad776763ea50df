#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Safe to run again; uses sudo when not root; never asks questions.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libpng-dev
  libpugixml-dev nlohmann-json3-dev libglm-dev libtweeny-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-droid-fallback
  # scripts/desktop-sdl.sh builds the game's SDL2 and SDL2_ttf from their source packages.
  dpkg-dev libfreetype-dev libharfbuzz-dev libx11-dev libxext-dev libxcursor-dev libxi-dev libxrandr-dev
  libxss-dev libxfixes-dev libxinerama-dev libxxf86vm-dev libgl-dev libasound2-dev libpulse-dev libsamplerate0-dev
)
# A virtual X server and a driver for it: scripts/test-window.sh plays in a real window.
if [ "${KELVANO_WITH_XVFB:-0}" = 1 ]; then packages+=(xvfb xauth xdotool x11-apps); fi
# The checked builds (sanitizers, fuzzing): clang with its runtimes, and the symbolizer for readable reports.
if [ "${KELVANO_WITH_CLANG:-0}" = 1 ]; then packages+=(clang-14 libclang-rt-14-dev llvm-14); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq < /dev/null
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" < /dev/null
