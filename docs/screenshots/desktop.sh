#!/usr/bin/env bash
# Makes the screenshots of the desktop's manners from the real program in a virtual X
# server: a window of 1200 × 400 filled by the 640 × 240 screen, a menu opened with Alt and
# its letter, and the scalable icon drawn large. Needs Xvfb and xdotool (scripts/deps test)
# and, for taking and drawing the pictures, ImageMagick's import and rsvg-convert
# (librsvg2-bin), which nothing else of the project needs.
# Usage: docs/screenshots/desktop.sh [BUILD-FOLDER]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
tessel="${1:-build}/bin/Tessel"
for tool in Xvfb xdotool import rsvg-convert; do
  command -v "$tool" >/dev/null || { echo "desktop.sh needs $tool" >&2; exit 1; }
done
[ -x "$tessel" ] || { echo "no $tessel: build it first" >&2; exit 1; }
out=docs/screenshots
work=$(mktemp -d "${TMPDIR:-/tmp}/tessel-desktop-XXXXXX")
fail() { echo "desktop.sh: $*" >&2; exit 1; }
cleanup() {
  [ -n "${game:-}" ] && kill "$game" 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../../tests/support/xvfb.sh
. tests/support/xvfb.sh
start_xvfb 1600x900x24
export TESSEL_LANG=de TESSEL_REGISTRY="$work/registry" TESSEL_SCREEN=480x240 TESSEL_SCALE=1

game_window() { xdotool search --onlyvisible --name '^The Tessel$' 2>/dev/null | head -n 1; }
has_game_window() { [ -n "$(game_window)" ]; }
"$tessel" 2>"$work/tessel.log" &
game=$!
wait_for 30 has_game_window || fail "the game showed no window"
window=$(game_window)
sleep 4.5  # the splash
xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" 1200 400
sleep 1
import -window "$window" "$out/desktop-1200x400.png"

xdotool windowsize --sync "$window" 960 480
sleep 1
xdotool windowfocus --sync "$window" keydown alt key s keyup alt
sleep 0.5
import -window "$window" "$out/desktop-alt-menu.png"
xdotool key Escape

rsvg-convert -w 192 -h 192 packaging/example.varo.Tessel.svg -o "$out/icon-scalable.png"
echo "made desktop-1200x400.png, desktop-alt-menu.png and icon-scalable.png in $out"
