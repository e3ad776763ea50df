#!/usr/bin/env bash
# The tests, a headless autoplay with ads filled and the real-window run of
# scripts/test-window.sh under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the threaded parts (the ad stand-in's report
# thread, the analytics SDKs, the audio warm-up, the log) under
# ThreadSanitizer. Any report fails the stage.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KELVANO_JOBS:-$(nproc 2>/dev/null || echo 2)}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
supp=$PWD/scripts/sanitizers
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$supp/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$supp/tsan.supp
. scripts/stage.sh

echo "== AddressSanitizer + UndefinedBehaviorSanitizer: tests"
# What runs here and in the fuzz stage after it; the benchmarks are not run checked.
stage asan-build bash scripts/build-checked.sh asan kelvano kelvano_tests kelvano_fuzz tool_profile
# ASan keeps freed memory in quarantine, so the check that a long autoplay's
# memory stays flat would measure the sanitizer, not the game.
asan_tests() { cd build-asan && ctest --output-on-failure -j"$jobs" --timeout 900 -E 'KeepsMemoryFlat'; }
stage asan-tests asan_tests

echo "== AddressSanitizer + UndefinedBehaviorSanitizer: autoplay with ads filled"
# 30 levels (some 40 s under ASan) keep CI short; KELVANO_SANITIZE_LEVELS=100 for the full run.
asan_autoplay() {
  build-asan/kelvano --headless --autoplay "${KELVANO_SANITIZE_LEVELS:-30}" --ad-fill 0.5 --ad-delay 0.05 --seed 7 \
    --data-dir "$(mktemp -d)" > build-asan/autoplay.log 2>&1 || { tail -n 60 build-asan/autoplay.log; exit 1; }
  tail -n 1 build-asan/autoplay.log
}
stage asan-autoplay asan_autoplay

echo "== AddressSanitizer + UndefinedBehaviorSanitizer: in a real window"
# Skipped, as the window test is, without Xvfb and xdotool.
asan_window() { KELVANO_GAME=build-asan/kelvano KELVANO_PROFILE_TOOL=build-asan/tools/profile bash scripts/test-window.sh; }
stage asan-window asan_window

echo "== ThreadSanitizer: threaded parts"
threaded=(kelvano_tests_ads kelvano_tests_analytics kelvano_tests_audio kelvano_tests_services)
stage tsan-build bash scripts/build-checked.sh tsan kelvano "${threaded[@]}"
tsan_runs() {
  for t in "${threaded[@]}"; do
    build-tsan/$t --gtest_brief=1 > "build-tsan/$t.log" 2>&1 || { tail -n 80 "build-tsan/$t.log"; exit 1; }
    echo "$t: $(grep -E '^\[  (PASSED|FAILED)' "build-tsan/$t.log" | head -n 1)"
  done
  build-tsan/kelvano --headless --autoplay "${KELVANO_TSAN_LEVELS:-10}" --ad-fill 0.5 --ad-delay 0.05 --seed 7 \
    --data-dir "$(mktemp -d)" > build-tsan/autoplay.log 2>&1 || { tail -n 60 build-tsan/autoplay.log; exit 1; }
  tail -n 1 build-tsan/autoplay.log
}
stage tsan-runs tsan_runs
