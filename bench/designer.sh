#!/usr/bin/env bash
# A field type change on a million-row table: the table designer turns the Characters(255)
# field of the middle column into Characters(5), converting every row in one transaction.
# Compared with the sqlite3 tool doing the same on another copy of the file in this run:
# cutting the texts with one UPDATE and rebuilding the table with the new column type.
set -euo pipefail
build=${BUILD:-build/bench}
rows=${DESIGNER_BENCH_ROWS:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db="$work/big.cdb"

sqlite3 "$db" "CREATE TABLE t (id integer, f varchar(255), n int);
WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < $rows)
INSERT INTO t SELECT i, 'Value number ' || i || ' of the table ' || printf('%040d', i), i % 1000 FROM c;"

# Mean wall time of the sqlite3 conversion over some runs, each on a fresh copy, in ms.
runs=3
total=0
for _ in $(seq $runs); do
  cp "$db" "$work/ref.cdb"
  start=$(date +%s%N)
  sqlite3 "$work/ref.cdb" "BEGIN;
UPDATE t SET f = substr(f, 1, 5);
CREATE TABLE t_new (id integer, f varchar(5), n int);
INSERT INTO t_new SELECT id, f, n FROM t;
DROP TABLE t;
ALTER TABLE t_new RENAME TO t;
COMMIT;"
  end=$(date +%s%N)
  total=$((total + end - start))
  rm -f "$work/ref.cdb"
done
sqlite_ms=$(python3 -c "print($total / $runs / 1e6)")

HOME="$work" XDG_CONFIG_HOME="$work" DORVANE_BENCH_DB="$db" QT_QPA_PLATFORM=offscreen \
  "$build/bin/designer_bench" --benchmark_format=json >"$work/result.json"

python3 - "$work/result.json" "$sqlite_ms" "$rows" <<'PY'
import json, sys
result = json.load(open(sys.argv[1]))
sqlite_ms = float(sys.argv[2])
limit = 3.0
print(f"rows: {sys.argv[3]}")
print(f"{'sqlite3 UPDATE substr + rebuild (reference)':46s} {sqlite_ms:9.2f} ms")
status = 0
for bench, label in zip(result["benchmarks"], ["designer: Characters(255) -> Characters(5)",
                                                "designer: Integer -> Float (engine conversion)"]):
    if bench.get("error_occurred"):
        print("designer type change failed:", bench.get("error_message"))
        status = 1
        continue
    ms = bench["real_time"]
    ratio = ms / sqlite_ms
    print(f"{label:46s} {ms:9.2f} ms  ratio {ratio:5.2f} (limit {limit})  {'ok' if ratio <= limit else 'TOO SLOW'}")
sys.exit(status)
PY
