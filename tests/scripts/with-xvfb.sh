#!/bin/sh
# Runs a command on a virtual X display of its own: with-xvfb.sh WxHxD cmd...
# Xvfb picks a free display number itself and writes it to a pipe (-displayfd),
# so any number of these run side by side without racing for a number.
set -u
screen=$1
shift
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" >"$dir/log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$dir"' EXIT
trap 'exit 143' INT TERM
tries=0
until grep -q . "$dir/display"; do
  if ! kill -0 $xvfb 2>/dev/null || [ $tries -ge 300 ]; then
    echo "with-xvfb.sh: Xvfb did not start" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.1
done
display=$(head -n 1 "$dir/display")
DISPLAY=":$display" "$@"
