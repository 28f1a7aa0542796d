#!/bin/sh
# Tries the README's two commands as a new user would, on a fresh Debian 12
# system: makes a throw-away system with debootstrap (git, sudo and
# ca-certificates added, nothing else), clones this checkout into a user's
# home there with ../shared beside it, runs ./scripts/demo.sh in a tmux
# session (it waits for the client's screen, then quits with Alt-X) and then
# ./scripts/test.sh, and reports each command's exit status and time.
#
# Run by hand, as root, with the Debian archive reachable (not by CI):
#   sudo scripts/fresh_check.sh
#   FERRET_MIRROR       the archive (default http://deb.debian.org/debian)
#   FERRET_FRESH_DIR    where the system is made (default: a new /var/tmp/ferret-fresh.*)
#   FERRET_KEEP=1       keep the system afterwards (it is removed otherwise,
#                       unless something is still mounted in it). Unmount
#                       TARGET/proc, sys, dev/pts, dev/shm and dev before
#                       removing a kept system by hand.
#   FERRET_DEMO_WAIT    seconds the demo may take to show its screen (default 2400)
#   FERRET_JOBS         handed on to the commands (parallel build jobs)
# Exit status 0 when both commands succeeded.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
MIRROR=${FERRET_MIRROR:-http://deb.debian.org/debian}
DEMO_WAIT=${FERRET_DEMO_WAIT:-2400}
USER_NAME=tester

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh_check: run as root (debootstrap, chroot and mounts need it)" >&2
  exit 2
fi
for tool in debootstrap git tmux chroot; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "fresh_check: $tool is missing (apt-get install $tool)" >&2
    exit 2
  fi
done

WORK=${FERRET_FRESH_DIR:-$(mktemp -d /var/tmp/ferret-fresh.XXXXXX)}
TARGET="$WORK/root"
HOME_DIR="/home/$USER_NAME"
SOCKET="ferret-fresh-$$"
LOG="$WORK/log"
mkdir -p "$TARGET" "$LOG"

# Whether anything is still mounted below the system: then it must not be
# removed, as removing would reach into the host's /dev, /proc or /sys.
mounted_below() {
  awk -v root="$TARGET/" 'index($2 "/", root) == 1 { found = 1 } END { exit !found }' /proc/mounts
}

cleanup() {
  tmux -L "$SOCKET" kill-server 2>/dev/null || true
  for mount in dev/pts dev/shm dev sys proc; do
    umount "$TARGET/$mount" 2>/dev/null || umount -l "$TARGET/$mount" 2>/dev/null || true
  done
  if [ "${FERRET_KEEP:-0}" = 1 ]; then
    echo "fresh_check: the system stays in $TARGET" >&2
  elif mounted_below; then
    echo "fresh_check: something is still mounted below $TARGET; not removing it" >&2
  else
    rm -rf --one-file-system "$WORK"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

note() { echo "fresh_check: $*" >&2; }

note "making a Debian 12 system in $TARGET (log: $LOG/debootstrap.log)"
start=$(date +%s)
if ! debootstrap --include=git,sudo,ca-certificates bookworm "$TARGET" "$MIRROR" \
    >"$LOG/debootstrap.log" 2>&1; then
  tail -20 "$LOG/debootstrap.log" >&2
  note "debootstrap failed"
  exit 1
fi
note "debootstrap took $(( $(date +%s) - start )) s"

mount -t proc proc "$TARGET/proc"
mount -t sysfs sys "$TARGET/sys"
mount --bind /dev "$TARGET/dev"
mount --bind /dev/pts "$TARGET/dev/pts"
[ -d /dev/shm ] && mount --bind /dev/shm "$TARGET/dev/shm"
cp -L /etc/resolv.conf "$TARGET/etc/resolv.conf"

# A user who may use sudo, as on a developer's machine.
chroot "$TARGET" useradd --create-home --shell /bin/bash "$USER_NAME"
echo "$USER_NAME ALL=(ALL) NOPASSWD: ALL" >"$TARGET/etc/sudoers.d/$USER_NAME"
chmod 0440 "$TARGET/etc/sudoers.d/$USER_NAME"

git clone -q "$ROOT" "$TARGET$HOME_DIR/ferret"
commit=$(git -C "$TARGET$HOME_DIR/ferret" log -1 --format='%h %s' | cut -c1-72)
if [ -d "$ROOT/../shared" ]; then
  cp -a "$ROOT/../shared" "$TARGET$HOME_DIR/shared"
else
  note "no ../shared beside the checkout; going on without it"
fi
chroot "$TARGET" chown -R "$USER_NAME:$USER_NAME" "$HOME_DIR"

# as_user COMMAND: runs a shell command as the user in the checkout, with a
# plain login environment.
as_user_command() {
  printf 'chroot %s runuser -u %s -- env -i HOME=%s USER=%s LOGNAME=%s SHELL=/bin/bash PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 TERM=%s %s sh -c %s' \
    "$TARGET" "$USER_NAME" "$HOME_DIR" "$USER_NAME" "$USER_NAME" "$1" \
    "${FERRET_JOBS:+FERRET_JOBS=$FERRET_JOBS}" "'cd ~/ferret && $2'"
}

# --- 1: ./scripts/demo.sh in tmux ---
note "running ./scripts/demo.sh in tmux (log: $LOG/demo.screen)"
status_file="$TARGET$HOME_DIR/demo.status"
demo_command=$(as_user_command xterm-256color './scripts/demo.sh; echo $? >~/demo.status')
start=$(date +%s)
tmux -L "$SOCKET" -f /dev/null new-session -d -s demo -x 100 -y 30 "$demo_command"
tmux -L "$SOCKET" set-option -t demo remain-on-exit on >/dev/null
demo_status="did not show its screen"
shown=0
while [ $(( $(date +%s) - start )) -lt "$DEMO_WAIT" ]; do
  screen=$(tmux -L "$SOCKET" capture-pane -p -t demo 2>/dev/null || true)
  if printf '%s\n' "$screen" | grep -q "Copy'n'Save" && printf '%s\n' "$screen" | grep -q "animals"; then
    shown=1
    break
  fi
  [ -s "$status_file" ] && break
  sleep 1
done
tmux -L "$SOCKET" capture-pane -p -t demo >"$LOG/demo.screen" 2>/dev/null || true
demo_shown=$(( $(date +%s) - start ))
if [ "$shown" = 1 ]; then
  note "the demo's client is on the screen after $demo_shown s; quitting with Alt-X"
  tmux -L "$SOCKET" send-keys -t demo M-x
  for _ in $(seq 1 30); do
    tmux -L "$SOCKET" capture-pane -p -t demo | grep -q "really want to exit" && break
    sleep 1
  done
  tmux -L "$SOCKET" send-keys -t demo Enter
  for _ in $(seq 1 60); do
    [ -s "$status_file" ] && break
    sleep 1
  done
fi
if [ -s "$status_file" ]; then
  demo_status="exit status $(cat "$status_file")"
  [ "$shown" = 1 ] || demo_status="$demo_status before its screen showed"
elif [ "$shown" = 1 ]; then
  demo_status="did not end after Alt-X"
fi
demo_time=$(( $(date +%s) - start ))
tmux -L "$SOCKET" capture-pane -p -t demo >>"$LOG/demo.screen" 2>/dev/null || true
tmux -L "$SOCKET" kill-server 2>/dev/null || true
if [ "$demo_status" != "exit status 0" ]; then
  note "the demo's last screen:"
  cat "$LOG/demo.screen" >&2
fi

# --- 2: ./scripts/test.sh ---
note "running ./scripts/test.sh (log: $LOG/test.log)"
start=$(date +%s)
test_command=$(as_user_command dumb './scripts/test.sh')
if sh -c "$test_command" >"$LOG/test.log" 2>&1; then
  test_status="exit status 0"
else
  test_status="exit status $?"
  tail -60 "$LOG/test.log" >&2
fi
test_time=$(( $(date +%s) - start ))
grep -E '^(== |[0-9]+% tests passed|Total Test time)' "$LOG/test.log" >&2 || true

echo "fresh Debian 12 ($(chroot "$TARGET" cat /etc/debian_version)), checkout $commit"
echo "./scripts/demo.sh: $demo_status, screen after ${demo_shown} s, $demo_time s in all"
echo "./scripts/test.sh: $test_status, $test_time s"
[ "$demo_status" = "exit status 0" ] && [ "$test_status" = "exit status 0" ]
