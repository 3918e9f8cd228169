#!/usr/bin/env bash
# Runs bench_view_repaint and bench_drag_selection of two builds alternately, size by
# size (each run a fresh process), and prints their medians side by side with the growth
# per doubling of the board.
#   bench/compare_view_repaint.sh BEFORE_BENCH_FOLDER AFTER_BENCH_FOLDER [sizes...]
# RUNS (default 9) repaints per median; DRAGGED (default 5) footprints dragged.
set -euo pipefail
before=$1
after=$2
shift 2
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(2500 5000 10000 20000)
runs=${RUNS:-9}
dragged=${DRAGGED:-5}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
results=$(mktemp)
trap 'rm -f "$results"' EXIT

for n in "${sizes[@]}"; do
    for side in before after; do
        dir=$before
        [ $side = after ] && dir=$after
        echo "== $side, $n footprints" >&2
        "$dir/bench_view_repaint" "$n" "$runs" 2>/dev/null | awk -v side=$side -v n=$n '
            /pads: whole board/ {
                mode = $3
                for (i = 1; i <= NF; ++i) if ($i == "median") { m[++k] = $(i + 1) }
                print side "\t" "whole, " mode " pads\t" n "\t" m[1]
                print side "\t" "1 %, " mode " pads\t" n "\t" m[2]
                k = 0 }
            /painted afresh/ {
                mode = $3
                for (i = 1; i <= NF; ++i) if ($i == "median") { m[++k] = $(i + 1) }
                print side "\t" "afresh whole, " mode "\t" n "\t" m[1]
                print side "\t" "afresh 1 %, " mode "\t" n "\t" m[2]
                k = 0 }
            /after each zoom step/ {
                for (i = 1; i <= NF; ++i) if ($i == "median") { m[++k] = $(i + 1) }
                print side "\t" "zoom step 1 %, outline\t" n "\t" m[1]
                print side "\t" "zoom step 1 %, solid\t" n "\t" m[2]
                k = 0 }' >>"$results"
        "$dir/bench_drag_selection" "$n" "$dragged" 41 2>/dev/null | awk -v side=$side -v n=$n '
            /^mouse move/ { for (i = 1; i <= NF; ++i) if ($i == "median") print side "\tdrag move\t" n "\t" $(i + 1) }' >>"$results"
    done
done

awk -F'\t' '
{ key = $2 SUBSEP $3; ms[$1, key] = $4; if (!($2 in seen)) { seen[$2] = 1; ops[++nops] = $2 }
  if (!($3 in seen_n)) { seen_n[$3] = 1; ns[++nns] = $3 } }
END {
    printf "%-22s %8s %12s %8s %12s %8s %8s\n", "figure (ms)", "boards", "before", "x", "after", "x", "ratio"
    for (o = 1; o <= nops; ++o)
        for (i = 1; i <= nns; ++i) {
            b = ms["before", ops[o] SUBSEP ns[i]]; a = ms["after", ops[o] SUBSEP ns[i]]
            gb = ""; ga = ""
            if (i > 1) {
                pb = ms["before", ops[o] SUBSEP ns[i - 1]]; pa = ms["after", ops[o] SUBSEP ns[i - 1]]
                if (pb > 0) gb = sprintf("%.2f", b / pb); if (pa > 0) ga = sprintf("%.2f", a / pa)
            }
            printf "%-22s %8s %12s %8s %12s %8s %8s\n", ops[o], ns[i], b, gb, a, ga, (b > 0 ? sprintf("%.2f", a / b) : "")
        }
}' "$results"
