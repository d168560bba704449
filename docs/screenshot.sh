#!/usr/bin/env bash
# Makes docs/numerel.png, the README's picture of the calculator with its
# Hebrew keypad: the built program runs on a virtual screen from a scratch
# copy of its folder, a word is clicked together on the keypad and
# calculated, and the screen is captured.
# Usage: docs/screenshot.sh [build folder]   (after ./setup.sh run or test)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build}/bin
[ -x "$bin/numerel" ] || { echo "build Numerel first: ./setup.sh test" >&2; exit 1; }

packages=(xvfb imagemagick xdotool)
missing=()
for p in "${packages[@]}"; do
  [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

work=$(mktemp -d)
trap 'kill $numerel $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$bin/numerel" "$bin/Data" "$bin/help" "$work/"
printf '[Numerel]\r\nTop=20\r\nLeft=20\r\nWidth=520\r\nHeight=200\r\nVersion=2.1b\r\n' > "$work/Numerel.ini"

display=:57
Xvfb "$display" -screen 0 900x560x24 -nolisten tcp &
xvfb=$!
sleep 1
DISPLAY=$display XDG_CONFIG_HOME="$work/config" "$work/numerel" &
numerel=$!
sleep 3
# Aleph, Beth, Gimel on the keypad, then Calc (Enter).
pad=$(DISPLAY=$display xdotool search --name "Hebrew Key Pad" | head -n 1)
calc=$(DISPLAY=$display xdotool search --name "^Numerel" | head -n 1)
for x in 40 111 182; do
  DISPLAY=$display xdotool mousemove --window "$pad" "$x" 28 click 1
  sleep 0.3
done
DISPLAY=$display xdotool windowactivate --sync "$calc" key Return || DISPLAY=$display xdotool key Return
sleep 1
DISPLAY=$display import -window root docs/numerel.png
echo "wrote docs/numerel.png"
