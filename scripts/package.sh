#!/usr/bin/env bash
# Builds the Release configuration and the Debian package from it: dist/krv512qx_<version>_<arch>.deb.
# Install it with: sudo apt install ./dist/krv512qx_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release
mkdir -p dist
(cd build/release && cpack -G DEB -B "$PWD/../../dist" >/dev/null)
rm -rf dist/_CPack_Packages
ls dist/*.deb
