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
