#!/usr/bin/env bash
# The game in a real X server: it shows one window titled "The Tessel", a second start
# ends at once with exit code 0 and leaves the first window the only one, and a close
# request as a window manager sends it ends the program with exit code 0.
# Usage: tessel_e2e.sh TESSEL X11-CLOSE. Exit 77 (skipped) only when Xvfb is missing.
set -uo pipefail
tessel=$1
closer=$2

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIP: Xvfb is not installed (scripts/deps test installs it)"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tessel-e2e-XXXXXX")
xvfb=""
first=""
cleanup() {
  [ -n "$first" ] && kill -KILL "$first" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for log in first second xvfb; do
    [ -s "$work/$log.log" ] && sed "s/^/  $log: /" "$work/$log.log"
  done
  exit 1
}

# Runs the command until it succeeds, for at most that many seconds.
wait_for() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.1
  done
}

command -v xdotool >/dev/null 2>&1 || fail "xdotool is not installed (scripts/deps test installs it)"
[ -x "$closer" ] || fail "the close helper $closer was not built"

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY
mkdir -m 700 "$work/runtime"
export TESSEL_RUNTIME_DIR="$work/runtime"
export SDL_AUDIODRIVER=dummy
# The system's X libraries keep a little memory to the end: no leak check here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

windows() { xdotool search --name '^The Tessel$' 2>/dev/null; }
one_window() { [ "$(windows | wc -l)" -eq 1 ]; }

"$tessel" >"$work/first.log" 2>&1 &
first=$!
wait_for 60 one_window || fail "no window titled \"The Tessel\" appeared"
window=$(windows)
echo "first start: window $window"

timeout 60 "$tessel" >"$work/second.log" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "the second start ended with exit code $code"
kill -0 "$first" 2>/dev/null || fail "the first program ended when the second started"
one_window || fail "after the second start there are $(windows | wc -l) windows"
echo "second start: exit code 0, still one window"

# The splash keeps the main window from closing for its first four seconds: ask until the
# program ends.
end=$((SECONDS + 60))
while kill -0 "$first" 2>/dev/null; do
  [ "$SECONDS" -ge "$end" ] && fail "the program did not end after close requests"
  "$closer" "$window" >/dev/null 2>&1
  sleep 1
done
wait "$first"
code=$?
first=""
[ "$code" -eq 0 ] || fail "the program ended with exit code $code after the close request"
echo "close request: exit code 0"
echo "PASS"
