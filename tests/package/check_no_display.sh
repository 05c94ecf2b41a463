#!/usr/bin/env bash
# Started where no display can be opened, the program ends with exit status 1 and one line on
# standard error that says it needs a graphical display and which one it tried; never Qt's
# abort (134) with its advice to reinstall.
#
#   check_no_display.sh PROGRAM
set -uo pipefail
program=$1
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
need() { command -v "$1" >/dev/null || { echo "FAIL: $1 is missing (install $2)"; exit 1; }; }
need Xvfb xvfb
need xauth xauth

# A display number with no server behind it.
free=2040
while [ -e /tmp/.X11-unix/X$free ] || [ -e /tmp/.X$free-lock ]; do free=$((free + 1)); done

# An X server that refuses clients without its cookie.
xauth -f "$work/cookie" add :0 . "$(mcookie)" 2>/dev/null
Xvfb -displayfd 3 -auth "$work/cookie" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
refusing=:$(cat "$work/display")
[ "$refusing" != ":" ] || { echo "FAIL: Xvfb did not start"; exit 1; }

# name | environment (env arguments) | what the line must name
cases=(
  "nothing set|-u DISPLAY -u WAYLAND_DISPLAY|neither DISPLAY nor WAYLAND_DISPLAY is set"
  "X display without a server|-u WAYLAND_DISPLAY DISPLAY=:$free|could not open the X display \":$free\""
  "X display that refuses|-u WAYLAND_DISPLAY DISPLAY=$refusing XAUTHORITY=$work/none|could not open the X display \"$refusing\""
  "Wayland without XWayland|-u DISPLAY WAYLAND_DISPLAY=bogus|the Wayland display \"bogus\" offers no XWayland display (DISPLAY is not set)"
  "Wayland with a dead XWayland|DISPLAY=:$free WAYLAND_DISPLAY=bogus|could not open the XWayland display \":$free\" of the Wayland display \"bogus\""
  "a platform of the user's choice|-u DISPLAY WAYLAND_DISPLAY=bogus QT_QPA_PLATFORM=wayland|the platform \"wayland\" named by QT_QPA_PLATFORM could not start"
)
needs='needs a graphical display (X11, or XWayland under Wayland), but '
for row in "${cases[@]}"; do
    IFS='|' read -r name environment expected <<<"$row"
    # shellcheck disable=SC2086 # the environment is a list of env arguments
    (cd "$work" && env -u QT_QPA_PLATFORM $environment timeout -s KILL 20 "$program" \
        >"$work/out.txt" 2>"$work/err.txt")
    status=$?
    lines=$(wc -l <"$work/err.txt")
    line=$(head -n 1 "$work/err.txt")
    echo "== $name: status $status: $line"
    [ "$status" -eq 1 ] || fail "$name: exit status $status, wanted 1"
    [ "$lines" -eq 1 ] || { cat "$work/err.txt"; fail "$name: $lines lines on standard error, wanted 1"; }
    [ ! -s "$work/out.txt" ] || fail "$name: the program wrote to standard output"
    [[ $line == *": $needs$expected" ]] || fail "$name: the line does not say: $needs$expected"
done

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "all checks passed"
