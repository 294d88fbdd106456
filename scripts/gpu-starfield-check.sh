#!/usr/bin/env bash
# The home screen drawn through OpenGL, where the scene graph keeps the star field's trail: the screenshot tool
# of BUILD_DIR renders it on a virtual screen with Mesa's software OpenGL (llvmpipe) and must end cleanly (the
# test build's sanitizers end it otherwise), on OpenGL and not the software renderer, with stars drawn.
# Usage: scripts/gpu-starfield-check.sh [BUILD_DIR]   (default build/test)
# Exit status: 0 drawn, 1 not drawn or not on OpenGL, 2 the program failed, 77 a tool is missing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build/test}"
program="$build/bin/krv512qx-screenshot"

skip() {
  echo "SKIP: $1 (scripts/install-deps.sh test installs it)"
  exit 77
}
command -v xvfb-run >/dev/null || skip "xvfb-run is missing"
compgen -G "/usr/lib/*/dri/swrast_dri.so" >/dev/null || skip "Mesa's software OpenGL (libgl1-mesa-dri) is missing"
if [[ ! -x "$program" ]]; then
  echo "gpu star field check: no program at $program; build it first" >&2
  exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
picture="$work/home.png"
if ! ASAN_OPTIONS=detect_leaks=0 QSG_RHI_BACKEND=opengl QSG_INFO=1 XDG_RUNTIME_DIR="$work" \
  xvfb-run -a -s "-screen 0 1920x1080x24" "$program" "$picture" en_US / >"$work/log" 2>&1; then
  echo "gpu star field check: the program failed; its output:" >&2
  cat "$work/log" >&2
  exit 2
fi
if ! grep -q "Using QRhi with backend OpenGL" "$work/log"; then
  echo "gpu star field check: the window was not drawn through OpenGL; the program said:" >&2
  cat "$work/log" >&2
  exit 1
fi
# A night sky alone compresses to about 50 KB; with 600 stars and their trails it takes several times that.
size="$(stat -c %s "$picture")"
if ((size < 150000)); then
  echo "gpu star field check: the picture ($size bytes) shows no star field" >&2
  exit 1
fi
echo "gpu star field check: drawn through OpenGL ($size bytes)"
