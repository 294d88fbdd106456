#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds the Release configuration and starts the configurator.
# Usage: scripts/run.sh          starts krv512qx (needs the mouse or its receiver)
#        scripts/run.sh demo     starts krv512qx-demo (a virtual mouse, no hardware needed)
set -euo pipefail
cd "$(dirname "$0")/.."

program=krv512qx
case "${1:-}" in
  "") ;;
  demo) program=krv512qx-demo ;;
  *) echo "usage: $0 [demo]" >&2; exit 1 ;;
esac

scripts/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release
exec "build/release/bin/$program"
