#!/bin/sh
# Runs a command under a window manager (openbox) on the display $DISPLAY
# names, as a person's desktop has one: with-openbox.sh cmd...
# Used inside with-xvfb.sh, so each run has a display and a manager of its own.
set -u
dir=$(mktemp -d)
openbox --sm-disable >"$dir/log" 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null; wait $wm 2>/dev/null; rm -rf "$dir"' EXIT
trap 'exit 143' INT TERM
# The manager is up once the root window names its check window.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  if ! kill -0 $wm 2>/dev/null || [ $tries -ge 300 ]; then
    echo "with-openbox.sh: openbox did not start" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.1
done
"$@"
