// A form of twelve bound objects over a large table (DORVANE_BENCH_DB, built by
// bench/forms.sh): opening it to its first record, beside the bare recordset open of the
// same SQL, and moving to the next, the previous and the last record.

#include "BenchDialogs.h"
#include "CDBConnection.h"
#include "DialogService.h"
#include "FormSession.h"
#include "FormStore.h"
#include "FormWindow.h"
#include "RecordsetOpen.h"
#include "SystemTables.h"

#include <QApplication>
#include <QString>

#include <benchmark/benchmark.h>

namespace {

const QString kFormName = QStringLiteral("Big form");
const QString kQuery = QStringLiteral("SELECT * FROM [Big]");
const char *const kFields[] = {"ID", "Name", "City", "Email", "Phone", "Score",
                               "Born", "Member", "Notes", "Qty", "Price", "Code"};

// Moving records never asks (nothing is changed); every prompt is answered at once.
BenchDialogs g_dialogs;

QString databasePath()
{
    return QString::fromLocal8Bit(qgetenv("DORVANE_BENCH_DB"));
}

// Stores the form: a text box per field but Member (a check box) and Notes (a label).
bool storeForm()
{
    CDBConnection connection;
    if (!connection.open(databasePath()))
        return false;
    SystemTables::ensureFormTables(connection);
    FormDefinition form;
    form.name = kFormName;
    form.recordSource = QStringLiteral("Table: Big");
    form.accessType = FormDefinition::FullAccess;
    int top = 5;
    for (const char *field : kFields) {
        const QString name = QString::fromLatin1(field);
        const FormObjectDef::Kind kind = name == QLatin1String("Member") ? FormObjectDef::CheckBox
                                         : name == QLatin1String("Notes") ? FormObjectDef::Label
                                                                          : FormObjectDef::TextBox;
        FormObjectDef def = FormObjectDef::withDefaults(kind);
        def.name = name + QStringLiteral("Box");
        def.boundField = name;
        def.rect = QRect(70, top, 150, 20);
        def.events.onLoadRec = QString();
        form.objects << def;
        top += 25;
    }
    form.renumberObjects();
    return FormStore(connection).save(form);
}

void recordsetOpen(benchmark::State &state)
{
    benchRecordsetOpen(state, databasePath(), kQuery);
}

// From nothing to the first record shown: window, source, definition, objects, record.
void openForm(benchmark::State &state)
{
    CDBConnection connection;
    if (!connection.open(databasePath())) {
        state.SkipWithError("cannot open the database");
        return;
    }
    int count = 0;
    for (auto _ : state) {
        FormWindow window(connection);
        if (!window.open(kFormName)) {
            state.SkipWithError("cannot open the form");
            return;
        }
        count = window.session()->recordCount();
    }
    state.counters["rows"] = count;
}

struct OpenForm {
    CDBConnection connection;
    std::unique_ptr<FormWindow> window;
    bool ok = false;
    OpenForm()
    {
        if (!connection.open(databasePath()))
            return;
        window = std::make_unique<FormWindow>(connection);
        ok = window->open(kFormName);
        if (ok) {
            window->show();
            QApplication::processEvents();
        }
    }
    FormSession &session() { return *window->session(); }
};

// One step from a record in the middle of the table, then back again untimed.
void stepFromMiddle(benchmark::State &state, int step)
{
    OpenForm form;
    if (!form.ok) {
        state.SkipWithError("cannot open the form");
        return;
    }
    const int middle = form.session().recordCount() / 2;
    form.session().showRecord(middle);
    for (auto _ : state) {
        if (step > 0)
            form.session().moveNext();
        else
            form.session().movePrevious();
        state.PauseTiming();
        form.session().showRecord(middle);
        state.ResumeTiming();
    }
}

void nextRecord(benchmark::State &state)
{
    stepFromMiddle(state, 1);
}

void previousRecord(benchmark::State &state)
{
    stepFromMiddle(state, -1);
}

void lastRecord(benchmark::State &state)
{
    OpenForm form;
    if (!form.ok) {
        state.SkipWithError("cannot open the form");
        return;
    }
    for (auto _ : state) {
        form.session().moveLast();
        state.PauseTiming();
        form.session().moveFirst();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(recordsetOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(openForm)->Unit(benchmark::kMillisecond);
BENCHMARK(nextRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(previousRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(lastRecord)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Marrowfen"));
    QApplication::setApplicationName(QStringLiteral("DorvaneBench"));
    DialogService::setInstance(&g_dialogs);
    if (!storeForm()) {
        fprintf(stderr, "formview_bench: cannot store the form in %s\n", qPrintable(databasePath()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
