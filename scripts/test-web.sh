#!/usr/bin/env bash
# The browser build in a real browser: builds it (scripts/web.sh), serves it
# on a free local port and drives Debian's chromium through puppeteer-core
# with a phone's screen and touch. KELVANO_SKIP_WEB=1 skips it.
set -euo pipefail
cd "$(dirname "$0")/.."
# The caches live in the user's home, also when the environment names none.
: "${HOME:=$(getent passwd "$(id -u)" | cut -d: -f6)}"
if [ "${KELVANO_SKIP_WEB:-0}" = 1 ]; then echo "Browser test skipped (KELVANO_SKIP_WEB=1)"; exit 0; fi
root=$(pwd)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
missing=()
for p in chromium; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm > /dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq < /dev/null
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" < /dev/null
fi

# The browser driver lives outside the clone, next to the browser build's libraries.
node_dir=${XDG_CACHE_HOME:-$HOME/.cache}/kelvano-web/node
if [ ! -d "$node_dir/node_modules/puppeteer-core" ]; then
  mkdir -p "$node_dir"
  echo "Installing puppeteer-core 24 into $node_dir"
  # Its own browser download is not wanted: Debian's chromium is driven.
  PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$node_dir" --no-audit --no-fund --silent puppeteer-core@24 < /dev/null
fi
export KELVANO_NODE_MODULES=$node_dir/node_modules

bash scripts/web.sh --build
. scripts/stage.sh

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build-web/site" > "$root/build-web/http.log" 2>&1 &
server=$!
trap 'kill "$server" 2> /dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2> /dev/null && break
  sleep 0.1
done
rm -rf "$root/build-web/screens"
stage browser node "$root/tests/web/browser_test.mjs" "http://127.0.0.1:$port/" "$root/build-web/screens" "$root/build-web/http.log"
