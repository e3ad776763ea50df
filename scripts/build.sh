#!/usr/bin/env bash
# Configures and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
. scripts/cmake-config.sh
kelvano_fresh_build_dir build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${kelvano_cmake_args[@]}" > build.log 2>&1 || { cat build.log; exit 1; }
cmake --build build -j"$jobs" >> build.log 2>&1 || { tail -n 80 build.log; exit 1; }
