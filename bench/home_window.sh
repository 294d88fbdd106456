#!/usr/bin/env bash
# The home screen in a real window: krv512qx-demo in a 1550 x 810 window of its own under Xvfb. After a 6 s
# settle it counts, over 10 s, the frames the scene graph renders (from its frame log), the CPU time of the
# program's process and of its GUI thread alone and, at the end, its proportional memory.
#
#   bench/home_window.sh [DEMO] [RENDERER]
#     DEMO: build/bench/bin/krv512qx-demo when not given
#     RENDERER: software (Qt Quick's software renderer, the default) or opengl (the GPU path; under Xvfb
#       Mesa's llvmpipe plays the GPU on the CPU, so only the GUI thread's figure says what the program
#       itself costs)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
demo="${1:-$root/build/bench/bin/krv512qx-demo}"
renderer="${2:-software}"
case "$renderer" in
  software) backend=(QT_QUICK_BACKEND=software) ;;
  opengl) backend=(QSG_RHI_BACKEND=opengl) ;;
  *)
    echo "home_window.sh: the renderer is software or opengl, not $renderer" >&2
    exit 2
    ;;
esac
settle=6
span=10

"$root/scripts/install-deps.sh" only xvfb bc >/dev/null
if [[ "$renderer" == opengl ]]; then
  "$root/scripts/install-deps.sh" only libgl1-mesa-dri >/dev/null
fi
if [[ ! -x "$demo" ]]; then
  echo "home_window.sh: no demo at $demo (cmake --preset bench && cmake --build --preset bench)" >&2
  exit 2
fi

work="$(mktemp -d)"
pid=""
finish() {
  kill "$runner" ${pid:+"$pid"} 2>/dev/null || true
  wait "$runner" 2>/dev/null || true
  rm -rf "$work" 2>/dev/null || true
}
trap finish EXIT
log="$work/frames.log"
# The demo keeps its own settings; it must not find the user's, nor leave any behind.
env XDG_CONFIG_HOME="$work" XDG_DATA_HOME="$work" XDG_CACHE_HOME="$work" XDG_RUNTIME_DIR="$work" \
  "${backend[@]}" QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true" \
  xvfb-run -a -s "-screen 0 1920x1080x24" "$demo" >"$log" 2>&1 &
runner=$!
sleep "$settle"
pid="$(pgrep -n -x "$(basename "$demo")" || true)"
if [[ -z "$pid" ]]; then
  echo "home_window.sh: the demo did not start; its output:" >&2
  cat "$log" >&2
  exit 1
fi

ticks() { awk '{print $14 + $15}' "$1"; }
# One line per frame from either render loop: "Frame rendered" (basic), "frame rendered in" (threaded).
frames() { grep -c -i "frame rendered" "$log" || true; }
ticks0="$(ticks "/proc/$pid/stat")"
gui0="$(ticks "/proc/$pid/task/$pid/stat")"
frames0="$(frames)"
sleep "$span"
ticks1="$(ticks "/proc/$pid/stat")"
gui1="$(ticks "/proc/$pid/task/$pid/stat")"
frames1="$(frames)"
pss_kb="$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup")"

hz="$(getconf CLK_TCK)"
count=$((frames1 - frames0))
if ((count == 0)); then
  echo "home_window.sh: no frame was rendered in ${span}s" >&2
  exit 1
fi
cpu_ms="$(echo "scale=3; ($ticks1 - $ticks0) * 1000 / $hz" | bc)"
gui_ms="$(echo "scale=3; ($gui1 - $gui0) * 1000 / $hz" | bc)"
echo "home window renderer: $renderer"
echo "home window cpu per frame: $(echo "scale=2; $cpu_ms / $count" | bc) ms"
echo "home window gui thread cpu per frame: $(echo "scale=2; $gui_ms / $count" | bc) ms"
echo "home window fps: $(echo "scale=1; $count / $span" | bc)"
echo "home window cpu: $(echo "scale=1; $cpu_ms / ($span * 10)" | bc) % of a core"
echo "home window memory: $((pss_kb / 1024)) MB"
