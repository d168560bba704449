#!/bin/bash
# Two programs storing into one word list at the same time lose no word:
# two loops of 300 numerel-cli store each leave 600 lines.
set -u
cli=$1
work=$(mktemp -d)
log=$(mktemp -d)
trap 'rm -rf "$work" "$log"' EXIT
printf 'a=1\r\n' > "$work/t.tab"

stores() {
    for i in $(seq 1 300); do
        "$cli" store --table "$work/t.tab" "a$1$i" > /dev/null 2>> "$log/errors" || echo "store a$1$i exited $?" >> "$log/failures"
    done
}
stores p &
stores q &
wait

status=0
if [ -s "$log/failures" ]; then
    head "$log/failures" "$log/errors"
    status=1
fi
kept=$(tr -d '\r' < "$work/t.gdb" | grep -c '^00001=a[pq][0-9]* |$')
lines=$(wc -l < "$work/t.gdb")
if [ "$kept" -ne 600 ] || [ "$lines" -ne 600 ]; then
    echo "600 stored lines expected; the list has $lines lines, $kept of them stored words"
    status=1
fi
left=$(ls "$work" | grep -v -x -e t.tab -e t.gdb)
if [ -n "$left" ]; then
    echo "files left beside the list: $left"
    status=1
fi
[ "$status" -eq 0 ] && echo "600 of 600 words kept"
exit $status
