#!/usr/bin/env bash
# Event code against python3: the same counting loop with an if/else per round, a million
# rounds, best of five CPU times each. Prints both times and the ratio (target: at most 3).
set -euo pipefail
BUILD=${BUILD:-build/bench}
rounds=${ROUNDS:-1000000}
ours=$("$BUILD/bin/script_bench" "$rounds" 5)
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
