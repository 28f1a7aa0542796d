#!/bin/sh
# Builds the Debian package of Ferret (release build, installed under /usr)
# into build/package/, ready for `sudo apt install ./build/package/ferret_*.deb`.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
"$ROOT/scripts/setup.sh"

BUILD="$ROOT/build/package"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DFERRET_TESTS=OFF -DFERRET_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "${FERRET_JOBS:-$(nproc)}" >&2
(cd "$BUILD" && cpack -G DEB >&2)
ls "$BUILD"/ferret_*.deb
