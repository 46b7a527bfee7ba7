#!/usr/bin/env bash
# A recordset over a million-row table: open it and read its first page through the
# database layer and through the bare engine, against the sqlite3 tool counting the
# rows and reading the same page, all on the same file in this run.
set -euo pipefail
build=${BUILD:-build/bench}
rows=${DB_BENCH_ROWS:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db="$work/big.cdb"

sqlite3 "$db" "CREATE TABLE Big (ID integer, Name varchar(40), Score float, Born datetime, Member bit);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows)
INSERT INTO Big SELECT i, 'Name ' || i, i * 0.25, '2024-01-02 03:04:05', -(i % 2) FROM n;"

# The sqlite3 tool: count the rows (what a keyset open must know) and read one page.
runs=10
start=$(date +%s%N)
for _ in $(seq $runs); do
  sqlite3 "$db" "SELECT COUNT(*) FROM Big; SELECT * FROM Big LIMIT 50;" >/dev/null
done
end=$(date +%s%N)
sqlite_ms=$(python3 -c "print(($end - $start) / $runs / 1e6)")

DORVANE_BENCH_DB="$db" "$build/bin/db_bench" --benchmark_format=json >"$work/result.json"

python3 - "$work/result.json" "$sqlite_ms" "$rows" <<'PY'
import json, sys
result = json.load(open(sys.argv[1]))
sqlite_ms = float(sys.argv[2])
times = {b["name"]: b["real_time"] for b in result["benchmarks"]}
layer = times["recordsetFirstPage"]
engine = times["engineFirstPage"]
print(f"rows: {sys.argv[3]}")
print(f"sqlite3 tool (count + first page): {sqlite_ms:8.2f} ms")
print(f"engine cursor open + first page:   {engine:8.2f} ms   ratio to sqlite3 {engine / sqlite_ms:5.2f}")
print(f"recordset open + first page:       {layer:8.2f} ms   ratio to sqlite3 {layer / sqlite_ms:5.2f}, to engine {layer / engine:5.2f}")
PY
