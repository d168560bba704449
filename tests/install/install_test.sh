#!/usr/bin/env bash
# Installs the build into a fresh prefix as a package does, checks what a
# desktop and a user find there with the desktop's own validators, runs the
# installed programs, and starts the installed numerel as a new user with a
# read-only prefix. Usage: install_test.sh BUILD_FOLDER VERSION
set -euo pipefail
build=$1
version=$2

work=$(mktemp -d)
cleanup() {
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log"

# What the install puts where.
shipped=$prefix/share/numerel
for f in bin/numerel bin/sivrano bin/numerel-cli; do
  [ -x "$prefix/$f" ] || fail "$f is not installed as a program"
done
for f in "Data/Hebrew/Hebrew (Keypad).tab" "Data/Greek/Greek (Keypad).tab" "Data/Enochian/Enochian (Vantrel).tab" \
         "Data/English/New Aeon English Qabala.tab" "Data/Custom/Coptic (Custom Keypad).tab" \
         "Data/Custom/Coptic (Custom Keypad).pad" sample.map help/index.html; do
  [ -f "$shipped/$f" ] || fail "share/numerel/$f is missing"
done
for f in share/applications/numerel.desktop share/applications/sivrano.desktop \
         share/icons/hicolor/scalable/apps/numerel.svg \
         share/man/man1/numerel.1.gz share/man/man1/sivrano.1.gz share/man/man1/numerel-cli.1.gz \
         share/doc/numerel/copyright share/doc/numerel/changelog.gz; do
  [ -f "$prefix/$f" ] || fail "$f is missing"
done
metainfo=$(ls "$prefix"/share/metainfo/*.metainfo.xml)
[ "$(echo "$metainfo" | wc -l)" -eq 1 ] || fail "expected one metainfo file, found: $metainfo"

# The validators of the desktop.
said=$(desktop-file-validate "$prefix/share/applications/numerel.desktop" "$prefix/share/applications/sivrano.desktop") \
  || fail "desktop-file-validate refused a launcher: $said"
# Hints are advice (two main categories were asked for); warnings and errors are faults.
if echo "$said" | grep -v ': hint: ' | grep -q .; then fail "desktop-file-validate: $said"; fi
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused $metainfo"
grep -qx 'Categories=Education;Utility;' "$prefix/share/applications/numerel.desktop" || fail "numerel.desktop categories"
grep -qx 'Exec=sivrano %f' "$prefix/share/applications/sivrano.desktop" || fail "sivrano.desktop does not open a table"
! grep -q '^NoDisplay=' "$prefix/share/applications/sivrano.desktop" || fail "sivrano.desktop is hidden from the menus"
grep -qx 'Categories=Education;' "$prefix/share/applications/sivrano.desktop" || fail "sivrano.desktop categories"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
grep -q '<launchable type="desktop-id">numerel.desktop</launchable>' "$metainfo" || fail "the metainfo does not launch numerel.desktop"
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/numerel.svg" || fail "the icon is no SVG"
for page in numerel sivrano numerel-cli; do
  file=$prefix/share/man/man1/$page.1.gz
  zcat "$file" | grep -q '^\.SH "\?NAME"\?' || fail "$page(1) has no NAME section"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "$page(1): $warnings"
done
zcat "$prefix/share/man/man1/numerel-cli.1.gz" | grep -q 'recalc' || fail "numerel-cli(1) is not made from its --help"
for page in numerel sivrano numerel-cli; do
  zcat "$prefix/share/man/man1/$page.1.gz" | grep -q '^\.SH "\?SYNOPSIS"\?' || fail "$page(1) has no SYNOPSIS section"
done

# One version everywhere.
for program in numerel sivrano numerel-cli; do
  said=$("$prefix/bin/$program" --version | head -n 1)
  [ "$said" = "$program $version" ] || fail "$program --version says '$said', not '$program $version'"
done

# The installed numerel-cli on the installed data.
total=$("$prefix/bin/numerel-cli" eval --table "$shipped/Data/Hebrew/Hebrew (Keypad).tab" YHVH)
[ "$total" = 26 ] || fail "numerel-cli eval YHVH on the installed Hebrew table gave '$total'"

# The installed numerel, as a new user, from a prefix nobody may write to
# (root passes over the permission bits, so the prefix is also compared
# before and after).
chmod -R a-w "$prefix"
listing() { (cd "$prefix" && find . -printf '%p %s %m %T@\n' | sort); }
listing > "$work/before"
home=$work/home
mkdir "$home"
# NUMEREL_EXIT_WHEN_SHOWN: the program ends by itself, with status 0 and its
# resident memory on standard error, once its window is shown and its event
# loop runs; a start that fails or hangs is caught here.
# A user who ran this version before: no first-run greeting waits for an answer.
mkdir -p "$home/.config/Numerel"
printf '[Numerel]\r\nVersion=%s\r\n' \
  "$(env -i PATH="$PATH" QT_QPA_PLATFORM=offscreen "$prefix/bin/numerel" --version | awk '{ print $2 }')" \
  > "$home/.config/Numerel/Numerel.ini"
status=0
env -i PATH="$PATH" HOME="$home" QT_QPA_PLATFORM=offscreen NUMEREL_EXIT_WHEN_SHOWN=1 \
  timeout 60 "$prefix/bin/numerel" > "$work/numerel.log" 2>&1 || status=$?
[ "$status" -ne 124 ] || { cat "$work/numerel.log"; fail "the installed numerel did not show its window in 60 s"; }
[ "$status" -eq 0 ] || { cat "$work/numerel.log"; fail "the installed numerel ended at its start (status $status)"; }
grep -q '^VmRSS:' "$work/numerel.log" || { cat "$work/numerel.log"; fail "the installed numerel ended before its window was shown"; }
record=$home/.local/share/Numerel/Data.shipped
[ -f "$record" ] || fail "the installed numerel made no user data folder"
(cd "$shipped/Data" && find . -type f) | while read -r f; do
  cmp -s "$shipped/Data/$f" "$home/.local/share/Numerel/Data/$f" || fail "the user's copy of $f differs or is missing"
done
listing > "$work/after"
diff "$work/before" "$work/after" || fail "the installed numerel wrote into its prefix"
echo "install test passed"
