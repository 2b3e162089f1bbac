# Sourced by the end-to-end scripts: starts a private X server on the first
# free display from $1 up, exports DISPLAY, sets xvfb to its process id and
# returns once it answers.
start_xserver() {
  local n=$1
  while [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
  export DISPLAY=:$n
  for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
}
