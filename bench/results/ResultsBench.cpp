// The Results page over a large table (DORVANE_BENCH_DB, built by bench/results.sh):
// showing it, jumping to its last row, filtering it and summing a column, each up to
// the first screen of cell texts; beside them the bare recordset open that the first
// is compared with. The script compares the rest with the sqlite3 tool.

#include "BenchDialogs.h"
#include "CDBConnection.h"
#include "CGridCtrl.h"
#include "ColumnMath.h"
#include "DialogService.h"
#include "Recordset.h"
#include "RecordsetOpen.h"
#include "FindState.h"
#include "ResultsPage.h"
#include "WaitWindow.h"

#include <QApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

const QString kQuery = QStringLiteral("SELECT * FROM [Big]");

// Answers every input box with a fixed text and every message with OK.
class ResultsDialogs : public BenchDialogs {
public:
    QString answer;
    int messages = 0;

    MsgAnswer messageBox(const QString &, const QString &, MsgIcon, MsgButtons, int) override
    {
        ++messages;
        return MsgAnswer::Ok;
    }
    bool inputBox(const QString &, const QString &, QString &text) override
    {
        text = answer;
        return true;
    }
};

ResultsDialogs g_dialogs;

QString databasePath()
{
    return QString::fromLocal8Bit(qgetenv("DORVANE_BENCH_DB"));
}

struct Page {
    CDBConnection connection;
    std::unique_ptr<ResultsPage> page;
    bool ok = false;

    Page()
    {
        if (!connection.open(databasePath()))
            return;
        page = std::make_unique<ResultsPage>(connection);
        page->resize(1000, 700);
        page->show();
        QApplication::processEvents();
        page->showSql(kQuery, QStringLiteral("Big"));
        ok = page->recordCount() > 0;
    }

    // Whether the table shows; a benchmark without it is skipped with the reason.
    bool shown(benchmark::State &state) const
    {
        if (!ok)
            state.SkipWithError("cannot show the table");
        return ok;
    }
};

qint64 screenTexts(ResultsPage &page)
{
    qint64 characters = 0;
    for (const QString &row : page.grid()->visibleTexts())
        characters += row.size();
    return characters;
}

void recordsetOpen(benchmark::State &state)
{
    benchRecordsetOpen(state, databasePath(), kQuery);
}

// The recordset open of the SQL the filter benchmark ends up showing: what the page
// adds on top of the engine's own work is the difference.
void recordsetOpenFiltered(benchmark::State &state)
{
    benchRecordsetOpen(state, databasePath(), kQuery + QStringLiteral(" WHERE ('Name' LIKE \"%77%\")"));
}

void showTable(benchmark::State &state)
{
    Page p;
    if (!p.shown(state))
        return;
    qint64 characters = 0;
    for (auto _ : state) {
        p.page->refresh(); // opens the recordset again and rebuilds the grid
        characters += screenTexts(*p.page);
    }
    state.counters["rows"] = p.page->recordCount();
    benchmark::DoNotOptimize(characters);
}

void jumpToLast(benchmark::State &state)
{
    Page p;
    if (!p.shown(state))
        return;
    qint64 characters = 0;
    for (auto _ : state) {
        p.page->grid()->refreshCells(); // nothing cached from the last jump
        p.page->moveLast();
        characters += screenTexts(*p.page);
        state.PauseTiming();
        p.page->moveFirst();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(characters);
}

void filterTable(benchmark::State &state)
{
    Page p;
    if (!p.shown(state))
        return;
    g_dialogs.answer = QStringLiteral("77");
    qint64 characters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.page->removeFilter();
        p.page->grid()->setFocusCell(1, 2); // the Name column
        state.ResumeTiming();
        p.page->filter(FilterCommand::Contains);
        characters += screenTexts(*p.page);
    }
    state.counters["rows"] = p.page->recordCount();
    benchmark::DoNotOptimize(characters);
}

// Find/Replace over every field for a text no cell holds: the whole table is read.
void findNoMatch(benchmark::State &state)
{
    Page p;
    if (!p.shown(state))
        return;
    FindState find;
    find.findText = QStringLiteral("zq#x");
    for (auto _ : state) {
        find.fromTop = true;
        const int before = g_dialogs.messages;
        p.page->find(find);
        if (g_dialogs.messages != before + 1) {
            state.SkipWithError("the search did not end with its message");
            return;
        }
    }
}

// Replace All of "77" in the Name column, then back again, so the table ends as it began;
// each timed pass rewrites every matching cell.
void replaceAll(benchmark::State &state)
{
    Page p;
    if (!p.shown(state))
        return;
    FindState find;
    find.field = 2; // Name
    find.replacing = true;
    bool forth = true;
    for (auto _ : state) {
        find.findText = forth ? QStringLiteral("77") : QStringLiteral("#~");
        find.replaceText = forth ? QStringLiteral("#~") : QStringLiteral("77");
        forth = !forth;
        state.PauseTiming();
        // The find state is set without a search of its own: Replace All starts at the top.
        p.page->findState() = find;
        p.page->findState().resetFound();
        state.ResumeTiming();
        state.counters["replacements"] = p.page->replaceAll();
    }
    if (!forth) {
        // an odd number of passes: put the texts back
        find.findText = QStringLiteral("#~");
        find.replaceText = QStringLiteral("77");
        p.page->findState() = find;
        p.page->replaceAll();
    }
}

// A click on the Name header: the page sorts by the text column and shows its first screen.
void sortByText(benchmark::State &state)
{
    Page p;
    if (!p.shown(state))
        return;
    qint64 characters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.page->removeFilter();
        state.ResumeTiming();
        p.page->sortByHeader(2); // the Name column
        characters += screenTexts(*p.page);
    }
    if (p.page->currentSql() != kQuery + QStringLiteral(" ORDER BY [Name] ASC"))
        state.SkipWithError("the sort did not reach the SQL");
    benchmark::DoNotOptimize(characters);
}

void sumColumn(benchmark::State &state)
{
    CDBConnection connection;
    Recordset rs(&connection);
    if (!connection.open(databasePath()) || !rs.openQuietly(kQuery)) {
        state.SkipWithError("cannot open the recordset");
        return;
    }
    QString result;
    for (auto _ : state)
        result = ColumnMath::sum(QStringLiteral("Score"), rs, false);
    state.SetLabel(result.toStdString());
}

} // namespace

BENCHMARK(recordsetOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(recordsetOpenFiltered)->Unit(benchmark::kMillisecond);
BENCHMARK(showTable)->Unit(benchmark::kMillisecond);
BENCHMARK(jumpToLast)->Unit(benchmark::kMillisecond);
BENCHMARK(filterTable)->Unit(benchmark::kMillisecond);
BENCHMARK(sumColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(findNoMatch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(replaceAll)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(sortByText)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Marrowfen"));
    QApplication::setApplicationName(QStringLiteral("DorvaneBench"));
    DialogService::setInstance(&g_dialogs);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
