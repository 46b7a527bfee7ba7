// dorvane-form end to end: the commands, their output, messages and exit codes.

#include "FormStore.h"
#include "FormsDatabase.h"
#include "FormsPrint.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ToolRun {
    // Exit status, standard output and standard error of one run of the tool, the two streams
    // decoded as UTF-8.
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the tool at the path the build passes in DORVANE_FORM_PATH, waits at most 30 seconds for
// it to finish, then reads its exit status and both output streams.
ToolRun runTool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(DORVANE_FORM_PATH), args);
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Formats a run for assertion messages, so a failing check shows the exit status and both streams.
QString text(const ToolRun &r)
{
    return QStringLiteral("exit %1\nout: %2\nerr: %3").arg(r.exitCode).arg(r.out, r.err);
}

TEST(FormToolTest, ArgumentsAndHelp)
{
    // A real database path lets each wrong case below fail on its arguments rather than on a
    // missing file.
    FormsDatabase db;
    const ToolRun help = runTool({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: dorvane-form COMMAND DATABASE"))) << text(help).toStdString();
    // Each of these is a usage error: no arguments, an unknown command, show with no form or with
    // two, export with no file, and list with no database.
    const QList<QStringList> wrong = {
        {},
        {QStringLiteral("frob"), db.path()},
        {QStringLiteral("show"), db.path()},
        {QStringLiteral("show"), db.path(), QStringLiteral("A"), QStringLiteral("B")},
        {QStringLiteral("export"), db.path()},
        {QStringLiteral("list")},
    };
    for (const QStringList &args : wrong) {
        const ToolRun r = runTool(args);
        // Usage errors exit with 2 and print the usage text to stderr, whereas --help prints it to
        // stdout and exits with 0.
        EXPECT_EQ(r.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("usage: dorvane-form"))) << text(r).toStdString();
    }
}

TEST(FormToolTest, ListAndShow)
{
    FormsDatabase db;
    ASSERT_TRUE(FormStore(db.connection()).save(sampleForm()));
    // An older combo row, to show what the loader makes of it.
    db.run({QStringLiteral("INSERT INTO dSysDorvaneFormsLst_DoNoEdit VALUES (\"Old\", \"Table: Products\", 0, 0)"),
            QStringLiteral("INSERT INTO dSysDorvaneFormsObj_DoNoEdit (FName, Field, ObjType, ObjTop, ObjLeft, ObjHeight, "
                           "ObjWidth, ObjTag2, ObjEvName) VALUES (\"Old\", \"Code\", \"dwn\", 150, 30, 300, 900, "
                           "\"a\r\n|/\\|\r\nT\r\n0\r\nF\", \"Pick\")")});

    ToolRun r = runTool({QStringLiteral("list"), db.path()});
    EXPECT_EQ(r.exitCode, 0) << text(r).toStdString();
    // list prints one name per line in the order the forms were stored, the directly inserted Old
    // coming after Stock.
    EXPECT_EQ(r.out, QStringLiteral("Stock\nOld\n"));

    r = runTool({QStringLiteral("show"), db.path(), QStringLiteral("Stock")});
    ASSERT_EQ(r.exitCode, 0) << text(r).toStdString();
    const QJsonObject shown = QJsonDocument::fromJson(r.out.toUtf8()).object();
    const QJsonObject form = shown.value(QStringLiteral("form")).toObject();
    EXPECT_EQ(form.value(QStringLiteral("name")).toString(), QStringLiteral("Stock"));
    EXPECT_EQ(form.value(QStringLiteral("recordSource")).toString(), QStringLiteral("Table: Products"));
    // Colours come out as hex text rather than as the stored number.
    EXPECT_EQ(form.value(QStringLiteral("backColour")).toString(), QStringLiteral("#c0ffc0"));
    EXPECT_EQ(form.value(QStringLiteral("positionBar")).toInt(), 2);
    EXPECT_EQ(form.value(QStringLiteral("contentHeight")).toInt(), 330);
    EXPECT_EQ(form.value(QStringLiteral("events")).toObject().value(QStringLiteral("onInit")).toString(),
              QStringLiteral("msgbox(\"hi\")"));
    const QJsonArray objects = shown.value(QStringLiteral("objects")).toArray();
    ASSERT_EQ(objects.size(), 8);
    const QJsonObject code = objects.at(0).toObject();
    EXPECT_EQ(code.value(QStringLiteral("kind")).toString(), QStringLiteral("txt"));
    EXPECT_EQ(code.value(QStringLiteral("kindName")).toString(), QStringLiteral("Text Box"));
    // The rect is given by its four edges; right minus left and bottom minus top give a 120 by 17
    // object.
    EXPECT_EQ(code.value(QStringLiteral("rect")).toObject(),
              (QJsonObject{{"left", 55}, {"top", 10}, {"right", 175}, {"bottom", 27}}));
    // The CRLF inside the default value comes back unchanged through the JSON output.
    EXPECT_EQ(code.value(QStringLiteral("defaultValue")).toString(), QStringLiteral("NEW\r\nLINE"));
    EXPECT_EQ(code.value(QStringLiteral("events")).toObject().value(QStringLiteral("onChange")).toString(),
              QStringLiteral("x"));
    EXPECT_EQ(objects.at(7).toObject().value(QStringLiteral("subformName")).toString(), QStringLiteral("Order lines"));
    // Every object carries every key.
    const QStringList keys = code.keys();
    // Each object carries the same keys in the same order, whatever its kind.
    for (const QJsonValue &object : objects)
        EXPECT_EQ(object.toObject().keys(), keys);

    r = runTool({QStringLiteral("show"), db.path(), QStringLiteral("Old")});
    ASSERT_EQ(r.exitCode, 0) << text(r).toStdString();
    const QJsonObject old = QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("objects"))
                                .toArray().at(0).toObject();
    // The name shown is the one the older row holds in ObjEvName.
    EXPECT_EQ(old.value(QStringLiteral("name")).toString(), QStringLiteral("Pick"));
    // The same division by 15 as in the store tests: 30, 150 and 900 give 2, 10 and a width of 60,
    // so right is 62; the stored height of 300 loads as 120, so bottom is 130.
    EXPECT_EQ(old.value(QStringLiteral("rect")).toObject(),
              (QJsonObject{{"left", 2}, {"top", 10}, {"right", 62}, {"bottom", 130}}));
    EXPECT_EQ(old.value(QStringLiteral("visibleColumn")).toInt(), 0);

    r = runTool({QStringLiteral("show"), db.path(), QStringLiteral("Nobody")});
    // A form that is not there exits with 1 and is named on stderr.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("dorvane-form: no form named 'Nobody'\n"));
}

TEST(FormToolTest, ExportAndImport)
{
    FormsDatabase source, target;
    ASSERT_TRUE(FormStore(source.connection()).save(sampleForm(QStringLiteral("A"))));
    ASSERT_TRUE(FormStore(source.connection()).save(sampleForm(QStringLiteral("B"))));
    QTemporaryDir dir;
    const QString forms = dir.filePath(QStringLiteral("f.dfr"));

    // Without form names, export writes every stored form to the file.
    ToolRun r = runTool({QStringLiteral("export"), source.path(), forms});
    EXPECT_EQ(r.exitCode, 0) << text(r).toStdString();
    EXPECT_EQ(r.err, QStringLiteral("[Success] Export successful.\n"));

    // A trailing name imports only that form from the file, so the target holds B alone.
    r = runTool({QStringLiteral("import"), target.path(), forms, QStringLiteral("B")});
    EXPECT_EQ(r.exitCode, 0) << text(r).toStdString();
    EXPECT_EQ(r.err, QStringLiteral("[Success!] The form(s) were imported successfully!\n"));
    EXPECT_EQ(FormStore(target.connection()).formNames(), QStringList{QStringLiteral("B")});

    // A clash writes nothing; so does a name the file does not hold.
    const QStringList before = target.storedRows();
    // Importing everything would add A and clash on B; the run stops with exit 1 and, as the row
    // check below shows, A is not imported either.
    r = runTool({QStringLiteral("import"), target.path(), forms});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("[Error!] Cannot proceed with import. A form with name 'B'"))) << text(r).toStdString();
    r = runTool({QStringLiteral("import"), target.path(), forms, QStringLiteral("Z")});
    EXPECT_EQ(r.exitCode, 1);
    // A name the file lacks is reported together with the file path.
    EXPECT_EQ(r.err, QStringLiteral("dorvane-form: no form named 'Z' in %1\n").arg(forms));
    EXPECT_EQ(target.storedRows(), before);

    // An export that names a form that is not there leaves no file.
    const QString halted = dir.filePath(QStringLiteral("h.dfr"));
    // Export stops at the first name it cannot find; A comes before Ghost, yet no file is left
    // behind.
    r = runTool({QStringLiteral("export"), source.path(), halted, QStringLiteral("A"), QStringLiteral("Ghost")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("[Error!] Error exporting form named 'Ghost'. Exporting halted.\n"));
    EXPECT_FALSE(QFile::exists(halted));
}

TEST(FormToolTest, Queries)
{
    FormsDatabase source, target;
    SystemTables::ensureProcsTable(source.connection());
    // Inside the SQL string a doubled quote stands for one quote, so Q1's stored text holds "A" in
    // single quote marks, as the final row check shows.
    source.run({QStringLiteral("INSERT INTO dSysDorvaneProcs_DoNoEdit VALUES (\"Q1\", \"SELECT * FROM [Products] WHERE [Code] = \"\"A\"\"\")"),
                QStringLiteral("INSERT INTO dSysDorvaneProcs_DoNoEdit VALUES (\"Q2\", \"SELECT 2\")")});
    QTemporaryDir dir;
    const QString queries = dir.filePath(QStringLiteral("q.dqr"));
    // Only Q1 is named, so only Q1 reaches the file.
    ToolRun r = runTool({QStringLiteral("export-queries"), source.path(), queries, QStringLiteral("Q1")});
    EXPECT_EQ(r.exitCode, 0) << text(r).toStdString();
    r = runTool({QStringLiteral("import-queries"), target.path(), queries});
    EXPECT_EQ(r.exitCode, 0) << text(r).toStdString();
    EXPECT_EQ(r.err, QStringLiteral("[Success!] The queries were imported successfully!\n"));
    // db.rows joins the columns of each row with "|".
    EXPECT_EQ(target.rows(QStringLiteral("SELECT * FROM dSysDorvaneProcs_DoNoEdit")),
              QStringList{QStringLiteral("Q1|SELECT * FROM [Products] WHERE [Code] = \"A\"")});
    // A form file is not a query file.
    const QString forms = dir.filePath(QStringLiteral("f.dfr"));
    ASSERT_TRUE(FormStore(source.connection()).save(sampleForm()));
    ASSERT_EQ(runTool({QStringLiteral("export"), source.path(), forms}).exitCode, 0);
    // import-queries rejects a form export as a query file with exit 1.
    r = runTool({QStringLiteral("import-queries"), target.path(), forms});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("[Error!] Unable to open query file!\n"));
}

TEST(FormToolTest, BadInput)
{
    QTemporaryDir dir;
    const QString notes = dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database\n");
    }
    // A file that is not a database fails to open with exit 1, and its path appears in the
    // message.
    ToolRun r = runTool({QStringLiteral("list"), notes});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("dorvane-form: cannot open the database %1\n").arg(notes));
    // Trying to open a missing database does not create it.
    r = runTool({QStringLiteral("list"), dir.filePath(QStringLiteral("missing.cdb"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.cdb"))));

    FormsDatabase db;
    // A database file given as the form file to import is rejected.
    r = runTool({QStringLiteral("import"), db.path(), db.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("[Error!] Unable to open form file!\n"));

    // A value that does not fit is left empty: imported, with exit status 3.
    const QString broken = dir.filePath(QStringLiteral("b.dfr"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The third value, "red", sits where the list table keeps the back colour as a number; the
        // import stores it empty, as the expected row "Broken|Table: Products||1" shows.
        f.write("-\n\"Broken\",\"Table: Products\",\"red\",1\n");
    }
    r = runTool({QStringLiteral("import"), db.path(), broken});
    // Exit 3 marks an import that went through with values left empty, apart from 1 for a failed
    // one.
    EXPECT_EQ(r.exitCode, 3) << text(r).toStdString();
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("[Success!] The form(s) were imported, however"))) << text(r).toStdString();
    EXPECT_EQ(db.rows(QStringLiteral("SELECT * FROM dSysDorvaneFormsLst_DoNoEdit")),
              QStringList{QStringLiteral("Broken|Table: Products||1")});
}

// run: the real form view offscreen, driven by written actions; message boxes print and
// take the --answer texts in order.
TEST(FormToolTest, RunDrivesTheFormView)
{
    FormsDatabase db;
    // InStock -1 reads back as True in the dump.
    db.run({QStringLiteral("INSERT INTO [Products] VALUES (\"P1\", \"Pen\", -1)"),
            QStringLiteral("INSERT INTO [Products] VALUES (\"P2\", \"Ink\", 0)")});
    FormDefinition form;
    form.name = QStringLiteral("Stock");
    form.recordSource = QStringLiteral("Table: Products");
    form.accessType = FormDefinition::FullAccess;
    FormObjectDef name = FormObjectDef::withDefaults(FormObjectDef::TextBox);
    name.name = QStringLiteral("Name");
    name.boundField = QStringLiteral("Name");
    name.rect = QRect(10, 10, 120, 20);
    FormObjectDef stock = FormObjectDef::withDefaults(FormObjectDef::CheckBox);
    stock.name = QStringLiteral("InStock");
    stock.boundField = QStringLiteral("InStock");
    stock.rect = QRect(10, 40, 120, 20);
    FormObjectDef hello = FormObjectDef::withDefaults(FormObjectDef::Button);
    hello.name = QStringLiteral("Hello");
    hello.caption = QStringLiteral("Hello");
    hello.rect = QRect(10, 70, 60, 20);
    // The click script joins the Name field's current value into the message text.
    hello.events.onClick = QStringLiteral("msgbox(\"Hi \" + {Name}, \"Greeting\")");
    form.objects = {name, stock, hello};
    ASSERT_TRUE(FormStore(db.connection()).save(form));

    const auto run = [&db](const QStringList &tail) {
        return runTool(QStringList{QStringLiteral("run"), db.path(), QStringLiteral("Stock")} + tail);
    };
    // Actions run in order: dump prints each object as name=value and then the record position;
    // next moves to P2, set types into Name, click runs the script, and first leaves the edited
    // record, which asks whether to save, and the single --answer yes goes to that question.
    ToolRun r = run({"--do", "dump", "--do", "next", "--do", "set Name Ink pot", "--do", "click Hello",
                     "--do", "first", "--answer", "yes", "--do", "dump"});
    EXPECT_EQ(r.exitCode, 0) << text(r).toStdString();
    // Message boxes print as "[title] text"; the second dump shows record 1 unchanged, while the
    // table check below shows P2 saved as "Ink pot".
    EXPECT_EQ(r.out, QStringLiteral("Name=Pen\nInStock=True\nHello=Hello\nrecord=1 of 2\n"
                                    "[Greeting] Hi Ink pot\n"
                                    "[Save?] Save Record?\nSave changes to record?\n\nIf you would like records to "
                                    "be saved automatically without this prompt, uncheck \"Confirm Save\" in the "
                                    "File Menu.\n"
                                    "Name=Pen\nInStock=True\nHello=Hello\nrecord=1 of 2\n"))
        << text(r).toStdString();
    EXPECT_EQ(db.rows(QStringLiteral("SELECT [Name] FROM [Products]")), QStringList({"Pen", "Ink pot"}));

    // No answer to the delete question: nothing deleted; unsaved edits at the end stay unsaved.
    r = run({"--answer", "no", "--do", "delete", "--do", "set Name Quill"});
    // The "no" answers the delete confirmation, the only question this run asks.
    EXPECT_EQ(r.exitCode, 0) << text(r).toStdString();
    EXPECT_EQ(r.out, QStringLiteral("[Confirmation] Are you sure you want to DELETE the current record?\n"));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT [Name] FROM [Products]")), QStringList({"Pen", "Ink pot"}));

    // Errors: a wrong action or object ends the run (exit 1); a missing form; wrong arguments.
    r = run({"--do", "set Nobody x", "--do", "dump"});
    // The run stops at the first failing action, so the dump after it prints nothing.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("dorvane-form: no object named \"Nobody\" on the form\n"));
    EXPECT_EQ(r.out, QString());
    r = runTool({QStringLiteral("run"), db.path(), QStringLiteral("Nowhere")});
    EXPECT_EQ(r.exitCode, 1);
    // A form that cannot be loaded shows its error message box on stdout and a diagnostic on
    // stderr.
    EXPECT_EQ(r.out, QStringLiteral("[Error!] Error loading form!\n"));
    EXPECT_EQ(r.err, QStringLiteral("dorvane-form: cannot open the form Nowhere\n"));
    r = runTool({QStringLiteral("run"), db.path()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("usage: dorvane-form run DB FORM"))) << text(r).toStdString();
}

} // namespace

namespace {

// generate stores a form laid out as the form wizard lays it out; wrong names, fields,
// sources and colours fail with the reason and store nothing.
TEST(FormToolTest, GenerateStoresAWizardForm)
{
    FormsDatabase db;
    const ToolRun card = runTool({"generate", db.path(), "Table: Products", "Card", "--labels-above"});
    ASSERT_EQ(card.exitCode, 0) << text(card).toStdString();
    FormDefinition form;
    ASSERT_TRUE(FormStore(db.connection()).load("Card", form));
    QStringList kinds;
    for (const FormObjectDef &def : form.objects)
        kinds << FormObjectDef::kindCode(def.kind) + QLatin1Char(' ') + (def.isBound() ? def.boundField : def.caption);
    // The wizard layout gives a title label with the table name, a label and text box for each
    // text field, and a bound check box for InStock with no separate label.
    EXPECT_EQ(kinds, QStringList({"lbl Products", "lbl Code", "txt Code", "lbl Name", "txt Name", "chk InStock"}));
    // The first text box, Code's, sits at x 3.
    EXPECT_EQ(form.objects.at(2).rect.x(), 3);
    EXPECT_EQ(form.accessType, int(FormDefinition::FullAccess));

    // --back takes red, green and blue joined by "#"; 255#255#0 is stored as 0x00FFFF with red in
    // the lowest byte: 255 + 255 × 256 + 0 × 65536 = 65535.
    const ToolRun blank = runTool({"generate", db.path(), "SQL  : SELECT [Code] FROM [Products]", "Blank", "--blank",
                                   "--read-only", "--back", "255#255#0"});
    ASSERT_EQ(blank.exitCode, 0) << text(blank).toStdString();
    ASSERT_TRUE(FormStore(db.connection()).load("Blank", form));
    EXPECT_TRUE(form.objects.isEmpty());
    EXPECT_EQ(form.accessType, int(FormDefinition::ReadOnly));
    EXPECT_EQ(form.backColour, 0x00FFFF);

    // Each failure gives the arguments after the database, the expected exit status and a piece of
    // the stderr text.
    const struct {
        QStringList args;
        int exitCode;
        QString says;
    } failures[] = {
        {{"Table: Products", "card"}, 1, "A form with that name already exists!"},
        {{"Table: Products", "Other", "--fields", "Code,Nope"}, 1, "the source has no field Nope"},
        {{"Table: Nowhere", "Other"}, 1, "Error"},
        {{"Table: Products", "Other", "--back", "300#0#0"}, 2, "is no colour"},
        {{"Table: Products"}, 2, "usage: dorvane-form generate"},
    };
    // "card" clashes with the stored "Card" regardless of case; an unknown field or source exits
    // with 1, while an out-of-range colour component or a missing form name is an argument error
    // with exit 2.
    for (const auto &failure : failures) {
        const ToolRun r = runTool(QStringList{"generate", db.path()} + failure.args);
        EXPECT_EQ(r.exitCode, failure.exitCode) << text(r).toStdString();
        EXPECT_TRUE(r.err.contains(failure.says)) << text(r).toStdString();
    }
    // Only the two successful runs stored a form, so none of the failures wrote one.
    EXPECT_EQ(FormStore(db.connection()).formNames(), QStringList({"Card", "Blank"}));
}

} // namespace
