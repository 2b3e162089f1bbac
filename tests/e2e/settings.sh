#!/usr/bin/env bash
# End to end, the settings: a first start without a settings file, sample route
# 1 set through the digit lists, the ticket numbers switched off in the real
# options dialog by clicks, both windows moved, the quit confirmed. The file
# must be the first start's 438 bytes with that one field changed and the new
# window places; a second start must show the option applied and the windows
# where they were; answering No to its quit must leave the file alone.
# Usage: settings.sh EXECUTABLE XCLOSE SAMPLES_DIR
set -euo pipefail
exe=$1 xclose=$2 samples=$3
work=$(mktemp -d)
app=
trap 'kill ${app:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$work"' EXIT
. "$(dirname "$0")/harness.sh"
copy_program "$exe" "$samples" "$work"
settings="$work/$model.in4"
start_xserver 140

fail() { echo "FAIL: $*"; import -window root /tmp/e2e-settings-failed.png 2>/dev/null || true; exit 1; }
start() {
  (cd "$work/routes" && QT_QPA_PLATFORM=xcb exec "$work/$model") >>"$work/log" 2>&1 & app=$!
  console=$(xdotool search --sync --onlyvisible --name '集中操作盤' | head -n 1)
  panel=$(xdotool search --sync --onlyvisible --name "ミルタス - 型番:$model" | head -n 1)
  sleep 0.5
}
geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; echo "$X,$Y"; }
click() { xdotool mousemove $(($1 + $3)) $(($2 + $4)) click 1; sleep 0.3; }
# White pixels of the label over fare cell 1: its ticket number.
labelInk() {
  import -window root "$work/shot.png"
  /usr/bin/convert "$work/shot.png" -crop 52x16+$(($1 + 49))+$(($2 + 176)) txt:- | grep -ci '#FFFFFF' || true
}
quit() { # quit ANSWER_KEY: Return for Yes, Escape for No
  "$xclose" '集中操作盤'
  box=$(xdotool search --sync --onlyvisible --name 'ミルタスの終了確認' | head -n 1)
  xdotool windowfocus --sync "$box" key "$1"
}
ended() {
  for _ in $(seq 50); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
  ! kill -0 $app 2>/dev/null
}

# ---- first start: no settings file
[ ! -e "$settings" ] || fail "a settings file before the first start"
start
IFS=, read -r cx cy <<<"$(geometry "$console")"
click "$cx" "$cy" 66 67; click "$cx" "$cy" 66 67     # route 1
click "$cx" "$cy" 123 67; click "$cx" "$cy" 123 67   # section 1
click "$cx" "$cy" 70 103                            # リセット
sleep 5
ink=$(labelInk 0 0)
echo "ticket number 1 before: $ink white pixels"
[ "$ink" -gt 5 ] || fail "the ticket numbers do not show at first"

click "$cx" "$cy" 258 160                           # 設定...
dialog=$(xdotool search --sync --onlyvisible --name 'オプション' | head -n 1)
IFS=, read -r dx dy <<<"$(geometry "$dialog")"
click "$dx" "$dy" 45 88                             # パネルと整理券番号表示
click "$dx" "$dy" 115 34                            # 整理券番号自動表示機能を使用: off
import -window root -crop 638x374+$dx+$dy "$work/page1.png"
click "$dx" "$dy" 578 355                           # OK
sleep 0.5
xdotool search --onlyvisible --name 'オプション' >/dev/null 2>&1 && fail "OK did not close the dialog"
ink=$(labelInk 0 0)
echo "ticket number 1 after OK: $ink white pixels"
[ "$ink" -eq 0 ] || fail "OK did not hide the ticket numbers"

xdotool windowmove "$panel" 40 30
xdotool windowmove "$console" 700 500
sleep 0.5
quit Return
ended || fail "the program did not end after the confirmed quit"

# ---- the file
[ -f "$settings" ] || fail "no settings file after the quit"
size=$(stat -c %s "$settings")
echo "settings file: $size bytes"
[ "$size" -eq 438 ] || fail "the file has $size bytes, not 438"
bytes() { od -An -v -tx1 -j "$1" -N "$2" "$settings" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
first98="00 00 00 00 00 00 ff ff ff 00 c0 ff c0 00 c0 ff c0 00 00 00 00 00 ff ff 00 00 ff ff 00 00 ff ff 00 00 ff ff"
first98+=" 00 00 00 00 00 00 00 00 80 80 80 00 96 96 96 00 f8 d2 72 00"
first98+="$(printf ' 00%.0s' $(seq 20))"
first98+=" 80 80 80 00 ff ff 00 00 ff ff 00 00 ff ff ff ff 00 00 ff ff 00 00"
[ "$(bytes 0 98)" = "$first98" ] || fail "fields 1-40: $(bytes 0 98)"
today=$(date +%Y/%m/%d)
[ "$(dd if="$settings" bs=1 skip=148 count=10 2>/dev/null)" = "$today" ] || fail "the fixed date is not $today"
le32() { printf '%02x %02x %02x %02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
[ "$(bytes 172 8)" = "$(le32 $((700 * 15))) $(le32 $((500 * 15)))" ] || fail "console place: $(bytes 172 8)"
[ "$(bytes 180 8)" = "$(le32 $((40 * 15))) $(le32 $((30 * 15)))" ] || fail "panel place: $(bytes 180 8)"
saved=$(md5sum <"$settings")

# ---- second start: the option applied, the windows where they were
start
[ "$(geometry "$panel")" = "40,30" ] || fail "the panel is at $(geometry "$panel")"
[ "$(geometry "$console")" = "700,500" ] || fail "the console is at $(geometry "$console")"
ink=$(labelInk 40 30)
echo "ticket number 1 at the second start: $ink white pixels"
[ "$ink" -eq 0 ] || fail "the ticket numbers show again"

quit Escape
sleep 1
kill -0 $app 2>/dev/null || fail "answering No ended the program"
[ "$(md5sum <"$settings")" = "$saved" ] || fail "answering No changed the settings file"
quit Return
ended || fail "the program did not end after the second confirmed quit"
[ "$(md5sum <"$settings")" = "$saved" ] || fail "a quit with nothing changed wrote another file"
wait $app || fail "the program ended with an error"
echo "settings end to end: fine"
