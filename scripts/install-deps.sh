#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds and runs with; installs only what is missing.
# Usage: scripts/install-deps.sh [run|test|fuzz]
set -euo pipefail

purpose="${1:-test}"

packages=(
  build-essential cmake ninja-build ccache pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-svg-dev libgl-dev
  qt6-qpa-plugins qt6-image-formats-plugins libqt6svg6
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-shapes
  # The file choosers fall back to a Qt Quick dialog, which lists folders through the folder model.
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel qml6-module-qttest
  qcoro-qt6-dev libudev-dev libbenchmark-dev
)
if [[ "$purpose" == run ]]; then
  # Chinese is the default interface language: without a CJK font its texts show as boxes.
  packages+=(fonts-noto-cjk)
fi
if [[ "$purpose" == test ]]; then
  # The accessibility check walks the demo program through the desktop's accessibility bus on a virtual screen.
  packages+=(python3-pyatspi at-spi2-core dbus-x11 xvfb)
fi
if [[ "$purpose" == fuzz ]]; then
  # libFuzzer's runtime ships apart from the compiler.
  packages+=(clang-14 libclang-rt-14-dev)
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
