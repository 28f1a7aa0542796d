#!/bin/sh
# clang-tidy with the checks of .clang-tidy on every file of the sanitizer
# build that clang can parse. Window code (ui/, */ui/, tests/app/terminal/)
# is left out: clang 14 cannot parse FINAL CUT's headers with this standard
# library (an incomplete FListView::Header inside a std::vector).
#   FERRET_JOBS  parallel clang-tidy runs (default: number of cores)
# Exits 0 when no check fires; takes some minutes (about 5 on 4 cores).
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=${FERRET_JOBS:-$(nproc)}
BUILD="$ROOT/build/asan"
if [ ! -f "$BUILD/compile_commands.json" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFERRET_SANITIZE=ON >/dev/null
fi
TIDY=$(command -v run-clang-tidy || command -v run-clang-tidy-14 || true)
if [ -z "$TIDY" ]; then
  echo "tidy.sh: run-clang-tidy is missing (Debian package clang-tidy)" >&2
  exit 1
fi
# run-clang-tidy takes regular expressions of the files to check.
FILES=$(python3 - "$BUILD/compile_commands.json" "$ROOT" <<'PY'
import json, re, sys
root = sys.argv[2].rstrip("/") + "/"
window = re.compile(r"^(ui/|[a-z_]+/ui/|tests/app/terminal/)")
for entry in json.load(open(sys.argv[1])):
    path = entry["file"]
    relative = path[len(root):] if path.startswith(root) else path
    if not window.match(relative):
        print("^" + re.escape(path) + "$")
PY
)
# shellcheck disable=SC2086
"$TIDY" -p "$BUILD" -j "$JOBS" -quiet $FILES >"$BUILD/tidy.log" 2>&1 || true
if grep -E "(warning|error): " "$BUILD/tidy.log" | grep -v "warnings generated" >/dev/null; then
  grep -E -A3 "(warning|error): " "$BUILD/tidy.log" | sed 's/\x1b\[[0-9;]*m//g' >&2
  echo "tidy.sh: clang-tidy found something (all of it in $BUILD/tidy.log)" >&2
  exit 1
fi
echo "tidy.sh: clean ($(echo "$FILES" | wc -l) files)" >&2
