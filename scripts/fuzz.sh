#!/usr/bin/env bash
# Fuzzes the loaders with the libFuzzer harnesses of tests/fuzz.
#
#   bash scripts/fuzz.sh [-t SECONDS] [-j JOBS] [-k] [-s SEED] [HARNESS...]
#
#   -t SECONDS  fuzzing time per harness (default 60)
#   -j JOBS     harnesses run at the same time (default 1)
#   -k          keep going after a finding (libFuzzer's fork mode) instead of
#               stopping the harness at its first one
#   -s SEED     libFuzzer's random seed, for a repeatable run (default: random)
#   -o DIR      where findings and logs go (default <harnesses>/findings)
#   -B DIR      run the harnesses already built in DIR (a copy of build-asan/fuzz,
#               so that a long campaign is not disturbed by rebuilds) instead
#               of building them
#   HARNESS     names without the "fuzz_" (profile, level, ...); default all
#
# Builds into build-asan/ (clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# shared with scripts/test-sanitize.sh). Each harness starts from its corpus in
# build-asan/fuzz/corpus/<name>, seeded with the shipped assets it reads and the
# hand-made seeds of tests/fuzz/seeds/<name>; what the fuzzer learns stays
# there for the next run. Findings (crash-*, timeout-*, leak-*, oom-*) of the
# latest run land in <findings>/<name>/, next to the run's log.
# Prints one line per harness and exits non-zero when any harness found something.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
jobs=1
keep_going=0
seed=
findings_root=
prebuilt=
while getopts "t:j:ks:o:B:h" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    k) keep_going=1 ;;
    s) seed=$OPTARG ;;
    o) findings_root=$OPTARG ;;
    B) prebuilt=$OPTARG ;;
    *) sed -n '2,20p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

. scripts/stage.sh
if [ -z "$prebuilt" ]; then stage build bash scripts/build-checked.sh asan kelvano_fuzz; fi

# The shipped files each harness starts from; harnesses not listed start from their seeds alone.
declare -A assets=(
  [profile]="assets/DefaultProfile.json"
  [default_profile]="assets/DefaultProfile.json"
  [figures]="assets/figures.json"
  [level]="assets/levels/level_*.json"
  [play_scene]="assets/play_scene.json"
  [level_list]="assets/levels/levels.json"
  [catalogue]="assets/ObjectConfig.json"
  [localization]="assets/Localization.xml assets/PolicyLocalization.xml"
  [runtime_config]="assets/RuntimeConsoleConfig.json"
  [ads_config]="assets/AdsConfig.json"
  [shop_config]="assets/ShopConfig.json"
)
declare -A dicts=([localization]=xml [rich_text]=xml [page_flags]=flags)

out=${prebuilt:-build-asan/fuzz}
findings_root=${findings_root:-$out/findings}
if [ $# -eq 0 ]; then
  set -- $(cd "$out" && ls fuzz_* | sed 's/^fuzz_//')
fi
for name in "$@"; do
  [ -x "$out/fuzz_$name" ] || { echo "no harness fuzz_$name (tests/fuzz/fuzz_$name.cpp)" >&2; exit 2; }
  corpus=$out/corpus/$name
  rm -rf "${findings_root:?}/$name"
  mkdir -p "$corpus" "$findings_root/$name"
  # shellcheck disable=SC2086
  for f in ${assets[$name]:-} tests/fuzz/seeds/$name/*; do
    [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$f")"
  done
done

run_one() {
  local name=$1 corpus=$out/corpus/$1 findings=$findings_root/$1
  local log=$findings/run.log
  local args=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -malloc_limit_mb=2048 -max_len=65536
              -print_final_stats=1 -artifact_prefix="$findings/" -dict="tests/fuzz/${dicts[$name]:-json}.dict")
  [ -n "$seed" ] && args+=(-seed="$seed")
  [ "$keep_going" = 1 ] && args+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  local start=$SECONDS status=0
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:allocator_may_return_null=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$out/fuzz_$name" "${args[@]}" "$corpus" > "$log" 2>&1 || status=$?
  local ran=$((SECONDS - start))
  local runs
  runs=$(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#')
  local found
  found=$(cd "$findings" && ls 2>/dev/null | grep -E '^(crash|timeout|leak|oom|slow-unit)-' | sed 's/-.*//' | sort | uniq -c | tr -s ' ' | paste -sd, -)
  if [ "$status" = 0 ] && [ -z "$found" ]; then
    echo "fuzz_$name: ${ran}s, ${runs:-?} runs, nothing found"
  else
    echo "fuzz_$name: ${ran}s, ${runs:-?} runs, FOUND ${found:-exit status $status} (see $log)"
    return 1
  fi
}
# Arrays do not reach the parallel shells through the environment: hand them the definitions.
{ declare -p dicts; declare -f run_one; declare -p out findings_root seconds keep_going seed; } > "$out/.run_one.sh"
run_all() { printf '%s\n' "$@" | xargs -P "$jobs" -I{} bash -c 'source "$0"; run_one "$1"' "$out/.run_one.sh" {}; }
stage runs run_all "$@"
