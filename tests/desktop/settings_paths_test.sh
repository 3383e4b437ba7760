#!/usr/bin/env bash
# With a read-only data folder, Config.cfg goes to $XDG_CONFIG_HOME/qorvane/
# and is read back from there on the next start.
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
chmod 755 "$tmp"
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
data="$tmp/data"
mkdir -p "$data" "$tmp/config" "$tmp/out"
cp -r "$bin/Data" "$bin/Sounds" "$data/"
cp "$bin/qorvane" "$tmp/qorvane"
chmod -R a+rX "$tmp"
chmod a-w "$data"
chmod a+w "$tmp/config" "$tmp/out"

# Root writes anywhere: run as nobody so that the read-only folder is read-only.
run=()
if [ "$(id -u)" = 0 ]; then run=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi

# Main menu -> options; music off; down past sound and the text field to Apply.
cat >"$tmp/script1.txt" <<'SCRIPT'
652 down Down
653 up Down
654 down Return
655 up Return
656 down Down
657 up Down
658 down Return
659 up Return
660 down Down
661 up Down
662 down Down
663 up Down
664 down Down
665 up Down
666 down Return
667 up Return
SCRIPT
cd "$data"
"${run[@]}" env HOME="$tmp/config" XDG_CONFIG_HOME="$tmp/config" "$tmp/qorvane" --headless --fast --seed 1 \
  --script "$tmp/script1.txt" --frames 680 --dump "680:$tmp/out/first.json" 2>"$tmp/out/err1.txt"
[ -f "$tmp/config/qorvane/Config.cfg" ] || { echo "no Config.cfg under XDG_CONFIG_HOME"; cat "$tmp/out/err1.txt"; exit 1; }
[ ! -e "$data/Config.cfg" ] || { echo "Config.cfg was written into the read-only data folder"; exit 1; }
grep -q '"MusicOn": *false' "$tmp/out/first.json" || { echo "the script did not switch the music off"; exit 1; }

"${run[@]}" env HOME="$tmp/config" XDG_CONFIG_HOME="$tmp/config" "$tmp/qorvane" --headless --fast --seed 1 \
  --frames 5 --dump "5:$tmp/out/second.json" 2>"$tmp/out/err2.txt"
grep -q '"MusicOn": *false' "$tmp/out/second.json" || { echo "the settings were not read back"; exit 1; }
echo "settings written under XDG_CONFIG_HOME and read back"
