#!/usr/bin/env bash
# The game in a real X window, on a virtual X server with no window manager:
# the picture follows the window through resizes, --fullscreen fills the
# screen, a hidden window stands still and shows its picture again at once
# when it is shown, and a window destroyed from outside (xdotool windowclose)
# ends the run cleanly: the pending save written, the last lines printed, no X
# error. Skipped when Xvfb or xdotool is missing (KELVANO_WITH_XVFB=1 bash
# scripts/deps.sh installs them, and xwd, which reads the window's picture).
# KELVANO_GAME and KELVANO_PROFILE_TOOL name other builds of the game and the
# profile tool (scripts/test-sanitize.sh plays its checked build here); the leak
# check then skips the leaks of scripts/sanitizers/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "window test: skipped (needs Xvfb and xdotool)"
  exit 0
fi

game=${KELVANO_GAME:-build/kelvano}
profile_tool=${KELVANO_PROFILE_TOOL:-build/tools/profile}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/sanitizers/lsan.supp:print_suppressions=0}
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "window test: FAILED: $*"
  for f in "$work"/*.out; do
    [ -f "$f" ] && { echo "--- $f"; tail -n 20 "$f"; }
  done
  exit 1
}

# A display of our own; Xvfb writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

# Starts the game in the background with its output in $work/$1.out.
start() {
  local name=$1
  shift
  "$game" "$@" >"$work/$name.out" 2>&1 &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --pid "$game_pid" --name '^Kelvano$' | head -n1) || fail "$name: no window"
}

# Waits for the game to end; sets rc.
finish() {
  local name=$1
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "$name: still running after its window was closed"
  rc=0
  wait "$game_pid" || rc=$?
  game_pid=""
  grep -q "X Error" "$work/$name.out" && fail "$name: ended with an X error"
  grep -q "The window was closed from outside; quitting" "$work/$name.out" || fail "$name: no clean quit"
  return 0
}

# Width and height of a PNG, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" 2>/dev/null | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }

# Waits until the capture folder holds a frame of the given size.
wait_frame() {
  local size=$1
  for _ in $(seq 60); do
    for f in "$work/frames"/*.png; do
      [ -f "$f" ] && [ "$(png_size "$f")" = "$size" ] && return 0
    done
    sleep 0.1
  done
  fail "no $size frame after resizing the window"
}

# 1. The bot plays in a window that is resized under it; the window is
#    destroyed right after the first win, while the level's save is pending.
start play --data-dir "$work/data" --capture "$work/frames" --autoplay 2
xdotool windowsize "$window" 900 500
wait_frame 900x500
xdotool windowsize "$window" 600 1000
wait_frame 600x1000
for _ in $(seq 600); do
  grep -qs '"CompleteLevel_1"' "$work/data/analytics.jsonl" && break
  sleep 0.05
done
grep -qs '"CompleteLevel_1"' "$work/data/analytics.jsonl" || fail "the bot never won level 1"
xdotool windowclose "$window"
finish play
[ "$rc" = 1 ] || fail "play: an unfinished autoplay run exits with 1, not $rc"
grep -q "^level=1 slot=0 result=won" "$work/play.out" || fail "play: the level line is missing"
grep -q "^autoplay: stopped before every level was played" "$work/play.out" || fail "play: the summary is missing"
"$profile_tool" decode "$work/data/MainProfile.json" | grep -q '"IdLastLevel": 1' || fail "play: the won level was not saved"

# 2. A person's run whose window is closed from outside exits with 0.
start menu --data-dir "$work/data"
sleep 2
xdotool windowclose "$window"
finish menu
[ "$rc" = 0 ] || fail "menu: exit status $rc"

# 3. A hidden window stands still: its clock stops (no capture while it is
#    away, one a second of the game's time), and shown again it goes on and
#    shows its picture at once, also on a screen where nothing moves (the
#    policy gate of a fresh data folder).
frames() { find "$1" -name '*.png' 2>/dev/null | wc -l; }
# The share of the window's pixels that are not black, from xwd's dump.
lit() {
  xwd -silent -id "$1" | python3 -c '
import struct, sys
d = sys.stdin.buffer.read()
f = struct.unpack(">25I", d[:100])
px = d[f[0] + 12 * f[19]:][::97]
print(int(100 * sum(1 for b in px if b) / max(1, len(px))))'
}
start hidden --data-dir "$work/fresh" --capture "$work/hidden-frames"
sleep 3
xdotool windowunmap --sync "$window"
sleep 1
away=$(frames "$work/hidden-frames")
sleep 3
[ "$(frames "$work/hidden-frames")" = "$away" ] || fail "hidden: the game's clock ran while its window was hidden"
xdotool windowmap --sync "$window"
sleep 0.5
if command -v xwd >/dev/null; then
  [ "$(lit "$window")" -gt 50 ] || fail "hidden: the window came back black"
fi
sleep 1.5
[ "$(frames "$work/hidden-frames")" -gt "$away" ] || fail "hidden: the game did not go on once shown"
xdotool windowclose "$window"
finish hidden
[ "$rc" = 0 ] || fail "hidden: exit status $rc"

# 4. Fullscreen with no window manager covers the whole screen.
start full --data-dir "$work/data" --fullscreen
sleep 1
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry" | grep -q "Position: 0,0" || fail "fullscreen: $geometry"
echo "$geometry" | grep -q "Geometry: 1280x1024" || fail "fullscreen: $geometry"
xdotool windowclose "$window"
finish full
[ "$rc" = 0 ] || fail "full: exit status $rc"

echo "window test: passed"
