#!/usr/bin/env bash
# What CI costs: runs .ci/run as CI does, on a fresh clone, with nothing
# cached (ccache off, an empty browser-build cache, an empty npm cache), and
# prints each stage's wall and CPU time (user + sys).
#
#   bash bench/ci_time.sh [--cpus LIST] [--rev REV] [--keep]
#
#   --cpus LIST  run pinned to these CPUs (taskset), e.g. 0,1 for a 2-core figure
#   --rev REV    the commit to clone (default HEAD of this checkout)
#   --keep       keep the clone and its caches (printed at the end)
#
# The Debian packages are not removed: their download and install, which a
# fresh machine also pays once, is not in the figure. On a machine others use,
# pinned wall time is an upper bound; CPU time / cores is the floor.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

cpus=
rev=HEAD
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --cpus) cpus=${2:?--cpus needs a list}; shift 2 ;;
    --rev) rev=${2:?--rev needs a commit}; shift 2 ;;
    --keep) keep=1; shift ;;
    *) sed -n '2,15p' "$0"; exit 2 ;;
  esac
done

work=$(mktemp -d /tmp/kelvano-ci-time.XXXXXX)
[ "$keep" = 1 ] || trap 'rm -rf "$work"' EXIT
commit=$(git rev-parse --verify "$rev^{commit}")
git clone -q --no-hardlinks "$root" "$work/clone"
git -C "$work/clone" checkout -q "$commit"

pin=()
[ -n "$cpus" ] && pin=(taskset -c "$cpus")
times=$work/stages.tsv
: > "$times"
echo "Running .ci/run of $(git log -1 --format='%h %s' "$commit" | cut -c1-70)"
echo "  in $work/clone${cpus:+, on CPUs $cpus}; log: $work/ci.log"
status=0
(
  cd "$work/clone"
  export CI=true CCACHE_DISABLE=1 KELVANO_STAGE_TIMES=$times
  export XDG_CACHE_HOME=$work/cache npm_config_cache=$work/npm
  TIMEFORMAT='%3R %3U %3S'
  { time "${pin[@]}" bash .ci/run < /dev/null > "$work/ci.log" 2>&1; } 2> "$work/total"
) || status=$?
read -r wall user sys < <(tail -n 1 "$work/total")

cores=$("${pin[@]}" nproc)
awk -F'\t' -v wall="$wall" -v cpu="$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" -v cores="$cores" '
  { name = $1; depth = gsub("/", "/", name); sub(".*/", "", name)
    printf "%-28s %8.0f s %8.0f s %8.0f s\n", sprintf("%*s%s", 2 * depth, "", name), $2, $3, $3 / cores }
  BEGIN { printf "%-28s %10s %10s %10s\n", "stage", "wall", "CPU", "CPU/" cores }
  END {
    printf "%-28s %8.0f s %8.0f s %8.0f s\n", "total (.ci/run)", wall, cpu, cpu / cores
  }' "$times"
if [ "$status" != 0 ]; then
  echo ".ci/run FAILED (status $status); the end of its log:"
  tail -n 40 "$work/ci.log"
fi
[ "$keep" = 1 ] && echo "Kept: $work"
exit "$status"
