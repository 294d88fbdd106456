#!/usr/bin/env bash
# Builds the libFuzzer targets and runs one of them, or each in turn, seeded with its committed corpus.
# Usage: scripts/fuzz.sh [target] [seconds]   (seconds per target, 600 when not given)
# New inputs go to build/fuzz/corpus/<target>, crashing inputs to build/fuzz/findings/<target>/; the
# script exits non-zero after the first target that finds something and prints the input's path.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
target="${1:-}"
seconds="${2:-600}"

"$root/scripts/install-deps.sh" fuzz
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2

if [[ -n "$target" ]]; then
  targets=("$target")
else
  mapfile -t targets < <(cd fuzz/corpus && ls)
fi

for name in "${targets[@]}"; do
  binary="$root/build/fuzz/bin/$name"
  seeds="$root/fuzz/corpus/$name"
  if [[ ! -x "$binary" || ! -d "$seeds" ]]; then
    echo "fuzz.sh: no target $name (a fuzzer in build/fuzz/bin and its corpus in fuzz/corpus)" >&2
    exit 2
  fi
  work="$root/build/fuzz/corpus/$name"
  findings="$root/build/fuzz/findings/$name"
  mkdir -p "$work" "$findings"
  echo "== $name for ${seconds}s" >&2
  started="$(mktemp)"
  if ! "$binary" -max_total_time="$seconds" -artifact_prefix="$findings/" -print_final_stats=1 "$work" "$seeds"; then
    echo "fuzz.sh: $name found a fault; its input is in:" >&2
    find "$findings" -type f -newer "$started" -print >&2
    rm -f "$started"
    exit 1
  fi
  rm -f "$started"
done
