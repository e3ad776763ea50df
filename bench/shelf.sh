#!/usr/bin/env bash
# The game beside two packaged SDL puzzle games, ltris and blockattack, in one
# run on one virtual X display, every process pinned to the same cores: time to
# the first presented frame, CPU and page faults of the first second of a first
# launch (a fresh data folder or home), and the CPU of a screen at rest (the
# game's menu and its level map for a returning player; each peer's first
# screen). Each figure is the median of RUNS launches.
#
#   bash bench/shelf.sh [RUNS] [CPUS]      (defaults: 5 runs on cores 0,1)
#   KELVANO_GAME=path/to/kelvano bash bench/shelf.sh    (another build of the game)
#
# The peers come from Debian (apt-get install ltris blockattack); a peer that is
# not installed is left out. CPU at rest is the process's scheduled time over
# 10 s, taken once its screen has settled.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
cpus=${2:-0,1}
game=${KELVANO_GAME:-$(pwd)/build/kelvano}
[ -x "$game" ] || bash scripts/build.sh
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  for p in $(jobs -p); do kill "$p" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cc -shared -fPIC -O2 -o "$work/first_present.so" bench/first_present.c -ldl

Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
tick=$(getconf CLK_TCK)

# Scheduled nanoseconds of every thread of a process.
sched_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }
# CPU ms (user + system, all threads, the ones gone too) and page faults so far.
cpu_ms() { awk -v t="$tick" '{ sub(/^.*\) /, ""); printf "%d", ($12 + $13) * 1000 / t }' /proc/"$1"/stat; }
faults() { awk '{ sub(/^.*\) /, ""); printf "%d", $8 + $10 }' /proc/"$1"/stat; }
# Percent of one core over the next 10 s.
rest_pct() {
  local a b
  a=$(sched_ns "$1"); sleep 10; b=$(sched_ns "$1")
  awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", (b - a) / 1e7 / 10 }'
}

# Starts a program pinned to the cores; sets pid. Its first present goes to $work/NAME.present;
launch() {
  local name=$1
  shift
  rm -rf "$work/$name.present" "$work/home-$name"
  mkdir -p "$work/home-$name"
  export KELVANO_BENCH_PRESENT_FILE="$work/$name.present"
  export KELVANO_BENCH_LAUNCH_NS
  KELVANO_BENCH_LAUNCH_NS=$(date +%s%N)
  LD_PRELOAD="$work/first_present.so" HOME="$work/home-$name" taskset -c "$cpus" "$@" >"$work/$name.out" 2>&1 &
  pid=$!
  unset KELVANO_BENCH_PRESENT_FILE KELVANO_BENCH_LAUNCH_NS
}
# First-second figures of the program just launched: present ms, CPU ms, faults.
first_second() {
  sleep 1
  local present=-
  [ -s "$work/$1.present" ] && present=$(cat "$work/$1.present")
  echo "$present $(cpu_ms "$pid") $(faults "$pid")"
}
stop() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }

# A returning player: the policy answered and a level played, so the game opens on its menu.
data=$work/data
"$game" --headless --autoplay 1 --seed 1 --data-dir "$data" >/dev/null

peers=()
# A set-group-id program ignores LD_PRELOAD: each peer runs as a plain copy.
for peer in ltris blockattack; do
  [ -x /usr/games/$peer ] || continue
  cp /usr/games/$peer "$work/$peer"
  peers+=("$peer")
done
: >"$work/rows"
for r in $(seq "$runs"); do
  # A first launch, as every peer's is: a fresh data folder.
  launch kelvano "$game" --windowed --data-dir "$work/first-launch-$r"
  read -r present cpu flt < <(first_second kelvano)
  stop
  # A returning player at rest. No ads: a test ad that covers the menu would
  # take the map button's press.
  launch kelvano "$game" --windowed --no-ads --data-dir "$data"
  sleep 7  # the loading bar and the menu's entry motion end
  menu=$(rest_pct "$pid")
  window=$(xdotool search --pid "$pid" --name '^Kelvano$' | head -n1)
  # The map button of the menu, at its place in the 450 x 800 window.
  xdotool mousemove --window "$window" 396 232 click 1
  sleep 2
  map=$(rest_pct "$pid")
  stop
  echo "kelvano $present $cpu $flt menu=$menu map=$map" | tee -a "$work/rows"
  for peer in "${peers[@]}"; do
    launch "$peer" "$work/$peer"
    read -r present cpu flt < <(first_second "$peer")
    sleep 6
    rest=$(rest_pct "$pid")
    stop
    echo "$peer $present $cpu $flt first_screen=$rest" | tee -a "$work/rows"
  done
done

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
col() { awk -v n="$1" -v c="$2" '$1 == n { f = $c; sub(/^[a-z_]+=/, "", f); print f }' "$work/rows" | median; }
echo "medians of $runs runs, pinned to cores $cpus:"
printf '%-12s %14s %14s %12s %s\n' program "first frame ms" "CPU ms, 1st s" "faults" "CPU at rest, % of a core"
printf '%-12s %14s %14s %12s menu %s, level map %s\n' kelvano "$(col kelvano 2)" "$(col kelvano 3)" "$(col kelvano 4)" \
  "$(col kelvano 5)" "$(col kelvano 6)"
for peer in "${peers[@]}"; do
  printf '%-12s %14s %14s %12s first screen %s\n' "$peer" "$(col "$peer" 2)" "$(col "$peer" 3)" "$(col "$peer" 4)" \
    "$(col "$peer" 5)"
done
