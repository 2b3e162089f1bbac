#!/usr/bin/env bash
# End to end, the settings: a first start without a settings file, sample route
# 1 set through the digit lists, the ticket numbers switched off in the real
# options dialog by clicks, both windows moved, the quit confirmed. The file
# must be the first start's 438 bytes with that one field changed and the new
# window places; a second start must show the option applied and the windows
# where they were; answering No to its quit must leave the file alone. The
# controls are pressed by their names through the test executable's channel
# (harness.sh: ctl); the script waits on states, not for fixed times.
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
use_channel "$work"

fail() { echo "FAIL: $*"; import -window root /tmp/e2e-settings-failed.png 2>/dev/null || true; exit 1; }
start() {
  (cd "$work/routes" && QT_QPA_PLATFORM=xcb exec "$work/$model") >>"$work/log" 2>&1 & app=$!
  wait_for_channel || fail "the program did not start"
  panel=$(xdotool search --sync --onlyvisible --name "ミルタス - 型番:$model" | head -n 1)
  ctl_wait 10 Form1 visible 1 && ctl idle >/dev/null || fail "the panel did not show"
}
geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; echo "$X,$Y"; }
# White pixels of the label over fare cell 1: its ticket number.
labelInk() {
  import -window root "$work/shot.png"
  /usr/bin/convert "$work/shot.png" -crop 52x16+$(($1 + 49))+$(($2 + 176)) txt:- | grep -ci '#FFFFFF' || true
}
# Polls labelInk X Y until the test TEST (e.g. '-gt 5') holds, for at most 10 s;
# prints the last count.
inkUntil() { # inkUntil X Y TEST
  local n
  for _ in $(seq 40); do
    n=$(labelInk "$1" "$2")
    # shellcheck disable=SC2086
    [ "$n" $3 ] && break
    sleep 0.25
  done
  echo "$n"
}
# Waits until WINDOW's geometry reports X,Y (a move reaches the program later).
placedAt() { # placedAt WINDOW X,Y
  for _ in $(seq 50); do [ "$(geometry "$1")" = "$2" ] && return 0; sleep 0.1; done
  return 1
}

# ---- first start: no settings file
[ ! -e "$settings" ] || fail "a settings file before the first start"
start
ctl click List2_4; ctl click List2_4     # route 1
ctl click List3_2; ctl click List3_2     # section 1
ctl_wait 5 List2_4 value 1 && ctl_wait 5 List3_2 value 1 || fail "the digits did not take route 1 section 1"
ctl click Command1_0                     # リセット
ctl_wait 20 Command2_1 enabled 1 || fail "the reset did not end at the first stop"
ink=$(inkUntil 0 0 '-gt 5')
echo "ticket number 1 before: $ink white pixels"
[ "$ink" -gt 5 ] || fail "the ticket numbers do not show at first"

ctl click frmCtl/Command4                # 設定...
ctl_wait 10 frmOption visible 1 || fail "設定... did not open the dialog"
dialog=$(xdotool search --sync --onlyvisible --name 'オプション' | head -n 1)
IFS=, read -r dx dy <<<"$(geometry "$dialog")"
ctl click frmOption/Option1_1            # パネルと整理券番号表示
ctl_wait 5 frmOption/Check1 visible 1 || fail "the page パネルと整理券番号表示 did not open"
[ "$(ctl get frmOption/Check1 text)" = '整理券番号自動表示機能を使用' ] || fail "Check1 is $(ctl get frmOption/Check1 text)"
ctl click frmOption/Check1               # 整理券番号自動表示機能を使用: off
ctl_wait 5 frmOption/Check1 value 0 || fail "the box did not clear"
import -window root -crop 638x374+$dx+$dy "$work/page1.png"
ctl click frmOption/Command4             # OK
ctl_wait 5 frmOption visible 0 || fail "OK did not close the dialog"
xdotool search --onlyvisible --name 'オプション' >/dev/null 2>&1 && fail "OK did not close the dialog"
ink=$(inkUntil 0 0 '-eq 0')
echo "ticket number 1 after OK: $ink white pixels"
[ "$ink" -eq 0 ] || fail "OK did not hide the ticket numbers"

xdotool windowmove "$panel" 40 30
xdotool windowmove "$console" 700 500
placedAt "$panel" 40,30 && placedAt "$console" 700,500 || fail "the windows did not move"
ctl idle
answer_quit "$xclose" Return
program_ended || fail "the program did not end after the confirmed quit"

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

answer_quit "$xclose" Escape
for _ in $(seq 50); do xdotool search --onlyvisible --name 'ミルタスの終了確認' >/dev/null 2>&1 || break; sleep 0.1; done
ctl idle >/dev/null || fail "answering No ended the program"
kill -0 $app 2>/dev/null || fail "answering No ended the program"
[ "$(md5sum <"$settings")" = "$saved" ] || fail "answering No changed the settings file"
answer_quit "$xclose" Return
program_ended || fail "the program did not end after the second confirmed quit"
[ "$(md5sum <"$settings")" = "$saved" ] || fail "a quit with nothing changed wrote another file"
wait $app || fail "the program ended with an error"
echo "settings end to end: fine"
