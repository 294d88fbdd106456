#!/usr/bin/env bash
# Renders the program's icon into the hicolor sizes that desktops look for. The PNGs are committed, so that
# building and packaging never need an SVG renderer; run this again after changing the SVG.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
icons="$root/packaging/icons"

"$root/scripts/install-deps.sh" only librsvg2-bin

for size in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "$icons/hicolor/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" --output "$icons/hicolor/${size}x${size}/apps/krv512qx.png" \
    "$icons/krv512qx.svg"
done
