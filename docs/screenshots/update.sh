#!/usr/bin/env bash
# Makes the screenshots in this folder with the headless runner, as a player sees the
# game: the splash, the board after it at three screen sizes, an open menu, a position set
# up by demonstration steps, a game of two people with its dialogs, and the end of a
# computer's game, a fast win entering the best list, the about box and the help viewer;
# and the same menus, dialogs and help in English (TESSEL_LANG=en), named en-*.png.
# Usage: docs/screenshots/update.sh [BUILD-FOLDER]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
runner="${1:-build}/bin/tessel-run"
helpshot="${1:-build}/bin/tessel-help-shot"
if [ ! -x "$runner" ] || [ ! -x "$helpshot" ]; then
  echo "no $runner or $helpshot: build them first" \
    "(cmake --build ${1:-build} --target tessel-run tessel-help-shot)" >&2
  exit 1
fi
out=docs/screenshots
work=$(mktemp -d "${TMPDIR:-/tmp}/tessel-shots-XXXXXX")
trap 'rm -rf "$work"' EXIT
# German unless a run says otherwise, whatever the locale of the caller.
export TESSEL_LANG=de

# run SCRIPT SIZE [FOLDER]: the example at that screen size, its screenshots in FOLDER
# (default $work/SIZE).
run() {
  "$runner" "examples/$1.tessel" --screen "$2" --out "${3:-$work/$2}" >/dev/null
}
run first-look 480x240
run demo-position 240x320
run demo-position 800x480
run demo-position 480x240
run two-players 480x240
run best-list 480x240
TESSEL_SEED=1 run computer-game 480x240

# The English game: the same scripts with the English language component.
TESSEL_LANG=en run first-look 480x240 "$work/en"
TESSEL_LANG=en run two-players 480x240 "$work/en"
TESSEL_LANG=en run best-list 480x240 "$work/en"

cp "$work/480x240/splash.png" "$out/splash.png"
cp "$work/480x240/board.png" "$out/landscape-480x240.png"
cp "$work/240x320/board.png" "$out/portrait-240x320.png"
cp "$work/800x480/board.png" "$out/wide-800x480.png"
cp "$work/480x240/game-menu.png" "$out/menu-open.png"
cp "$work/480x240/position.png" "$out/demo-position-480x240.png"
cp "$work/240x320/position.png" "$out/demo-position-240x320.png"
cp "$work/480x240/new-game.png" "$out/new-game-dialog.png"
cp "$work/480x240/settings.png" "$out/settings-dialog.png"
cp "$work/480x240/lifted.png" "$out/lifted-piece.png"
cp "$work/480x240/row-blinking.png" "$out/row-blinking.png"
cp "$work/480x240/row-closed.png" "$out/row-closed.png"
cp "$work/480x240/game-over.png" "$out/game-over.png"
cp "$work/480x240/name-dialog.png" "$out/name-dialog.png"
cp "$work/480x240/best-list.png" "$out/best-list.png"
cp "$work/480x240/about-box.png" "$out/about-box.png"
cp "$work/480x240/about-credits.png" "$out/about-credits.png"
"$helpshot" "$out/help-viewer.png" 480x240
cp "$work/en/game-menu.png" "$out/en-menu-open.png"
cp "$work/en/new-game.png" "$out/en-new-game-dialog.png"
cp "$work/en/settings.png" "$out/en-settings-dialog.png"
cp "$work/en/best-list.png" "$out/en-best-list.png"
cp "$work/en/about-box.png" "$out/en-about-box.png"
TESSEL_LANG=en "$helpshot" "$out/en-help-viewer.png" 480x240
ls -l "$out"/*.png
