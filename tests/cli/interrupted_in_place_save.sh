#!/bin/bash
# Kills (kill -9) numerel-cli recalc while it overwrites a large word list in
# place (its folder takes no new file), 20 times: at random points of the
# run's second half, and as soon as the list's time changes. Each
# time the list must hold its old content or its new one, or else the old
# content must be in the copy kept in the cache folder, which the next start
# of numerel-cli names on stderr. Exit 77: this user cannot make a folder
# that refuses new files.
set -u
cli=$1
rounds=${2:-20}
seed=${NUMEREL_KILL_SEED:-$$}
RANDOM=$seed
echo "seed $seed (NUMEREL_KILL_SEED repeats a run)"
work=$(mktemp -d)
export XDG_CACHE_HOME=$work/cache
folder=$work/lists
mkdir -p "$folder" "$XDG_CACHE_HOME"

locked=none
lock_folder() {
    chmod a-w "$folder"
    if ( : > "$folder/.probe" ) 2> /dev/null; then
        rm -f "$folder/.probe"
        chmod u+w "$folder"
        chattr +i "$folder" 2> /dev/null || return 1
        locked=immutable
    else
        locked=mode
    fi
}
unlock_folder() {
    [ "$locked" = immutable ] && chattr -i "$folder"
    chmod u+w "$folder"
    locked=none
}
cleanup() {
    unlock_folder 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# 200,000 words valued with a=1 under a table where a=2: recalc changes every line.
printf 'a=2\r\n' > "$folder/t.tab"
awk 'BEGIN { for (i = 0; i < 200000; i++) printf "00001=a%07d | word number %d of the large list\r\n", i, i }' > "$work/old.gdb"
cp "$work/old.gdb" "$work/new-source.gdb"
cp "$folder/t.tab" "$work/new-source.tab"
"$cli" recalc --table "$work/new-source.tab" > /dev/null || { echo "recalc in a writable folder failed"; exit 1; }
cp "$work/new-source.gdb" "$work/new.gdb"
cmp -s "$work/old.gdb" "$work/new.gdb" && { echo "recalc changed nothing"; exit 1; }

cp "$work/old.gdb" "$folder/t.gdb"
lock_folder || { echo "cannot make a folder that refuses new files"; exit 77; }
start=$(date +%s%N)
"$cli" recalc --table "$folder/t.tab" > /dev/null || { echo "in-place recalc failed"; exit 1; }
took=$(( ($(date +%s%N) - start) / 1000000 ))
cmp -s "$folder/t.gdb" "$work/new.gdb" || { echo "the in-place save wrote other bytes than the atomic one"; exit 1; }
[ -z "$(ls -A "$XDG_CACHE_HOME/Numerel/kept" 2> /dev/null)" ] || { echo "a finished save left its kept copy"; exit 1; }
unlock_folder

old=0 new=0 recovered=0 failed=0
# One kill: "random" at a random point of the run's second half, "change"
# as soon as the list begins to change.
kill_once() {
    local round=$1 how=$2
    cp "$work/old.gdb" "$folder/t.gdb"
    lock_folder
    before=$(stat -c %y "$folder/t.gdb")
    "$cli" recalc --table "$folder/t.tab" > /dev/null 2>&1 &
    pid=$!
    if [ "$how" = random ]; then
        # A random point in the second half of a run, where the save happens.
        delay=$(( took / 2 + RANDOM % (took / 2 + 1) ))
        sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
        point="after ${delay} ms of about ${took} ms"
    else
        # As soon as the list begins to change: in the middle of writing it.
        while kill -0 "$pid" 2> /dev/null && [ "$(stat -c %y "$folder/t.gdb")" = "$before" ]; do :; done
        point="as the list began to change"
    fi
    kill -9 "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
    unlock_folder

    copy=$(ls "$XDG_CACHE_HOME"/Numerel/kept/numerel-cli-*/content 2> /dev/null | head -1)
    if cmp -s "$folder/t.gdb" "$work/old.gdb"; then
        old=$((old + 1)); outcome=old
    elif cmp -s "$folder/t.gdb" "$work/new.gdb"; then
        new=$((new + 1)); outcome=new
    elif [ -n "$copy" ] && cmp -s "$copy" "$work/old.gdb"; then
        recovered=$((recovered + 1)); outcome="torn, old content kept"
    else
        failed=$((failed + 1)); outcome="LOST: neither old nor new, and no kept copy of the old"
    fi
    if [ -n "$copy" ]; then
        notice=$("$cli" --version 2>&1 > /dev/null)
        case "$outcome" in
            torn*)
                # The next start names the copy and keeps it, and no save
                # writes over the torn list until the user has answered.
                case "$notice" in
                    *"$copy"*) outcome="$outcome; copy named at the next start" ;;
                    *) failed=$((failed + 1)); outcome="$outcome; numerel-cli did not name the kept copy" ;;
                esac
                [ -f "$copy" ] || { failed=$((failed + 1)); outcome="$outcome; the copy went"; }
                cp "$folder/t.gdb" "$work/torn.gdb"
                refused=$("$cli" store --table "$folder/t.tab" aa 2>&1 > /dev/null)
                code=$?
                if [ "$code" -eq 2 ] && cmp -s "$folder/t.gdb" "$work/torn.gdb" && [[ "$refused" == *"$copy"* ]]; then
                    outcome="$outcome; the next store refused"
                else
                    failed=$((failed + 1)); outcome="$outcome; the next store (exit $code) wrote over the torn list"
                fi
                ;;
            *)
                # The list is whole: its copy goes without a word.
                [ -z "$notice" ] || { failed=$((failed + 1)); outcome="$outcome; a whole list was offered back"; }
                [ -e "$copy" ] && { failed=$((failed + 1)); outcome="$outcome; its copy stayed"; }
                ;;
        esac
    fi
    rm -rf "$XDG_CACHE_HOME"/Numerel/kept/numerel-cli-*
    echo "round $round: killed $point: $outcome"
}

for round in $(seq 1 "$rounds"); do
    if [ $((round % 2)) -eq 1 ]; then kill_once "$round" random; else kill_once "$round" change; fi
done
# On a busy machine a kill may land after the write each time: a few more
# kills as the list begins to change, until one tears it.
extra=0
while [ "$recovered" -eq 0 ] && [ "$failed" -eq 0 ] && [ "$extra" -lt 40 ]; do
    extra=$((extra + 1))
    kill_once "extra $extra" change
done
echo "old $old, new $new, torn with the old content kept $recovered, lost $failed (seed $seed)"
[ "$failed" -eq 0 ] || exit 1
# The rounds that kill as the list begins to change are there to tear it.
[ "$recovered" -gt 0 ] || { echo "no round tore the list (seed $seed)"; exit 1; }
