#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds and runs with; installs only what is missing.
# Usage: scripts/install-deps.sh [run|test|fuzz]
#        scripts/install-deps.sh only PACKAGE...   just these, for a script's own tool
set -euo pipefail

purpose="${1:-test}"

if [[ "$purpose" == only ]]; then
  packages=("${@:2}")
else
  packages=(
    build-essential cmake ninja-build ccache pkg-config clang-format
    qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-svg-dev libgl-dev
    qt6-image-formats-plugins libqt6svg6 qml6-module-qttest
    qcoro-qt6-dev libudev-dev libxcb1-dev libxcb-res0-dev libbenchmark-dev
    # The Debian package is built and inspected by the tests.
    dpkg-dev
  )
  # What the programs need at run time beyond their libraries, as the Debian package declares it: the QML
  # modules, the platform plugins and a CJK font (Chinese is the default interface language).
  mapfile -t runtime < <(grep -v '^#' "$(dirname "$0")/../packaging/runtime-depends.txt")
  packages+=("${runtime[@]}")
  if [[ "$purpose" == test ]]; then
    # The accessibility check walks the demo program through the desktop's accessibility bus on a virtual screen.
    packages+=(python3-pyatspi at-spi2-core dbus-x11 xvfb)
    # The packaging test checks the desktop entry and the AppStream metainfo with their validators.
    packages+=(desktop-file-utils appstream)
    # The home screen is also drawn through OpenGL, on Mesa's software rasteriser.
    packages+=(libgl1-mesa-dri)
    # The active window is followed on a virtual screen with a window manager that keeps _NET_ACTIVE_WINDOW,
    # over small real windows (xmessage).
    packages+=(openbox x11-utils)
    # The sway watcher is followed on sway's headless backend, over small Wayland windows (foot).
    packages+=(sway foot)
  fi
  if [[ "$purpose" == fuzz ]]; then
    # libFuzzer's runtime ships apart from the compiler.
    packages+=(clang-14 libclang-rt-14-dev)
  fi
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
