#!/usr/bin/env bash
# Before a release: the README's commands on a pristine Debian 12.
#
# Builds a minimal Debian 12 root with debootstrap and, inside it, from a
# private folder (mode 0700) whose path holds a space:
#   1. as a user without sudo, ./setup.sh build prints the apt-get line to run
#      as root and stops;
#   2. as root without a display, ./setup.sh run says so and stops before it
#      installs or builds anything;
#   3. as root, ./setup.sh run installs, builds and starts Numerel (on Qt's
#      offscreen platform), which is still running ten seconds later;
#   4. as root, ./setup.sh test passes every stage.
# It downloads about a gigabyte and takes about an hour on two cores, so it is
# not part of the test suite: run it as root on a machine with debootstrap
# (apt-get install debootstrap) and network access to a Debian mirror.
#
#   tests/release/fresh_debian_check.sh [--keep] [--only-run]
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
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 HOME=/root "$@"; }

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
cp -a "$root$folder" "$root/home/reader/sources"
in_root chown -R reader:reader /home/reader/sources
status=0
chroot --userspec=reader:reader "$root" env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME=/home/reader DISPLAY=:0 \
  bash -c 'cd /home/reader/sources && ./setup.sh build' >"$root/step1.out" 2>&1 || status=$?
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

say "3. As root: ./setup.sh run"
step=$(date +%s)
# Started directly (not through a shell function), so that $! is the process
# that chroot, env, bash and setup.sh each replace with the next, down to the
# program: setup.sh ends by replacing itself with it. Wait for that, then see
# that it keeps running.
chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 HOME=/root QT_QPA_PLATFORM=offscreen \
  bash -c "cd '$folder' && exec ./setup.sh run" >>"$log" 2>&1 &
runner=$!
while kill -0 "$runner" 2>/dev/null; do
  case "$(readlink "/proc/$runner/exe" 2>/dev/null)" in */build/bin/numerel) break ;; esac
  sleep 5
done
kill -0 "$runner" 2>/dev/null || { wait "$runner" || true; fail "./setup.sh run ended before the program ran"; }
sleep 10
kill -0 "$runner" 2>/dev/null || fail "numerel ended within ten seconds of its start"
kill "$runner"; wait "$runner" 2>/dev/null || true
packages_run=$(in_root dpkg-query -W -f='${Status}\n' | grep -c 'ok installed')
say "   numerel ran after $(( $(date +%s) - step ))s; $(( packages_run - packages_before )) packages were added"
[ "$only_run" -eq 1 ] && { say "Passed (steps 1 to 3)"; exit 0; }

say "4. As root: ./setup.sh test"
step=$(date +%s)
status=0
in_root bash -c "cd '$folder' && ./setup.sh test" >"$root/step4.out" 2>&1 || status=$?
cat "$root/step4.out" >>"$log"
sed -n '/^Summary of/,$p' "$root/step4.out" | tee -a "$log"
[ "$status" -eq 0 ] || fail "./setup.sh test (exit $status) after $(( $(date +%s) - step ))s"
say "   passed after $(( $(date +%s) - step ))s"
say "Passed: every step on a fresh Debian 12 in $(( $(date +%s) - started ))s"
