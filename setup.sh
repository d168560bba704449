#!/usr/bin/env bash
# Installs what Numerel needs from Debian's packages, builds it, and then
# either starts the program (./setup.sh run), only builds it (./setup.sh build),
# runs every test (./setup.sh test), or makes the Debian package
# build/numerel_<version>_<arch>.deb (./setup.sh package).
# Run as root, the tests run again as an unprivileged user; no standard input is read.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
case "$mode" in
  run|build|test|package) ;;
  *) echo "usage: $0 run|build|test|package" >&2; exit 1 ;;
esac

# What building and running need.
packages=(
  cmake ninja-build g++ pkg-config          # the build
  qt6-base-dev                              # windows, dialogs, printing (Widgets, PrintSupport, Test)
  libsimpleini-dev                          # settings files
  libutf8proc-dev                           # Unicode tables: decomposition, marks, case folding
  libsword-dev                              # SWORD Bible modules as texts to search
  help2man                                  # numerel-cli's manual page, made from its --help
  fonts-dejavu-core                         # keypad letters (Hebrew, Greek, Cyrillic)
  fonts-liberation2                         # Liberation Sans for the windows' Arial
  fonts-hosny-amiri                         # Arabic: alef wasla, the Allah ligature, Quranic marks
)
# What the tests, the benchmarks, the fuzz runs and the package add.
test_packages=(
  libgtest-dev libgmock-dev                 # tests
  libbenchmark-dev                          # benchmarks
  clang libclang-rt-14-dev                  # fuzz targets (libFuzzer with sanitizers)
  poppler-utils                             # reading printed PDFs back in tests
  bible-kjv                                 # a long real text for the benchmarks
  libsword-utils                            # imp2vs: the texts tests make small SWORD modules
  sword-text-kjv                            # a whole SWORD Bible for the texts benchmarks and tests
  time                                      # /usr/bin/time: peak memory in the benchmark scripts
  hunspell-he                               # a Hebrew word list for the benchmarks
  wamerican                                 # a real word list for the report benchmark
  desktop-file-utils                        # the install test validates the launchers
  appstream                                 # the install test validates the AppStream metadata
  man-db                                    # the install test checks the manual pages
  dpkg-dev file                             # the package's dependencies from its binaries (dpkg-shlibdeps)
  lintian                                   # checks the Debian package
)
package_tools=(dpkg-dev file lintian)
case "$mode" in
  test) packages+=("${test_packages[@]}") ;;
  package) packages+=("${package_tools[@]}") ;;
esac

# Starting the program needs a screen: said before anything is installed or
# built, since Qt would only fail at the very end.
if [ "$mode" = run ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'EOF'
There is no display to show Numerel on (neither DISPLAY nor WAYLAND_DISPLAY is set).
Start ./setup.sh run from a terminal of your desktop, or log in with "ssh -X", or
use a virtual screen (as root: apt-get install --no-install-recommends xvfb), then:
  Xvfb :1 & DISPLAY=:1 ./setup.sh run
To install and build without starting the program: ./setup.sh build
EOF
  exit 1
fi

# As root, apt-get installs directly; otherwise through sudo; without sudo
# the one command to run as root is printed.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}
can_be_root() { [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null 2>&1; }

missing=()
for p in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  if ! can_be_root; then
    echo "These Debian packages are missing and sudo is not installed to install them." >&2
    echo "Run this as root (for example after \"su -\"), then run $0 $mode again:" >&2
    echo "  apt-get update && apt-get install --no-install-recommends -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  as_root apt-get update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Every core by default; NUMEREL_JOBS=N chooses.
jobs=${NUMEREL_JOBS:-$(nproc 2>/dev/null || echo 2)}
build() {
  local with_tests=ON
  # Starting or building the program needs neither the tests nor the benchmarks.
  case "$mode" in run|build|package) with_tests=OFF ;; esac
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DNUMEREL_TESTS="$with_tests" -DNUMEREL_BENCH="$with_tests"
  cmake --build build -j "$jobs"
}

if [ "$mode" != test ]; then
  build
fi

if [ "$mode" = run ]; then
  if [ -x build/bin/numerel ]; then
    exec build/bin/numerel
  fi
  exec build/bin/numerel-cli --help
fi
if [ "$mode" = build ]; then
  echo "Built; start it with build/bin/numerel"
  exit 0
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

run_tests() {
  local started status=0
  started=$(date +%s)
  ctest --test-dir build --output-on-failure -j "$jobs" </dev/null || status=$?
  show_skips build
  echo "Tests as $(id -un) took $(( $(date +%s) - started ))s"
  return "$status"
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
  local uid gid source scratch started status=0
  started=$(date +%s)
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
  echo "Tests unprivileged took $(( $(date +%s) - started ))s"
  return "$status"
}

# The package installs as a user would install it and removes cleanly.
package_round_trip() {
  make_package
  # A user without sudo gets the package built and checked; installing it is root's.
  if ! can_be_root; then
    echo "Made and checked $deb; installing it needs root (or sudo): apt-get install --no-install-recommends ./$deb"
    return 0
  fi
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "./$deb"
  [ "$(/usr/bin/numerel-cli --version)" = "numerel-cli $(dpkg-query -W -f='${Version}' numerel)" ]
  /usr/bin/numerel-cli eval --table "/usr/share/numerel/Data/Hebrew/Hebrew (Keypad).tab" YHVH | grep -qx 26
  as_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y numerel
  if dpkg-query -W -f='${Status}' numerel 2>/dev/null | grep -q 'ok installed' || [ -e /usr/bin/numerel ] \
     || [ -e /usr/share/numerel ]; then
    echo "numerel was not removed cleanly"; return 1
  fi
  echo "The package installed, ran and was removed."
}

# Every reader of outside files is fuzzed for a short while.
fuzz() {
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DNUMEREL_FUZZ=ON
  cmake --build build-fuzz -j "$jobs"
  local seconds=${NUMEREL_FUZZ_SECONDS:-20} target name corpus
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
      > "build-fuzz/$name.log" 2>&1 || { tail -n 60 "build-fuzz/$name.log"; echo "$name found a fault"; return 1; }
    tail -n 1 "build-fuzz/$name.log"
  done
}

# Each stage runs in its own shell that stops at its first failure; a failed
# stage does not keep the later ones from running (but a failed build does),
# and the summary at the end names each stage's outcome.
stage_names=()
stage_results=()
failed=0
stage() {
  local name=$1 status=0
  shift
  echo "=== $name"
  set +e
  (set -e; "$@")
  status=$?
  set -e
  stage_names+=("$name")
  if [ "$status" -eq 0 ]; then
    stage_results+=("passed")
  else
    stage_results+=("FAILED (exit $status)")
    failed=1
  fi
  return 0
}
skip_stage() {
  stage_names+=("$1")
  stage_results+=("not run: $2")
}

stage "build" build
if [ "$failed" -eq 0 ]; then
  stage "tests as $(id -un)" run_tests
  if [ "$(id -u)" -eq 0 ]; then
    stage "tests unprivileged" run_unprivileged_tests
  else
    skip_stage "tests unprivileged" "only run as root"
  fi
  stage "package" package_round_trip
  stage "fuzz" fuzz
else
  for name in "tests as $(id -un)" "tests unprivileged" "package" "fuzz"; do
    skip_stage "$name" "the build failed"
  done
fi

echo
echo "Summary of ./setup.sh test:"
for i in "${!stage_names[@]}"; do
  printf '  %-20s %s\n' "${stage_names[$i]}" "${stage_results[$i]}"
done
if [ "$failed" -ne 0 ]; then
  echo "Some stages FAILED: see their output above."
  exit 1
fi
echo "All tests and fuzz runs passed."
