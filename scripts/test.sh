#!/usr/bin/env bash
# Builds the game and runs every test. Needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."
# The folders of src/ include each other in layers; a cycle fails before any build.
python3 scripts/check-layers.py
bash scripts/build.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=$(nproc 2>/dev/null || echo 2)
cd build
ctest --output-on-failure -j"$jobs" --timeout 600
(cd .. && bash scripts/test-window.sh)
(cd .. && bash scripts/test-web.sh)
(cd .. && bash scripts/test-sanitize.sh)
(cd .. && bash scripts/test-fuzz.sh)
