#!/bin/bash
# Runs a command on a private X server (Xvfb, no window manager) and ends the server after it:
# for unit tests whose result depends on what an X server does with them, such as drawing text.
# usage: on_xvfb.sh COMMAND [ARG...]
set -u
dir=$(mktemp -d)
mkfifo "$dir/display"
# Xvfb picks a free display itself and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
if ! read -r -t 20 number <"$dir/display" || [ -z "$number" ]; then
  echo "on_xvfb.sh: Xvfb did not start" >&2
  exit 1
fi
DISPLAY=":$number" QT_QPA_PLATFORM=xcb "$@"
