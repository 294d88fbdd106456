#!/bin/bash
# Remakes the recordings under tests/recordings/ from the virtual mouse, with the program itself:
#   bash scripts/make-recordings.sh [BUILD_DIR]     (default: build/test)
# Each is one command on a fresh virtual mouse with fresh settings, as the tests replay it. A recording made
# again differs from the one before only in its offsets (and the program's version, after a release).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/test}/bin/krv512qx-ctl
out=$root/tests/recordings
record() {
    local name=$1
    shift
    "$program" --simulate --record "$out/$name.rec" "$@" >/dev/null
}
record info info
record dpi-change config set dpi3_value=5000
record button-change buttons set 2 "Ctrl + C"
record macro-upload macro import "$out/macros.json"
