#!/usr/bin/env bash
# Runs a test program on a real X server with a real window manager, for what
# the offscreen platform cannot show: placement, full screen, active windows,
# the program quitting. Exits 77 (skipped) when Xvfb or openbox is missing.
set -u
for tool in Xvfb openbox; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (apt-get install xvfb openbox)"
    exit 77
  fi
done

dir=$(mktemp -d)
trap 'kill "$wm" "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT

# -displayfd picks a free display number, so tests can run side by side.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.05; done
if [ ! -s "$dir/display" ]; then
  echo "Xvfb did not start:"; cat "$dir/xvfb.log"; exit 1
fi
export DISPLAY=":$(cat "$dir/display")"
export QT_QPA_PLATFORM=xcb

HOME="$dir" openbox --sm-disable >"$dir/wm.log" 2>&1 &
wm=$!
# The window manager is up once it owns the screen's manager selection. A
# loaded machine can take seconds; a test run without one would only fail
# later on unframed windows, far from the cause.
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for _ in $(seq 600); do
  wm_up && break
  kill -0 "$wm" 2>/dev/null || break
  sleep 0.05
done
if ! wm_up; then
  echo "openbox did not take the screen:"; cat "$dir/wm.log"; exit 1
fi

"$@"
rc=$?
if [ "$rc" -ne 0 ]; then
  kill -0 "$wm" 2>/dev/null || echo "openbox is no longer running"
  if [ -s "$dir/wm.log" ]; then echo "openbox said:"; cat "$dir/wm.log"; fi
fi
exit "$rc"
