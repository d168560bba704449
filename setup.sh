#!/usr/bin/env bash
# Installs what Numerel needs from Debian's packages, builds it, and then
# either starts the program (./setup.sh run), runs every test (./setup.sh test),
# or makes the Debian package build/numerel_<version>_<arch>.deb (./setup.sh package).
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
  libgtest-dev libgmock-dev                 # tests
  libbenchmark-dev                          # benchmarks
  fonts-dejavu-core                         # keypad letters (Hebrew, Greek)
  clang libclang-rt-14-dev                  # fuzz targets (libFuzzer with sanitizers)
  poppler-utils                             # reading printed PDFs back in tests
  bible-kjv                                 # a long real text for the benchmarks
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

ctest --test-dir build --output-on-failure -j "$jobs"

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
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 "$corpus" fuzz/seeds/"$name" \
    > "build-fuzz/$name.log" 2>&1 || { tail -n 60 "build-fuzz/$name.log"; echo "$name found a fault"; exit 1; }
  tail -n 1 "build-fuzz/$name.log"
done
echo "All tests and fuzz runs passed."
