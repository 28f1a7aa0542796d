#!/bin/sh
# Installs the Debian packages that building, running, testing, packaging and
# the demo of Ferret need. Does nothing when everything is already there;
# uses sudo when not run as root.
set -eu

# The build: compilers, CMake and Ninja, FINAL CUT, Xapian, GoogleTest and
# Google Benchmark (the benchmarks are part of the default build).
BUILD="g++ cmake ninja-build pkg-config libfinal-dev libgpm-dev libxapian-dev \
libgtest-dev libgmock-dev libbenchmark-dev"
# The fuzz targets (scripts/fuzz.sh): clang with its libFuzzer runtime; and
# clang's tools for the code's form (.clang-format) and scripts/tidy.sh.
FUZZ="clang libclang-rt-14-dev clang-format clang-tidy"
# The tests: tmux and Python for the end-to-end tests, xapian-tcpsrv for the
# shard tests, groff to render the manual pages, pgrep and nano for the
# editor's screen benchmark.
TESTS="tmux python3 xapian-tools groff-base procps nano"
# The package (scripts/package.sh, also built by the install test):
# build-essential, which dpkg-buildpackage checks for,
# dpkg-buildpackage, debhelper (which uses file), objdump for the Depends
# check, lintian for the package's review.
PACKAGING="build-essential dpkg-dev debhelper file binutils lintian"

PACKAGES="$BUILD $FUZZ $TESTS $PACKAGING"

missing=""
for pkg in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $pkg"
    fi
done

[ -z "$missing" ] && exit 0

echo "setup: installing$missing" >&2
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "setup: need root or sudo to install:$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q >&2
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing >&2
