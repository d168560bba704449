#!/usr/bin/env bash
# Before a release: the README's commands on a pristine Debian 12.
#
# Builds a minimal Debian 12 root with debootstrap and, inside it, from a
# private folder (mode 0700) whose path holds a space:
#   1. as a user without sudo, ./setup.sh build prints the apt-get line to run
#      as root and stops;
#   2. as root without a display, ./setup.sh run says so and stops before it
#      installs or builds anything;
#   3. as root, ./setup.sh run installs, builds and starts Numerel on a real
#      X server (Xvfb), whose calculator window is shown and still there ten
#      seconds later;
#   4. as root, ./setup.sh test passes every stage;
#   5. as the user without sudo, now that root has installed the packages,
#      ./setup.sh run shows the calculator window on Xvfb and ./setup.sh test
#      passes to its end (the package is built and checked; installing it is
#      said to need root).
# NUMEREL_JOBS (every core by default) is passed on to setup.sh.
# It downloads about a gigabyte and takes about an hour on two cores, so it is
# not part of the test suite: run it as root on a machine with debootstrap
# (apt-get install debootstrap) and network access to a Debian mirror.
#
#   tests/release/fresh_debian_check.sh [--keep] [--only-run]
#
# The root also gets xvfb and x11-utils (xwininfo) for the check itself.
#
# NUMEREL_MIRROR chooses the mirror (http://deb.debian.org/debian);
# NUMEREL_FRESH_BASE=FILE.tar keeps the untouched root in FILE.tar and starts
# from it on later runs (debootstrap alone takes a while); --keep leaves the
# root in place for a look; --only-run stops after step 3.
set -euo pipefail

keep=0
only_run=0
for arg in "$@"; do
  case "$arg" in
    --keep) keep=1 ;;
    --only-run) only_run=1 ;;
    *) echo "usage: $0 [--keep] [--only-run]" >&2; exit 2 ;;
  esac
done
[ "$(id -u)" -eq 0 ] || { echo "$0 must run as root (debootstrap and chroot)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "debootstrap is missing: apt-get install debootstrap" >&2; exit 2; }

project=$(cd "$(dirname "$0")/../.." && pwd -P)
mirror=${NUMEREL_MIRROR:-http://deb.debian.org/debian}
root=$(mktemp -d /var/tmp/numerel-fresh.XXXXXX)
folder="/root/numerel sources"
user_folder="/home/reader/numerel sources"
jobs=${NUMEREL_JOBS:-$(nproc)}
log=$root.log
started=$(date +%s)

cleanup() {
  for mounted in "$root/dev/pts" "$root/dev" "$root/proc" "$root/sys"; do
    mountpoint -q "$mounted" 2>/dev/null && umount -l "$mounted"
  done
  if [ "$keep" -eq 0 ]; then rm -rf "$root"; else echo "The root is kept in $root"; fi
}
trap cleanup EXIT

say() { printf '[%4ds] %s\n' "$(( $(date +%s) - started ))" "$*" | tee -a "$log"; }
fail() { say "FAILED: $*"; exit 1; }
# Runs a command in the root with a clean environment; extra VAR=value words
# before the command set its environment.
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 HOME=/root NUMEREL_JOBS="$jobs" "$@"; }
# The same as the user without sudo, in the root.
as_reader() {
  chroot --userspec=reader:reader "$root" env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME=/home/reader \
    NUMEREL_JOBS="$jobs" "$@"
}
# Starts "./setup.sh run" in a folder of the root on the X server :7 and
# waits until the calculator's window is shown, then that it is still there
# ten seconds later. $1: the folder; $2: run it as "root" or "reader".
run_on_x() {
  local where=$1 who=$2 runner waited=0
  if [ "$who" = root ]; then
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 HOME=/root NUMEREL_JOBS="$jobs" DISPLAY=:7 \
      bash -c "cd '$where' && exec ./setup.sh run" >>"$log" 2>&1 &
  else
    chroot --userspec=reader:reader "$root" env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME=/home/reader \
      NUMEREL_JOBS="$jobs" DISPLAY=:7 bash -c "cd '$where' && exec ./setup.sh run" >>"$log" 2>&1 &
  fi
  runner=$!
  until in_root xwininfo -display :7 -root -tree 2>/dev/null | grep -q '"Numerel'; do
    kill -0 "$runner" 2>/dev/null || { wait "$runner" || true; fail "./setup.sh run as $who ended before the calculator was shown"; }
    sleep 5
    waited=$((waited + 5))
  done
  sleep 10
  kill -0 "$runner" 2>/dev/null || fail "numerel (as $who) ended within ten seconds of showing its window"
  in_root xwininfo -display :7 -root -tree | grep -q '"Numerel' || fail "the calculator's window went away (as $who)"
  kill "$runner"; wait "$runner" 2>/dev/null || true
}

# The root's top is every user's "/".
chmod 0755 "$root"
if [ -n "${NUMEREL_FRESH_BASE:-}" ] && [ -f "$NUMEREL_FRESH_BASE" ]; then
  say "Unpacking the minimal Debian 12 of $NUMEREL_FRESH_BASE into $root (log: $log)"
  tar -C "$root" -xpf "$NUMEREL_FRESH_BASE"
else
  say "Making a minimal Debian 12 in $root (log: $log)"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >>"$log" 2>&1 || fail "debootstrap (see $log)"
  if [ -n "${NUMEREL_FRESH_BASE:-}" ]; then
    tar -C "$root" -cpf "$NUMEREL_FRESH_BASE" .
    say "Kept the untouched root as $NUMEREL_FRESH_BASE for the next run"
  fi
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"

# The sources as a clone holds them, without any build.
chmod 0700 "$root/root"
mkdir -p "$root$folder"
git -C "$project" archive --format=tar HEAD | tar -C "$root$folder" -xf -
[ -n "$(git -C "$project" status --porcelain)" ] && say "Note: uncommitted changes in $project are not part of the check"
packages_before=$(in_root dpkg-query -W -f='${Status}\n' | grep -c 'ok installed')

say "1. A user without sudo"
in_root useradd --create-home --shell /bin/bash reader
in_root chmod 0700 /home/reader
cp -a "$root$folder" "$root$user_folder"
in_root chown -R reader:reader "$user_folder"
status=0
as_reader DISPLAY=:0 bash -c "cd '$user_folder' && ./setup.sh build" >"$root/step1.out" 2>&1 || status=$?
cat "$root/step1.out" >>"$log"
[ "$status" -ne 0 ] || fail "setup.sh went on without the packages"
grep -q 'apt-get install' "$root/step1.out" || fail "no apt-get line was printed"
say "   stopped (exit $status) with: $(grep 'apt-get install' "$root/step1.out")"

say "2. As root without a display"
status=0
in_root bash -c "cd '$folder' && ./setup.sh run" >"$root/step2.out" 2>&1 || status=$?
cat "$root/step2.out" >>"$log"
[ "$status" -ne 0 ] || fail "run went on without a display"
grep -q 'no display' "$root/step2.out" || fail "run did not say that there is no display"
[ "$(in_root dpkg-query -W -f='${Status}\n' | grep -c 'ok installed')" -eq "$packages_before" ] \
  || fail "packages were installed before the display was checked"
say "   stopped (exit $status) before installing: $(head -n 1 "$root/step2.out")"

say "3. As root: ./setup.sh run on an X server"
# The check's own X server, not counted among what setup.sh installs.
in_root apt-get update >>"$log" 2>&1
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends xvfb x11-utils >>"$log" 2>&1 \
  || fail "installing xvfb for the check (see $log)"
packages_before=$(in_root dpkg-query -W -f='${Status}\n' | grep -c 'ok installed')
# -ac: the user without sudo shows its windows there too.
in_root Xvfb :7 -ac -screen 0 1280x1024x24 >>"$log" 2>&1 &
xserver=$!
trap 'kill "$xserver" 2>/dev/null || true; cleanup' EXIT
step=$(date +%s)
run_on_x "$folder" root
packages_run=$(in_root dpkg-query -W -f='${Status}\n' | grep -c 'ok installed')
say "   the calculator was shown after $(( $(date +%s) - step ))s; $(( packages_run - packages_before )) packages were added"
[ "$only_run" -eq 1 ] && { say "Passed (steps 1 to 3)"; exit 0; }

say "4. As root: ./setup.sh test"
step=$(date +%s)
status=0
in_root bash -c "cd '$folder' && ./setup.sh test" >"$root/step4.out" 2>&1 || status=$?
cat "$root/step4.out" >>"$log"
sed -n '/^Summary of/,$p' "$root/step4.out" | tee -a "$log"
[ "$status" -eq 0 ] || fail "./setup.sh test (exit $status) after $(( $(date +%s) - step ))s"
say "   passed after $(( $(date +%s) - step ))s"

say "5. The user without sudo, after root installed the packages"
step=$(date +%s)
run_on_x "$user_folder" reader
say "   the calculator was shown after $(( $(date +%s) - step ))s"
step=$(date +%s)
status=0
as_reader bash -c "cd '$user_folder' && ./setup.sh test" >"$root/step5.out" 2>&1 || status=$?
cat "$root/step5.out" >>"$log"
sed -n '/^Summary of/,$p' "$root/step5.out" | tee -a "$log"
[ "$status" -eq 0 ] || fail "./setup.sh test as the user (exit $status) after $(( $(date +%s) - step ))s"
grep -q 'installing it needs root' "$root/step5.out" || fail "the user was not told that installing the package needs root"
say "   passed after $(( $(date +%s) - step ))s"
say "Passed: every step on a fresh Debian 12 in $(( $(date +%s) - started ))s"
