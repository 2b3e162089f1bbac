#!/usr/bin/env bash
# End to end, beyond the unit: the real executable on a private X server,
# driven from the keyboard (Enter resets, → steps), the panel's menu set to ×2
# (the window doubles and every dot stays a square of whole pixels), a trip
# recorded from the console's menu, and a trip file replayed on the real clock.
# The digit lists are set by their names through the test executable's channel
# (harness.sh: ctl); the keys and the menus stay real X input.
# Usage: beyond.sh EXECUTABLE XCLOSE SAMPLES_DIR
set -euo pipefail
exe=$1 xclose=$2 samples=$3
work=$(mktemp -d)
app='' xvfb=''
show_log() {
  if [ -s "$work/log" ]; then echo "---- the program's stderr ----"; cat "$work/log"; echo "----"; fi
}
trap 'show_log; kill -9 $app 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "$1"; cp "$work"/*.png /tmp/ 2>/dev/null || true; exit 1; }
. "$(dirname "$0")/harness.sh"
copy_program "$exe" "$samples" "$work"
start_xserver 140
use_channel "$work"

(cd "$work/routes" && QT_QPA_PLATFORM=xcb exec "$work/$model") >"$work/log" 2>&1 & app=$!
wait_for_channel || fail "no console"
panel=$(xdotool search --onlyvisible --name 'ミルタス - 型番' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$console")"
cx=$X cy=$Y

shot() { import -window root "$work/$1.png"; }
# Pixels of a colour inside a region of a screenshot.
count() { /usr/bin/convert "$work/$1.png" -crop "$2" txt:- | grep -ci "$3" || true; }

# Route 1, section 1 on the digit lists, then the keys: Enter resets, → steps.
ctl click List2_4; ctl click List2_4; ctl click List3_2; ctl click List3_2
ctl_wait 5 List2_4 value 1 && ctl_wait 5 List3_2 value 1 || fail "the digits did not take route 1 section 1"
# The keys go to the console, as after a user's click on it.
xdotool windowfocus --sync "$console"
ctl idle >/dev/null
xdotool key Return
ctl_wait 20 Command2_1 enabled 1 || fail "Enter did not reset to the first stop"
# The stop's name shows once the reset has drawn it.
for _ in $(seq 20); do
  shot first
  dots1=$(count first 432x56+122+24 '#FFFF00')
  [ "$dots1" -gt 100 ] && break
  sleep 0.25
done
/usr/bin/convert "$work/first.png" -crop 432x56+122+24 "$work/a.png"
xdotool key Right
# Wait for the name to change (at most 5 s) rather than for a fixed time.
diff=0
for _ in $(seq 20); do
  sleep 0.25
  shot second
  /usr/bin/convert "$work/second.png" -crop 432x56+122+24 "$work/b.png"
  diff=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true)
  dots2=$(count second 432x56+122+24 '#FFFF00')
  [ "$diff" != "0" ] && [ "$dots2" -gt 100 ] && break
done
echo "name dots: first stop $dots1, after → $dots2"
[ "$dots1" -gt 100 ] && [ "$dots2" -gt 100 ] || fail "no stop name shown"
[ "$diff" != "0" ] || fail "→ did not step to the next stop"

# The panel's menu: 拡大 → ×2 (the submenu's third item).
xdotool mousemove 300 150 click 3
sleep 0.5
xdotool key Down Right Down Down Return
# The window takes its new size from the X server a moment later.
for _ in $(seq 50); do
  eval "$(xdotool getwindowgeometry --shell "$panel")"
  [ "$WIDTH" -eq 1242 ] && [ "$HEIGHT" -eq 638 ] && break
  sleep 0.1
done
ctl idle >/dev/null
echo "panel at ×2: ${WIDTH}x$HEIGHT"
[ "$WIDTH" -eq 1242 ] && [ "$HEIGHT" -eq 638 ] || fail "the panel is not twice its size"
shot double
dots2x=$(count double 864x112+244+48 '#FFFF00')
echo "name dot pixels at ×2: $dots2x (4 × $dots2 = $((4 * dots2)))"
[ "$dots2x" -eq $((4 * dots2)) ] || fail "the dots at ×2 are not whole 2 x 2 blocks of the dots at ×1"
grep -q '^scale=2$' "$work/$model.view" || fail "the scale was not kept beside the settings file"

# A recording from the console's menu: 記録開始, →, 記録停止.
menu() { xdotool mousemove $((cx + 70)) $((cy + 150)) click 3; sleep 0.5; xdotool key "$@"; sleep 0.5; }
menu Down Return   # 記録開始
xdotool key Right
ctl idle >/dev/null  # the step is handled, and noted
menu Down Return   # 記録停止 (記録開始 is disabled now)
xdotool key Return # the message saying where it went
recorded=''
for _ in $(seq 50); do
  recorded=$(ls "$work"/trips/trip-*.txt 2>/dev/null) && [ -n "$recorded" ] && break
  sleep 0.1
done
[ -n "$recorded" ] || fail "記録停止 wrote no trip file"
grep -Eq '^00:0[0-9]\.[0-9]{3}  forward$' "$recorded" || { cat "$recorded"; fail "the recording holds no forward step"; }

# A trip file replayed on the real clock: the labels turn to the ON2 colour.
labels=$(count double 1100x40+96+352 '#FFFFFF')
printf '0:00.300 back\n0:00.600 backlight on2\n' >"$work/trip.txt"
menu Down Down Return # 再生...
xdotool type --delay 20 "$work/trip.txt"
xdotool key Return
# The replay's last action selects ON2 (the console's Option4_2).
ctl_wait 10 Option4_2 value 1 || fail "the replay did not reach its last action"
ctl idle >/dev/null
shot replayed
after=$(count replayed 1100x40+96+352 '#FFFFFF')
echo "white ticket-number pixels before the replay $labels, after $after"
[ "$labels" -gt 200 ] && [ "$after" -lt $((labels / 10)) ] || fail "the replay did not switch the backlight"

answer_quit "$xclose"
program_ended || fail "the program did not end after the confirmed quit"
ended_cleanly "$work/log" || fail "the program did not end cleanly"
