#!/usr/bin/env bash
# Builds the game and runs every test. Needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/stage.sh
# The folders of src/ include each other in layers; a cycle fails before any build.
python3 scripts/check-layers.py

native_tests() {
  cd build
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j"$(nproc 2>/dev/null || echo 2)" --timeout 600
}

stage build bash scripts/build.sh
stage tests native_tests
stage window bash scripts/test-window.sh
stage web bash scripts/test-web.sh
stage sanitize bash scripts/test-sanitize.sh
stage fuzz bash scripts/test-fuzz.sh
