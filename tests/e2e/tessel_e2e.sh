#!/usr/bin/env bash
# The game in a real X server: it shows one window titled "The Tessel" (in WM_NAME and
# _NET_WM_NAME, as window managers read them), a second start
# ends at once with exit code 0 and leaves the first window the only one; after the splash
# a person starts a game through the toolbar and the new-game dialog and drags a white
# piece from the hand onto the board, which the screen then shows standing there; a close
# request as a window manager sends it asks first while the game runs, and Yes ends the
# program with exit code 0. Started again with a game running and the sound switched on the
# toolbar, SIGINT (while the close question is open) and SIGTERM end it without a further
# question, with exit code 128 + the signal's number, and the changed setting is in the
# registry file; a window destroyed by another program ends it with one line and exit code
# 1; each time its registration for a second start is withdrawn. The help viewer, in German
# and in English, bears its help file's title with its dash in both properties.
# Usage: tessel_e2e.sh TESSEL X11-CLOSE X11-PIXEL X11-TITLE TESSEL-HELP. Exit 77 (skipped)
# only when Xvfb is missing.
set -uo pipefail
tessel=$1
closer=$2
pixel=$3
titler=$4
helper=$5
here=$(cd "$(dirname "$0")" && pwd)

. "$here/../support/xvfb.sh"
require_xvfb

work=$(mktemp -d "${TMPDIR:-/tmp}/tessel-e2e-XXXXXX")
xvfb=""
first=""
cleanup() {
  [ -n "$first" ] && kill -KILL "$first" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Waits for the program that the cleanup would end, takes its exit code into $code and
# leaves nothing for the cleanup.
reap() {
  wait "$1"
  code=$?
  first=""
}

fail() {
  echo "FAIL: $*"
  for log in first second again pixel help xvfb; do
    [ -s "$work/$log.log" ] && sed "s/^/  $log: /" "$work/$log.log"
  done
  exit 1
}

command -v xdotool >/dev/null 2>&1 || fail "xdotool is not installed (scripts/deps test installs it)"
[ -x "$closer" ] || fail "the close helper $closer was not built"
[ -x "$pixel" ] || fail "the pixel helper $pixel was not built"
[ -x "$titler" ] || fail "the title helper $titler was not built"
[ -x "$helper" ] || fail "the help viewer $helper was not built"

# Xvfb picks a free display itself and writes its number.
start_xvfb
export SDL_AUDIODRIVER=dummy
# The handheld's landscape screen, each of its pixels two by two in the window: the
# positions below are screen pixels of this layout (render/layout.h, pinned to the pixel
# in tests/render/layout_test.cpp).
export TESSEL_SCREEN=480x240
export TESSEL_SCALE=2
scale=2
# The settings in a file of the test's own.
export TESSEL_REGISTRY="$work/registry"
# The system's D-Bus library keeps a little memory to the end; only it is excused, so the
# program's own leaks are still reported.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0:suppressions=$here/lsan.supp"

windows() { xdotool search --name '^The Tessel$' 2>/dev/null; }
one_window() { [ "$(windows | wc -l)" -eq 1 ]; }

"$tessel" >"$work/first.log" 2>&1 &
first=$!
wait_for 60 one_window || fail "no window titled \"The Tessel\" appeared"
window=$(windows)
echo "first start: window $window"

# What a window manager reads as the window's name, WM_NAME and _NET_WM_NAME.
title_of() { "$titler" "$1" 2>&1; }
titled() { [ "$(title_of "$1")" = "WM_NAME=$2"$'\n'"_NET_WM_NAME=$2" ]; }
wait_for 30 titled "$window" "The Tessel" ||
  fail "the window's name is not \"The Tessel\" in both properties: $(title_of "$window")"
echo "title: \"The Tessel\" in WM_NAME and _NET_WM_NAME"

timeout 60 "$tessel" >"$work/second.log" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "the second start ended with exit code $code"
kill -0 "$first" 2>/dev/null || fail "the first program ended when the second started"
one_window || fail "after the second start there are $(windows | wc -l) windows"
echo "second start: exit code 0, still one window"

# A screen coordinate as the middle of its pixel's square in the window.
to_window() { echo $((scale * $1 + scale / 2)); }

# The colour (rrggbb) the display shows at screen pixel (x, y) of the game.
colour_at() { "$pixel" "$window" "$(to_window "$1")" "$(to_window "$2")" 2>>"$work/pixel.log"; }
shows() { [ "$(colour_at "$1" "$2")" = "$3" ]; }
shows_not() {
  local colour
  colour=$(colour_at "$1" "$2") && [ "$colour" != "$3" ]
}
# A white piece centred on (x, y): its middle and four pixels around it are white.
white_piece_at() {
  local x=$1 y=$2 d dx dy
  for d in "0 0" "-3 -3" "3 -3" "-3 3" "3 3"; do
    read -r dx dy <<<"$d"
    shows $((x + dx)) $((y + dy)) "$WHITE" || return 1
  done
}
running() { kill -0 "$first" 2>/dev/null; }
ended() { ! running; }
mouse_to() { xdotool mousemove --window "$window" "$(to_window "$1")" "$(to_window "$2")"; }
click() { mouse_to "$1" "$2" && xdotool click 1; }

WHITE=ffffff
BLACK=000000
NAVY=000080  # the caption of an active dialog or message box
BLUE=0000ff  # the undo button's arrow while there is a move to take back
# Screen pixels of the 480x240 layout.
NEW_BUTTON=(188 13)     # the toolbar's first button, new game
NEW_OUTLINE=(183 12)    # the black outline of its picture, hidden by the splash
DIALOG_CAPTION=(200 62) # the new-game dialog's caption
DIALOG_OK=(316 69)      # the OK button in that caption
WHITE_ARROW=(112 80)    # inside white's turn arrow (Layout.whiteTurn)
WHITE_BOX=(65 132)      # the middle of white's box of bars (Layout.whiteBox)
LAST_BAR=(81 132)       # the ninth bar of white's box, the piece taken first
ON_THE_WAY=(200 70)     # an empty spot of the board between the outer and middle squares
TARGET=(239 52)         # grid point (3, 0): GridToX(3), GridToY(0)
UNDO_ARROW=(260 11)     # inside the arrow of the toolbar's undo button
SOUND_FACE=(307 5)      # the sound button's face: white dots while on, plain grey while off
GREY=c0c0c0
QUESTION=(90 82)        # the caption of the message box asking to abandon the game
SOUND_SWITCH=(315 13)   # the toolbar's sound button
YES=(198 150)           # its Yes button

# The splash covers the toolbar for four seconds of the game's own clock.
wait_for_toolbar() {
  wait_for 60 shows "${NEW_OUTLINE[@]}" "$BLACK" ||
    fail "the toolbar's new-game button did not appear after the splash"
}

# Starts a game of two people through the toolbar and the new-game dialog.
new_game() {
  click "${NEW_BUTTON[@]}" || fail "xdotool could not click the new-game button"
  wait_for 30 shows "${DIALOG_CAPTION[@]}" "$NAVY" || fail "the new-game dialog did not open"
  # A person on either side is what the dialog offers first.
  click "${DIALOG_OK[@]}" || fail "xdotool could not click OK"
  wait_for 30 shows "${WHITE_ARROW[@]}" "$WHITE" ||
    fail "no game began: white's turn arrow does not show"
}

wait_for_toolbar
echo "splash over: the new-game button shows"
new_game
shows_not "${TARGET[@]}" "$WHITE" || fail "grid point (3, 0) is not empty at the start"
shows_not "${UNDO_ARROW[@]}" "$BLUE" || fail "undo is offered before the first move"
echo "new game: white to move"

# Pressed on white's box, the piece follows the mouse as long as the button is down.
{ mouse_to "${WHITE_BOX[@]}" && xdotool mousedown 1; } || fail "xdotool could not press the button"
{ mouse_to 100 100 && mouse_to 150 80 && mouse_to "${ON_THE_WAY[@]}"; } ||
  fail "xdotool could not move the mouse"
wait_for 30 white_piece_at "${ON_THE_WAY[@]}" ||
  fail "the lifted piece does not follow the mouse (shows $(colour_at "${ON_THE_WAY[@]}"))"
shows_not "${LAST_BAR[@]}" "$WHITE" || fail "the lifted piece is still shown in white's box"
{ mouse_to 220 60 && mouse_to "${TARGET[@]}" && xdotool mouseup 1; } ||
  fail "xdotool could not drop the piece"
# The accepted move can be taken back: the undo button comes alive.
wait_for 30 shows "${UNDO_ARROW[@]}" "$BLUE" || fail "the drop was not taken as a move"
shows_not "${ON_THE_WAY[@]}" "$WHITE" || fail "the lifted piece stayed on its way"
white_piece_at "${TARGET[@]}" ||
  fail "no white piece stands on grid point (3, 0) (shows $(colour_at "${TARGET[@]}"))"
shows_not "${LAST_BAR[@]}" "$WHITE" || fail "white's box still shows nine pieces after the drop"
echo "drag: a white piece stands on grid point (3, 0)"

# A running game is not closed without asking; Yes ends the program.
"$closer" "$window" >/dev/null 2>&1 || fail "the close request could not be sent"
wait_for 30 shows "${QUESTION[@]}" "$NAVY" || fail "closing during a game did not ask first"
running || fail "the program ended before the question was answered"
click "${YES[@]}" || fail "xdotool could not click Yes"
wait_for 60 ended || fail "the program did not end after Yes"
reap "$first"
[ "$code" -eq 0 ] || fail "the program ended with exit code $code after the close request"
echo "close request: asked, Yes, exit code 0"

withdrawn() { [ -z "$(ls -A "$TESSEL_RUNTIME_DIR")" ]; }
withdrawn || fail "the registration outlived the program: $(ls -A "$TESSEL_RUNTIME_DIR")"

# Starts the program again and waits for its window. A command started in the background
# of a script ignores SIGINT from the start, and the program keeps to that; started as
# from a terminal, it takes Ctrl+C.
start_again() {
  env --default-signal=INT "$tessel" >"$work/again.log" 2>&1 &
  first=$!
  wait_for 60 one_window || fail "no window titled \"The Tessel\" appeared when started again"
  window=$(windows)
}

# The registry file holds SoundOn with that value (0 or 1).
stored_sound() { grep -qx "\"SoundOn\"=dword:0000000$1" "$TESSEL_REGISTRY"; }

# Started again with a game running, the sound is switched on the toolbar (from $1 to $2);
# the signal $3 ends the program, with the close question open when $4 is "asking". The
# program ends without a further question, with 128 + the signal's number, keeping the
# sound as switched.
signal_keeps_the_setting() {
  local before=$1 after=$2 signal=$3 asking=$4 face
  stored_sound "$before" || fail "the registry does not hold SoundOn=$before before $signal"
  start_again
  wait_for_toolbar
  new_game
  [ "$after" -eq 1 ] && face=$WHITE || face=$GREY
  click "${SOUND_SWITCH[@]}" || fail "xdotool could not click the sound button"
  wait_for 30 shows "${SOUND_FACE[@]}" "$face" || fail "the sound button did not switch"
  stored_sound "$before" || fail "the switched sound was stored before the program ended"
  if [ "$asking" = asking ]; then
    "$closer" "$window" >/dev/null 2>&1 || fail "the close request could not be sent"
    wait_for 30 shows "${QUESTION[@]}" "$NAVY" || fail "closing during a game did not ask first"
  fi
  kill -"$signal" "$first"
  wait_for 60 ended || fail "the program did not end after $signal"
  reap "$first"
  [ "$code" -eq $((128 + $(kill -l "$signal"))) ] ||
    fail "$signal ended the program with exit code $code"
  ! grep -q "ended by" "$work/again.log" || fail "$signal did not end the program by itself"
  stored_sound "$after" ||
    fail "SoundOn=$after is not in the registry after $signal: $(grep SoundOn "$TESSEL_REGISTRY")"
  withdrawn || fail "the registration outlived $signal: $(ls -A "$TESSEL_RUNTIME_DIR")"
  echo "$signal during a game${asking:+ with the close question open}: exit code $code," \
    "SoundOn=$after kept, registration withdrawn"
}

signal_keeps_the_setting 1 0 INT asking
signal_keeps_the_setting 0 1 TERM ""

start_again
xdotool windowclose "$window" || fail "xdotool could not destroy the window"
wait_for 60 ended || fail "the program did not end when its window was destroyed"
reap "$first"
[ "$code" -eq 1 ] || fail "a destroyed window ended the program with exit code $code"
[ "$(cat "$work/again.log")" = "tessel: the window was destroyed by another program; ending" ] ||
  fail "a destroyed window was not reported in one line"
withdrawn || fail "the registration outlived the window: $(ls -A "$TESSEL_RUNTIME_DIR")"
echo "window destroyed by another program: one line, exit code 1, registration withdrawn"

# The help viewer's title is its help file's, with an en dash beyond ASCII and Latin-1.
help=""
help_window() { xdotool search --onlyvisible --pid "$help" 2>/dev/null | head -n 1; }
has_help_window() { [ -n "$(help_window)" ]; }
help_ended() { ! kill -0 "$help" 2>/dev/null; }
for case in "de:The Tessel – Hilfe" "en:The Tessel – Help"; do
  language=${case%%:*}
  want=${case#*:}
  TESSEL_LANG=$language "$helper" "Tessel Help.htc" >"$work/help.log" 2>&1 &
  help=$!
  first=$help  # ended by the cleanup should the test fail
  wait_for 60 has_help_window || fail "the help viewer ($language) showed no window"
  shown=$(help_window)
  wait_for 30 titled "$shown" "$want" ||
    fail "the help viewer's ($language) name is not \"$want\" in both properties: $(title_of "$shown")"
  kill -TERM "$help"
  wait_for 60 help_ended || fail "the help viewer ($language) did not end after SIGTERM"
  reap "$help"
  [ "$code" -eq 143 ] || fail "SIGTERM ended the help viewer ($language) with exit code $code, not 143"
  echo "help viewer ($language): \"$want\" in WM_NAME and _NET_WM_NAME"
done
echo "PASS"
