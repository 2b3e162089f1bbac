#!/usr/bin/env bash
# End to end under a real window manager (openbox, which frames the console
# with a title bar and borders): start, quit, start again, five times over. The
# console and the panel must come back where they were each time, on screen and
# in the settings file; a window that moves by its frame's size at every start
# soon ends up somewhere else.
# Usage: restarts.sh EXECUTABLE XCLOSE SAMPLES_DIR
set -euo pipefail
exe=$1 xclose=$2 samples=$3
work=$(mktemp -d)
app= wm=
trap 'kill ${app:-} ${wm:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$work"' EXIT
. "$(dirname "$0")/harness.sh"
copy_program "$exe" "$samples" "$work"
settings="$work/$model.in4"
start_xserver 160
start_wm || exit 1

fail() { echo "FAIL: $*"; import -window root /tmp/e2e-restarts-failed.png 2>/dev/null || true; exit 1; }
start() {
  (cd "$work/routes" && QT_QPA_PLATFORM=xcb exec "$work/$model") >>"$work/log" 2>&1 & app=$!
  wait_for_console || fail "start $1"
  panel=$(xdotool search --sync --onlyvisible --name "ミルタス - 型番:$model" | head -n 1)
  sleep 1.5
}
# Where the inside of a window is on the screen: with the same frame, the same
# inside means the same outer corner.
where() { xwininfo -frame -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x "," y}'; }
places() { echo "console $(where "$console") panel $(where "$panel")"; }
quit() {
  answer_quit "$xclose"
  program_ended || fail "the program did not end after the confirmed quit"
}
places_in_file() { od -An -v -tx1 -j 172 -N 16 "$settings" | tr -s ' \n' ' '; }

start 1
first=$(places)
echo "first start: $first"
# Without a settings file the console's outer corner is the screen's
# bottom-right one, clear of the panel.
eval "$(xwininfo -id "$console" | awk '/Absolute upper-left X/{print "cx=" $NF} /Absolute upper-left Y/{print "cy=" $NF} /Width:/{print "cw=" $NF} /Height:/{print "ch=" $NF}')"
read -r fl fr ft fb < <(xprop -id "$console" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
echo "console inside ${cx},${cy} ${cw}x${ch}, frame $fl $fr $ft $fb"
[ $((cx + cw + fr)) -eq 1280 ] && [ $((cy + ch + fb)) -eq 1024 ] || fail "the console is not at the bottom-right corner"
[ "$((cy - ft))" -ge 319 ] || [ "$((cx - fl))" -ge 621 ] || fail "the console covers the panel"
quit
file=$(places_in_file)
for run in 2 3 4 5 6; do
  start "$run"
  now=$(places)
  echo "start $run: $now"
  [ "$now" = "$first" ] || fail "start $run shows $now, not $first"
  quit
  [ "$(places_in_file)" = "$file" ] || fail "start $run saved the places$(places_in_file), not$file"
done
echo "restarts end to end: fine"
