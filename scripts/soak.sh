#!/usr/bin/env bash
# Soaks the interaction model test: runs tests/app/tst_InteractionModel over many seeds until a
# number of steps or a time is used up, and reports every failure with the line that replays it.
#   scripts/soak.sh [options] BUDGET
#     BUDGET             total steps (2000000, 500k, 3M) or a time (90s, 30m, 2h)
#     -n STEPS           steps per seed (default 20000)
#     -s SEED            first seed (default: taken from the clock, printed); seeds count up
#     -j JOBS            seeds run at once (default 2)
#     -b DIR             build folder (default $SOAK_BUILD_DIR or build/); the test target is
#                        built there first, configured if the folder is new
# Exit status 0 when every seed passed, 1 when any failed, 2 for wrong arguments.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${SOAK_BUILD_DIR:-$ROOT/build}"
PER_SEED=20000
JOBS=2
SEED=""

usage() { sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//' >&2; exit "${1:-2}"; }

while getopts "n:s:j:b:h" opt; do
  case "$opt" in
    h) usage 0 ;;
    n) PER_SEED="$OPTARG" ;;
    s) SEED="$OPTARG" ;;
    j) JOBS="$OPTARG" ;;
    b) BUILD="$OPTARG" ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || usage
[[ "$PER_SEED" =~ ^[1-9][0-9]*$ && "$JOBS" =~ ^[1-9][0-9]*$ ]] || usage
[ -z "$SEED" ] || [[ "$SEED" =~ ^[0-9]+$ ]] || usage

# The budget: steps (a number, with k or M) or seconds (a number with s, m or h).
TOTAL_STEPS=0
DEADLINE=0
case "$1" in
  *[0-9]s) DEADLINE=$((SECONDS + ${1%s})) ;;
  *[0-9]m) DEADLINE=$((SECONDS + ${1%m} * 60)) ;;
  *[0-9]h) DEADLINE=$((SECONDS + ${1%h} * 3600)) ;;
  *[0-9]k) TOTAL_STEPS=$((${1%k} * 1000)) ;;
  *[0-9]M) TOTAL_STEPS=$((${1%M} * 1000000)) ;;
  *) [[ "$1" =~ ^[0-9]+$ ]] || usage; TOTAL_STEPS=$1 ;;
esac
[[ "${DEADLINE}${TOTAL_STEPS}" =~ ^[0-9]+$ ]] || usage
((DEADLINE > 0 || TOTAL_STEPS > 0)) || usage
((TOTAL_STEPS == 0 || TOTAL_STEPS >= PER_SEED)) || PER_SEED=$TOTAL_STEPS

[ -f "$BUILD/CMakeCache.txt" ] || cmake -S "$ROOT" -B "$BUILD" -DSETTINGS_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j2 --target app_tst_InteractionModel >/dev/null
TEST="$BUILD/tests/app_tst_InteractionModel"

[ -n "$SEED" ] || SEED=$(( $(date +%s) % 1000000000 ))
echo "soak: $PER_SEED steps a seed from seed $SEED, $JOBS at once, binary $TEST"

LOGS="$(mktemp -d)"
trap 'rm -rf "$LOGS"' EXIT
export QT_QPA_PLATFORM=offscreen QT_FONT_DPI=96 VELWDM_BOARDS=
# In a sanitizer build (-b build-asan) UBSan's reports would otherwise only be printed.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

# One seed in the background; its output waits in $LOGS/<seed> until it is reported.
launch() {
  local seed=$1
  ( rc=0
    SETTINGS_MODEL_SEED=$seed SETTINGS_MODEL_STEPS=$PER_SEED "$TEST" >"$LOGS/$seed" 2>&1 || rc=$?
    echo $rc >"$LOGS/$seed.rc" ) &
}

failed=()
passed=0
steps_done=0
# Reports every finished seed: one line when it passed, the model's report and replay line
# when it failed, the end of its output when it died without one.
report() {
  local rc_file seed rc
  for rc_file in "$LOGS"/*.rc; do
    [ -e "$rc_file" ] || continue
    seed=$(basename "$rc_file" .rc)
    rc=$(cat "$rc_file")
    if [ "$rc" = 0 ]; then
      passed=$((passed + 1))
      steps_done=$((steps_done + PER_SEED))
      echo "seed $seed: $PER_SEED steps passed"
    else
      failed+=("$seed")
      echo "seed $seed: FAILED (exit status $rc)"
      if grep -q '^replay: ' "$LOGS/$seed"; then
        sed -n '/^QCRITICAL/,/^replay: /p' "$LOGS/$seed" | sed 's/^/  /'
      else
        tail -n 40 "$LOGS/$seed" | sed 's/^/  /'
        echo "  replay (the step is unknown; the trace shows where it stopped):"
        echo "  SETTINGS_MODEL_SEED=$seed SETTINGS_MODEL_STEPS=$PER_SEED SETTINGS_MODEL_TRACE=1 QT_QPA_PLATFORM=offscreen $TEST"
      fi
    fi
    rm -f "$rc_file" "$LOGS/$seed"
  done
}

budget_left() {
  if ((TOTAL_STEPS > 0)); then ((launched_steps < TOTAL_STEPS)); else ((SECONDS < DEADLINE)); fi
}

launched_steps=0
running=0
seed=$SEED
while budget_left; do
  if ((running >= JOBS)); then
    wait -n || true
    running=$((running - 1))
    report
    continue
  fi
  launch "$seed"
  running=$((running + 1))
  launched_steps=$((launched_steps + PER_SEED))
  seed=$((seed + 1))
done
wait || true
report

echo "soak: seeds $SEED to $((seed - 1)), $steps_done steps passed in $passed seeds, ${#failed[@]} failed${failed:+: ${failed[*]}}"
((${#failed[@]} == 0))
