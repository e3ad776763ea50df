#!/usr/bin/env bash
# Figures of the browser build (headless chromium, phone screen): first-visit
# transfer size, time to the first drawn frame, play frame cost with a slowed
# CPU, idle menu frames, and the build's time from a warm cache (build-web/
# removed, the libraries and compiled files cached outside the clone).
#   bash bench/web.sh [--no-build-time]
set -euo pipefail
cd "$(dirname "$0")/.."
# The caches live in the user's home, also when the environment names none.
: "${HOME:=$(getent passwd "$(id -u)" | cut -d: -f6)}"
root=$(pwd)
if [ "${1:-}" != "--no-build-time" ]; then
  rm -rf build-web
  start=$(date +%s)
  bash scripts/web.sh --build > /dev/null
  echo "web build from a warm cache: $(( $(date +%s) - start )) s"
else
  bash scripts/web.sh --build > /dev/null
fi
export KELVANO_NODE_MODULES=${XDG_CACHE_HOME:-$HOME/.cache}/kelvano-web/node/node_modules
[ -d "$KELVANO_NODE_MODULES/puppeteer-core" ] || { echo "Run scripts/test-web.sh once first (installs puppeteer-core)" >&2; exit 1; }
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build-web/site" > /dev/null 2>&1 &
server=$!
trap 'kill "$server" 2> /dev/null || true' EXIT
sleep 0.5
node "$root/bench/web_bench.mjs" "http://127.0.0.1:$port/" "$root/build-web/site"
