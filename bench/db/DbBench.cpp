// Opening a recordset over a large table and reading its first page, through the
// database layer and straight through the engine, on the database named by
// DORVANE_BENCH_DB (bench/db.sh builds it and compares with the sqlite3 tool).

#include "CDBConnection.h"
#include "EngineCursor.h"
#include "EngineDatabase.h"
#include "Recordset.h"

#include <QCoreApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// The number of rows read per iteration, standing for one page.
constexpr int kPageRows = 50;
const QString kQuery = QStringLiteral("SELECT * FROM [Big]");

QString databasePath()
{
    // Both benchmarks open this same file, which is read from the environment.
    return QString::fromLocal8Bit(qgetenv("DORVANE_BENCH_DB"));
}

void recordsetFirstPage(benchmark::State &state)
{
    CDBConnection connection;
    if (!connection.open(databasePath())) {
        state.SkipWithError("cannot open the database");
        return;
    }
    // The summed text lengths go to DoNotOptimize, so the field reads cannot be optimized away.
    qint64 characters = 0;
    for (auto _ : state) {
        // The recordset is created and opened inside the timed loop, so each iteration times the
        // open as well as the page read.
        Recordset rs(&connection);
        if (!rs.openQuietly(kQuery)) {
            state.SkipWithError("cannot open the recordset");
            return;
        }
        rs.moveFirst();
        // Stops after kPageRows rows or at the end of the records, whichever comes first.
        for (int row = 0; row < kPageRows && !rs.isEof(); ++row, rs.moveNext())
            for (int i = 0; i < rs.fieldCount(); ++i)
                characters += rs.fieldText(i).size();
        // Set on every iteration; the value reported is the last one.
        state.counters["rows"] = rs.recordCount();
    }
    benchmark::DoNotOptimize(characters);
}

void engineFirstPage(benchmark::State &state)
{
    EngineDatabase engine;
    // The engine's open returns 0 on success, unlike the connection's bool.
    if (engine.open(databasePath()) != 0) {
        state.SkipWithError("cannot open the database");
        return;
    }
    qint64 values = 0;
    for (auto _ : state) {
        int32_t code = 0;
        std::unique_ptr<EngineCursor> cursor = engine.openCursor(kQuery, &code);
        if (!cursor) {
            state.SkipWithError("cannot open the cursor");
            return;
        }
        cursor->moveFirst();
        for (int row = 0; row < kPageRows && !cursor->isEof(); ++row, cursor->moveNext())
            for (int i = 0; i < cursor->fieldCount(); ++i)
                values += cursor->value(i).isValid();
        state.counters["rows"] = cursor->recordCount();
    }
    benchmark::DoNotOptimize(values);
}

} // namespace

BENCHMARK(recordsetFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(engineFirstPage)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
