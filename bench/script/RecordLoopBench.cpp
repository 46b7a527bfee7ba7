// Times event code that walks the records of a table: move to the next record, read a
// field, add it up. Two loops over the same table of the file given: one over a code
// recordset (_rsOpen, rsMoveNext, _rsGetFld), one over the records of a form in its real
// form view (recMoveNext, [Amount]), offscreen. Prints the best CPU time of each in
// seconds; bench/script.sh sets them against python3's sqlite3 module doing the same.
//   record_loop_bench DB EXPECTED_TOTAL [REPEATS [recordset|form]]
// (the last argument runs one loop alone, for a profiler).

#include "CDBConnection.h"
#include "CountingDialogs.h"
#include "FormSession.h"
#include "FormStore.h"
#include "FormWindow.h"
#include "FunctionCatalogue.h"
#include "ScriptVariables.h"
#include "SystemTables.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {
const QString kCodeRecordset = QStringLiteral("$1 = 0\r\n"
                                              "_rsOpen(1, \"SELECT * FROM [Items]\")\r\n"
                                              "while (_rsIsEOF(1) = 0)\r\n"
                                              "  $1 = $1 + _rsGetFld(1, \"Amount\")\r\n"
                                              "  rsMoveNext(1)\r\n"
                                              "endwhile\r\n"
                                              "rsClose(1)");

const QString kFormRecords = QStringLiteral("$1 = 0\r\n"
                                            "recMoveFirst()\r\n"
                                            "while (_recNum() <= _recTotal())\r\n"
                                            "  $1 = $1 + [Amount]\r\n"
                                            "  recMoveNext()\r\n"
                                            "endwhile");

// Best CPU time of repeats runs of the code; -1 when a run went wrong.
double best(FormSession &session, const QString &code, const QString &expected, int repeats)
{
    double fastest = 1e30;
    for (int i = 0; i < repeats; ++i) {
        ScriptVariables::reset();
        const std::clock_t start = std::clock();
        const int result = session.interpreter().runCode(&session, code, QStringLiteral("Bench"),
                                                         QStringLiteral("OnClick"), true);
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
        if (result != 0 || ScriptVariables::value(u"1") != expected) {
            std::fprintf(stderr, "the loop did not add up: %s instead of %s\n",
                         qPrintable(ScriptVariables::value(u"1")), qPrintable(expected));
            return -1;
        }
        fastest = std::min(fastest, seconds);
    }
    return fastest;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: record_loop_bench DB EXPECTED_TOTAL [REPEATS]\n");
        return 64;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString expected = QString::fromLocal8Bit(argv[2]);
    const int repeats = argc > 3 ? std::atoi(argv[3]) : 5;
    const QByteArray only = argc > 4 ? QByteArray(argv[4]) : QByteArray();
    if (!FunctionCatalogue::loadShared()) {
        std::fprintf(stderr, "ERROR! Cannot open/find Dorvane file 'funct.lan'\n");
        return 1;
    }
    CountingDialogs dialogs;
    DialogService::setInstance(&dialogs);
    CDBConnection connection;
    if (!connection.open(path)) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }

    FormSession alone(connection);
    const double codeRecordset = only == "form" ? 0 : best(alone, kCodeRecordset, expected, repeats);
    if (only == "recordset") {
        std::printf("%.6f\n", codeRecordset);
        return codeRecordset < 0 ? 1 : 0;
    }

    // A form over the table with the summed field in a text box, full access so that the
    // move after the last record ends the loop on the new-record position.
    SystemTables::ensureFormTables(connection);
    FormDefinition form;
    form.name = QStringLiteral("Items");
    form.recordSource = QStringLiteral("Table: Items");
    form.accessType = FormDefinition::FullAccess;
    FormObjectDef box = FormObjectDef::withDefaults(FormObjectDef::TextBox);
    box.name = QStringLiteral("Amount");
    box.boundField = QStringLiteral("Amount");
    box.rect = QRect(10, 10, 100, 20);
    form.objects << box;
    FormStore(connection).save(form);
    FormWindow window(connection);
    if (!window.open(form.name)) {
        std::fprintf(stderr, "cannot open the form\n");
        return 1;
    }
    window.show();
    QApplication::processEvents();
    const double formRecords = best(*window.session(), kFormRecords, expected, repeats);

    if (codeRecordset < 0 || formRecords < 0 || dialogs.shown)
        return 1;
    std::printf("%.6f %.6f\n", codeRecordset, formRecords);
    DialogService::setInstance(nullptr);
    return 0;
}
