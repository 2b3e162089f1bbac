#!/usr/bin/env bash
# End to end, the route editor: the real executable started with --edit on an
# empty table, its settings written ahead into a temporary folder whose fare
# folder is a temporary folder too; a three-stop route typed by keyboard,
# saved as route 7's file in the fare folder, then ridden from its last stop
# with F5 (この停留所から乗る): a real reset (its lamp test lights every cell)
# that ends showing the stop's three fares.
# Usage: route_editor.sh EXECUTABLE XCLOSE HY3TOOL
set -euo pipefail
exe=$1 xclose=$2 hy3tool=$3
work=$(mktemp -d)
app='' xvfb=''
show_log() {
  if [ -s "$work/log" ]; then echo "---- the program's stderr ----"; cat "$work/log"; echo "----"; fi
}
trap 'show_log; kill -9 $app 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "$1"; mkdir -p /tmp/route-editor-e2e; cp "$work"/*.png "$work"/*.hy3 "$work"/fares/* /tmp/route-editor-e2e/ 2>/dev/null || true; exit 1; }
. "$(dirname "$0")/harness.sh"

cp "$exe" "$(dirname "$exe")/mirutasu-sound.so" "$work/"
model=$(basename "$exe")
mkdir "$work/fares"
"$hy3tool" settings --fare-folder "$work/fares" "$work/$model.in4" >/dev/null
start_xserver

(cd "$work" && QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy exec "$work/$model" --edit) >"$work/log" 2>&1 & app=$!
wait_for_console || fail "no console"
panel=$(xdotool search --sync --onlyvisible --name "ミルタス - 型番" | head -n 1)
editor=$(xdotool search --sync --onlyvisible --name '路線データ編集' | head -n 1)
[ -n "$editor" ] || fail "--edit opened no route editor"
# Off the panel, so the panel's picture is its own.
xdotool windowmove --sync "$editor" 240 340 || true
xdotool windowactivate --sync "$editor" 2>/dev/null || xdotool windowfocus --sync "$editor"

# Waits up to 20 s for a condition (a command) to hold; no fixed sleeps.
wait_until() { # wait_until WHAT COMMAND...
  local what=$1; shift
  for _ in $(seq 200); do "$@" >/dev/null && return 0; sleep 0.1; done
  fail "timed out waiting for $what"
}

# The editor's keyboard: type in a cell, Tab to the next, Ctrl+Enter for the next stop.
# The names are in letters of the keyboard's own map: xdotool types any other
# character by mapping a spare key to it for a moment, and a program that reads
# the key after it was mapped back gets another character or none.
keys() { xdotool key --clearmodifiers --delay 30 "$@"; }
text() { xdotool type --delay 30 "$1"; }
text 'Ekimae'; keys Tab; keys Tab; text 1; keys Tab; text 170; keys ctrl+Return
text 'Shiyakusho'; keys Tab; keys Tab; text 2; keys Tab; text 230; keys Tab; text 170; keys ctrl+Return
text 'Shako'; keys Tab; keys Tab; text 3; keys Tab; text 290; keys Tab; text 230; keys Tab; text 170

# Ctrl+S asks where to save: route 7's file in the fare folder.
keys ctrl+s
wait_until "the save dialog" xdotool search --onlyvisible --name '名前を付けて保存'
save=$(xdotool search --onlyvisible --name '名前を付けて保存' | head -n 1)
xdotool windowfocus --sync "$save" 2>/dev/null || true
keys ctrl+a
text "$work/fares/7.hy3"
keys Return
wait_until "7.hy3 to be saved" test -s "$work/fares/7.hy3"
wait_until "the title to show the saved file" xdotool search --onlyvisible --name '^7.hy3 - 路線データ編集$'

# The file holds what was typed: the same bytes as the tool makes from the same table.
{
  printf 'Ekimae,1,170\n'
  printf 'Shiyakusho,2,230,170\n'
  printf 'Shako,3,290,230,170\n'
} >"$work/expected.csv"
"$hy3tool" csv2hy3 "$work/expected.csv" "$work/expected.hy3" >/dev/null 2>&1 || fail "hy3tool could not make the expected file"
cmp -s "$work/expected.hy3" "$work/fares/7.hy3" || fail "the saved route is not the route typed"

# The panel's fare cells, bright (lit segments) pixels in cell C (1..30).
cellx=(49 103 158 213 268 322 377 432 486 543) celly=(192 232 271)
shot() { import -window "$panel" "$work/$1.png"; }
lit() { # lit PICTURE CELL
  local c=$(($2 - 1))
  /usr/bin/convert "$work/$1.png" -crop "52x20+${cellx[$((c % 10))]}+${celly[$((c / 10))]}" \
    -colorspace Gray -threshold 60% -format '%[fx:int(mean*w*h+0.5)]' info:
}
lamp_test() { shot lamp; [ "$(lit lamp 30)" -gt 20 ] && [ "$(lit lamp 4)" -gt 20 ]; }
fares_shown() {
  shot fares
  [ "$(lit fares 1)" -gt 20 ] && [ "$(lit fares 2)" -gt 20 ] && [ "$(lit fares 3)" -gt 20 ] &&
    [ "$(lit fares 4)" -eq 0 ] && [ "$(lit fares 30)" -eq 0 ]
}

# F5 on the last stop: the console resets route 7 for real and steps to it.
xdotool windowactivate --sync "$editor" 2>/dev/null || xdotool windowfocus --sync "$editor"
keys F5
wait_until "the reset's lamp test" lamp_test
wait_until "the stop's fares after the reset" fares_shown
echo "lit pixels in cells 1-4 after the reset: $(lit fares 1) $(lit fares 2) $(lit fares 3) $(lit fares 4)"
# 290, 230 and 170 are three different pictures.
/usr/bin/convert "$work/fares.png" -crop 52x20+49+192 +repage "$work/c1.png"
/usr/bin/convert "$work/fares.png" -crop 52x20+158+192 +repage "$work/c3.png"
[ "$(compare -metric AE "$work/c1.png" "$work/c3.png" null: 2>&1 || true)" != "0" ] || fail "cells 1 and 3 show the same fare"

answer_quit "$xclose"
program_ended || fail "the program did not end after the confirmed quit"
ended_cleanly "$work/log" || fail "the program did not end cleanly"
