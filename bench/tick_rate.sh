#!/bin/bash
# The game's tick rate and CPU use in a real window under Xvfb, on the idle
# main menu and in play (level 1, Space held so the ship lives on). Each is
# run for two lengths (--frames); the difference of the two runs gives ticks
# a second and CPU use without the start-up. With HOLD=1 every buffer swap is
# held to the next refresh of a PRESENT_HZ display (default 60), as vsync
# would do.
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
# Start game, the world map, then Space held through level 1 from tick 1600.
printf '652 down Return\n653 up Return\n800 down Return\n801 up Return\n1600 down Space\n' >"$tmp/play.script"
: >"$tmp/menu.script"
# One run: wall and CPU (user + system) seconds of the game alone.
run() {
  (cd "$bin" && DISPLAY=$display LD_PRELOAD="$preload" /usr/bin/time -f "%e %U %S" -o "$tmp/t" \
    ./qorvane --script "$tmp/$1.script" --frames "$2" >/dev/null 2>&1) || true
  awk '{ print $1, $2 + $3 }' "$tmp/t"
}
# A scene: the runs end `ticks` and twice `ticks` after `from`.
measure() {
  read -r w1 c1 < <(run "$1" $(($2 + ticks)))
  read -r w2 c2 < <(run "$1" $(($2 + 2 * ticks)))
  awk -v s="$1" -v n="$ticks" -v w1="$w1" -v w2="$w2" -v c1="$c1" -v c2="$c2" 'BEGIN {
    printf "%-5s ticks a second: %6.1f   CPU: %5.1f %% of one core\n", s, n / (w2 - w1), 100 * (c2 - c1) / (w2 - w1) }'
}
measure menu 700
measure play 1700
