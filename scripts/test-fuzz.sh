#!/usr/bin/env bash
# Smoke run of every loader's fuzz harness: a few seconds each from the seed
# corpus, with a fixed random seed so a failure repeats. Long campaigns:
# scripts/fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KELVANO_JOBS:-$(nproc 2>/dev/null || echo 2)}
bash scripts/fuzz.sh -t "${KELVANO_FUZZ_SECONDS:-4}" -j "$jobs" -s 1
