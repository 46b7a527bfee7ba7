#!/usr/bin/env bash
# The database engine against the sqlite3 tool on the same files, in the same run:
#   1. open SELECT * FROM [people] ORDER BY [Name] and read 50 rows (1,000,000 rows)
#   2. ALTER TABLE [people] MOVE [City] BEFORE [ID] (a full rebuild of that table)
#   3. 100,000 rows added through a cursor in one bulk transaction
# Each time is the best of three runs; the ratio is engine time / sqlite3 time.
set -euo pipefail
BUILD=${BUILD:-build/bench}
bin="$BUILD/bin/engine_bench"
rows=${ENGINE_BENCH_ROWS:-1000000}
bulk_rows=${ENGINE_BENCH_BULK_ROWS:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() { # runs "$@" quietly, prints its wall time
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  local end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f\n", b - a }'
}
best() { sort -g | head -n1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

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
sqlite_bulk=$(for _ in 1 2 3; do rm -f "$work/s.cdb"; sqlite3 "$work/s.cdb" "CREATE TABLE imported (ID int, Name varchar(40), City varchar(40), Born datetime, Score float, Notes text)"; seconds sqlite3 "$work/s.cdb" ".import --csv $csv imported"; done | best)

echo "open ORDER BY + 50 rows ($rows rows): $(ratio "$engine_open" "$sqlite_open")x  (engine ${engine_open}s, sqlite3 ${sqlite_open}s; cursor ${bytes} bytes/row)"
echo "MOVE column rebuild ($rows rows):     $(ratio "$engine_move" "$sqlite_move")x  (engine ${engine_move}s, sqlite3 ${sqlite_move}s)"
echo "bulk add through a cursor ($bulk_rows rows): $(ratio "$engine_bulk" "$sqlite_bulk")x  (engine ${engine_bulk}s, sqlite3 .import ${sqlite_bulk}s)"
