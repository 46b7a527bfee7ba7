#!/usr/bin/env bash
# Event code against python3.
# 1. The counting loop with an if/else per round, a million rounds, best of five CPU times
#    each (target: at most 3). The same loop with the program's Ctrl+Break poll installed
#    is set against it (target: the poll costs under 10%).
# 2. A loop over 100,000 records: move to the next record, read a field, add it up. Event
#    code walks a code recordset (_rsOpen, rsMoveNext, _rsGetFld) against python3's sqlite3
#    module walking a cursor over the same file (target: at most 3). The same walk over the
#    records of a form in its form view (recMoveNext, [Amount]) is printed beside it; it also
#    shows each record in the form's objects and position bar.
set -euo pipefail
BUILD=${BUILD:-build/bench}
rounds=${ROUNDS:-1000000}
records=${RECORDS:-100000}
read -r ours polled < <("$BUILD/bin/script_bench" "$rounds" 5)
python=$(python3 - "$rounds" <<'PY'
import sys, time
rounds = int(sys.argv[1])
best = None
for _ in range(5):
    start = time.process_time()
    v1 = 0
    while v1 < rounds:
        v1 = v1 + 1
        if v1 // 2 * 2 == v1:
            v2 = "even"
        else:
            v2 = "odd"
    spent = time.process_time() - start
    best = spent if best is None else min(best, spent)
print("%.6f" % best)
PY
)
ratio=$(python3 -c "print('%.2f' % ($ours / $python))")
echo "event code ${ours}s, python3 ${python}s, ratio ${ratio} (target <= 3)"
python3 -c "print('  with the Ctrl+Break poll: ${polled}s, %+.1f%% (target < 10%%)' % (($polled / $ours - 1) * 100))"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db="$work/items.cdb"
read -r total python_loop < <(python3 - "$db" "$records" <<'PY'
import sqlite3, sys, time
path, records = sys.argv[1], int(sys.argv[2])
con = sqlite3.connect(path)
con.execute("CREATE TABLE Items (ID integer, Amount integer, Name varchar(30))")
con.executemany("INSERT INTO Items VALUES (?, ?, ?)", ((i, i % 100, "Item %d" % i) for i in range(1, records + 1)))
con.commit()
con.close()
best = None
for _ in range(5):
    start = time.process_time()
    con = sqlite3.connect(path)
    total = 0
    for row in con.execute("SELECT * FROM Items"):
        total += row[1]
    con.close()
    spent = time.process_time() - start
    best = spent if best is None else min(best, spent)
print(total, "%.6f" % best)
PY
)
read -r recordset form < <("$BUILD/bin/record_loop_bench" "$db" "$total" 5 2>/dev/null)
python3 - "$records" "$recordset" "$form" "$python_loop" <<'PY'
import sys
records, recordset, form, python = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
print(f"{records} records, next + read + add: code recordset {recordset:.6f}s, python3 sqlite3 {python:.6f}s, "
      f"ratio {recordset / python:.2f} (target <= 3)")
print(f"  the same over a form's records in its form view: {form:.6f}s, ratio {form / python:.2f} "
      f"(each record is shown in the form as well)")
PY
