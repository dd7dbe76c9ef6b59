#!/usr/bin/env bash
# Starts the release program under Xvfb several times and prints the median time to its
# first frame (as the SDL host reports it with TESSEL_REPORT_FIRST_FRAME) and the median
# resident memory five seconds after the start, when the splash has gone; and the median
# processor time spent up to the first frame, which depends less on the machine's load.
#   bench/start/start_bench.sh [program] [runs]
# program defaults to build-bench/bin/Tessel (scripts/bench builds it), runs to 10. Needs
# Xvfb. Every start has a fresh home folder, so each is a first start.
set -u
program=${1:-build-bench/bin/Tessel}
runs=${2:-10}
settle=${TESSEL_BENCH_SETTLE:-5}  # seconds before the memory is read

if [ ! -x "$program" ]; then
  echo "start_bench: no program at $program (scripts/bench builds it)" >&2
  exit 1
fi
# The tests' virtual display: with -noreset it lives on when a program leaves, as a
# desktop's X server does, so that no start waits for the server to start afresh.
. "$(dirname "$0")/../../tests/support/xvfb.sh"
require_xvfb

work=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "start_bench: $1" >&2
  exit 1
}
start_xvfb

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/frames"
: >"$work/rss"
: >"$work/cpu"
for run in $(seq "$runs"); do
  home="$work/home$run"
  mkdir -p "$home"
  HOME="$home" XDG_CONFIG_HOME="$home" TESSEL_RUNTIME_DIR="$home" \
    TESSEL_REPORT_FIRST_FRAME=1 "$program" 2>"$home/stderr" >/dev/null &
  pid=$!
  sleep "$settle"
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  frame=$(sed -n 's/^first frame after \([0-9]*\) ms$/\1/p' "$home/stderr" | head -n1)
  cpu=$(sed -n 's/^processor time by first frame: \([0-9]*\) ms$/\1/p' "$home/stderr" | head -n1)
  echo "run $run: first frame ${frame:-?} ms (processor ${cpu:-?} ms), resident ${rss:-?} kB"
  [ -n "$frame" ] && echo "$frame" >>"$work/frames"
  [ -n "$cpu" ] && echo "$cpu" >>"$work/cpu"
  [ -n "$rss" ] && echo "$rss" >>"$work/rss"
done
echo "median first frame: $(median <"$work/frames") ms"
echo "median processor time to the first frame: $(median <"$work/cpu") ms"
echo "median resident after ${settle} s: $(median <"$work/rss" | awk '{ if ($1 == "n/a") print $1; else printf "%.1f MB", $1 / 1024 }')"
