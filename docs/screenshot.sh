#!/usr/bin/env bash
# Makes the README's pictures from the built program, on a virtual screen
# with a real window manager (openbox), each from a scratch copy of the
# program's folder:
#   numerel.png  the calculator, its Hebrew keypad and the evaluation
#                decisions, a word clicked together on the keypad and calculated;
#   numbers.png  the Number Properties window (Ctrl+N) beside the calculator,
#                telling what the word total is;
#   compare.png  the Compare window (Ctrl+T) with four words, a total
#                selected and explained below the grid;
#   hebrew.png   the calculator on the table "Hebrew Letters" with a pointed
#                word typed and its decisions shown (skipped, with a message,
#                where the build has no such table).
# Usage: docs/screenshot.sh [build folder] [picture folder]
#   (after ./setup.sh run or test; the pictures go to docs/ by default)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build}/bin
out=${2:-docs}
[ -x "$bin/numerel" ] || { echo "build Numerel first: ./setup.sh test" >&2; exit 1; }
mkdir -p "$out"

packages=(xvfb imagemagick xdotool openbox)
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
numerel=""
wm=""
xvfb=""
trap 'kill $numerel $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

display=${NUMEREL_SCREENSHOT_DISPLAY:-:57}
export DISPLAY=$display
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp &
xvfb=$!
sleep 1
# Title bars with the close button only, as tool windows have elsewhere, so
# that the narrow decisions window shows its whole title.
cat > "$work/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><titleLayout>NLC</titleLayout></theme>
</openbox_config>
XML
HOME="$work" openbox --sm-disable --config-file "$work/rc.xml" &
wm=$!
sleep 1

# A fresh copy of the program with these settings lines, started.
start() {
  rm -rf "$work/program"
  mkdir -p "$work/program"
  cp -r "$bin/numerel" "$bin/Data" "$bin/help" "$work/program/"
  { printf '[Numerel]\r\n'; printf '%s\r\n' "Version=2.1b" "$@"; } > "$work/program/Numerel.ini"
  XDG_CONFIG_HOME="$work/config" "$work/program/numerel" &
  numerel=$!
  sleep 4
}

stop() {
  kill "$numerel" 2>/dev/null || true
  wait "$numerel" 2>/dev/null || true
  numerel=""
}

window() { xdotool search --onlyvisible --name "$1" | head -n 1; }

# The whole screen, cut to the windows on it (the bare screen is black);
# with a window given, that window alone with its title bar.
capture() {
  if [ $# -gt 1 ]; then
    import -frame -window "$2" "$out/$1"
  else
    import -window root "$work/screen.png"
    convert "$work/screen.png" -trim +repage -bordercolor black -border 6 "$out/$1"
  fi
  echo "wrote $out/$1"
}

# (a) The calculator with its Hebrew keypad: Aleph, Beth, Gimel, then Calc.
start "Top=10" "Left=10" "Width=520" "Height=200"
pad=$(window "Hebrew Key Pad")
calc=$(window "^Numerel")
for x in 40 111 182; do
  xdotool mousemove --window "$pad" "$x" 28 click 1
  sleep 0.3
done
xdotool key Return
sleep 1
capture numerel.png

# (a') What the word total is: Number Properties beside the calculator.
xdotool key ctrl+n
sleep 1
capture numbers.png
xdotool key Escape
sleep 0.5

# (b) Compare, from the calculator's Ctrl+T: the input is the first word,
# three in Hebrew letters are typed into the empty cells after it.
xdotool key ctrl+t
sleep 2
compare=$(window "^Compare")
# The grid takes the keys: a click on its first cell, the words' row.
xdotool mousemove --window "$compare" 40 52 click 1
sleep 0.3
for word in בראשית אלהים שלום; do
  # The empty cell at the end of the words' row adds a word.
  xdotool key ctrl+Home End
  xdotool type --delay 60 "$word"
  xdotool key Return
  sleep 0.5
done
# A total selected (the first Hebrew word's, 913, on the table "Hebrew
# Letters (Finals 500-900)", the sixth), told below the grid; the pointer
# away, so that no tip covers the grid.
xdotool key ctrl+Home Down Down Down Down Down Down Right Right
xdotool mousemove 0 0
sleep 1
capture compare.png "$compare"
xdotool key Escape
sleep 0.5
stop

# (c) The table "Hebrew Letters" with a pointed word and its decisions.
letters="$bin/Data/Hebrew/Hebrew Letters.tab"
if [ -f "$letters" ]; then
  start "Top=10" "Left=10" "Width=520" "Height=200" \
        "Last Table=$work/program/Data/Hebrew/Hebrew Letters.tab"
  calc=$(window "^Numerel")
  xdotool windowactivate --sync "$calc"
  xdotool type --delay 80 "בְּרֵאשִׁית"
  xdotool key Return
  sleep 1
  capture hebrew.png
  stop
else
  echo "skipped hebrew.png: the build has no table \"$letters\""
fi
