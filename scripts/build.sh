#!/usr/bin/env bash
# Configures and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
. scripts/cmake-config.sh
kelvano_fresh_build_dir build
# The game links its own static SDL (built once, then cached): see scripts/desktop-sdl.sh.
sdl_prefix=$(bash scripts/desktop-sdl.sh)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANO_DESKTOP_SDL="$sdl_prefix" "${kelvano_cmake_args[@]}" \
  > build.log 2>&1 || { cat build.log; exit 1; }
cmake --build build -j"$jobs" >> build.log 2>&1 || { tail -n 80 build.log; exit 1; }
