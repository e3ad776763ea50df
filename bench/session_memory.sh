#!/usr/bin/env bash
# Peak resident memory (VmHWM) of a real windowed session: the player bot plays
# 25 levels in a window on a virtual X display, with the game's own pictures,
# sounds, texts and effects. The desktop game is held to 24 MiB.
#
#   bash bench/session_memory.sh [LEVELS] [LIMIT_MIB]
#
# Prints one line per level (the game's autoplay lines, with the peak so far)
# and the result; exits 1 when the peak is above the limit or a level was lost.
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-25}
limit_mib=${2:-24}
KELVANO_WITH_XVFB=1 bash scripts/deps.sh
bash scripts/build.sh
data=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$data" "$log"' EXIT
# SDL picks whatever sound output the machine has; without one the game runs silent.
status=0
xvfb-run -a -s "-screen 0 720x1280x24" \
  build/kelvano --windowed --autoplay "$levels" --seed 1 --data-dir "$data" > "$log" 2>&1 || status=$?
grep -E '^(level=|autoplay:)' "$log" || { tail -n 40 "$log"; exit 1; }
grep -q '^autoplay:' "$log" || { echo "no summary line"; exit 1; }
peak_kib=$(grep -oE 'peak_rss_kib=[0-9]+' "$log" | cut -d= -f2 | sort -n | tail -n 1)
peak_mib=$(awk -v k="$peak_kib" 'BEGIN { printf "%.1f", k / 1024 }')
verdict=ok
if [ "$peak_kib" -gt $((limit_mib * 1024)) ]; then verdict="OVER"; fi
echo "session_memory: levels=$levels peak_vmhwm=${peak_mib} MiB limit=${limit_mib} MiB: $verdict"
[ "$status" = 0 ] && [ "$verdict" = ok ]
