#!/usr/bin/env bash
# Installs what Numerel needs from Debian's packages, builds it, and then
# either starts the program (./setup.sh run), runs every test (./setup.sh test),
# or makes the Debian package build/numerel_<version>_<arch>.deb (./setup.sh package).
# Run as root, the tests run again as an unprivileged user; no standard input is read.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
case "$mode" in
  run|test|package) ;;
  *) echo "usage: $0 run|test|package" >&2; exit 1 ;;
esac

packages=(
  cmake ninja-build g++ pkg-config          # the build
  qt6-base-dev                              # windows, dialogs, printing (Widgets, PrintSupport, Test)
  libsimpleini-dev                          # settings files
  libutf8proc-dev                           # Unicode tables: decomposition, marks, case folding
  libgtest-dev libgmock-dev                 # tests
  libbenchmark-dev                          # benchmarks
  fonts-dejavu-core                         # keypad letters (Hebrew, Greek)
  clang libclang-rt-14-dev                  # fuzz targets (libFuzzer with sanitizers)
  poppler-utils                             # reading printed PDFs back in tests
  bible-kjv                                 # a long real text for the benchmarks
  time                                      # /usr/bin/time: peak memory in the benchmark scripts
  hunspell-he                               # a Hebrew word list for the benchmarks
  wamerican                                 # a real word list for the report benchmark
  help2man                                  # numerel-cli's manual page, made from its --help
  desktop-file-utils                        # the install test validates the launchers
  appstream                                 # the install test validates the AppStream metadata
  man-db                                    # the install test checks the manual pages
  dpkg-dev file                             # the package's dependencies from its binaries (dpkg-shlibdeps)
  lintian                                   # checks the Debian package
)

missing=()
for p in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

jobs=${NUMEREL_JOBS:-2}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"

if [ "$mode" = run ]; then
  if [ -x build/bin/numerel ]; then
    exec build/bin/numerel
  fi
  exec build/bin/numerel-cli --help
fi

# The Debian package, checked by lintian (errors fail, warnings are shown).
make_package() {
  rm -f build/numerel_*.deb
  (cd build && cpack -G DEB)
  deb=$(ls build/numerel_*.deb)
  lintian --fail-on error "$deb"
}

if [ "$mode" = package ]; then
  make_package
  echo "Made $deb; install it with: sudo apt-get install ./$deb"
  exit 0
fi

# Prints each skipped test with the reason it gave, from ctest's log of the
# last run in the given build folder.
show_skips() {
  local log=$1/Testing/Temporary/LastTest.log
  [ -f "$log" ] || return 0
  awk '
    /^[0-9]+\/[0-9]+ Test: / { name = $3 }
    /: Skipped$/ { skipping = 1; printf "  skipped %s:", name; next }
    skipping && /^\[  SKIPPED \]/ { skipping = 0; print ""; next }
    skipping && NF { printf " %s", $0 }
  ' "$log"
}

# Runs the whole suite as an unprivileged user, since root passes over the
# permission checks that users meet. The user gets a copy of the sources and
# of what the tests need of the build (the tests find their files beside
# themselves), with its own home and temporary folder.
run_unprivileged_tests() {
  local user=${NUMEREL_TEST_USER:-nobody}
  if ! id -u "$user" >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
  fi
  local uid gid source scratch status=0
  uid=$(id -u "$user")
  gid=$(id -g "$user")
  source=$(pwd -P)
  scratch=$(mktemp -d /tmp/numerel-unprivileged.XXXXXX)
  mkdir -p "$scratch/tree/build" "$scratch/home" "$scratch/tmp" "$scratch/runtime"
  tar -C "$source" --exclude=./build --exclude='./build-*' --exclude=./.git -cf - . | tar -C "$scratch/tree" -xf -
  # Everything but the object files: the install test installs from the copy.
  (cd build && find . -name CMakeFiles -prune -o -name Testing -prune -o -name '_CPack_Packages' -prune -o \
     ! -type d ! -name '*.deb' -print0 |
     xargs -0 cp -a --parents -t "$scratch/tree/build")
  # ctest's files name the tests by absolute paths: they now name the copy.
  find "$scratch/tree/build" -name '*.cmake' -print0 |
    FROM=$source TO=$scratch/tree xargs -0 perl -pi -e 's/\Q$ENV{FROM}\E/$ENV{TO}/g'
  chown -R "$uid:$gid" "$scratch"
  chmod 0700 "$scratch" "$scratch/runtime"
  echo "Running the tests again as $user (uid $uid) in $scratch"
  setpriv --reuid="$uid" --regid="$gid" --clear-groups --inh-caps=-all --no-new-privs \
    env -i PATH="$PATH" LANG="${LANG:-C.UTF-8}" HOME="$scratch/home" TMPDIR="$scratch/tmp" \
      XDG_RUNTIME_DIR="$scratch/runtime" \
    ctest --test-dir "$scratch/tree/build" --output-on-failure -j "$jobs" </dev/null || status=$?
  show_skips "$scratch/tree/build"
  rm -rf "$scratch"
  return "$status"
}

started=$(date +%s)
ctest --test-dir build --output-on-failure -j "$jobs" </dev/null
show_skips build
echo "Tests as $(id -un) took $(( $(date +%s) - started ))s"
if [ "$(id -u)" -eq 0 ]; then
  started=$(date +%s)
  run_unprivileged_tests
  echo "Tests unprivileged took $(( $(date +%s) - started ))s"
fi

# The package installs as a user would install it and removes cleanly.
make_package
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "./$deb"
[ "$(/usr/bin/numerel-cli --version)" = "numerel-cli $(dpkg-query -W -f='${Version}' numerel)" ]
/usr/bin/numerel-cli eval --table "/usr/share/numerel/Data/Hebrew/Hebrew (Keypad).tab" YHVH | grep -qx 26
$sudo env DEBIAN_FRONTEND=noninteractive apt-get remove -y numerel
if dpkg-query -W -f='${Status}' numerel 2>/dev/null | grep -q 'ok installed' || [ -e /usr/bin/numerel ] \
   || [ -e /usr/share/numerel ]; then
  echo "numerel was not removed cleanly"; exit 1
fi
echo "The package installed, ran and was removed."

# Every reader of outside files is fuzzed for a short while.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DNUMEREL_FUZZ=ON
cmake --build build-fuzz -j "$jobs"
seconds=${NUMEREL_FUZZ_SECONDS:-20}
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  echo "Fuzzing $name for ${seconds}s"
  # Long inputs from the start (no slow growth of the length), past the
  # 64 KiB blocks the readers work in, so block edges and long keys occur.
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -len_control=0 -max_len=200000 \
    "$corpus" fuzz/seeds/"$name" \
    > "build-fuzz/$name.log" 2>&1 || { tail -n 60 "build-fuzz/$name.log"; echo "$name found a fault"; exit 1; }
  tail -n 1 "build-fuzz/$name.log"
done
echo "All tests and fuzz runs passed."
