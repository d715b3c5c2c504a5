#!/bin/sh
# Runs a command on a virtual X display of its own: with-xvfb.sh WxHxD cmd...
# Xvfb picks a free display number itself and writes it to a pipe (-displayfd),
# so any number of these run side by side without racing for a number.
# ZMB_XVFB_WM=openbox runs that window manager on the display first and
# starts the command once it manages the screen.
set -u
screen=$1
shift
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" >"$dir/log" 2>&1 &
xvfb=$!
wm=
trap 'if [ -n "$wm" ]; then kill $wm 2>/dev/null; wait $wm 2>/dev/null; fi; kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$dir"' EXIT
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
case "${ZMB_XVFB_WM:-}" in
'') ;;
openbox)
  DISPLAY=":$display" openbox --sm-disable >"$dir/wm-log" 2>&1 &
  wm=$!
  # A window manager announces itself on the root window once it runs.
  tries=0
  until DISPLAY=":$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    if ! kill -0 $wm 2>/dev/null || [ $tries -ge 300 ]; then
      echo "with-xvfb.sh: openbox did not start" >&2
      cat "$dir/wm-log" >&2
      exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
  done
  ;;
*)
  echo "with-xvfb.sh: unknown window manager $ZMB_XVFB_WM" >&2
  exit 1
  ;;
esac
DISPLAY=":$display" "$@"
