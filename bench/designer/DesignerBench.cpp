// A field type change on a large table (DORVANE_BENCH_DB, built by bench/designer.sh):
// its Characters(255) field "f" becomes Characters(5). Each run works on a fresh copy of
// the file; only the change itself is timed. The script compares it with the sqlite3
// tool doing the same work on another copy.

#include "CDBConnection.h"
#include "DialogService.h"
#include "FieldTypes.h"
#include "TableDesigner.h"
#include "WaitWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Says Yes to the confirmation; records any other message, which means the run failed.
class BenchDialogs : public DialogService {
public:
    class NoWait : public WaitWindow {
    public:
        void setCaption(const QString &) override {}
        void setText(const QString &) override {}
        QString text() const override { return QString(); }
    };
    QString failure;

    MsgAnswer messageBox(const QString &text, const QString &title, MsgIcon, MsgButtons buttons, int) override
    {
        if (buttons == MsgButtons::YesNo)
            return MsgAnswer::Yes;
        failure = title + QStringLiteral(": ") + text;
        return MsgAnswer::Ok;
    }
    bool inputBox(const QString &, const QString &, QString &) override { return false; }
    QString openFileName(const QString &, const QString &, const QString &, bool) override { return QString(); }
    QString saveFileName(const QString &, const QString &, const QString &) override { return QString(); }
    std::unique_ptr<WaitWindow> showWait(const QString &, const QString &) override
    {
        return std::make_unique<NoWait>();
    }
    bool selectItems(const QString &, const QStringList &, QStringList &) override { return false; }
};

BenchDialogs g_dialogs;

// One field of the table changed to a type: its row and the new type and size.
void changeField(benchmark::State &state, const QString &fieldName, int type, int size);

void changeType(benchmark::State &state)
{
    changeField(state, QStringLiteral("f"), FieldTypes::Characters, 5);
}

// Through the engine's own conversion of every value (dv_convert), as an INSERT converts.
void convertNumbers(benchmark::State &state)
{
    changeField(state, QStringLiteral("n"), FieldTypes::Float, 0);
}

void changeField(benchmark::State &state, const QString &fieldName, int type, int size)
{
    const QString source = QString::fromLocal8Bit(qgetenv("DORVANE_BENCH_DB"));
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work.cdb"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(work);
        if (!QFile::copy(source, work)) {
            state.SkipWithError("cannot copy DORVANE_BENCH_DB");
            break;
        }
        CDBConnection connection;
        connection.setReporting(false);
        TableDesigner designer(&connection);
        if (!connection.open(work) || !designer.open(QStringLiteral("t"))) {
            state.SkipWithError("cannot open table t");
            break;
        }
        const int row = designer.fieldNames().indexOf(fieldName);
        state.ResumeTiming();

        const bool changed = designer.changeType(row, type, size);

        state.PauseTiming();
        if (!changed || designer.field(row).type != type) {
            state.SkipWithError(("type change failed: " + g_dialogs.failure).toLocal8Bit().constData());
            break;
        }
        connection.close();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(changeType)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(convertNumbers)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DialogService::setInstance(&g_dialogs);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DialogService::setInstance(nullptr);
    return 0;
}
