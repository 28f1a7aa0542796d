#!/bin/sh
# The whole test suite: unit and integration tests in a sanitizer build, the
# end-to-end tests in a real terminal, and short fuzz runs.
#   FERRET_FUZZ_SECONDS  seconds per fuzz target (default 20; 0 skips fuzzing)
#   FERRET_JOBS          parallel build jobs (default: number of cores)
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
"$ROOT/scripts/setup.sh"

JOBS=${FERRET_JOBS:-$(nproc)}
FUZZ_SECONDS=${FERRET_FUZZ_SECONDS:-20}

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
