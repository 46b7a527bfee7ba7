#!/usr/bin/env bash
# The Results page over a million-row table: show it, jump to the last row, filter it,
# sum a column, find a text no cell holds, replace a text in a column, sort by a text
# column. Each is compared with what it must stay close to, measured in this run on the
# same file: the recordset open of the same SQL, and the sqlite3 tool keying the same
# filter, summing the same column, scanning every column for the text, running the
# equivalent UPDATE with replace(), and keying the same ORDER BY.
set -euo pipefail
build=${BUILD:-build/bench}
rows=${RESULTS_BENCH_ROWS:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db="$work/big.cdb"

sqlite3 "$db" "CREATE TABLE Big (ID integer, Name varchar(40), Score float, Born datetime, Member bit);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows)
INSERT INTO Big SELECT i, 'Name ' || i, i * 0.25, '2024-01-02 03:04:05', -(i % 2) FROM n;"

# Mean wall and CPU time (user + system) of a sqlite3 command over some runs, in ms.
sqlite_ms() {
  python3 - "$db" "$1" <<'PY'
import resource, subprocess, sys, time
runs = 10
before = resource.getrusage(resource.RUSAGE_CHILDREN)
start = time.perf_counter()
for _ in range(runs):
    subprocess.run(["sqlite3", sys.argv[1], sys.argv[2]], stdout=subprocess.DEVNULL, check=True)
wall = (time.perf_counter() - start) / runs * 1000
after = resource.getrusage(resource.RUSAGE_CHILDREN)
cpu = ((after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)) / runs * 1000
print(f"{wall} {cpu}")
PY
}
read -r filter_wall filter_cpu < <(sqlite_ms "SELECT count(*) FROM Big WHERE Name LIKE '%77%'; SELECT * FROM Big WHERE Name LIKE '%77%' LIMIT 50;")
read -r sum_wall sum_cpu < <(sqlite_ms "SELECT sum(Score) FROM Big;")
read -r find_wall find_cpu < <(sqlite_ms "SELECT count(*) FROM Big WHERE ID LIKE '%zq#x%' OR Name LIKE '%zq#x%' OR Score LIKE '%zq#x%' OR Born LIKE '%zq#x%' OR Member LIKE '%zq#x%';")
read -r sort_wall sort_cpu < <(sqlite_ms "SELECT rowid FROM Big ORDER BY Name;")
# There and back in one run, so the file ends as it began: one pass is half of it.
read -r replace_wall replace_cpu < <(sqlite_ms "UPDATE Big SET Name = replace(Name, '77', '#~') WHERE Name LIKE '%77%'; UPDATE Big SET Name = replace(Name, '#~', '77') WHERE Name LIKE '%#~%';")
replace_wall=$(python3 -c "print($replace_wall / 2)")
replace_cpu=$(python3 -c "print($replace_cpu / 2)")

HOME="$work" XDG_CONFIG_HOME="$work" DORVANE_BENCH_DB="$db" QT_QPA_PLATFORM=offscreen \
  "$build/bin/results_bench" --benchmark_format=json >"$work/result.json"

python3 - "$work/result.json" "$filter_wall" "$filter_cpu" "$sum_wall" "$sum_cpu" "$rows" \
  "$find_wall" "$find_cpu" "$replace_wall" "$replace_cpu" "$sort_wall" "$sort_cpu" <<'PY'
import json, sys
result = json.load(open(sys.argv[1]))
ref = {"filter": (float(sys.argv[2]), float(sys.argv[3])), "sum": (float(sys.argv[4]), float(sys.argv[5])),
       "find": (float(sys.argv[7]), float(sys.argv[8])), "replace": (float(sys.argv[9]), float(sys.argv[10])),
       "sort": (float(sys.argv[11]), float(sys.argv[12]))}
# Names carry "/iterations:N" where a benchmark fixes its number of runs.
b = {x["name"].split("/")[0]: x for x in result["benchmarks"]}
wall = {k: v["real_time"] for k, v in b.items()}
cpu = {k: v["cpu_time"] for k, v in b.items()}
ref["open"] = (wall["recordsetOpen"], cpu["recordsetOpen"])
# CPU time is the verdict: on a busy machine wall time mostly measures the other load.
def line(text, name, key, limit):
    rw, rc = ref[key]
    ratio = cpu[name] / rc
    print(f"{text:40s} cpu {cpu[name]:8.2f} ms / {rc:8.2f} ms = {ratio:5.2f} (limit {limit}) "
          f"{'ok' if ratio <= limit else 'TOO SLOW'};  wall {wall[name]:8.2f} / {rw:8.2f} = {wall[name] / rw:5.2f}")
print(f"rows: {sys.argv[6]}")
line("show table vs recordset open", "showTable", "open", 1.5)
line("filter vs sqlite3 keying the filter", "filterTable", "filter", 1.5)
line("sum vs sqlite3 SELECT sum(Score)", "sumColumn", "sum", 2.0)
line("find, no match vs sqlite3 scanning", "findNoMatch", "find", 3.0)
line("Replace All vs sqlite3 UPDATE replace()", "replaceAll", "replace", 3.0)
print(f"{'':40s} ({b['replaceAll'].get('replacements', 0):.0f} replacements a pass)")
line("sort by text vs sqlite3 ORDER BY", "sortByText", "sort", 1.5)
print(f"{'(engine alone opening the filtered SQL':40s} cpu {cpu['recordsetOpenFiltered']:8.2f} ms  wall {wall['recordsetOpenFiltered']:8.2f} ms)")
print(f"{'jump to the last row + its screen':40s} cpu {cpu['jumpToLast']:8.2f} ms  wall {wall['jumpToLast']:8.2f} ms "
      f"(limit 5 ms) {'ok' if cpu['jumpToLast'] < 5 else 'TOO SLOW'}")
PY
