#!/usr/bin/env bash
# Checks what desktops read from the package: the desktop entry and the AppStream metainfo, as their own
# validators judge them (a warning fails too: software centres hide or demote an app over some of them), and
# each rendered icon's pixel size against its hicolor folder, which a theme trusts without looking.
# Usage: desktopfiles.sh DESKTOP_FILE METAINFO_FILE HICOLOR_DIR
# Exits 77 when a validator is missing, after running all that can run.
set -euo pipefail

desktop_file=$1
metainfo=$2
hicolor=$3

failed=0
missing=()

fail() {
  echo "FAILED: $*" >&2
  failed=1
}

# Prints a PNG's width and height from its IHDR chunk, or nothing when the file is no PNG.
png_size() {
  local b
  read -r -a b < <(od -An -tu1 -N24 -v "$1" | tr -s ' \n' '  ')
  if [[ ${#b[@]} -eq 24 && "${b[*]:1:3}" == "80 78 71" && "${b[*]:12:4}" == "73 72 68 82" ]]; then
    echo "$(((b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19]))x$(((b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23]))"
  fi
}

shopt -s nullglob
pngs=("$hicolor"/*/apps/*.png)
[[ ${#pngs[@]} -gt 0 ]] || fail "no icons under $hicolor"
for png in "${pngs[@]}"; do
  folder=$(basename "$(dirname "$(dirname "$png")")")
  size=$(png_size "$png")
  [[ "$size" == "$folder" ]] || fail "$png is ${size:-not a PNG}, not $folder"
done

# Runs a validator, failing on an error or warning it reports, or when it fails without saying why.
validate() {
  local tool=$1 package=$2 pattern=$3
  shift 3
  if ! command -v "$tool" >/dev/null; then
    missing+=("SKIPPED: $tool is not installed (package $package)")
    return
  fi
  local output status=0
  output=$("$tool" "$@" 2>&1) || status=$?
  [[ -z "$output" ]] || echo "$output"
  if [[ $status -ne 0 ]] || grep -qE "$pattern" <<<"$output"; then
    fail "$tool $*"
  fi
}

[[ -f "$metainfo" ]] || fail "no metainfo at '$metainfo': packaging/desktopfiles.cmake configures it"
validate desktop-file-validate desktop-file-utils '(error|warning):' "$desktop_file"
[[ ! -f "$metainfo" ]] || validate appstreamcli appstream '^[EW]: ' validate --no-net "$metainfo"

[[ $failed -eq 0 ]] || exit 1
if [[ ${#missing[@]} -gt 0 ]]; then
  printf '%s\n' "${missing[@]}"
  exit 77
fi
echo "desktop entry, metainfo and ${#pngs[@]} icons are clean"
