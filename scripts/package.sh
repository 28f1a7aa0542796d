#!/bin/sh
# Builds the Debian package of Ferret with dpkg-buildpackage from debian/
# (release build with the Debian build flags, installed under /usr) into
# build/package/, ready for `sudo apt install ./build/package/ferret_*.deb`,
# and fails when the package does not depend on every library the programs
# link (scripts/check_depends.sh).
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

# Every library a program links must be in Depends.
"$ROOT/scripts/check_depends.sh" "$package"
echo "$package"
