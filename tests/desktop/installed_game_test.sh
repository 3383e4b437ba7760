#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the files a desktop
# expects, then starts the installed game from another working folder (as a
# desktop menu does, from the home folder) and sees it reach the main menu.
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/qorvane bin/qorvane-server share/qorvane/Data/data.oil share/qorvane/Sounds/1.xm \
         share/applications/org.qorvane.Qorvane.desktop share/metainfo/org.qorvane.Qorvane.metainfo.xml \
         share/icons/hicolor/48x48/apps/org.qorvane.Qorvane.png \
         share/icons/hicolor/256x256/apps/org.qorvane.Qorvane.png; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done

home="$tmp/home"
mkdir -p "$home"
cd "$home"
HOME="$home" XDG_CONFIG_HOME="$home/.config" "$prefix/bin/qorvane" --headless --fast --seed 1 \
  --frames 700 --dump "700:$tmp/menu.json"
grep -q '"CurrentScreen": *3' "$tmp/menu.json" || { echo "the installed game did not reach the main menu"; exit 1; }
[ ! -e "$home/Data" ] || { echo "the game wrote into the working folder"; exit 1; }

# Without the archive anywhere, the game still stops with its message and code 1.
mkdir -p "$tmp/lonely/bin"
cp "$prefix/bin/qorvane" "$tmp/lonely/bin/"
set +e
"$tmp/lonely/bin/qorvane" --headless --fast --frames 10 2>"$tmp/err.txt"
code=$?
set -e
[ "$code" = 1 ] || { echo "a missing archive gave exit code $code"; exit 1; }
echo "installed game reached the main menu"
