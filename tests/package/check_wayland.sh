#!/usr/bin/env bash
# Under a Wayland desktop the program must ask Qt for xcb (XWayland) unless a platform was
# chosen. Run with a Wayland display named and no X display, the program's choice shows in the
# plugins the loader maps: xcb's is tried (and cannot connect), and Wayland's, which Qt would
# try first in a Wayland session, is never loaded. A platform given by the user is kept.
#
#   check_wayland.sh PROGRAM
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

(cd "$work" && env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=bogus XDG_SESSION_TYPE=wayland \
    LD_DEBUG=files LD_DEBUG_OUTPUT="$work/ld" timeout -s KILL 20 "$program" >"$work/wayland.txt" 2>&1)
status=$?
cat "$work/wayland.txt"
[ "$status" -eq 1 ] || fail "expected the program to give up without an X display, status $status"
grep -qh 'file=.*/platforms/libqxcb\.so .*dynamically loaded' "$work"/ld.* || fail "xcb was not tried"
grep -qh 'file=.*/platforms/libqwayland' "$work"/ld.* && fail "Wayland was asked for"
grep -q 'XWayland display' "$work/wayland.txt" || fail "the program does not say it looked for XWayland"

(cd "$work" && env -u DISPLAY WAYLAND_DISPLAY=bogus QT_QPA_PLATFORM=offscreen \
    timeout -s TERM 3 "$program" >"$work/offscreen.txt" 2>&1)
status=$?
[ "$status" -eq 124 ] || { cat "$work/offscreen.txt"; fail "with QT_QPA_PLATFORM=offscreen the program ended by itself with $status"; }

[ "$failures" -eq 0 ] || exit 1
echo "all checks passed"
