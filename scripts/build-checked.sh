#!/usr/bin/env bash
# Builds targets of a checked build with clang:
#
#   bash scripts/build-checked.sh asan TARGET...   -> build-asan/ (AddressSanitizer,
#        UndefinedBehaviorSanitizer and the fuzz harnesses' coverage)
#   bash scripts/build-checked.sh tsan TARGET...   -> build-tsan/ (ThreadSanitizer)
#
# These builds exist to run checks, not to ship: -O1 (the test sources -O0),
# line tables only, ccache when it is installed. Installs clang when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=$1
shift
case $kind in
  asan) sanitize=address,undefined fuzz=ON ;;
  tsan) sanitize=thread fuzz=OFF ;;
  *) echo "usage: $0 asan|tsan TARGET..." >&2; exit 2 ;;
esac
KELVANO_WITH_CLANG=1 bash scripts/deps.sh
dir=build-$kind
launcher=()
if command -v ccache > /dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
jobs=${KELVANO_JOBS:-$(nproc 2>/dev/null || echo 2)}
. scripts/cmake-config.sh
kelvano_fresh_build_dir "$dir"
mkdir -p "$dir"
log=$dir/build-checked.log
if [ ! -f "$dir/CMakeCache.txt" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${kelvano_cmake_args[@]}" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DKELVANO_TEST_FLAGS="-O0;-gline-tables-only" \
    -DKELVANO_SANITIZE=$sanitize -DKELVANO_FUZZ=$fuzz "${launcher[@]}" > "$log" 2>&1 ||
    { cat "$log"; exit 1; }
fi
cmake --build "$dir" -j"$jobs" --target "$@" >> "$log" 2>&1 || { tail -n 80 "$log"; exit 1; }
