#!/bin/sh
# Installs the Debian packages that building, running and testing Ferret need.
# Does nothing when everything is already there; uses sudo when not run as root.
set -eu

PACKAGES="g++ cmake ninja-build pkg-config clang libclang-rt-14-dev \
libgtest-dev libgmock-dev libbenchmark-dev \
libfinal-dev libgpm-dev libfinal-examples tmux python3 \
libxapian-dev xapian-tools nano"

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
