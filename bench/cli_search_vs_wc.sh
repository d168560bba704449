#!/usr/bin/env bash
# numerel-cli search of a whole Bible in every shipped table, beside `wc -w`
# of the same text, in one run (turn about; medians, ratio and peak memory):
#
#   bench/cli_search_vs_wc.sh [NUMEREL_CLI] [ROUNDS]
#
# 1. The King James text as Debian's bible-kjv prints it (31,102 verses with
#    references such as "Ge1:1"), searched for 666 in runs of 1 to 12 words
#    in every table of the shipped Data/ folders. TEXT=file takes another.
# 2. A SWORD Bible (the module engKJV2006eb of sword-text-kjv; MODULE=name
#    takes another) read through the cache that a first read fills (in a
#    cache folder of the script's own), and searched in one small table,
#    beside `wc -w` of the cached text.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build/bin/numerel-cli}
rounds=${2:-11}
[ -x "$cli" ] || { echo "no numerel-cli at $cli (build it first)" >&2; exit 1; }
source "$here/timing.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/numerel-search-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

text=$(bench_text "$work") || exit 1

folders=()
tables=0
for folder in "$here"/../data/Data/*/; do
  folders+=(--folder "$folder")
  tables=$((tables + $(ls "$folder" | grep -ci '\.tab$' || true)))
done

echo "== numerel-cli search --value 666 --words 1-12 in every shipped table"
echo "text: $(wc -c < "$text") bytes, $(wc -l < "$text") lines, $(wc -w < "$text") words; $tables tables; $rounds rounds"
beside_wc "numerel-cli search" "$text" "$rounds" "$work" \
  "$cli" search --text "$text" "${folders[@]}" --value 666 --words 1-12

module=${MODULE:-engKJV2006eb}
export XDG_CACHE_HOME=$work/cache
printf 'q=1\r\n' > "$work/one.tab"
if "$cli" search --module "$module" --table "$work/one.tab" --value 1 > /dev/null 2> "$work/module.err" ||
   [ $? -eq 1 ]; then
  cached=$(ls "$XDG_CACHE_HOME"/Numerel/texts/*.txt | head -n 1)
  echo "== numerel-cli search --module $module, read through its cache, in one table"
  echo "cached text: $(wc -c < "$cached") bytes, $(wc -l < "$cached") lines; $rounds rounds"
  beside_wc "cached module" "$cached" "$rounds" "$work" \
    "$cli" search --module "$module" --table "$work/one.tab" --value 1
else
  echo "== cached module: not measured ($(head -n 1 "$work/module.err"); install sword-text-kjv or give MODULE=name)"
fi
