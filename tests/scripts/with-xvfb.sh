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

# await NAME PID LOG CHECK...: polls CHECK every 0.1 s for up to 30 s while
# the process PID runs; fails with NAME and its LOG otherwise.
await() {
  name=$1 pid=$2 log=$3
  shift 3
  tries=0
  until "$@"; do
    if ! kill -0 "$pid" 2>/dev/null || [ $tries -ge 300 ]; then
      echo "with-xvfb.sh: $name did not start" >&2
      cat "$log" >&2
      exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
  done
}

await Xvfb $xvfb "$dir/log" grep -q . "$dir/display"
display=$(head -n 1 "$dir/display")
# A window manager announces itself on the root window once it runs.
wm_runs() {
  DISPLAY=":$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
case "${ZMB_XVFB_WM:-}" in
'') ;;
openbox)
  DISPLAY=":$display" openbox --sm-disable >"$dir/wm-log" 2>&1 &
  wm=$!
  await openbox $wm "$dir/wm-log" wm_runs
  ;;
*)
  echo "with-xvfb.sh: unknown window manager $ZMB_XVFB_WM" >&2
  exit 1
  ;;
esac
DISPLAY=":$display" "$@"
