#!/bin/bash
# Soak test of one word list written by four kinds of writer at once, under
# three names (hard links): numerel-cli store and recalc, the calculator's
# state object and the word editor's save (soak_writer). Writers are killed
# (SIGKILL) at random moments; after each round every program starts anew.
# Afterwards no word that was stored and acknowledged is lost, stored twice
# with two values or mangled, and a list left torn by a kill is held back
# from every writer until its start put the old content back.
# Usage: word_list_soak.sh NUMEREL-CLI SOAK-WRITER [SECONDS]
# NUMEREL_SOAK_SEED=N replays a run's choices (which writers, which list
# name, when to kill); the moments themselves depend on the machine.
set -u
cli=$1
writer=$2
seconds=${3:-60}
seed=${NUMEREL_SOAK_SEED:-$(( $$ * 32768 + RANDOM ))}
RANDOM=$seed
echo "seed $seed (NUMEREL_SOAK_SEED=$seed replays the run)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CACHE_HOME" "$HOME" "$work/lists" "$work/ws" "$work/out"
lists=$work/lists
table='a=1\r\nb=2\r\nc=3\r\nd=4\r\ne=5\r\nf=6\r\ng=7\r\nh=8\r\ni=9\r\nj=10\r\n'
for name in t u v; do printf "$table" > "$lists/$name.tab"; done
# A list long enough that writing it in place takes a while, so kills meet
# saves halfway: its words valued as the table values them (w is worth 0).
prefill=${NUMEREL_SOAK_PREFILL:-40000}
awk -v n="$prefill" 'BEGIN {
    for (i = 1; i <= n; i++) {
        word = "w"; value = 0; s = i ""
        for (k = 1; k <= length(s); k++) { d = substr(s, k, 1) + 0; word = word substr("abcdefghij", d + 1, 1); value += d + 1 }
        printf "%05d=%s |\r\n", value, word
    }
}' | sort -f > "$lists/t.gdb"
ln "$lists/t.gdb" "$lists/u.gdb"
ln "$lists/t.gdb" "$lists/v.gdb"
acked=$work/acked
tr -d '\r' < "$lists/t.gdb" > "$acked"

failures=0
fail() {
    echo "FAIL (round $round): $*"
    failures=$((failures + 1))
}

# A word of its own for every store: letters a..j from a counter.
counter=$prefill
next_word() {
    counter=$((counter + 1))
    word=w$(printf '%d' "$counter" | tr 0-9 a-j)
}

# One writer in the background (the program itself, so a kill meets it);
# its output, exit code and kind are kept.
start_writer() {
    local slot=$1 kind=$2 list=${3:-t}
    next_word
    local command
    case $kind in
        store) command=("$cli" store --table "$lists/$list.tab" "$word") ;;
        recalc) command=("$cli" recalc --table "$lists/$list.tab") ;;
        workspace) command=("$writer" workspace "$lists/$list.tab" "$word" "$work/ws") ;;
        editor) command=("$writer" editor "$lists/$list.tab" "$word") ;;
    esac
    "${command[@]}" > "$work/out/$slot.out" 2> "$work/out/$slot.err" &
    pids[$slot]=$!
    kinds[$slot]=$kind
}

# The lines a writer acknowledged: store prints the line, soak_writer "stored LINE".
acknowledged() {
    local slot=$1
    case ${kinds[$slot]} in
        store) tr -d '\r' < "$work/out/$slot.out" ;;
        workspace | editor) sed -n 's/^stored //p' "$work/out/$slot.out" ;;
    esac
}

torn_copies() { find "$XDG_CACHE_HOME/Numerel/kept" -mindepth 2 -name content 2> /dev/null | wc -l; }

kinds_all=(store recalc workspace editor)
names=(t u v)
deadline=$(( $(date +%s) + seconds ))
round=0 kills=0 torn_rounds=0 refusals=0
while [ "$(date +%s)" -lt "$deadline" ]; do
    round=$((round + 1))
    pids=() kinds=()
    writers=$(( 3 + RANDOM % 3 ))
    for slot in $(seq 0 $((writers - 1))); do
        kind=${kinds_all[RANDOM % 4]}
        [ "$slot" -lt 3 ] && kind=${kinds_all[$slot]}  # always three kinds at least, one of each first
        start_writer "$slot" "$kind" "${names[RANDOM % 3]}"
    done
    # Kill them all as soon as the list begins to change (one halfway
    # through its save), or one or two at a random moment of their run.
    mode=$((RANDOM % 4))
    if [ "$mode" -le 1 ]; then
        "$writer" kill-on-change "$lists/t.gdb" $(( RANDOM % 1000 )) "${pids[@]}" && kills=$((kills + writers))
    elif [ "$mode" -eq 2 ]; then
        sleep "0.$(printf '%03d' $(( RANDOM % 120 )))"
        for victim in $(seq 1 $(( 1 + RANDOM % 2 ))); do
            slot=$(( RANDOM % writers ))
            kill -9 "${pids[$slot]}" 2> /dev/null && kills=$((kills + 1))
        done
    fi
    for slot in $(seq 0 $((writers - 1))); do
        wait "${pids[$slot]}" 2> /dev/null
        code=$?
        # Acknowledged only by a writer that ended on its own with success.
        [ "$code" -eq 0 ] && acknowledged "$slot" >> "$acked"
    done

    # numerel-cli's start settles the copies the kills left: those whose save
    # finished or never began go, a torn list's is named.
    "$cli" eval --table "$lists/t.tab" a > /dev/null 2> "$work/out/start.err"
    notices=$(grep -c "was interrupted" "$work/out/start.err")
    [ "$(torn_copies)" -eq "$notices" ] || fail "$(torn_copies) copies kept, $notices named at the start"
    if [ "$notices" -gt 0 ]; then
        # A kill left the list torn: every writer is refused, under every name, until a start answers.
        torn_rounds=$((torn_rounds + 1))
        before=$(md5sum < "$lists/t.gdb")
        # Other programs keep starting meanwhile, settling the copies while
        # the writers check them.
        : > "$work/starting"
        for starter in 1 2; do
            while [ -e "$work/starting" ]; do "$cli" eval --table "$lists/u.tab" a > /dev/null 2>&1; done &
            starters[$starter]=$!
        done
        for kind in store recalc workspace editor; do
            for name in t u v; do
                start_writer 9 "$kind" "$name"
                wait "${pids[9]}" 2> /dev/null && fail "$kind through $name.gdb wrote over a torn list: $(cat "$work/out/9.out")"
                refusals=$((refusals + 1))
            done
        done
        rm -f "$work/starting"
        wait "${starters[1]}" "${starters[2]}"
        [ "$(md5sum < "$lists/t.gdb")" = "$before" ] || fail "the torn list changed before its copy was answered"
    fi
    # The next start of each program: the calculator's offers every torn
    # copy and puts it back; numerel-cli's settles what is left.
    "$writer" start > /dev/null 2> "$work/out/start.err" || fail "the start failed: $(cat "$work/out/start.err")"
    "$cli" eval --table "$lists/t.tab" a > /dev/null 2> "$work/out/start.err"
    [ -s "$work/out/start.err" ] && fail "numerel-cli's start after the answer: $(cat "$work/out/start.err")"
    [ "$(torn_copies)" -eq 0 ] || fail "a kept copy is left after every start"

    # Every acknowledged line is in the list once; every line is whole; no
    # word has two values.
    tr -d '\r' < "$lists/t.gdb" > "$work/list"
    missing=$(sort -u "$acked" | comm -23 - <(sort -u "$work/list"))
    [ -z "$missing" ] || fail "acknowledged words lost: $missing"
    mangled=$(grep -v -E '^[0-9]{5}=w[a-j]+ \|$' "$work/list")
    [ -z "$mangled" ] || fail "mangled lines: $mangled"
    doubled=$(sed 's/^[0-9]*=//' "$work/list" | sort | uniq -d)
    [ -z "$doubled" ] || fail "words stored twice: $doubled"
    [ "$(stat -c %h "$lists/t.gdb")" -eq 3 ] && [ "$(stat -c %i "$lists/t.gdb")" = "$(stat -c %i "$lists/v.gdb")" ] ||
        fail "the list's three names are no longer one file"
    [ "$failures" -gt 10 ] && break
done

words=$(wc -l < "$work/list")
echo "$round rounds, $kills kills, $torn_rounds torn lists held back ($refusals writes refused), $(sort -u "$acked" | wc -l) words acknowledged, $words in the list"
[ "$round" -gt 1 ] && [ "$(sort -u "$acked" | wc -l)" -gt 0 ] || fail "the soak did not run"
[ "$failures" -eq 0 ] || { echo "seed $seed: $failures failures"; exit 1; }
echo "no acknowledged word lost, doubled or mangled"
