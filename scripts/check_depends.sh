#!/bin/sh
# Fails, naming what is missing, when the Debian package PACKAGE has no
# Depends line or does not depend on the package of every library its
# programs (usr/bin/*) link. Without it the package installs where its
# programs cannot start.
#   scripts/check_depends.sh build/package/ferret_VERSION_ARCH.deb
set -eu
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "usage: check_depends.sh PACKAGE.deb" >&2
  exit 2
fi
package=$1

depends=$(dpkg-deb -f "$package" Depends 2>/dev/null || true)
if [ -z "$depends" ]; then
  echo "check_depends: $package has no Depends line" >&2
  exit 1
fi
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"
# ldconfig is in /sbin, which a user's PATH does not hold.
LDCONFIG=$(command -v ldconfig || echo /sbin/ldconfig)
missing=""
for program in "$unpacked"/usr/bin/*; do
  for soname in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
    library=$("$LDCONFIG" -p | awk -v name="$soname" '$1 == name { print $NF; exit }')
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
  echo "check_depends: $package lacks Depends on:$missing" >&2
  echo "check_depends: its Depends: $depends" >&2
  exit 1
fi
