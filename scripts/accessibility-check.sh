#!/usr/bin/env bash
# Checks the demo program as a screen reader sees it: starts krv512qx-demo on an X server and a D-Bus session
# of their own, walks its home screen and a device's screen through the accessibility bus and fails, listing
# them, when a control a user acts on has no name. Prints an outline (role and name) of what it saw.
# Usage: scripts/accessibility-check.sh [BUILD_DIR]   (default build/release; e.g. build/test)
# Exit status: 0 all named, 1 a nameless control, 2 the program or a step failed, 77 a tool is missing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build/release}"
program="$build/bin/krv512qx-demo"

# The system's Python: the accessibility bindings are a Debian package.
python=/usr/bin/python3
skip() {
  echo "SKIP: $1 (scripts/install-deps.sh test installs it)"
  exit 77
}
command -v Xvfb >/dev/null || skip "Xvfb is missing"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is missing"
[[ -x /usr/libexec/at-spi-bus-launcher ]] || skip "the accessibility bus (at-spi2-core) is missing"
"$python" -c 'import pyatspi' 2>/dev/null || skip "pyatspi (python3-pyatspi) is missing"
if [[ ! -x "$program" ]]; then
  echo "accessibility check: no program at $program; build it first" >&2
  exit 2
fi

# Xvfb picks a free display and writes its number to the descriptor. It must not reset when its first client
# (the accessibility bus, which leaves its address on the screen) goes, or the program meets a server that is
# not there.
display_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$display_file" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
  [[ -s "$display_file" ]] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
[[ -s "$display_file" ]] || { echo "accessibility check: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(head -n1 "$display_file")"

# The session bus starts the accessibility bus on the first request; the bus daemons' notices are noise.
dbus-run-session -- "$python" "$here/accessibility_check.py" "$program" 2>&1 |
  { grep -v -e '^dbus-daemon\[' -e '^SpiRegistry daemon' || true; }
