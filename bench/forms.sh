#!/usr/bin/env bash
# A form of twelve bound objects over a million-row table: opening it to its first record
# against the recordset open of the same SQL (target 1.5), and next, previous and jump to
# the last record (target under 5 ms of CPU each).
set -euo pipefail
build=${BUILD:-build/bench}
rows=${FORMS_BENCH_ROWS:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db="$work/big.cdb"

sqlite3 "$db" "CREATE TABLE Big (ID integer, Name varchar(40), City varchar(30), Email varchar(60),
  Phone varchar(20), Score float, Born datetime, Member bit, Notes text, Qty smallint, Price float, Code varchar(10));
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows)
INSERT INTO Big SELECT i, 'Name ' || i, 'City ' || (i % 97), 'person' || i || '@example.org',
  '555-' || (i % 10000), i * 0.25, '2024-01-02 03:04:05', -(i % 2), 'Notes of record ' || i,
  i % 300, (i % 1000) * 1.5, 'C' || (i % 5000) FROM n;"

HOME="$work" XDG_CONFIG_HOME="$work" DORVANE_BENCH_DB="$db" QT_QPA_PLATFORM=offscreen \
  "$build/bin/forms_bench" --benchmark_format=json >"$work/result.json" 2>"$work/errors.txt" \
  || { cat "$work/errors.txt" >&2; exit 1; }

python3 - "$work/result.json" "$rows" <<'PY'
import json, sys
b = {x["name"]: x for x in json.load(open(sys.argv[1]))["benchmarks"]}
cpu = {k: v["cpu_time"] for k, v in b.items()}
wall = {k: v["real_time"] for k, v in b.items()}
print(f"rows: {sys.argv[2]}")
ratio = cpu["openForm"] / cpu["recordsetOpen"]
print(f"{'open form vs recordset open':34s} cpu {cpu['openForm']:8.2f} ms / {cpu['recordsetOpen']:8.2f} ms = "
      f"{ratio:5.2f} (limit 1.5) {'ok' if ratio <= 1.5 else 'TOO SLOW'};  wall {wall['openForm']:8.2f} / "
      f"{wall['recordsetOpen']:8.2f}")
for name, text in (("nextRecord", "next record"), ("previousRecord", "previous record"), ("lastRecord", "jump to the last record")):
    print(f"{text:34s} cpu {cpu[name]:8.3f} ms (limit 5 ms) {'ok' if cpu[name] < 5 else 'TOO SLOW'};  wall {wall[name]:8.3f} ms")
PY
