#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds the test configuration (with sanitizers) and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test --parallel "$(nproc)"
