#!/usr/bin/env bash
# Runs bench_big_board_edits of two builds alternately, size by size (each run a fresh
# process), and prints their figures side by side with the growth per doubling.
#   bench/compare_big_board_edits.sh BEFORE_BINARY AFTER_BINARY [sizes...]
# ROUNDS (default 3) rounds per size; BEFORE_ROUNDS_FROM (default 16000): from this size
# on the first binary runs one round only (its quadratic commands take minutes there).
# BENCH_OPS is passed on (delete,paste,drag,side,rotate,cleanup,linked; see the benchmark).
set -euo pipefail
before=$1
after=$2
shift 2
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(1000 2000 4000 8000 16000 40000)
rounds=${ROUNDS:-3}
one_round_from=${BEFORE_ROUNDS_FROM:-16000}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
results=$(mktemp)
trap 'rm -f "$results"' EXIT

for n in "${sizes[@]}"; do
    r=$rounds
    [ "$n" -ge "$one_round_from" ] && r=1
    for side in before after; do
        bin=$before
        [ $side = after ] && bin=$after
        rr=$r
        [ $side = after ] && rr=$rounds
        echo "== $side, $n footprints, $rr round(s)" >&2
        "$bin" "$rr" "$n" 2>/dev/null | awk -v side=$side '/^result / {
            ms = $NF; n = $(NF - 1); op = $2
            for (i = 3; i < NF - 1; ++i) op = op " " $i
            print side "\t" op "\t" n "\t" ms }' >>"$results"
    done
done

awk -F'\t' '
{ key = $2 SUBSEP $3; ms[$1, key] = $4; if (!($2 in seen)) { seen[$2] = 1; ops[++nops] = $2 }
  if (!($3 in seen_n)) { seen_n[$3] = 1; ns[++nns] = $3 } }
function growth(side, op, i,    a, b) {
    if (i == 1) return ""
    a = ms[side, op SUBSEP ns[i - 1]]; b = ms[side, op SUBSEP ns[i]]
    if (a <= 0 || b == "") return ""
    return sprintf("x%.2f", exp(log(b / a) / (log(ns[i] / ns[i - 1]) / log(2))))
}
END {
    printf "%-26s %10s %12s %8s %12s %8s\n", "operation", "footprints", "before ms", "growth", "after ms", "growth"
    for (o = 1; o <= nops; ++o) {
        op = ops[o]
        for (i = 1; i <= nns; ++i) {
            printf "%-26s %10d %12.1f %8s %12.1f %8s\n", op, ns[i], ms["before", op SUBSEP ns[i]],
                growth("before", op, i), ms["after", op SUBSEP ns[i]], growth("after", op, i)
        }
    }
}' "$results"
