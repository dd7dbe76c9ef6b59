#!/usr/bin/env bash
# The game installed into a fresh prefix by cmake --install, as a player gets it:
#  - exactly the player's files: the program with its link in bin, the language components,
#    the help viewer and help file, the desktop entry, the metainfo and the icons (further
#    translations in lang/<code>/ are allowed; no tool, test or benchmark);
#  - the desktop entry passes desktop-file-validate, the metainfo appstreamcli validate;
#  - the desktop entry's Exec names the installed program by its absolute path (the
#    prefix's bin need not be on PATH), quoted as the format asks under a prefix with
#    reserved characters;
#  - every pixel icon is a PNG of its size, none larger than twice the 32-pixel icon, and
#    the scalable icon is well-formed XML with an SVG root;
#  - the installed program, started through bin/Tessel on a virtual X display, opens its
#    main window (it does so only after loading its language component; otherwise it
#    shows the error box "Can't load library file TesselLangComp.dll") and keeps running;
#  - the installed help viewer opens the installed help file (its window then bears the
#    file's title, not the bare "Hilfe" of a file not found);
#  - both end by themselves on SIGTERM with exit code 143 (128 + the signal's number), their
#    leaks checked (only the system's D-Bus library is excused);
#  - the uninstall target removes every installed file.
# Usage: install_test.sh BUILD APP-ID LIBRARY-DIR BIN-DIR DATA-DIR "ICON-SIZES"
# Exit 77 (skipped) only when Xvfb is missing.
set -uo pipefail
build=$1
app_id=$2
libdir=$3
bindir=$4
datadir=$5
read -r -a sizes <<<"${6//;/ }"  # a CMake list: sizes separated by ;
here=$(cd "$(dirname "$0")" && pwd)

. "$here/../support/xvfb.sh"
require_xvfb

work=$(mktemp -d "${TMPDIR:-/tmp}/tessel-install-XXXXXX")
prefix="$work/prefix"
xvfb=""
running_pids=()
cleanup() {
  for pid in "${running_pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for log in install game help uninstall xvfb; do
    [ -s "$work/$log.log" ] && sed "s/^/  $log: /" "$work/$log.log"
  done
  exit 1
}

# The one program a desktop entry's Exec line starts, as the desktop reads it: the value's
# escapes (\s \n \t \r \\), then the arguments, split at spaces, each plain or in double
# quotes (inside which \" \` \$ \\ stand for the character), %% for a percent sign. Prints
# it; fails with the reason when the line holds more or less than one argument, a field
# code, or a reserved character outside quotes.
desktop_exec() {
  local line value="" raw="" arg="" args=() quoted=0 have=0 i c
  local reserved="'\\><~|&;\$*?#()\`"
  line=$(grep -m1 '^Exec=' "$1") || { echo "no Exec line"; return 1; }
  line=${line#Exec=}
  for ((i = 0; i < ${#line}; i++)); do
    c=${line:i:1}
    if [ "$c" = '\' ]; then
      i=$((i + 1))
      case "${line:i:1}" in
        s) c=' ' ;; n) c=$'\n' ;; t) c=$'\t' ;; r) c=$'\r' ;; '\') c='\' ;;
        *) echo "the escape \\${line:i:1}"; return 1 ;;
      esac
    fi
    raw+=$c
  done
  for ((i = 0; i < ${#raw}; i++)); do
    c=${raw:i:1}
    if [ "$c" = % ]; then
      i=$((i + 1))
      [ "${raw:i:1}" = % ] || { echo "the field code %${raw:i:1}"; return 1; }
      arg+=%
      have=1
    elif ((quoted)); then
      case "$c" in
        '"') quoted=0 ;;
        '\')
          i=$((i + 1))
          c=${raw:i:1}
          case "$c" in
            '"' | '`' | '$' | '\') arg+=$c ;;
            *) echo "the quoted escape \\$c"; return 1 ;;
          esac ;;
        *) arg+=$c ;;
      esac
    elif [ "$c" = '"' ]; then
      quoted=1
      have=1
    elif [ "$c" = ' ' ]; then
      ((have)) && args+=("$arg")
      arg=""
      have=0
    elif [[ "$reserved" == *"$c"* || "$c" == $'\t' || "$c" == $'\n' ]]; then
      echo "the reserved character $c outside quotes"
      return 1
    else
      arg+=$c
      have=1
    fi
  done
  ((quoted)) && { echo "an unclosed quote"; return 1; }
  ((have)) && args+=("$arg")
  [ "${#args[@]}" -eq 1 ] || { echo "${#args[@]} arguments"; return 1; }
  printf '%s' "${args[0]}"
}

for tool in xdotool desktop-file-validate appstreamcli od; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (scripts/deps test installs it)"
done

# --- Install --------------------------------------------------------------------------
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install failed"
echo "installed into $prefix"

expected=(
  "$bindir/Tessel"
  "$libdir/Tessel"
  "$libdir/TesselLangComp.dll"
  "$libdir/lang/en/TesselLangComp.dll"
  "$libdir/tessel-help"
  "$libdir/Tessel Help.htc"
  "$datadir/applications/$app_id.desktop"
  "$datadir/metainfo/$app_id.metainfo.xml"
  "$datadir/doc/tessel/copyright"
  "$datadir/icons/hicolor/scalable/apps/$app_id.svg"
)
for size in "${sizes[@]}"; do
  expected+=("$datadir/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
[ "${#sizes[@]}" -ge 6 ] || fail "only ${#sizes[@]} icon sizes: ${sizes[*]}"

# Every expected file is there.
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
# Nothing else, but for the translations of the language component and the help.
installed=$(cd "$prefix" && find . \( -type f -o -type l \) -printf '%P\n' | sort)
while IFS= read -r file; do
  for known in "${expected[@]}"; do
    [ "$file" = "$known" ] && continue 2
  done
  case "$file" in
    "$libdir"/lang/*/TesselLangComp.dll | "$libdir/lang/"*"/Tessel Help.htc")
      [[ "$file" == "$libdir"/lang/*/*/* ]] || continue ;;
  esac
  fail "installed, but not a player's file: $file"
done <<<"$installed"
# The manifest, which the uninstall target reads, lists exactly the installed files.
manifest=$(sed "s|^$prefix/||" "$build/install_manifest.txt" | sort)
[ "$manifest" = "$installed" ] ||
  fail "install_manifest.txt differs from the installed files: $(diff <(echo "$manifest") <(echo "$installed"))"
echo "files: $(echo "$installed" | wc -l), each expected one present, no other"

# The command is a relative link to the program beside its libraries.
[ -L "$prefix/$bindir/Tessel" ] || fail "$bindir/Tessel is not a link"
[ "$(readlink -f "$prefix/$bindir/Tessel")" = "$(readlink -f "$prefix/$libdir/Tessel")" ] ||
  fail "$bindir/Tessel points to $(readlink "$prefix/$bindir/Tessel"), not $libdir/Tessel"
[ "$(readlink "$prefix/$bindir/Tessel")" = "${prefix}/${libdir}/Tessel" ] &&
  fail "$bindir/Tessel is an absolute link; it breaks when the prefix moves"
for program in "$libdir/Tessel" "$libdir/tessel-help"; do
  [ -x "$prefix/$program" ] || fail "$program is not executable"
done

# --- Desktop entry and metainfo ---------------------------------------------------------
desktop="$prefix/$datadir/applications/$app_id.desktop"
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate reports: $out"
echo "desktop-file-validate: no complaints"
for line in "Type=Application" "Name=The Tessel" "Icon=$app_id" "Terminal=false" \
            "Categories=Game;BoardGame;"; do
  grep -qxF "$line" "$desktop" || fail "the desktop entry lacks the line $line"
done
program=$(desktop_exec "$desktop") || fail "the desktop entry's Exec is not one program: $program"
[ "$program" = "$prefix/$bindir/Tessel" ] || fail "the desktop entry's Exec names $program"
[ -f "$program" ] && [ -x "$program" ] || fail "the desktop entry's Exec $program is no program"
echo "desktop entry: Exec=$program"
grep -q '^Comment=.' "$desktop" || fail "the desktop entry has no English comment"
grep -q '^Comment\[de\]=.' "$desktop" || fail "the desktop entry has no German comment"

metainfo="$prefix/$datadir/metainfo/$app_id.metainfo.xml"
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
echo "appstreamcli validate: $(echo "$out" | tr '\n' ' ')"
for element in "<id>$app_id</id>" "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
               "<binary>Tessel</binary>" '<content_rating type="oars-1.1"/>' \
               '<summary xml:lang="de">' '<p xml:lang="de">' \
               '<project_license>GPL-3.0-or-later</project_license>'; do
  grep -qF "$element" "$metainfo" || fail "the metainfo lacks $element"
done
grep -q '@[A-Z_]*@' "$metainfo" && fail "the metainfo has an unfilled placeholder"

# --- Icons --------------------------------------------------------------------------------
for size in "${sizes[@]}"; do
  [ "$size" -le 64 ] || fail "a ${size}x${size} pixel icon only magnifies the 32-pixel one"
done
svg="$prefix/$datadir/icons/hicolor/scalable/apps/$app_id.svg"
# After the XML declaration and comments, the root is an svg element in the SVG namespace,
# and it closes the file.
svg_text=$(tr '\n' ' ' <"$svg")
root='^<\?xml [^>]*\?>[[:space:]]*(<!--([^-]|-[^-])*-->[[:space:]]*)*<svg[[:space:]][^>]*'
root+='xmlns="http://www.w3.org/2000/svg"'
[[ "$svg_text" =~ $root ]] && [[ "$svg_text" =~ \</svg\>[[:space:]]*$ ]] ||
  fail "the scalable icon's root is not an SVG element"
for size in "${sizes[@]}"; do
  icon="$prefix/$datadir/icons/hicolor/${size}x${size}/apps/$app_id.png"
  # Signature, then the IHDR chunk: width and height as 4-byte big-endian numbers.
  read -r -a head <<<"$(od -An -tu1 -N24 "$icon" | tr '\n' ' ')"
  [ "${head[*]:0:8}" = "137 80 78 71 13 10 26 10" ] || fail "$icon is not a PNG"
  [ "${head[*]:12:4}" = "73 72 68 82" ] || fail "$icon does not begin with IHDR"
  width=$(((head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19]))
  height=$(((head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23]))
  [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] ||
    fail "the ${size}x${size} icon is ${width}x${height}"
done
echo "icons: ${sizes[*]}, each of its size, and the scalable one"

# --- The installed programs on a virtual display -----------------------------------------
start_xvfb
export TESSEL_REGISTRY="$work/registry"
export TESSEL_SCREEN=480x240
export SDL_AUDIODRIVER=dummy
# German, the language of the component and help file beside the programs.
unset LC_ALL LC_MESSAGES LANGUAGE TESSEL_LANG
export LANG=de_DE.UTF-8
# The system's D-Bus library keeps a little memory to the end; only it is excused.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0:suppressions=$here/../e2e/lsan.supp"
cd "$work" || fail "cannot enter $work"

window_named() { xdotool search --name "$1" 2>/dev/null | grep -q .; }
alive() { kill -0 "$1" 2>/dev/null; }
game_shown() { window_named '^The Tessel$' || window_named '^Error$' || ! alive "$game"; }

started=$SECONDS
"$prefix/$bindir/Tessel" >"$work/game.log" 2>&1 &
game=$!
running_pids+=("$game")
wait_for 25 game_shown || fail "the installed program showed no window"
window_named '^Error$' && fail "the installed program shows an error box (Can't load library file TesselLangComp.dll?)"
alive "$game" || fail "the installed program ended before showing its window"
window_named '^The Tessel$' || fail "the installed program's main window is missing"
# Still running 5 s after its start: it did not end with an error.
while [ $((SECONDS - started)) -lt 6 ]; do sleep 0.2; done
alive "$game" || fail "the installed program ended"
window_named '^Error$' && fail "the installed program shows an error box"
grep -q "Can't load" "$work/game.log" && fail "the installed program could not load something"
echo "the installed program runs with its language component"

# SIGTERM ends the session: the program ends by itself with exit code 128 + 15.
ends_on_sigterm() {
  kill -TERM "$1" 2>/dev/null
  wait_for 30 eval "! alive $1" || fail "$2 did not end after SIGTERM"
  wait "$1"
  local code=$?
  [ "$code" -eq 143 ] || fail "$2 ended with exit code $code after SIGTERM"
}
ends_on_sigterm "$game" "the installed program"
echo "the installed program ends on SIGTERM with exit code 143"

[ -f "$prefix/$libdir/Tessel Help.htc" ] || fail "no help file beside the help viewer"
help_shown() { window_named '^The Tessel.*Hilfe$' || window_named '^Hilfe$' || ! alive "$help"; }
"$prefix/$libdir/tessel-help" "Tessel Help.htc" >"$work/help.log" 2>&1 &
help=$!
running_pids+=("$help")
wait_for 25 help_shown || fail "the installed help viewer showed no window"
alive "$help" || fail "the installed help viewer ended"
window_named '^The Tessel.*Hilfe$' || fail "the installed help viewer did not find its help file"
echo "the installed help viewer shows the installed help file"
ends_on_sigterm "$help" "the installed help viewer"
echo "the installed help viewer ends on SIGTERM with exit code 143"

# --- Uninstall -------------------------------------------------------------------------------
cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 || fail "the uninstall target failed"
left=$(find "$prefix" \( -type f -o -type l \) -printf '%P\n')
[ -z "$left" ] || fail "left after uninstall: $left"
[ -e "$prefix/$libdir" ] && fail "the folder $libdir is left after uninstall"
echo "uninstall: no file left"

# --- A prefix with characters that the Exec line reserves ----------------------------------
odd="$work/Spiele & \"Mühle\" \$HOME's \`100%\`"
cmake --install "$build" --prefix "$odd" >"$work/install.log" 2>&1 || fail "cmake --install into $odd failed"
desktop="$odd/$datadir/applications/$app_id.desktop"
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate under $odd: $out"
[ -z "$out" ] || fail "desktop-file-validate under $odd reports: $out"
program=$(desktop_exec "$desktop") || fail "under $odd the Exec is not one program: $program"
[ "$program" = "$odd/$bindir/Tessel" ] || fail "under $odd the Exec names $program"
[ -x "$program" ] || fail "under $odd the Exec's $program is no program"
echo "desktop entry under a prefix with reserved characters: $(grep '^Exec=' "$desktop")"
cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 || fail "the uninstall target failed"
left=$(find "$odd" \( -type f -o -type l \) -printf '%P\n')
[ -z "$left" ] || fail "left after uninstall: $left"
exit 0
