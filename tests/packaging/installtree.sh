#!/usr/bin/env bash
# Installs the build into a staging folder, as a package build does, and checks that the tree holds exactly
# the files a user's system gets: each in its place, and nothing that is only for developers (the demo,
# tests, benchmarks, tools).
# Usage: installtree.sh BUILD_DIR
set -euo pipefail
build="$1"
here="$(dirname "$0")"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null

diff -u <(grep -v '^#' "$here/installed-files.txt" | sort) \
        <(cd "$stage" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort) \
  || { echo "the installed tree differs from installed-files.txt (- missing, + unexpected)"; exit 1; }
for program in krv512qx krv512qx-ctl; do
  [[ -x "$stage/usr/bin/$program" ]] || { echo "not executable: /usr/bin/$program"; exit 1; }
done
echo "the installed tree is as expected"
