# Shared by the test scripts that run programs on a virtual X display; sourced, not run.
# The sourcing script keeps its scratch folder in $work and defines fail().

# Ends the test as skipped (exit 77) when Xvfb is not installed.
require_xvfb() {
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIP: Xvfb is not installed (scripts/deps test installs it)"
    exit 77
  fi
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

# Starts Xvfb, with a screen of SIZE (default 1024x768x24), on a display it picks itself
# (its pid in $xvfb, its log in $work/xvfb.log),
# points DISPLAY at it with no Wayland beside it, and gives the programs a private runtime
# folder, $work/runtime. -noreset: by default the server starts afresh whenever its last
# client leaves, and drops a client that connects in that moment; a test polling with
# xdotool while a program starts would make that program's display vanish now and then.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=":$(head -n 1 "$work/display")"
  unset WAYLAND_DISPLAY
  mkdir -m 700 "$work/runtime"
  export TESSEL_RUNTIME_DIR="$work/runtime"
}
