#!/bin/sh
# scripts/run, scripts/run-editor and scripts/deps on a scratch copy of the
# repository's scripts and sample, with the programs already built
# (ZMB_NO_BUILD=1: the scripts check the packages but build nothing).
# Usage: start-scripts.sh SOURCE_DIR BUILD_DIR (BUILD_DIR holds the built
# programs/game/game and programs/editor/editor).
set -eu
src=$1
built=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -R "$src/scripts" "$src/sample" "$scratch/"
mkdir -p "$scratch/build/programs/game" "$scratch/build/programs/editor"
ln -s "$built/programs/game/game" "$scratch/build/programs/game/game"
ln -s "$built/programs/editor/editor" "$scratch/build/programs/editor/editor"
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime" ZMB_NO_BUILD=1
unset DISPLAY WAYLAND_DISPLAY BUILD_DIR
fails=0
fail() { echo "start-scripts: FAIL: $*" >&2; fails=$((fails + 1)); }
out="$scratch/out.txt"
# run NAME EXPECTED_STATUS COMMAND...: runs the command, its output in $out.
run() {
    name=$1 want=$2
    shift 2
    got=0
    "$@" >"$out" 2>&1 || got=$?
    if [ "$got" != "$want" ]; then
        fail "$name: exit status $got, expected $want; output:"
        sed 's/^/    /' "$out" >&2
    fi
}
says() { grep -qF -- "$2" "$out" || { fail "$1: output lacks \"$2\":"; sed 's/^/    /' "$out" >&2; }; }
same() { cmp -s "$2" "$3" || fail "$1: $2 differs from $3"; }

stage=data/stg4/c01-1.stg4_441
other=data/stg4/c02-1.stg4_441
cd "$scratch"

# --- The sample's copies are made once and kept ---------------------------
for script in run-editor run; do
    copy="build/$script-sample"
    [ "$script" = run ] && copy=build/run-sample
    run "$script first start" 0 scripts/$script
    says "$script first start" "copied sample/ to"
    [ -s "$copy/screenshot.png" ] || fail "$script: no screenshot in $copy"
    # The author's work: a stage painted over, a file of their own, a save.
    cp "sample/$other" "$copy/$stage"
    echo mine > "$copy/user_data/mine.txt"
    run "$script second start" 0 scripts/$script
    grep -qF "copied sample/" "$out" && fail "$script second start copied the sample again"
    same "$script second start" "$copy/$stage" "sample/$other"
    [ -f "$copy/user_data/mine.txt" ] || fail "$script second start lost user_data/mine.txt"
    # Starting again from the sample is asked for, and the old copy kept.
    run "$script --fresh" 0 scripts/$script --fresh
    says "$script --fresh" "the old copy is kept as"
    aside=$(sed -n 's/.*the old copy is kept as //p' "$out")
    case $aside in "$scratch/$copy-"*) ;; *) fail "$script --fresh kept the copy as '$aside'" ;; esac
    same "$script --fresh, the old copy" "$aside/$stage" "sample/$other"
    [ -f "$aside/user_data/mine.txt" ] || fail "$script --fresh: the old copy lost user_data/mine.txt"
    same "$script --fresh, the new copy" "$copy/$stage" "sample/$stage"
done
[ -L build/run-editor-sample/game ] || fail "run-editor linked no game into its copy"

# --- A project folder of the author's own ---------------------------------
mkdir -p elsewhere
cp -R sample mine
cp "sample/$other" "mine/$stage"
(cd elsewhere && run "run-editor DIR" 0 ../scripts/run-editor ../mine)
[ -s mine/Report_Editor.txt ] || fail "run-editor DIR: the editor did not start in the folder"
[ -L mine/game ] || fail "run-editor DIR linked no game for test play"
[ ! -e mine/screenshot.png ] || fail "run-editor DIR wrote its picture into the author's folder"
same "run-editor DIR" "mine/$stage" "sample/$other"
(cd elsewhere && run "run DIR STAGE" 0 ../scripts/run ../mine "$stage")
[ -s mine/Report_Game.txt ] || fail "run DIR STAGE: the game did not start in the folder"
grep -q 読み込みに失敗 mine/Report_Game.txt && fail "run DIR STAGE: the stage did not load: $(cat mine/Report_Game.txt)"
# The stage's whole path, as a shell completes it, plays the same stage.
run "run DIR /DIR/STAGE" 0 scripts/run mine "$(pwd)/mine/$stage"
grep -q 読み込みに失敗 mine/Report_Game.txt && fail "run DIR /DIR/STAGE: the stage did not load: $(cat mine/Report_Game.txt)"
# A stage that does not load is no failed start: the title starts and the
# command shows the game's message.
run "run DIR with a stage that is not there" 0 scripts/run mine data/stg4/none.stg4_441
says "run DIR with a stage that is not there" "「data/stg4/none.stg4_441」の読み込みに失敗しました！"
run "run-editor with a folder that is not there" 2 scripts/run-editor nothere
says "run-editor with a folder that is not there" "no folder nothere"
run "run --fresh DIR" 2 scripts/run --fresh mine
run "run with an unknown option" 2 scripts/run --frsh

# --- What the program's end says -----------------------------------------
# Stand-in programs: the command passes their exit status on and prints
# what their report log says beyond its start-up lines (the message boxes
# only after a failure: the person answered them), never an older log's.
mkdir -p stub/programs/game
stub=stub/programs/game/game
log_lines='App : ver 441\nOS : Linux\nHD Free : 1MB\nThe stand-in failed here\nMessageBox [エラー] two\nlines -> ok\n'
# Each case: exit status|report log written or none|texts the output has|texts
# it has not (an underscore stands for a space).
set -f
while IFS='|' read -r status writes expected absent; do
    name="a game that ends with $status, its log $writes"
    case $writes in
    written) printf '#!/bin/sh\nprintf "%s" > Report_Game.txt\nexit %s\n' "$log_lines" "$status" > "$stub" ;;
    none) printf '#!/bin/sh\nexit %s\n' "$status" > "$stub" ;;
    esac
    chmod +x "$stub"
    run "$name" "$status" env BUILD_DIR=stub scripts/run mine
    for text in $expected; do says "$name" "$(echo "$text" | tr _ ' ')"; done
    for text in $absent; do
        grep -qF -- "$(echo "$text" | tr _ ' ')" "$out" && fail "$name: the output has \"$text\""
    done
done <<CASES
3|written|the_game_failed_(exit_status_3) The_stand-in_failed_here MessageBox_[エラー]_two lines_->_ok|HD_Free
0|written|The_stand-in_failed_here|HD_Free MessageBox lines_->_ok failed_(exit
1|none|the_game_failed_(exit_status_1) it_wrote_no_report_log|The_stand-in_failed_here
CASES
set +f
# A close of the command closes the program and waits for it.
cat > "$stub" <<'STUB'
#!/bin/sh
trap 'echo closed > closed.txt; exit 0' TERM
echo $$ > started.txt
while :; do sleep 0.05; done
STUB
rm -f mine/started.txt mine/closed.txt
BUILD_DIR=stub scripts/run mine >"$out" 2>&1 &
cmd=$!
# (A bound on the wait, not a time limit: the stand-in starts at once.)
tries=0
until [ -s mine/started.txt ] || [ "$tries" -ge 600 ]; do sleep 0.05; tries=$((tries + 1)); done
kill -TERM "$cmd"
wait "$cmd" || true
if [ -s mine/started.txt ]; then
    [ -f mine/closed.txt ] || fail "a close of scripts/run did not reach the game"
    if kill -0 "$(cat mine/started.txt)" 2>/dev/null; then
        fail "the game outlived scripts/run"
        kill "$(cat mine/started.txt)"
    fi
else
    fail "scripts/run DIR did not start the game in DIR"
fi

# --- scripts/deps without Debian's package tools ---------------------------
# A PATH with every program of this one but dpkg-query and apt-get.
mkdir farm
for dir in $(printf '%s' "$PATH" | tr ':' ' '); do
    if [ -d "$dir" ]; then ln -s "$dir"/* farm/ 2>/dev/null || true; fi
done
rm -f farm/dpkg-query farm/apt-get farm/dpkg farm/apt
farm="$scratch/farm"
run "deps with everything there" 0 env PATH="$farm" sh scripts/deps
# And the scripts go on to start the program.
run "run with everything there" 0 env PATH="$farm" scripts/run
says "run with everything there" "screenshot written to"
# A pkg-config that knows no fluidsynth.
mkdir nofluid
cat > nofluid/pkg-config <<STUB
#!/bin/sh
for a; do [ "\$a" = fluidsynth ] && exit 1; done
exec "$farm/pkg-config" "\$@"
STUB
chmod +x nofluid/pkg-config
mkdir noxdotool
for f in farm/*; do [ "${f##*/}" = xdotool ] || ln -s "$(readlink "$f")" noxdotool/; done
while read -r case_name path soundfont expected; do
    run "deps, $case_name" 1 env PATH="$path" ZMB_SOUNDFONT="$soundfont" sh scripts/deps
    says "deps, $case_name" "$expected"
done <<CASES
no-fluidsynth $scratch/nofluid:$farm /usr/share/sounds/sf2/TimGM6mb.sf2 pkg-config module fluidsynth
no-xdotool $scratch/noxdotool /usr/share/sounds/sf2/TimGM6mb.sf2 program xdotool
no-soundfont $farm $scratch/none.sf2 SoundFont $scratch/none.sf2
CASES
run "run with a library missing" 1 env PATH="$scratch/nofluid:$farm" scripts/run
says "run with a library missing" "pkg-config module fluidsynth"

[ "$fails" -eq 0 ] || { echo "start-scripts: $fails failed" >&2; exit 1; }
echo "start-scripts: ok"
