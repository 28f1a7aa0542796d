#!/bin/sh
# The whole test suite: unit and integration tests in a sanitizer build, the
# end-to-end tests in a real terminal (the install test also builds the
# Debian package and reviews it with lintian), and short fuzz runs.
#   FERRET_FUZZ_SECONDS  seconds per fuzz target (default 20; 0 skips fuzzing)
#   FERRET_JOBS          parallel build jobs (default: number of cores)
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
"$ROOT/scripts/setup.sh"

JOBS=${FERRET_JOBS:-$(nproc)}
FUZZ_SECONDS=${FERRET_FUZZ_SECONDS:-20}

# The programs this run calls, each with the Debian package that has it
# (scripts/setup.sh installs them all): a missing one is named before any
# build starts.
TOOLS="g++:g++ cmake:cmake ninja:ninja-build pkg-config:pkg-config python3:python3 \
tmux:tmux groff:groff-base xapian-tcpsrv:xapian-tools \
dpkg-buildpackage:dpkg-dev dh:debhelper file:file objdump:binutils lintian:lintian"
[ "$FUZZ_SECONDS" -gt 0 ] && TOOLS="$TOOLS clang++:clang"
missing=""
for entry in $TOOLS; do
  command -v "${entry%%:*}" >/dev/null 2>&1 || missing="$missing ${entry%%:*} (Debian package ${entry#*:})"
done
if [ -n "$missing" ]; then
  echo "test: missing:$missing" >&2
  echo "test: scripts/setup.sh should have installed them" >&2
  exit 1
fi
# What the package's build needs (the install test builds it): dpkg names
# every package of debian/control's Build-Depends, and build-essential, that
# is missing.
if ! dpkg-checkbuilddeps "$ROOT/debian/control"; then
  echo "test: scripts/setup.sh should have installed them" >&2
  exit 1
fi

echo "== include rules" >&2
python3 "$ROOT/scripts/check_includes.py" "$ROOT"

echo "== sanitizer build" >&2
cmake -S "$ROOT" -B "$ROOT/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFERRET_SANITIZE=ON >/dev/null
cmake --build "$ROOT/build/asan" -j "$JOBS"

echo "== unit, integration and end-to-end tests" >&2
export ASAN_OPTIONS="allocator_may_return_null=1:detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$ROOT/build/asan" --output-on-failure -j "$JOBS" --timeout 300

if [ "$FUZZ_SECONDS" -gt 0 ]; then
  echo "== fuzz targets, $FUZZ_SECONDS s each" >&2
  "$ROOT/scripts/fuzz.sh" "$FUZZ_SECONDS"
fi
echo "== all tests passed" >&2
