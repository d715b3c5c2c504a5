# Shared by scripts/run and scripts/run-editor (sourced, with SCRIPT set to
# the command's name): the project folder a start works on, the program run
# that passes a close on, and what the program's report log says afterwards.

fail_usage() {
    echo "$SCRIPT: $1" >&2
    echo "usage: $USAGE" >&2
    exit 2
}

# The folder named on the command line, made absolute against the folder the
# command was started in (before the command moves to the repository).
absolute_dir() {
    (cd "$1" && pwd)
}

# Makes the sample's copy $1 from sample/ when it is missing; an existing
# copy is the author's work and is used as it stands. With FRESH=1 an
# existing copy is first renamed to a timestamped sibling and kept.
sample_copy() {
    copy=$1
    if [ "$FRESH" = 1 ] && { [ -e "$copy" ] || [ -L "$copy" ]; }; then
        stamp=$(date +%Y%m%d-%H%M%S)
        aside="$copy-$stamp"
        n=2
        while [ -e "$aside" ] || [ -L "$aside" ]; do
            aside="$copy-$stamp-$n"
            n=$((n + 1))
        done
        mv "$copy" "$aside"
        echo "$SCRIPT: the old copy is kept as $aside"
    fi
    if [ ! -e "$copy" ] && [ ! -L "$copy" ]; then
        # Copied beside it and renamed when whole, so that a copy broken off
        # halfway is never taken for the project.
        mkdir -p "$(dirname "$copy")"
        partial=$(mktemp -d "$copy.partial.XXXXXX")
        cp -R sample/. "$partial/"
        mv "$partial" "$copy"
        echo "$SCRIPT: copied sample/ to $copy"
    fi
    [ -d "$copy" ] || { echo "$SCRIPT: $copy is no folder" >&2; exit 1; }
}

# Runs "$@" and sets STATUS to its exit status. A TERM, HUP or INT the
# command receives is passed on to the program as TERM, which closes it as a
# closed window does, and the command then waits for it to end.
run_program() {
    "$@" &
    child=$!
    trap 'kill -TERM "$child" 2>/dev/null || true' TERM HUP INT
    STATUS=0
    wait "$child" || STATUS=$?
    while [ "$STATUS" -gt 128 ] && kill -0 "$child" 2>/dev/null; do
        STATUS=0
        wait "$child" || STATUS=$?
    done
    trap - TERM HUP INT
}

# A file stamped now, to tell a report log written by this start from one
# left by an earlier start (a program that fails early writes none).
start_stamp() {
    STAMP=$(mktemp "${TMPDIR:-/tmp}/start-stamp.XXXXXX")
}

# True when the file $1 was written by this start (the stamp is no newer).
written_this_start() {
    [ -f "$1" ] && [ -z "$(find "$STAMP" -newer "$1")" ]
}

# What the report log $2 of the program $1 says beyond its version and
# environment lines (and the window harness's own steps), written to
# standard error; then ends the command with the program's exit status.
# After a clean end the message boxes are left out: the person saw and
# answered them (or the headless run's hook did), the exit question among
# them.
finish() {
    program=$1
    log="$(pwd)/$2"
    lines=""
    fresh_log=0
    if written_this_start "$log"; then
        fresh_log=1
        lines=$(awk -v boxes="$([ "$STATUS" -eq 0 ] && echo 0 || echo 1)" '
            in_box { if (/ -> [a-z]+$/) in_box = 0; if (!boxes) next; print; next }
            /^MessageBox \[/ { if (!/ -> [a-z]+$/) in_box = 1; if (!boxes) next; print; next }
            /^(App|OS|CPU|Mem Total|Mem Free|Vir Total|Vir Free|HD Free|Mode|Bpp) : / || /^Device / { next }
            /^UiHarness: / && !/^UiHarness: failed/ { next }
            { print }' "$log")
    fi
    rm -f "$STAMP"
    if [ "$STATUS" -ne 0 ]; then
        echo "$SCRIPT: the $program failed (exit status $STATUS)" >&2
        [ "$fresh_log" = 1 ] || echo "$SCRIPT: it wrote no report log ($log)" >&2
    fi
    if [ -n "$lines" ]; then
        echo "$SCRIPT: the $program's report log $log says:" >&2
        printf '%s\n' "$lines" | sed 's/^/    /' >&2
    fi
    exit "$STATUS"
}
