#!/usr/bin/env bash
# Renders the pictures of docs/ARCHITECTURE.md from their Graphviz sources. The SVGs are committed, so that
# reading the documentation never needs Graphviz; run this again after changing a .dot file.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
docs="$root/docs"

command -v dot >/dev/null || bash "$root/scripts/install-deps.sh" only graphviz

for name in layers edit-path; do
  dot -Tsvg "$docs/$name.dot" -o "$docs/$name.svg"
  echo "$docs/$name.svg"
done
