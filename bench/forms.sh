#!/usr/bin/env bash
# Loading the definition of a 500-object form (its list row, property row and object
# rows, read and unpacked into the form model) against the sqlite3 tool selecting the
# same object rows in load order, on the same file in this run. Both repeat the work
# many times in one process; the ratio is the time of one load over one select.
set -euo pipefail
build=${BUILD:-build/bench}
runs=${FORMS_BENCH_RUNS:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db="$work/forms.cdb"

"$build/bin/forms_bench" generate "$db"

select="SELECT * FROM dSysDorvaneFormsObj_DoNoEdit WHERE FName = 'Big' AND ObjType <> 'fprop' ORDER BY ObjEvName;"
script="$work/select.sql"
for _ in $(seq "$runs"); do echo "$select"; done >"$script"
best=""
for _ in 1 2 3; do
  start=$(date +%s%N)
  sqlite3 "$db" <"$script" >/dev/null
  end=$(date +%s%N)
  ms=$(python3 -c "print(($end - $start) / $runs / 1e6)")
  best=$(python3 -c "print(min(float('${best:-inf}'), $ms))")
done

DORVANE_BENCH_DB="$db" "$build/bin/forms_bench" --benchmark_format=json \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true >"$work/result.json"

python3 - "$work/result.json" "$best" <<'PY'
import json, sys
result = json.load(open(sys.argv[1]))
sqlite_ms = float(sys.argv[2])
load = min(b["real_time"] for b in result["benchmarks"] if b["name"].startswith("loadForm") and b.get("aggregate_name") in ("mean", "median"))
print("objects: 500 (object table of 1450 rows)")
print(f"sqlite3 tool, select of the object rows: {sqlite_ms:7.3f} ms")
print(f"form definition load:                    {load:7.3f} ms   ratio to sqlite3 {load / sqlite_ms:5.2f} (target 3)")
PY

# The form view: a form of twelve bound objects over a million-row table, opened to its
# first record against the recordset open of the same SQL (target 1.5), and next, previous
# and jump to the last record (target under 5 ms of CPU each).
rows=${FORMS_BENCH_ROWS:-1000000}
big="$work/big.cdb"
sqlite3 "$big" "CREATE TABLE Big (ID integer, Name varchar(40), City varchar(30), Email varchar(60),
  Phone varchar(20), Score float, Born datetime, Member bit, Notes text, Qty smallint, Price float, Code varchar(10));
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows)
INSERT INTO Big SELECT i, 'Name ' || i, 'City ' || (i % 97), 'person' || i || '@example.org',
  '555-' || (i % 10000), i * 0.25, '2024-01-02 03:04:05', -(i % 2), 'Notes of record ' || i,
  i % 300, (i % 1000) * 1.5, 'C' || (i % 5000) FROM n;"

HOME="$work" XDG_CONFIG_HOME="$work" DORVANE_BENCH_DB="$big" QT_QPA_PLATFORM=offscreen \
  "$build/bin/formview_bench" --benchmark_format=json >"$work/view.json" 2>"$work/errors.txt" \
  || { cat "$work/errors.txt" >&2; exit 1; }

python3 - "$work/view.json" "$rows" <<'PY'
import json, sys
b = {x["name"]: x for x in json.load(open(sys.argv[1]))["benchmarks"]}
cpu = {k: v["cpu_time"] for k, v in b.items()}
wall = {k: v["real_time"] for k, v in b.items()}
print(f"form view over {sys.argv[2]} rows, twelve bound objects")
ratio = cpu["openForm"] / cpu["recordsetOpen"]
print(f"{'open form vs recordset open':34s} cpu {cpu['openForm']:8.2f} ms / {cpu['recordsetOpen']:8.2f} ms = "
      f"{ratio:5.2f} (limit 1.5) {'ok' if ratio <= 1.5 else 'TOO SLOW'};  wall {wall['openForm']:8.2f} / "
      f"{wall['recordsetOpen']:8.2f}")
for name, text in (("nextRecord", "next record"), ("previousRecord", "previous record"), ("lastRecord", "jump to the last record")):
    print(f"{text:34s} cpu {cpu[name]:8.3f} ms (limit 5 ms) {'ok' if cpu[name] < 5 else 'TOO SLOW'};  wall {wall[name]:8.3f} ms")
PY
