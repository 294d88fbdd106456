#!/usr/bin/env bash
# Builds the Debian package from a configured build folder and inspects it as apt would see it: its name,
# control fields, declared dependencies, files and maintainer scripts.
# Usage: debpackage.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
version="$2"
here="$(dirname "$0")"
runtime_depends="$here/../../packaging/runtime-depends.txt"

for tool in dpkg-deb dpkg-shlibdeps cpack; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (package dpkg-dev or cmake)"
    exit 77
  fi
done

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }

arch="$(dpkg --print-architecture)"
deb="$out/krv512qx_${version}_${arch}.deb"
[[ -f "$deb" ]] || { echo "no $deb; made: $(ls "$out")"; exit 1; }

fail() { echo "$1"; exit 1; }
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == krv512qx ]] || fail "Package: $(field Package)"
[[ "$(field Version)" == "$version" ]] || fail "Version: $(field Version), not the project's $version"
[[ "$(field Architecture)" == "$arch" ]] || fail "Architecture: $(field Architecture)"
[[ -n "$(field Maintainer)" && -n "$(field Description)" ]] || fail "no Maintainer or Description"

# Every dependency by name, without version constraints.
depends="$(field Depends | tr ',' '\n' | sed -E 's/^ *//; s/ *\(.*//' | sort -u)"
wanted=(libudev1 libqt6core6 libqt6gui6 libqt6widgets6 libqt6qml6 libqt6quick6 libqt6svg6)
mapfile -t listed < <(grep -v '^#' "$runtime_depends")
for package in "${wanted[@]}" "${listed[@]}"; do
  grep -qx "$package" <<<"$depends" || fail "Depends lacks $package: $(field Depends)"
done
! grep -q -- '-dev$' <<<"$depends" || fail "Depends names a development package: $(field Depends)"

diff -u <(grep -v '^#' "$here/installed-files.txt" | sort) \
        <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort) \
  || fail "the package's files differ from installed-files.txt (- missing, + unexpected)"

dpkg-deb -e "$deb" "$out/control"
for script in postinst postrm; do
  [[ -x "$out/control/$script" ]] || fail "no executable $script"
  sh -n "$out/control/$script" || fail "$script is not a valid shell script"
done
grep -q 'udevadm control --reload-rules' "$out/control/postinst" || fail "postinst does not reload the udev rules"
echo "$(basename "$deb"): fields, dependencies, files and maintainer scripts as expected"
