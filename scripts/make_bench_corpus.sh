#!/bin/sh
# Builds a corpus of real text for the index benchmark from what every Debian
# machine already has: the manual pages (/usr/share/man, uncompressed to
# their roff source) and the documentation under /usr/share/doc (gzipped
# files uncompressed, other files that look like text copied as they are).
# Binary files (images, PDFs, ...) are left out. Stops once the corpus holds
# at least MEGABYTES of text (default 120); prints its size and file count.
#
#   scripts/make_bench_corpus.sh DIR [MEGABYTES]
#
# DIR must not exist yet. The layout keeps the source paths, without .gz:
#   DIR/man/man1/ls.1, DIR/man/de/man1/ls.1, DIR/doc/bash/CHANGES, ...
set -eu
[ $# -ge 1 ] || { echo "usage: $0 DIR [MEGABYTES]" >&2; exit 2; }
DIR=$1
LIMIT=$(( ${2:-120} * 1024 * 1024 ))
[ ! -e "$DIR" ] || { echo "$0: $DIR exists already" >&2; exit 2; }
mkdir -p "$DIR"

total=0
copy() {  # copy SOURCE ROOT PREFIX: one file into DIR/PREFIX/<path under ROOT>
  rel=${1#"$2"/}
  target="$DIR/$3/${rel%.gz}"
  case "$1" in
    *.gz) mkdir -p "$(dirname "$target")"; gzip -dc "$1" >"$target" 2>/dev/null || { rm -f "$target"; return 0; } ;;
    *)
      # Text only: grep -I treats files with NUL bytes as binary.
      grep -Iq . "$1" 2>/dev/null || return 0
      mkdir -p "$(dirname "$target")"; cp "$1" "$target" ;;
  esac
  total=$(( total + $(stat -c %s "$target") ))
}

for source in /usr/share/man:man /usr/share/doc:doc; do
  root=${source%:*}
  prefix=${source#*:}
  # Sorted, so the same machine gives the same corpus every time.
  find "$root" -type f | LC_ALL=C sort >"$DIR/.files"
  while IFS= read -r file; do
    [ "$total" -ge "$LIMIT" ] && break
    copy "$file" "$root" "$prefix"
  done <"$DIR/.files"
done
rm -f "$DIR/.files"
echo "$DIR: $(( total / 1024 / 1024 )) MB in $(find "$DIR" -type f | wc -l) files"
[ "$total" -ge "$LIMIT" ] || { echo "$0: only $(( total / 1024 / 1024 )) MB of text found" >&2; exit 1; }
