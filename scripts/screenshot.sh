#!/usr/bin/env bash
# screenshot.sh PROGRAM OUTPUT.png: starts PROGRAM on its own Xvfb with openbox, waits until
# its main window and the instructions window are up, saves a screenshot and ends everything.
set -euo pipefail
PROGRAM="$1"
OUT="$2"
work="$(mktemp -d)"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start." >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5
QT_QPA_PLATFORM=xcb "$PROGRAM" &
prog=$!
pids+=($prog)
for _ in $(seq 150); do
  xdotool search --name '^Instructions for Settings utility$' >/dev/null 2>&1 && break
  kill -0 "$prog" 2>/dev/null || { echo "The program ended early." >&2; exit 1; }
  sleep 0.1
done
sleep 0.5
import -window root "$OUT"
echo "Screenshot saved to $OUT"
