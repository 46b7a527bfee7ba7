#!/usr/bin/env bash
# The database engine against the sqlite3 tool on the same files, in the same run:
#   1. open SELECT * FROM [people] ORDER BY [Name] and read 50 rows (1,000,000 rows)
#   2. ALTER TABLE [people] MOVE [City] BEFORE [ID] (a full rebuild of that table)
#   3. 100,000 rows added through a cursor in one bulk transaction (and again trusting
#      the cursor's checks, as an import does)
#   4. 2,000 searches WHERE [Name] = "..." in another case on a text index (NOCASE, so
#      other tools can write the file), against sqlite3 making the same searches on it
#   5. WHERE [City] = "OSLO" on the unindexed text field: open it and read the first 50
#      rows, against sqlite3 counting the rows and reading the same page
# Each time is the best of three runs, as wall time and as CPU time (user + system); the
# ratio is engine time / sqlite3 time. CPU time is the verdict: on a busy machine wall
# time mostly measures the other load.
set -euo pipefail
BUILD=${BUILD:-build/bench}
bin="$BUILD/bin/engine_bench"
rows=${ENGINE_BENCH_ROWS:-1000000}
bulk_rows=${ENGINE_BENCH_BULK_ROWS:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() { # runs "$@" quietly, prints "wall cpu" in seconds
  local TIMEFORMAT='%R %U %S'
  { time "$@" >/dev/null 2>&1; } 2>&1 | awk '{ printf "%.4f %.4f\n", $1, $2 + $3 }'
}
# The best wall and the best CPU time of lines "wall cpu".
best() { awk 'NR == 1 || $1 < w { w = $1 } NR == 1 || $2 < c { c = $2 } END { printf "%.4f %.4f\n", w, c }'; }
# One result line: what, engine "wall cpu", reference "wall cpu", limit on the CPU ratio.
report() {
  awk -v what="$1" -v e="$2" -v r="$3" -v limit="$4" 'BEGIN {
    split(e, a, " "); split(r, b, " ")
    cpu = b[2] > 0 ? a[2] / b[2] : 0
    printf "%-44s cpu %.2fx (%.3fs / %.3fs, limit %s) %s;  wall %.2fx (%.3fs / %.3fs)\n", what, cpu, a[2], b[2], limit,
      (cpu <= limit ? "ok" : "TOO SLOW"), a[1] / b[1], a[1], b[1] }'
}

db="$work/people.cdb"
"$bin" generate "$db" "$rows"

# 1. open and read the first rows
engine_open=$(for _ in 1 2 3; do seconds "$bin" open "$db"; done | best)
sqlite_open=$(for _ in 1 2 3; do seconds sqlite3 "$db" "SELECT rowid FROM people ORDER BY Name"; done | best)
bytes=$("$bin" open "$db" | awk '/bytes_per_row/ { printf "%.1f", $2 }')

# 2. move a column: a rebuild of the whole table
engine_move=$(for _ in 1 2 3; do cp "$db" "$work/m.cdb"; seconds "$bin" move "$work/m.cdb"; done | best)
sqlite_move=$(for _ in 1 2 3; do cp "$db" "$work/m.cdb"; seconds sqlite3 "$work/m.cdb" \
  "BEGIN; CREATE TABLE people2 AS SELECT City, ID, Name, Born, Score, Notes FROM people; DROP TABLE people; ALTER TABLE people2 RENAME TO people; COMMIT;"; done | best)

# 3. bulk adds
csv="$work/rows.csv"
"$bin" csv "$csv" "$bulk_rows"
engine_bulk=$(for _ in 1 2 3; do rm -f "$work/b.cdb"; "$bin" generate "$work/b.cdb" 0; "$bin" table "$work/b.cdb"; seconds "$bin" bulk "$work/b.cdb" "$csv"; done | best)
engine_trusted=$(for _ in 1 2 3; do rm -f "$work/b.cdb"; "$bin" generate "$work/b.cdb" 0; "$bin" table "$work/b.cdb"; seconds "$bin" bulk "$work/b.cdb" "$csv" trusted; done | best)
sqlite_bulk=$(for _ in 1 2 3; do rm -f "$work/s.cdb"; sqlite3 "$work/s.cdb" "CREATE TABLE imported (ID int, Name varchar(40), City varchar(40), Born datetime, Score float, Notes text)"; seconds sqlite3 "$work/s.cdb" ".import --csv $csv imported"; done | best)

# 4. searches on a text index
lookups=${ENGINE_BENCH_LOOKUPS:-2000}
cp "$db" "$work/i.cdb"
"$bin" index "$work/i.cdb"
"$bin" names "$lookups" "$rows" | awk '{ printf "SELECT * FROM people WHERE Name = \x27%s\x27 COLLATE NOCASE;\n", $0 }' >"$work/lookups.sql"
engine_lookup=$(for _ in 1 2 3; do seconds "$bin" lookups "$work/i.cdb" "$lookups" "$rows"; done | best)
sqlite_lookup=$(for _ in 1 2 3; do seconds sqlite3 "$work/i.cdb" ".read $work/lookups.sql"; done | best)

# 5. an equality filter on an unindexed text field
engine_scan=$(for _ in 1 2 3; do seconds "$bin" scan "$work/i.cdb"; done | best)
sqlite_scan=$(for _ in 1 2 3; do seconds sqlite3 "$work/i.cdb" "SELECT count(*) FROM people WHERE City = 'OSLO' COLLATE NOCASE; SELECT * FROM people WHERE City = 'OSLO' COLLATE NOCASE LIMIT 50"; done | best)

echo "rows: $rows (bulk: $bulk_rows; searches: $lookups); cursor ${bytes} bytes/row (limit 24)"
report "open ORDER BY [Name] + 50 rows" "$engine_open" "$sqlite_open" 1.5
report "MOVE column rebuild" "$engine_move" "$sqlite_move" 3
report "bulk add through a cursor" "$engine_bulk" "$sqlite_bulk" 3
report "the same, trusting the cursor's checks" "$engine_trusted" "$sqlite_bulk" 3
report "searches on a text index" "$engine_lookup" "$sqlite_lookup" 4
report "unindexed text equality + 50 rows" "$engine_scan" "$sqlite_scan" 2
