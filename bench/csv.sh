#!/usr/bin/env bash
# CSV import and export against the sqlite3 tool on the same data, in the same run:
#   1. import of a generated 1,000,000-row, 6-column CSV into an existing typed table
#      (Dorvane's CSV import against sqlite3 ".import --csv")
#   2. export of that table (Dorvane's CSV export against sqlite3 -csv "SELECT * FROM t")
# Each time is the best of three runs, as wall time and as CPU time (user + system);
# the ratio is Dorvane's time / sqlite3's time.
set -euo pipefail
BUILD=${BUILD:-build/bench}
bin="$BUILD/bin/csv_bench"
rows=${CSV_BENCH_ROWS:-1000000}
runs=${CSV_BENCH_RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
table="CREATE TABLE t (id int, name varchar(60), city varchar(40), born datetime, score float, member bit)"

# Runs "$@" with its output to $out (or nowhere); prints "wall cpu" in seconds.
timed() {
  local TIMEFORMAT='%R %U %S'
  { time "$@" >"${out:-/dev/null}" 2>/dev/null; } 2>&1 | awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }'
}
# The best wall and the best CPU time of lines "wall cpu".
best() { awk 'NR == 1 || $1 < w { w = $1 } NR == 1 || $2 < c { c = $2 } END { printf "%.3f %.3f\n", w, c }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

csv="$work/rows.csv"
"$bin" generate "$csv" "$rows"

ours_import=$(for _ in $(seq "$runs"); do rm -f "$work"/d.cdb*; timed "$bin" import "$work/d.cdb" "$csv"; done | best)
sqlite_import=$(for _ in $(seq "$runs"); do rm -f "$work/s.db"; sqlite3 "$work/s.db" "$table"; timed sqlite3 "$work/s.db" ".import --csv $csv t"; done | best)

ours_export=$(for _ in $(seq "$runs"); do timed "$bin" export "$work/d.cdb" "$work/out.csv"; done | best)
sqlite_export=$(for _ in $(seq "$runs"); do out="$work/out2.csv" timed sqlite3 -csv "$work/d.cdb" "SELECT * FROM t"; done | best)

read -r oiw oic <<<"$ours_import"
read -r siw sic <<<"$sqlite_import"
read -r oew oec <<<"$ours_export"
read -r sew sec <<<"$sqlite_export"
echo "rows: $rows (6 columns; best of $runs)"
# CPU time is the verdict: on a busy machine wall time mostly measures the other load.
verdict() { awk -v r="$1" -v l="$2" 'BEGIN { print (r <= l ? "ok" : "TOO SLOW") }'; }
ri=$(ratio "$oic" "$sic")
re=$(ratio "$oec" "$sec")
printf "import  dorvane %7.2f s wall %7.2f s cpu | sqlite3 .import %7.2f s wall %7.2f s cpu | ratio wall %s cpu %s (limit 1.5) %s\n" \
  "$oiw" "$oic" "$siw" "$sic" "$(ratio "$oiw" "$siw")" "$ri" "$(verdict "$ri" 1.5)"
printf "export  dorvane %7.2f s wall %7.2f s cpu | sqlite3 -csv    %7.2f s wall %7.2f s cpu | ratio wall %s cpu %s (limit 1.2) %s\n" \
  "$oew" "$oec" "$sew" "$sec" "$(ratio "$oew" "$sew")" "$re" "$(verdict "$re" 1.2)"
