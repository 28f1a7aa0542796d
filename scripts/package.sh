#!/bin/sh
# Builds the Debian package of Ferret with dpkg-buildpackage from debian/
# (release build with the Debian build flags, installed under /usr) into
# build/package/, ready for `sudo apt install ./build/package/ferret_*.deb`,
# and fails when the package does not depend on every library the programs
# link. lintian, when present, reports on the package.
#   FERRET_PACKAGE_DIR  where the package and its build go (default build/package)
#   FERRET_JOBS         parallel build jobs (default: number of cores)
#   FERRET_SETUP=0      skips scripts/setup.sh (the test that builds the package)
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
[ "${FERRET_SETUP:-1}" = 0 ] || "$ROOT/scripts/setup.sh"

OUT=${FERRET_PACKAGE_DIR:-$ROOT/build/package}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
version=$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Version)
upstream=${version%-*}

# dpkg-buildpackage writes beside the source tree and into debian/: it works
# on a copy (file times kept, so the build directory beside it rebuilds only
# what changed).
SOURCE="$OUT/src/ferret-$upstream"
rm -rf "$OUT/src"
mkdir -p "$SOURCE"
tar -C "$ROOT" --exclude=./build --exclude=./demo --exclude=./.git --exclude='./obj-*' -cf - . |
  tar -C "$SOURCE" -xf -
rm -f "$OUT"/ferret_*.deb

echo "package: building ferret $version in $OUT" >&2
(cd "$SOURCE" &&
  FERRET_DEB_BUILD_DIR="$OUT/obj" DEB_BUILD_OPTIONS="parallel=${FERRET_JOBS:-$(nproc)} noautodbgsym" \
    dpkg-buildpackage -us -uc -b -nc >&2)
mv "$OUT"/src/*.deb "$OUT"/
rm -rf "$OUT/src"
package=$(ls "$OUT"/ferret_"$version"_*.deb)

# Every library a program links must be in Depends: without it the package
# installs where the program cannot start.
depends=$(dpkg-deb -f "$package" Depends)
if [ -z "$depends" ]; then
  echo "package: $package has no Depends line" >&2
  exit 1
fi
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"
missing=""
for program in "$unpacked"/usr/bin/*; do
  for soname in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
    library=$(ldconfig -p | awk -v name="$soname" '$1 == name { print $NF; exit }')
    owner=""
    for path in "$library" "$(readlink -f "$library")" "/usr$library"; do
      if [ -n "$library" ]; then
        owner=$(dpkg -S "$path" 2>/dev/null | sed -n '1s/:.*//p' || true)
        if [ -n "$owner" ]; then break; fi
      fi
    done
    if [ -z "$owner" ]; then
      missing="$missing $soname(no package owns it)"
    elif ! printf '%s\n' "$depends" | tr ',|' '\n\n' | sed 's/ *(.*//; s/^ *//; s/:.*//' | grep -qx "$owner"; then
      missing="$missing $owner($soname)"
    fi
  done
done
if [ -n "$missing" ]; then
  echo "package: $package lacks Depends on:$missing" >&2
  echo "package: its Depends: $depends" >&2
  exit 1
fi
echo "$package"
