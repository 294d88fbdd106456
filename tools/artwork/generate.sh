#!/usr/bin/env bash
# Regenerates every picture under resources/ from the sources in tools/artwork/.
# Installs the Debian packages it needs when they are missing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
src="$here/src"
res="$root/resources"

need=()
command -v rsvg-convert >/dev/null 2>&1 || need+=(librsvg2-bin)
command -v pngquant >/dev/null 2>&1 || need+=(pngquant)
command -v python3 >/dev/null 2>&1 || need+=(python3)
if ((${#need[@]})); then
    if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
    echo "installing: ${need[*]}"
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${need[@]}"
fi

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$res/svgs" "$res/products" "$res/icons"

# Wordmark: letter shapes are built by make_logo.py (no font involved).
python3 "$here/make_logo.py" "$src" "$res/svgs"
rsvg-convert -w 1140 -h 282 "$src/logo_raster.svg" -o "$res/logo.png"

# Product picture.
rsvg-convert -w 812 -h 1552 "$src/mouse_k512.svg" -o "$res/products/mouse_k512.png"

# UI vector icons are used as drawn.
cp "$src"/ui/*.svg "$res/svgs/"

# App icon: detailed artwork from 48 px up, a pixel-aligned variant below.
for s in 128 96 64 48; do
    rsvg-convert -w "$s" -h "$s" "$src/appicon.svg" -o "$tmp/icon_$s.png"
done
for s in 32 16; do
    rsvg-convert -w "$s" -h "$s" "$src/appicon_small.svg" -o "$tmp/icon_$s.png"
done
python3 "$here/make_ico.py" "$res/favicon.ico" \
    "$tmp"/icon_{128,96,64,48,32,16}.png

# Tray icon: 128 px, 8-bit palette with transparency.
pngquant --force --strip --speed 1 256 --output "$res/icons/favicon.png" "$tmp/icon_128.png"

echo "artwork written to $res"
