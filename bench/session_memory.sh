#!/usr/bin/env bash
# Peak resident memory (VmHWM) of a real windowed session: the player bot plays
# 25 levels in a window on a virtual X display, with the game's own pictures,
# sounds, texts and effects. The desktop game is held to 18 MiB in its window
# and to 22 MiB fullscreen on a 1920 x 1080 screen.
#
#   bash bench/session_memory.sh [LEVELS] [LIMIT_MIB] [--fullscreen]
#
# Prints one line per level (the game's autoplay lines, with the peak so far)
# and the result; exits 1 when the peak is above the limit or a level was lost.
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-25}
screen="720x1280x24"
mode=--windowed
limit_mib=${2:-18}
if [ "${3:-}" = --fullscreen ]; then
  screen="1920x1080x24"
  mode=--fullscreen
  limit_mib=${2:-22}
fi
KELVANO_WITH_XVFB=1 bash scripts/deps.sh
bash scripts/build.sh
data=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$data" "$log"' EXIT
# SDL picks whatever sound output the machine has; without one the game runs silent.
status=0
xvfb-run -a -s "-screen 0 $screen" \
  build/kelvano "$mode" --autoplay "$levels" --seed 1 --data-dir "$data" > "$log" 2>&1 || status=$?
grep -E '^(level=|autoplay:)' "$log" || { tail -n 40 "$log"; exit 1; }
grep -q '^autoplay:' "$log" || { echo "no summary line"; exit 1; }
peak_kib=$(grep -oE 'peak_rss_kib=[0-9]+' "$log" | cut -d= -f2 | sort -n | tail -n 1)
peak_mib=$(awk -v k="$peak_kib" 'BEGIN { printf "%.1f", k / 1024 }')
verdict=ok
if [ "$peak_kib" -gt $((limit_mib * 1024)) ]; then verdict="OVER"; fi
echo "session_memory: ${mode#--} levels=$levels peak_vmhwm=${peak_mib} MiB limit=${limit_mib} MiB: $verdict"
[ "$status" = 0 ] && [ "$verdict" = ok ]
