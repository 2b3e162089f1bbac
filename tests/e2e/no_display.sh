#!/usr/bin/env bash
# Started outside a graphical session, the program says so and fails, instead
# of Qt's abort. Usage: no_display.sh EXECUTABLE
set -uo pipefail
exe=$1
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" 2>&1 >/dev/null)
rc=$?
echo "exit status $rc; stderr:"
echo "$err"
[ "$rc" -ne 0 ] || { echo "the program did not fail without a display"; exit 1; }
grep -q 'DISPLAY' <<<"$err" || { echo "the message does not name what is missing"; exit 1; }
if grep -qi 'reinstall\|abort' <<<"$err"; then echo "Qt's own abort came first"; exit 1; fi
