#!/bin/sh
# A newcomer's first runs, into a build folder that does not exist yet:
# scripts/run-editor builds the editor and the game its test play starts,
# links the game beside the project copy and pictures the sample's first
# stage; scripts/run then plays the sample headless to its title. Neither
# builds a test or a benchmark. Usage: first-run.sh SOURCE_DIR BUILD_DIR
# (BUILD_DIR relative to SOURCE_DIR, as the scripts take it).
set -eu
root=$1
dir=$2
cd "$root"
rm -rf "$dir"
# The scripts' output is kept inside the new folder.
mkdir -p "$dir"
# Headless, whatever the caller's session has.
unset DISPLAY WAYLAND_DISPLAY
# It links what the test run compiled (the compiler cache has every object),
# beside the other tests.
export BUILD_DIR="$dir" JOBS="${JOBS:-2}"
fail() { echo "first-run: $*" >&2; exit 1; }
# No test or benchmark program, no object of one.
only_programs() {
    built=$(find "$dir/tests" "$dir/bench" -type f \( -name '*.o' -o -perm -u+x \) 2>/dev/null | head -5)
    [ -z "$built" ] || fail "$1 built tests or benchmarks: $built"
}

scripts/run-editor > "$dir/run-editor.log" 2>&1 || { cat "$dir/run-editor.log"; fail "scripts/run-editor failed"; }
[ -x "$dir/programs/editor/editor" ] || fail "scripts/run-editor did not build the editor"
# Test play (F5, F7) starts the game linked beside the project copy.
[ -x "$dir/run-editor-sample/game" ] || fail "scripts/run-editor left no game for test play"
only_programs scripts/run-editor
shot="$dir/run-editor-sample/screenshot.png"
[ -s "$shot" ] || fail "no screenshot of the stage editor window"
if grep -q "UiHarness: failed" "$dir/run-editor-sample/Report_Editor.txt"; then
    fail "the headless editor run failed: $(cat "$dir/run-editor-sample/Report_Editor.txt")"
fi
# The view shows a stage: well lit, not the black of an empty window.
mean=$(convert "$shot" -crop 600x380+10+60 -colorspace Gray -format '%[fx:int(mean*1000)]' info:)
[ "$mean" -gt 20 ] || fail "the stage editor window shows no stage (brightness $mean/1000)"

# scripts/run builds the game alone: the editor, taken away, stays away.
rm "$dir/programs/editor/editor"
scripts/run > "$dir/run.log" 2>&1 || { cat "$dir/run.log"; fail "scripts/run failed"; }
[ -x "$dir/programs/game/game" ] || fail "scripts/run did not build the game"
[ ! -e "$dir/programs/editor/editor" ] || fail "scripts/run built the editor"
only_programs scripts/run
[ -s "$dir/run-sample/screenshot.png" ] || fail "no screenshot of the game's title"

echo "first-run: ok"
