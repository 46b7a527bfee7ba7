#pragma once

#include "CDBConnection.h"
#include "Recordset.h"

#include <QString>

#include <benchmark/benchmark.h>

// The bare recordset open of an SQL text on the database at path: what a view that opens
// the same SQL is compared with.
inline void benchRecordsetOpen(benchmark::State &state, const QString &path, const QString &sql)
{
    CDBConnection connection;
    if (!connection.open(path)) {
        state.SkipWithError("cannot open the database");
        return;
    }
    for (auto _ : state) {
        Recordset rs(&connection);
        if (!rs.openQuietly(sql)) {
            state.SkipWithError("cannot open the recordset");
            return;
        }
        benchmark::DoNotOptimize(rs.recordCount());
    }
}
