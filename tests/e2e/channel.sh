#!/usr/bin/env bash
# The test build's command channel: the program a user runs has none, even
# with the variable set; the test executable's socket is its owner's alone and
# it answers refusals as errors. Usage: channel.sh PROGRAM TEST_EXECUTABLE SAMPLES_DIR
set -euo pipefail
program=$1 testexe=$2 samples=$3
work=$(mktemp -d)
app='' xvfb=''
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/harness.sh"
start_xserver 140
use_channel "$work"

# The program: no socket, nothing answers.
mkdir "$work/program"
copy_program "$program" "$samples" "$work/program"
(cd "$work/program/routes" && QT_QPA_PLATFORM=xcb exec "$work/program/$model") >"$work/log" 2>&1 & app=$!
wait_for_console || fail "the program did not start"
[ ! -e "$MIRUTASU_TEST_CONTROL" ] || fail "the program made the test channel's socket"
rc=0; ctl list >/dev/null 2>&1 || rc=$?
[ "$rc" -eq 2 ] || fail "something answered at the socket (testctl ended with $rc)"
kill "$app"; wait "$app" 2>/dev/null || true; app=''

# The test executable: the socket is its owner's alone; refusals are answers.
mkdir "$work/test"
copy_program "$testexe" "$samples" "$work/test"
(cd "$work/test/routes" && QT_QPA_PLATFORM=xcb exec "$work/test/$model") >>"$work/log" 2>&1 & app=$!
wait_for_channel || fail "the test executable's channel did not answer"
mode=$(stat -c %a "$MIRUTASU_TEST_CONTROL")
echo "socket mode: $mode"
[ "$mode" = 700 ] || fail "the socket is not its owner's alone ($mode)"
out=$(ctl set List2_0 12 2>&1) && fail "a digit of 12 was taken"
[[ "$out" == *380* ]] || fail "the refusal does not say 380: $out"
out=$(ctl click NoSuchControl 2>&1) && fail "a missing control was clicked"
[[ "$out" == *NoSuchControl* ]] || fail "the error does not name the control: $out"
ctl click Command2_1 2>/dev/null && fail "a disabled button was clicked"
[ "$(ctl get List2_0 name)" = '系統番号の1桁目' ] || fail "List2_0's accessible name: $(ctl get List2_0 name)"
ctl set List2_0 3 && [ "$(ctl get List2_0)" = 3 ] && [ "$(ctl get List2_0 accessible-value)" = 3 ] ||
  fail "List2_0 did not take 3"
echo "channel: fine"
