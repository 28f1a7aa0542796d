#!/bin/sh
# Runs Ferret on its embedded default: builds everything, starts ferret-server
# on 127.0.0.1 with the sample corpus (one database per folder of
# data/corpus), prepares a working directory (demo/) with its ferret.cnf,
# ferret.typ, help file and one source file per database, and starts the
# client there. The server stops when the client ends or the terminal goes.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
"$ROOT/scripts/setup.sh"

# A build of its own: build/release stays as the README's commands make it,
# with the tests and benchmarks.
BUILD="$ROOT/build/demo"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFERRET_TESTS=OFF -DFERRET_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "${FERRET_JOBS:-$(nproc)}" --target ferret ferret-server ferret-query ferret-dump >&2

DEMO="$ROOT/demo"
mkdir -p "$DEMO/sources" "$DEMO/local"
cp "$ROOT/data/ferret.typ" "$DEMO/ferret.typ"
cp "$ROOT/data/WAISHELP.HLP" "$DEMO/WAISHELP.HLP"

set --
for dir in "$ROOT"/data/corpus/*/; do
  set -- "$@" --database "$(basename "$dir")=$dir"
done

LOG="$DEMO/server.log"
"$BUILD/server/ferret-server" --listen 127.0.0.1:0 --index-dir "$DEMO/index" "$@" \
  >"$LOG" 2>"$DEMO/server.err" &
SERVER=$!
trap 'kill $SERVER 2>/dev/null; wait $SERVER 2>/dev/null || true' EXIT INT TERM HUP

# The server names its port on its first line once it listens.
port=""
for _ in $(seq 1 200); do
  port=$(sed -n 's/^listening on .*:\([0-9][0-9]*\)$/\1/p' "$LOG" | head -1)
  [ -n "$port" ] && break
  kill -0 $SERVER 2>/dev/null || { cat "$DEMO/server.err" >&2; exit 1; }
  sleep 0.1
done
[ -n "$port" ] || { echo "demo: ferret-server did not start" >&2; exit 1; }

rm -f "$DEMO"/sources/*.src
for dir in "$ROOT"/data/corpus/*/; do
  db=$(basename "$dir")
  printf 'Headline: %s\n(: source\n\t:ip-name "127.0.0.1"\n\t:tcp-port %s\n\t:database-name "%s"\n)\n' \
    "$db" "$port" "$db" >"$DEMO/sources/$db.src"
done
cat >"$DEMO/ferret.cnf" <<CNF
# Written by scripts/demo.sh
commonsourcedir $DEMO/sources/
localsourcedir $DEMO/local/
CNF

cd "$DEMO"
"$BUILD/app/ui/ferret"
