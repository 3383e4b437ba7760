#!/bin/bash
# Start-up time and memory of the game: `qorvane --frames 1` (start, first
# frame, exit) measured whole-process with /usr/bin/time -v, headless and, when
# xvfb-run is there, in a window under Xvfb. Prints each run and the medians
# of wall time, CPU time (user + system) and peak memory (maximum resident set).
#
#   bench/startup.sh [BUILD_DIR] [RUNS]      (defaults: build, 7)
#
# The machine's load is printed too: figures taken on a busy machine are
# slower on the wall clock, not in CPU time or memory.
set -euo pipefail

build=${1:-build}
runs=${2:-7}
bin=$(cd "$build/bin" && pwd)
if [ ! -x "$bin/qorvane" ]; then
  echo "no $bin/qorvane: build the game first" >&2
  exit 2
fi
if [ ! -x /usr/bin/time ]; then
  echo "/usr/bin/time is needed (Debian package: time)" >&2
  exit 2
fi

# One run: wall seconds, CPU seconds, peak KiB.
measure() {
  local out log
  log=$(mktemp)
  /usr/bin/time -v -o "$log" "$@" >/dev/null 2>&1 || true
  out=$(cat "$log")
  rm -f "$log"
  local wall user sys rss
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' <<<"$out" |
         awk -F: '{ if (NF == 3) print $1 * 3600 + $2 * 60 + $3; else print $1 * 60 + $2 }')
  user=$(sed -n 's/.*User time (seconds): //p' <<<"$out")
  sys=$(sed -n 's/.*System time (seconds): //p' <<<"$out")
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' <<<"$out")
  echo "$wall $(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }') $rss"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

report() {
  local title=$1 file=$2
  printf '%-10s median of %d: wall %.3f s, CPU %.3f s, peak %.1f MiB\n' "$title" "$runs" \
    "$(cut -d' ' -f1 "$file" | median)" "$(cut -d' ' -f2 "$file" | median)" \
    "$(cut -d' ' -f3 "$file" | median | awk '{ print $1 / 1024 }')"
}

series() {
  local title=$1
  shift
  local file
  file=$(mktemp)
  for ((i = 0; i < runs; ++i)); do
    # A first start finds no cache of the game's own.
    if [ "$title" = first ]; then rm -f "$cache/checked-pictures.bin" "$cache/gl-program.bin"; fi
    measure "$@" | tee -a "$file" | awk -v t="$title" '{ printf "%-10s wall %.3f s  CPU %.3f s  peak %.1f MiB\n", t, $1, $2, $3 / 1024 }'
  done
  report "$title" "$file"
  rm -f "$file"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
cd "$bin"
# The game keeps what it learned checking the archive, and its compiled shader
# program, in its cache folder (files it makes again whenever they are
# missing): a first start is a run without them. The folder is the player's
# own, as other caches (fonts, the driver's shaders) are.
case "${XDG_CACHE_HOME:-}" in
  /*) cache="$XDG_CACHE_HOME/qorvane" ;;
  *) cache="$HOME/.cache/qorvane" ;;
esac
export cache
"$bin/qorvane" --headless --frames 1 >/dev/null 2>&1 || true  # warm the file cache
series first "$bin/qorvane" --headless --frames 1
"$bin/qorvane" --headless --frames 1 >/dev/null 2>&1 || true  # the game's own cache
series headless "$bin/qorvane" --headless --frames 1
if command -v xvfb-run >/dev/null; then
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
  # One X server for the whole series: its own start-up is not the game's.
  xvfb-run -a bash -c "$(declare -f measure median report series); runs=$runs; series window '$bin/qorvane' --frames 1"
  # Without a sound device: no sound thread to start or to leave behind.
  SDL_AUDIODRIVER=none xvfb-run -a bash -c "$(declare -f measure median report series); runs=$runs; series 'no sound' '$bin/qorvane' --frames 1"
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
