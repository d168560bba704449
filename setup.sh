#!/usr/bin/env bash
# Installs what Numerel needs from Debian's packages, builds it, and then
# either starts the program (./setup.sh run) or runs every test (./setup.sh test).
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
case "$mode" in
  run|test) ;;
  *) echo "usage: $0 run|test" >&2; exit 1 ;;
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

ctest --test-dir build --output-on-failure -j "$jobs"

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
