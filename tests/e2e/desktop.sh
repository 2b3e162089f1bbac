#!/usr/bin/env bash
# End to end under a real window manager (openbox on a private X server): the
# windows ask for the frames they should have, and a minimised options dialog
# cannot leave the program dead. 設定... is pressed by its name through the test
# executable's channel (harness.sh: ctl); the window manager's minimise and the
# click on the console stay real X input. Usage: desktop.sh EXECUTABLE SAMPLES_DIR
set -euo pipefail
exe=$1 samples=$2
command -v openbox >/dev/null || { echo "openbox is not installed"; exit 1; }
work=$(mktemp -d)
app='' xvfb='' wm=''
trap 'kill $app $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
. "$(dirname "$0")/harness.sh"
copy_program "$exe" "$samples" "$work"
start_xserver 140
start_wm || exit 1
use_channel "$work"

(cd "$work/routes" && QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy exec "$work/$model") >"$work/log" 2>&1 & app=$!
wait_for_channel || exit 1

# The Motif hints' second field lists the functions the window allows:
# 0x08 minimise, 0x10 maximise, 0x20 close (0x01 would allow everything).
functions() { xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= *0x[0-9a-f]*, *\(0x[0-9a-f]*\),.*/\1/p'; }
state() { xprop -id "$1" WM_STATE | sed -n 's/.*window state: *//p'; }
f=$(functions "$console")
echo "console functions: $f"
[ -n "$f" ] && [ $((f & 0x01)) -eq 0 ] && [ $((f & 0x20)) -ne 0 ] && [ $((f & 0x18)) -eq 0 ] ||
  { echo "the console must allow its close box only"; exit 1; }

# 設定... opens the options dialog.
ctl click frmCtl/Command4
ctl_wait 10 frmOption visible 1 || exit 1
dialog=''
for _ in $(seq 100); do
  dialog=$(xdotool search --onlyvisible --name '^オプション$' 2>/dev/null | head -n 1) && [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || { echo "the options dialog did not open"; exit 1; }
f=$(functions "$dialog")
echo "dialog functions: $f"
[ -n "$f" ] && [ $((f & 0x01)) -eq 0 ] && [ $((f & 0x38)) -eq 0 ] ||
  { echo "the dialog must allow no minimise, maximise or close"; exit 1; }

# The window manager minimises it anyway; a click on the console brings it back.
xdotool windowminimize "$dialog"
for _ in $(seq 50); do [ "$(state "$dialog")" = Iconic ] && break; sleep 0.1; done
[ "$(state "$dialog")" = Iconic ] || { echo "the window manager did not minimise the dialog"; exit 1; }
xdotool mousemove --window "$console" 100 100 click 1
for _ in $(seq 50); do [ "$(state "$dialog")" = Normal ] && break; sleep 0.1; done
echo "dialog after the click on the console: $(state "$dialog")"
[ "$(state "$dialog")" = Normal ] || { echo "the minimised dialog did not come back"; exit 1; }
