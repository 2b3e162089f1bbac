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

# Copies the executable EXE, with the sound module beside it as the program is
# built, into the folder WORK (so its settings file lands there), and the
# sample fare files of SAMPLES into WORK/routes; sets model to its name.
copy_program() { # copy_program EXE SAMPLES WORK
  cp "$1" "$(dirname "$1")/mirutasu-sound.so" "$3/"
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
