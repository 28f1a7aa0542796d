#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for SECONDS (default
# 20), seeded from tests/fuzz/corpus/<target>. Fails on any crash, leak or
# sanitizer report. For a long run: scripts/fuzz.sh 3600
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
SECONDS_EACH=${1:-20}
BUILD="$ROOT/build/fuzz"

CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERRET_FUZZ=ON >/dev/null
cmake --build "$BUILD" -j "${FERRET_JOBS:-$(nproc)}"

status=0
for target in "$BUILD"/tests/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  seeds="$ROOT/tests/fuzz/corpus/$name"
  work="$BUILD/corpus/$name"
  mkdir -p "$work"
  echo "-- $name" >&2
  if ! ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
      "$target" -max_total_time="$SECONDS_EACH" -max_len=4096 -rss_limit_mb=2048 \
      -artifact_prefix="$BUILD/" "$work" $( [ -d "$seeds" ] && echo "$seeds" ) \
      >"$BUILD/$name.log" 2>&1; then
    tail -40 "$BUILD/$name.log" >&2
    echo "FAIL: $name" >&2
    status=1
  fi
done
exit $status
