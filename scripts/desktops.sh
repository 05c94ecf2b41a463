#!/usr/bin/env bash
# The whole set of tests on the desktops people use: under each window manager (openbox, KWin,
# Mutter on an X server) and in a Wayland session (Mutter as the compositor, the program through
# XWayland) every end-to-end scenario and a long walk of the interaction model.
#   scripts/desktops.sh [-n STEPS] [-s SEED] [-b BUILD] [WM...]
#     -n STEPS   steps of the model walk under each window manager (default 20000)
#     -s SEED    the walk's seed (default: from the clock, printed)
#     -b BUILD   build folder (default build/); built first
#     WM         openbox, kwin, mutter or wayland (default: all four)
# Screenshots go to BUILD/e2e/<wm>/<scenario>/ (the Wayland walk's to BUILD/e2e/wayland/model/),
# the walks' logs to BUILD/desktops/<wm>.log.
# Exit status 0 when everything passed under every window manager, 1 otherwise.
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"
STEPS=20000
SEED=""
usage() { sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
while getopts "n:s:b:h" opt; do
  case "$opt" in
    n) STEPS="$OPTARG" ;;
    s) SEED="$OPTARG" ;;
    b) BUILD="$OPTARG" ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[[ "$STEPS" =~ ^[1-9][0-9]*$ ]] || usage
[ -z "$SEED" ] || [[ "$SEED" =~ ^[0-9]+$ ]] || usage
WMS=("$@")
((${#WMS[@]})) || WMS=(openbox kwin mutter wayland)
for wm in "${WMS[@]}"; do
  case "$wm" in openbox|kwin|mutter|wayland) ;; *) usage ;; esac
done
[ -n "$SEED" ] || SEED=$(( $(date +%s) % 1000000000 ))

[ -f "$BUILD/CMakeCache.txt" ] || cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)" >/dev/null || exit 1
mkdir -p "$BUILD/desktops"

failed=()
for wm in "${WMS[@]}"; do
  echo "== $wm: end-to-end scenarios"
  ctest --test-dir "$BUILD" --output-on-failure -R "^e2e_${wm}_" || failed+=("$wm scenarios")
  echo "== $wm: interaction model, seed $SEED, $STEPS steps"
  # In the Wayland session the walk starts as a desktop starts the program, which picks XWayland.
  # There XWayland keeps no picture of the screen, so the walk's whole-screen screenshots are
  # kept, in BUILD/e2e/wayland/model/.
  platform=(QT_QPA_PLATFORM=xcb)
  shots=()
  [ "$wm" != wayland ] || { platform=(-u QT_QPA_PLATFORM); shots=(--shots "$BUILD/e2e/$wm/model"); }
  if env "${platform[@]}" QT_FONT_DPI=96 VELWDM_BOARDS=0C71:E000 \
       SETTINGS_MODEL_SEED="$SEED" SETTINGS_MODEL_STEPS="$STEPS" \
       /usr/bin/python3 "$ROOT/tests/e2e/run_under_wm.py" --wm "$wm" "${shots[@]}" -- \
       "$BUILD/tests/app_tst_InteractionModelX11" >"$BUILD/desktops/$wm.log" 2>&1; then
    echo "PASS $wm model"
  else
    echo "FAIL $wm model (whole report in $BUILD/desktops/$wm.log):"
    grep -m1 -A24 "^QCRITICAL" "$BUILD/desktops/$wm.log" || tail -20 "$BUILD/desktops/$wm.log"
    failed+=("$wm model")
  fi
done

if ((${#failed[@]})); then
  echo "desktops: failed: ${failed[*]}"
  exit 1
fi
echo "desktops: everything passed under ${WMS[*]}"
