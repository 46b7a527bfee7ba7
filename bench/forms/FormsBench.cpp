// Loading the definition of a 500-object form (bench/forms.sh builds the database with
// "forms_bench generate FILE" and compares with the sqlite3 tool selecting the same rows).
//   forms_bench generate FILE      a database with the form "Big" and 19 smaller forms
//   DORVANE_BENCH_DB=FILE forms_bench [benchmark options]

#include "CDBConnection.h"
#include "DialogService.h"
#include "FormStore.h"
#include "SystemTables.h"

#include <QCoreApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The object count of the timed form; loadForm checks each loaded form against it.
constexpr int kBigObjects = 500;
const QString kBig = QStringLiteral("Big");

QString databasePath()
{
    return QString::fromLocal8Bit(qgetenv("DORVANE_BENCH_DB"));
}

// A form of objects of every kind, with the texts a real form carries.
FormDefinition makeForm(const QString &name, int objects)
{
    FormDefinition form;
    form.name = name;
    form.recordSource = QStringLiteral("Table: Contacts");
    form.accessType = FormDefinition::FullAccess;
    form.events.onLoadRec = QStringLiteral("setObj(\"Total\", _fldSum(\"Price\", \"SELECT * FROM [Orders]\"))");
    form.events.onKeyPress = QStringLiteral("if ($keych = \"q\")\r\n  cancel()\r\nendif");
    for (int i = 0; i < objects; ++i) {
        // Cycles through every kind in order, so across 500 objects each kind appears many times.
        const auto kind = FormObjectDef::Kind(i % FormObjectDef::kKindCount);
        FormObjectDef def = FormObjectDef::withDefaults(kind);
        def.name = QStringLiteral("Object%1").arg(i);
        // Objects sit in four columns 60 units apart and rows 22 units apart. For example, object
        // 9 lands in column 1, row 2, at (63, 47).
        def.rect = QRect(3 + (i % 4) * 60, 3 + (i / 4) * 22, 55, 19);
        // The font fields are given by position; every third object has the first flag set.
        def.font = {QStringLiteral("Sans"), 8.25, i % 3 == 0, false, false, false};
        def.backColour = 0xFFFFFF;
        // A bound field and a caption are set only for kinds that carry them, and bound fields
        // cycle through ten names.
        if (FormObjectDef::hasBoundField(kind))
            def.boundField = QStringLiteral("Field%1").arg(i % 10);
        if (FormObjectDef::hasCaption(kind))
            def.caption = QStringLiteral("Caption %1").arg(i);
        // Combo boxes take their items from SQL, and list boxes from a fixed list.
        if (kind == FormObjectDef::ComboBox)
            def.source = FormObjectDef::Source::sql(QStringLiteral("SELECT [Code], [Name] FROM [Products]"));
        if (kind == FormObjectDef::ListBox)
            def.source = FormObjectDef::Source::custom({QStringLiteral("one"), QStringLiteral("two")});
        // Every fifth object gets a click script and every seventh an on-load script. The other
        // objects get an empty on-load string.
        if (i % 5 == 0)
            def.events.onClick = QStringLiteral("msgBox(\"Object %1\", \"Click\")\r\n$1 = $1 + 1").arg(i);
        def.events.onLoadRec = i % 7 == 0 ? QStringLiteral("setVis(\"Object%1\", 1)").arg(i) : QString();
        form.objects.append(def);
    }
    return form;
}

int generate(const QString &path)
{
    CDBConnection connection;
    // execute returns 0 on success and open returns true on success.
    if (connection.execute(QStringLiteral("CREATE DATABASE [%1]").arg(path)) != 0 || !connection.open(path)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
        return 1;
    }
    // The form tables must exist before FormStore saves anything.
    SystemTables::ensureFormTables(connection);
    FormStore store(connection);
    // Other forms first, so that the big one is not alone in the table.
    for (int f = 0; f < 19; ++f)
        if (!store.save(makeForm(QStringLiteral("Form%1").arg(f), 50)))
            return 1;
    // Only a failure to save Big prints store.lastError; a failure on the smaller forms exits
    // without a message.
    if (!store.save(makeForm(kBig, kBigObjects))) {
        std::fprintf(stderr, "%s\n", qPrintable(store.lastError()));
        return 1;
    }
    return 0;
}

void loadForm(benchmark::State &state)
{
    CDBConnection connection;
    if (!connection.open(databasePath())) {
        state.SkipWithError("cannot open the database");
        return;
    }
    // The same form object is reused on each iteration. The size check also catches a load that
    // adds objects instead of replacing them.
    FormStore store(connection);
    FormDefinition form;
    for (auto _ : state) {
        if (!store.load(kBig, form) || form.objects.size() != kBigObjects) {
            state.SkipWithError("cannot load the form");
            return;
        }
        // Reading contentHeight keeps the load from being optimized away.
        benchmark::DoNotOptimize(form.contentHeight);
    }
    // The counter is taken after the loop, from the last load.
    state.counters["objects"] = double(form.objects.size());
}

} // namespace

BENCHMARK(loadForm)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The generate mode is checked before benchmark::Initialize, so its arguments never reach the
    // benchmark parser.
    if (argc == 3 && QLatin1String(argv[1]) == QLatin1String("generate"))
        return generate(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
