#!/usr/bin/env bash
# startup.sh [--runs N] [--bin DIR] [--no-x]: runs the start-up harness (the program's own
# start-up) and the plain Qt baseline alternately, N times each (default 20), and prints in
# tables the medians of the wall time from process start to first paint, of the CPU time to
# first paint and of the peak memory (maximum resident set size from /usr/bin/time -v over the
# whole run, and from getrusage at the first paint), with the ratios program / baseline.
#
# Everything is measured twice: on the machine's fonts as they are, and with a desktop's font
# set added (Debian's Noto faces, about 2,400 of them, as KDE's and GNOME's packages bring
# in). The Noto packages are fetched once with apt-get download and unpacked into
# $SETTINGS_BENCH_FONTS (default ~/.cache/settings-bench/noto), not installed: two fontconfig
# configurations written there (FONTCONFIG_FILE) include the system's configuration and either
# add that folder or leave every Noto folder out, so both cases run on one machine.
#
# On the offscreen platform a third column shows the baseline with a menu bar of three titles
# (how much any window with text pays), a fourth the program with its whole start-up in turn
# on the main thread (bench_startup --one-thread). Then, unless --no-x, the program and the
# baseline run on a real X server (Xvfb with openbox), from process start to the first paint of
# the main window. DIR holds bench_startup and bench_baseline (default: build/bench of this
# tree, or $BUILD_DIR/bench).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RUNS=20
X=1
BIN="${BUILD_DIR:-$ROOT/build}/bench"
while (($#)); do
  case "$1" in
    --runs) RUNS="$2"; shift 2 ;;
    --bin) BIN="$2"; shift 2 ;;
    --no-x) X=; shift ;;
    *) echo "usage: $0 [--runs N] [--bin DIR] [--no-x]" >&2; exit 2 ;;
  esac
done
for program in bench_startup bench_baseline; do
  [ -x "$BIN/$program" ] || { echo "$BIN/$program is missing; build the benchmarks first." >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (Debian package time)." >&2; exit 1; }
if [ -n "$X" ]; then
  for tool in Xvfb openbox xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (see scripts/setup.sh), or use --no-x." >&2; exit 1; }
  done
fi

# The desktop's font set, unpacked once, and the two configurations.
FONTS="${SETTINGS_BENCH_FONTS:-${XDG_CACHE_HOME:-$HOME/.cache}/settings-bench/noto}"
NOTO_PACKAGES=(fonts-noto-core fonts-noto-extra fonts-noto-ui-core fonts-noto-ui-extra fonts-noto-mono)
if [ ! -e "$FONTS/unpacked" ]; then
  echo "Fetching ${NOTO_PACKAGES[*]} into $FONTS (once) ..." >&2
  rm -rf "$FONTS/root" && mkdir -p "$FONTS/root"
  debs="$(mktemp -d)"
  (cd "$debs" && apt-get download -q "${NOTO_PACKAGES[@]}" >/dev/null 2>&1) || {
    echo "apt-get download ${NOTO_PACKAGES[*]} failed." >&2; rm -rf "$debs"; exit 1; }
  for deb in "$debs"/*.deb; do dpkg-deb -x "$deb" "$FONTS/root"; done
  rm -rf "$debs"
  touch "$FONTS/unpacked"
fi
cat >"$FONTS/with.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <dir>$FONTS/root/usr/share/fonts</dir>
</fontconfig>
CONF
cat >"$FONTS/without.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont>
    <glob>/usr/share/fonts/truetype/noto/*</glob>
    <glob>/usr/share/fonts/opentype/noto/*</glob>
  </rejectfont></selectfont>
</fontconfig>
CONF
# Fontconfig's caches of the added folder, written once like a package's installation does.
FONTCONFIG_FILE="$FONTS/with.conf" fc-cache "$FONTS/root/usr/share/fonts"
faces() { FONTCONFIG_FILE="$1" fc-list | wc -l; }
FACES_WITHOUT="$(faces "$FONTS/without.conf")"
FACES_WITH="$(faces "$FONTS/with.conf")"

export QT_FONT_DPI=96 VELWDM_BOARDS="${VELWDM_BOARDS:-}"
work="$(mktemp -d)"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# One run: appends "wall_ms cpu_ms rss_at_paint_kb peak_rss_kb" to $work/<kind>.
run() {
  local kind="$1"; shift
  local out="$work/out" rusage="$work/rusage"
  BENCH_T0=$EPOCHREALTIME /usr/bin/time -v -o "$rusage" "$@" >"$out" 2>"$work/err" || {
    echo "$kind failed:" >&2; cat "$work/err" "$out" >&2; exit 1; }
  awk -v peak="$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$rusage")" '
    { v[$1] = $2 }
    END {
      if (v["first_paint_ms"] == "" || peak == "") exit 1
      print v["first_paint_ms"], v["first_paint_cpu_ms"], v["first_paint_max_rss_kb"], peak
    }' "$out" >>"$work/$kind" || { echo "$kind printed no figures." >&2; cat "$out" >&2; exit 1; }
  case "$kind" in *.program) awk '$1 == "instructions_ms" { print $2 }' "$out" >>"$work/$kind.instructions" ;; esac
}

median() { # median of column $1 of file $2
  awk -v c="$1" '{ print $c }' "$2" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# row LABEL COLUMN FORMAT SET KIND...: the program's median, then each other kind's with the
# ratio program / kind.
row() {
  local label="$1" column="$2" format="$3" set="$4"; shift 4
  local p line
  p="$(median "$column" "$work/$set.program")"
  line="$(printf "%-34s $format" "$label" "$p")"
  for kind in "$@"; do
    line+="$(awk -v p="$p" -v k="$(median "$column" "$work/$set.$kind")" -v f="$format" 'BEGIN { printf " " f " %8.2f", k, p / k }')"
  done
  echo "$line"
}
table() { # SET KIND...
  local set="$1"; shift
  local head
  head="$(printf "%-34s %10s" "" program)"
  for kind in "$@"; do head+="$(printf " %10s %8s" "$kind" ratio)"; done
  echo "$head"
  row "wall time to first paint ms" 1 "%10.1f" "$set" "$@"
  row "CPU time to first paint ms" 2 "%10.1f" "$set" "$@"
  row "peak memory at first paint KiB" 3 "%10.0f" "$set" "$@"
  row "peak memory, whole run KiB" 4 "%10.0f" "$set" "$@"
  echo "program: instructions window shown after $(median 1 "$work/$set.program.instructions") ms (median)"
}
# The program with the desktop's fonts against itself without them.
compare() { # PLATFORM
  local w="$work/$1.with.program" o="$work/$1.without.program"
  awk -v a="$(median 1 "$w")" -v b="$(median 1 "$o")" -v c="$(median 2 "$w")" -v d="$(median 2 "$o")" \
      -v e="$(median 3 "$w")" -v f="$(median 3 "$o")" 'BEGIN {
    printf "program with the Noto faces / without [<= 1.10]: wall %.2f, CPU %.2f, memory at first paint %.2f\n", a / b, c / d, e / f }'
}

echo "start-up, medians of $RUNS runs each, run alternately, $(date -u "+%Y-%m-%d %H:%M UTC"), load average $(cut -d" " -f1-3 /proc/loadavg)"
echo "fonts: without = the machine's $FACES_WITHOUT faces; with = $FACES_WITH faces, the Noto set added"
export QT_QPA_PLATFORM=offscreen
for ((i = 0; i < RUNS; ++i)); do
  for fonts in without with; do
    export FONTCONFIG_FILE="$FONTS/$fonts.conf"
    run offscreen.$fonts.program "$BIN/bench_startup"
    run offscreen.$fonts.baseline "$BIN/bench_baseline"
    run offscreen.$fonts.+menu "$BIN/bench_baseline" --menu
    run offscreen.$fonts.1thread "$BIN/bench_startup" --one-thread
  done
done
for fonts in without with; do
  echo
  echo "QT_QPA_PLATFORM=offscreen, fonts $fonts the Noto set [ratios to the baseline <= 1.25]"
  table offscreen.$fonts baseline +menu 1thread
done
compare offscreen

if [ -n "$X" ]; then
  # Xvfb picks a free display itself and writes its number, so parallel runs cannot collide.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start." >&2; exit 1; }
  export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done
  export QT_QPA_PLATFORM=xcb
  for ((i = 0; i < RUNS; ++i)); do
    for fonts in without with; do
      export FONTCONFIG_FILE="$FONTS/$fonts.conf"
      run xcb.$fonts.program "$BIN/bench_startup"
      run xcb.$fonts.baseline "$BIN/bench_baseline"
    done
  done
  for fonts in without with; do
    echo
    echo "QT_QPA_PLATFORM=xcb on Xvfb with openbox, fonts $fonts the Noto set [ratios to the baseline <= 1.25]"
    table xcb.$fonts baseline
  done
  compare xcb
fi
