# Sourced by the end-to-end scripts and the install test.

# Starts a private X server on a display the server chooses itself (so scripts
# run side by side never meet on one), exports DISPLAY, sets xvfb to its
# process id and returns once it answers. The argument is no longer used.
start_xserver() {
  local numberfile n attempt
  # A busy machine can leave a new server unanswering or gone: try again, a
  # few times, before giving up.
  for attempt in 1 2 3; do
    n=''
    numberfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numberfile" >/dev/null 2>&1 & xvfb=$!
    for _ in $(seq 200); do
      n=$(head -n 1 "$numberfile" 2>/dev/null || true)
      [ -n "$n" ] && break
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.05
    done
    rm -f "$numberfile"
    if [ -n "$n" ]; then
      export DISPLAY=:$n
      for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && return 0; sleep 0.1; done
    fi
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  done
  echo "the X server did not start"
  return 1
}

# Starts openbox on the display and sets wm to its process id; returns once
# it manages the screen (it names itself on the root window), at most 10 s.
start_wm() {
  openbox >/dev/null 2>&1 & wm=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
  done
  echo "the window manager did not start"
  return 1
}

# Copies the executable EXE, with the sound module beside it as the program is
# built, into the folder WORK (so its settings file lands there), and the
# sample fare files of SAMPLES into WORK/routes; sets model to its name.
copy_program() { # copy_program EXE SAMPLES WORK
  # The test executable sits one folder below the program and its module.
  local module="$(dirname "$1")/mirutasu-sound.so"
  [ -e "$module" ] || module="$(dirname "$1")/../mirutasu-sound.so"
  cp "$1" "$module" "$3/"
  model=$(basename "$1")
  mkdir "$3/routes"
  cp "$2"/routes/*.hy3 "$3/routes/"
}

# Waits up to 30 s for the console of the program whose process id is $app and
# sets console to its window; says why and returns 1 when the program ends
# first or no console appears.
wait_for_console() {
  console=''
  for _ in $(seq 300); do
    console=$(xdotool search --onlyvisible --name '集中操作盤' 2>/dev/null | head -n 1) && [ -n "$console" ] && return 0
    kill -0 "$app" 2>/dev/null || { echo "the program ended before its console appeared"; return 1; }
    sleep 0.1
  done
  echo "the console did not appear"
  return 1
}

# Closes the console with XCLOSE (the xclose tool a script gets from CMake)
# and answers the quit's confirmation with KEY: Return (the default) for Yes,
# Escape for No.
answer_quit() { # answer_quit XCLOSE [KEY]
  local box
  "$1" '集中操作盤'
  box=$(xdotool search --sync --onlyvisible --name 'ミルタスの終了確認' | head -n 1)
  xdotool windowfocus --sync "$box" key "${2:-Return}"
}

# Waits up to 5 s for the program whose process id is $app to end; returns 1
# when it still runs.
program_ended() {
  for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || return 0; sleep 0.1; done
  ! kill -0 "$app" 2>/dev/null
}

# Whether the program's stderr LOG holds a sanitizer report: any report fails
# a run, even one the program lived through.
sanitizer_report() { # sanitizer_report LOG
  grep -qE 'runtime error:|ERROR: (Address|Leak|Undefined)Sanitizer|SUMMARY: [A-Za-z]+Sanitizer' "$1"
}

# For the program whose process id is $app and which has ended: prints its
# exit status and says why and returns 1 unless it is 0 and its stderr LOG
# holds no sanitizer report.
ended_cleanly() { # ended_cleanly LOG
  local rc=0
  wait "$app" || rc=$?
  echo "ended with $rc"
  [ "$rc" -eq 0 ] || return 1
  if sanitizer_report "$1"; then
    echo "the program's stderr holds a sanitizer report"
    return 1
  fi
}

# ---- The test build's command channel (src/testcontrol/TestControl.h) ----
# The test executable (build/bin/test/, target simulator_test) listens on the
# socket MIRUTASU_TEST_CONTROL names; the client testctl (target testctl) sends
# one command. A script gets testctl's path from CMake, e.g.
#   add_test(NAME e2e_x COMMAND x.sh $<TARGET_FILE:simulator_test> ...)
#   set_tests_properties(e2e_x PROPERTIES ENVIRONMENT "TESTCTL=$<TARGET_FILE:testctl>")
# and then, after copy_program:
#   use_channel "$work"          # before starting the program
#   (cd "$work/routes" && QT_QPA_PLATFORM=xcb exec "$work/$model") & app=$!
#   wait_for_channel || exit 1   # the program answers and its console shows
#   ctl click Command2_1         # the button by its object name
#   ctl set List2_3 1            # a digit list's index
#   ctl get frmOption/Check1     # WINDOW/NAME where two windows hold the name
#   ctl_wait 10 Label9 text '系統'  # poll a state (up to 10 s), no fixed sleep
#   ctl list frmCtl              # the names of the shown controls

# Points the program started next at a socket in WORK (a folder the test owns).
use_channel() { # use_channel WORK
  [ -x "${TESTCTL:-}" ] || { echo "TESTCTL does not name the testctl client"; return 1; }
  export MIRUTASU_TEST_CONTROL="$1/ctl.sock"
}

# One command to the program; prints the answer's text, fails on an error.
ctl() { "$TESTCTL" "$@"; }

# Waits up to 30 s until the program whose process id is $app answers on its
# channel and shows its console; sets console to the console's X window too.
wait_for_channel() {
  for _ in $(seq 300); do
    [ "$(ctl get frmCtl visible 2>/dev/null)" = 1 ] && break
    kill -0 "$app" 2>/dev/null || { echo "the program ended before its channel answered"; return 1; }
    sleep 0.1
  done
  [ "$(ctl get frmCtl visible 2>/dev/null)" = 1 ] || { echo "the program's channel did not answer"; return 1; }
  wait_for_console
}

# Polls `ctl get NAME WHAT` until it prints EXPECTED, for at most SECONDS;
# on a timeout says what it saw last and fails.
ctl_wait() { # ctl_wait SECONDS NAME WHAT EXPECTED
  local seen='' end=$((SECONDS + $1))
  while :; do
    seen=$(ctl get "$2" "$3" 2>&1) && [ "$seen" = "$4" ] && return 0
    [ "$SECONDS" -lt "$end" ] || break
    sleep 0.05
  done
  echo "waited $1 s for $2 $3 to be '$4'; it is '$seen'"
  return 1
}
