#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian 12 system, starts `krv512qx-ctl --simulate info` from it
# and has the configurator load its window (offscreen, for 10 s), so that a missing library or QML module
# shows before a user finds it. Uses a running Docker with the debian:12
# image when there is one, else a minimal chroot made with debootstrap (as root, from Debian's archive).
# Exits 77 when neither is available.
# Usage: scripts/try-package.sh [PACKAGE.deb]   (default: the newest under dist/)
set -euo pipefail
cd "$(dirname "$0")/.."

deb="${1:-$(ls -t dist/*.deb 2>/dev/null | head -n 1)}"
[[ -f "$deb" ]] || { echo "no package: run scripts/package.sh first" >&2; exit 1; }
deb="$(realpath "$deb")"
# The configurator runs until it is ended: still running after 10 s (status 124) means its window loaded.
check='krv512qx-ctl --simulate info && { QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$(mktemp -d)" timeout 10 krv512qx; test $? -eq 124; } && echo "krv512qx started"'

if command -v docker >/dev/null && docker image inspect debian:12 >/dev/null 2>&1; then
  echo "Installing $(basename "$deb") into a debian:12 container" >&2
  docker run --rm -v "$deb:/tmp/package.deb:ro" debian:12 sh -ec \
    "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/package.deb >/dev/null && $check"
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIPPED: no Docker with debian:12, and a chroot needs root" >&2
  exit 77
fi
scripts/install-deps.sh only debootstrap || { echo "SKIPPED: debootstrap cannot be installed" >&2; exit 77; }

root="$(mktemp -d)"
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
echo "Making a minimal Debian 12 in $root" >&2
debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >/dev/null
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/package.deb"
echo "Installing $(basename "$deb") there" >&2
chroot "$root" sh -ec "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/package.deb >/dev/null"
chroot "$root" sh -ec "$check"
