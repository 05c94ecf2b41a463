#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages (only what is missing),
# then configures and builds into build/. Sourced by run.sh and test.sh.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libjpeg-dev libfontconfig-dev libxcb1-dev
  fonts-wine fonts-dejavu-core fontconfig icc-profiles-free
  xvfb openbox xdotool imagemagick x11-utils wmctrl
  kwin-x11 kwin-style-breeze mutter libxcb-xtest0-dev
  xwayland pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good qt6-wayland
  dbus at-spi2-core python3-pyatspi
  libbenchmark-dev clang libclang-rt-14-dev
  strace time
  desktop-file-utils appstream dpkg-dev file lintian man-db xauth libxfixes3
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
