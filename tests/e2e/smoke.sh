#!/usr/bin/env bash
# End to end: the real executable on a private X server. Start it, set sample
# route 1 section 1 through the digit lists, look at the panel, quit through the
# confirmation. The controls are pressed by their names through the test
# executable's channel (harness.sh: ctl). Usage: smoke.sh EXECUTABLE XCLOSE SAMPLES_DIR
set -euo pipefail
exe=$1 xclose=$2 samples=$3
work=$(mktemp -d)
app='' xvfb=''
# The program's stderr is shown whatever happens: a sanitizer report or a
# warning there is what a failing run needs to be understood.
show_log() {
  if [ -s "$work/log" ]; then echo "---- the program's stderr ----"; cat "$work/log"; echo "----"; fi
}
trap 'show_log; kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
. "$(dirname "$0")/harness.sh"
copy_program "$exe" "$samples" "$work"
start_xserver 120
use_channel "$work"

(cd "$work/routes" && QT_QPA_PLATFORM=xcb exec "$work/$model") >"$work/log" 2>&1 & app=$!
wait_for_channel || exit 1
eval "$(xdotool getwindowgeometry --shell "$console")"
echo "console at $X,$Y (${WIDTH}x$HEIGHT)"
[ "$((X + WIDTH))" -eq 1280 ] && [ "$((Y + HEIGHT))" -eq 1024 ] || { echo "console is not at the bottom-right corner"; exit 1; }

ctl click List2_4; ctl click List2_4     # the last route digit: 0, then 1
ctl click List3_2; ctl click List3_2     # the last section digit: 0, then 1
ctl_wait 5 List2_4 value 1 && ctl_wait 5 List3_2 value 1 || exit 1
[ "$(ctl get List2_4 accessible-value)" = 1 ] || { echo "the route digit does not tell its digit"; exit 1; }
ctl click Command1_0                     # リセット
# The lamp test lasts three seconds; the step buttons open after the first stop.
ctl_wait 20 Command2_1 enabled 1 || exit 1

count() { /usr/bin/convert "$work/shot.png" -crop "$1" txt:- | grep -ci "$2" || true; }
# Wait for the panel to show that stop (at most 20 s) rather than for a fixed time.
for _ in $(seq 40); do
  import -window root "$work/shot.png"
  lit=$(count 52x20+49+192 '#F8D272')        # fare cell 1 lit in the digit colour
  blank=$(count 52x20+103+192 '#F8D272')     # cell 2: ticket 2 has no fare yet at stop 1
  dots=$(count 432x56+122+24 '#FFFF00')      # stop-name dots
  # During the lamp test every cell is lit; the first stop leaves cell 2 dark.
  [ "$lit" -gt 20 ] && [ "$blank" -eq 0 ] && [ "$dots" -gt 100 ] && break
  sleep 0.5
done
echo "cell 1 lit pixels: $lit, cell 2: $blank, name dots: $dots"
[ "$lit" -gt 20 ] && [ "$blank" -eq 0 ] && [ "$dots" -gt 100 ] || { cp "$work/shot.png" /tmp/smoke-failed.png; exit 1; }

answer_quit "$xclose"
program_ended || { echo "the program did not end after the confirmed quit"; exit 1; }
ended_cleanly "$work/log" || exit 1
