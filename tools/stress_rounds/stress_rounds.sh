#!/usr/bin/env bash
# Runs the whole suite (./dev.sh test: sanitized, then release) several times in a row
# while stress-ng keeps every core busy, to show that no test depends on timing.
#   tools/stress_rounds/stress_rounds.sh [rounds=5] [stress workers=nproc]
# Each round's output goes to build/stress/round_<n>.log and a line per round to
# build/stress/rounds.txt; the first failing round ends the run with its status.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-5}
workers=${2:-$(nproc 2>/dev/null || echo 2)}
if ! command -v stress-ng >/dev/null 2>&1; then
    echo "stress-ng is missing (Debian: apt-get install stress-ng)" >&2
    exit 2
fi
mkdir -p build/stress
summary=build/stress/rounds.txt
: >"$summary"
stress-ng --cpu "$workers" --timeout 0 --quiet &
stress_pid=$!
trap 'kill "$stress_pid" 2>/dev/null || true' EXIT
for ((i = 1; i <= rounds; ++i)); do
    start=$(date +%s)
    status=0
    ./dev.sh test >"build/stress/round_$i.log" 2>&1 || status=$?
    load=$(cut -d' ' -f1 /proc/loadavg)
    verdict=passed
    [ "$status" -ne 0 ] && verdict="FAILED ($status)"
    echo "round $i of $rounds: $verdict in $(($(date +%s) - start)) s, load $load" | tee -a "$summary"
    grep -E "tests passed|tests failed" "build/stress/round_$i.log" | tee -a "$summary" || true
    [ "$status" -eq 0 ] || exit "$status"
done
