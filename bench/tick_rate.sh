#!/bin/bash
# The game's tick rate and CPU use in a real window under Xvfb. The game runs
# twice, for TICKS and for twice as many ticks (--frames); the difference of
# the two runs (after the splash, on the idle main menu) gives ticks a second
# and CPU use without the start-up. With HOLD=1 every buffer swap is held to
# the next refresh of a PRESENT_HZ display (default 60), as vsync would.
#
#   bench/tick_rate.sh [BUILD_DIR] [TICKS]     (defaults: build, 1200)
set -euo pipefail
build=${1:-build}
ticks=${2:-1200}
bin=$(cd "$build/bin" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
sleep 1
preload=""
if [ "${HOLD:-0}" = 1 ]; then
  cc -O2 -shared -fPIC -o "$tmp/present_hold.so" "$here/present_hold.c" -ldl
  preload="$tmp/present_hold.so"
fi
# One run: wall and CPU (user + system) seconds of the game alone.
run() {
  (cd "$bin" && DISPLAY=$display LD_PRELOAD="$preload" /usr/bin/time -f "%e %U %S" -o "$tmp/t" \
    ./qorvane --frames "$1" >/dev/null 2>&1) || true
  awk '{ print $1, $2 + $3 }' "$tmp/t"
}
read -r w1 c1 < <(run "$ticks")
read -r w2 c2 < <(run $((ticks * 2)))
awk -v n="$ticks" -v w1="$w1" -v w2="$w2" -v c1="$c1" -v c2="$c2" 'BEGIN {
  printf "ticks a second: %.1f   CPU: %.1f %% of one core\n", n / (w2 - w1), 100 * (c2 - c1) / (w2 - w1) }'
