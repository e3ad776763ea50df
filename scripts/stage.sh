# Sourced by the test scripts: `stage NAME COMMAND...` runs one step of the
# test command and prints what it cost, wall and CPU (user + sys of all the
# processes it waited for), so that a CI log shows where its time goes.
# Steps run inside another step are named "outer/inner". With
# KELVANO_STAGE_TIMES set to a file, each step also appends a line
# "NAME<TAB>WALL<TAB>CPU" (seconds) to it; bench/ci_time.sh reads those.

# The step itself: a subshell with errexit on (a function that runs as the
# left side of || would have it off), its error output back on the caller's.
_stage_body() {
  (
    exec 2>&4 4>&-
    set -e
    "$@"
  )
}

stage() {
  local name=$1 status times_file errexit=0 wall user sys cpu
  shift
  [ -n "${KELVANO_STAGE:-}" ] && name=$KELVANO_STAGE/$name
  case $- in *e*) errexit=1 ;; esac
  times_file=$(mktemp)
  set +e
  # The time keyword counts the CPU time of the children as well.
  local TIMEFORMAT='%3R %3U %3S'
  { time KELVANO_STAGE=$name _stage_body "$@"; } 4>&2 2> "$times_file"
  status=$?
  [ "$errexit" = 1 ] && set -e
  read -r wall user sys < <(tail -n 1 "$times_file")
  rm -f "$times_file"
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.1f", u + s }')
  printf 'stage %s: %.0f s wall, %.0f s CPU%s\n' "$name" "$wall" "$cpu" \
    "$([ "$status" = 0 ] || echo ", FAILED with status $status")"
  if [ -n "${KELVANO_STAGE_TIMES:-}" ]; then
    printf '%s\t%s\t%s\n' "$name" "$wall" "$cpu" >> "$KELVANO_STAGE_TIMES"
  fi
  return "$status"
}
