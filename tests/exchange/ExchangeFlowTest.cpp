/*
 * Drives the whole exchange flow for forms and queries between separate databases.
 * ExchangeCommands shows a file dialog and a selection, then runs ExchangeExporter or
 * ExchangeImporter, which write or read through ExchangeFile and the system tables.
 * ScriptedDialogService hands out answers queued before each call and records prompts and
 * messages. So each test queues exactly the answers the flow will ask for, then compares prompts,
 * messages, file bytes and table rows. The cases are round trips, partial selection, name clashes,
 * empty or cancelled choices, failed exports, broken rows, foreign files, an older object table
 * and the Forms page menu.
 */
#include "ExchangeCommands.h"
#include "ExchangeExporter.h"
#include "ExchangeImporter.h"
#include "FormStore.h"
#include "FormsDatabase.h"
#include "FormsPrint.h"
#include "ListPage.h"
#include "ScriptedDialogService.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Kind = ExchangeFile::Kind;

// Returns the whole file, or an empty array when the file cannot be opened. So a missing file
// never equals a non-empty expectation.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The Unicode image exports are expected to produce: the FF FE byte-order mark, then the text's
// UTF-16 code units as stored in memory.
QByteArray unicode(const QString &text)
{
    return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// Writes a query straight into the procs table, creating the table first if needed. Field 0 is the
// name and field 1 the SQL. An ASSERT here only leaves this helper; the calling test goes on.
void addQuery(FormsDatabase &db, const QString &name, const QString &sql)
{
    SystemTables::ensureProcsTable(db.connection());
    Recordset rs(&db.connection());
    ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM dSysDorvaneProcs_DoNoEdit")));
    ASSERT_TRUE(rs.addNew());
    ASSERT_TRUE(rs.setField(0, name));
    ASSERT_TRUE(rs.setField(1, sql));
    ASSERT_TRUE(rs.update());
}

// Every row of a table, as shown.
QStringList tableRows(FormsDatabase &db, const QString &table)
{
    // The rows come back with their values joined by "|", which is the form the expected lists
    // use.
    return db.rows(QStringLiteral("SELECT * FROM [%1]").arg(table));
}

class ExchangeFlowTest : public ::testing::Test {
protected:
    QString file(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
    // One service serves the whole test. clear() drops earlier prompts and messages between
    // phases, and answers must be queued again before each call.
    ScriptedDialogService m_dialogs;
};

// Three queries are stored and two chosen. The selection offers all three names in stored order.
// The file must hold only the two chosen, with inner quotes doubled and the CRLF kept inside
// quotes; each row ends with a single LF.
TEST_F(ExchangeFlowTest, QueriesTravelWithTheirQuotesAndLineBreaks)
{
    FormsDatabase source;
    addQuery(source, QStringLiteral("Oslo people"), QStringLiteral("SELECT * FROM [Contacts] WHERE [City] = \"Oslo\""));
    addQuery(source, QStringLiteral("Two lines"), QStringLiteral("SELECT *\r\nFROM [Products]"));
    addQuery(source, QStringLiteral("Left out"), QStringLiteral("SELECT 1"));

    const QString path = file("q.dqr");
    // Answers are used in the order the flow asks: file dialog, selection, then the success
    // message.
    m_dialogs.answerFile(path);
    m_dialogs.answerSelection({QStringLiteral("Oslo people"), QStringLiteral("Two lines")});
    m_dialogs.answerMessage();
    ASSERT_TRUE(ExchangeCommands(source.connection(), Kind::Queries).exportToFile());
    const auto &exported = m_dialogs.prompts();
    // Exactly three prompts are expected: file, selection and message. Any other count means the
    // flow asked for more or less than the queued answers.
    ASSERT_EQ(exported.size(), 3);
    EXPECT_EQ(exported.at(0).kind, ScriptedDialogService::Kind::SaveFile);
    EXPECT_EQ(exported.at(0).title, QStringLiteral("DOR - Export Query"));
    EXPECT_EQ(exported.at(0).filter, QStringLiteral("DOR Query Files (*.dqr)|*.dqr||"));
    EXPECT_EQ(exported.at(1).title, QStringLiteral("Export"));
    EXPECT_EQ(exported.at(1).text, QStringLiteral("Select the queries to export."));
    EXPECT_EQ(exported.at(1).items, QStringList({QStringLiteral("Oslo people"), QStringLiteral("Two lines"),
                                                 QStringLiteral("Left out")}));
    EXPECT_EQ(m_dialogs.messages(), QStringList{QStringLiteral("Success|Export successful.")});
    EXPECT_EQ(fileBytes(path),
              unicode(QStringLiteral("\"Oslo people\",\"SELECT * FROM [Contacts] WHERE [City] = \"\"Oslo\"\"\"\n"
                                     "\"Two lines\",\"SELECT *\r\nFROM [Products]\"\n")));

    // Importing into a fresh database: the selection offers only the names found in the file. The
    // stored rows get back the original text, with single quotes and the CRLF intact.
    FormsDatabase target;
    m_dialogs.clear();
    m_dialogs.answerFile(path);
    m_dialogs.answerSelection({QStringLiteral("Oslo people"), QStringLiteral("Two lines")});
    m_dialogs.answerMessage();
    ASSERT_TRUE(ExchangeCommands(target.connection(), Kind::Queries).importFromFile());
    const auto &imported = m_dialogs.prompts();
    ASSERT_EQ(imported.size(), 3);
    EXPECT_EQ(imported.at(0).kind, ScriptedDialogService::Kind::OpenFile);
    EXPECT_EQ(imported.at(0).title, QStringLiteral("DOR - Import Query"));
    EXPECT_EQ(imported.at(1).title, QStringLiteral("Import"));
    EXPECT_EQ(imported.at(1).text, QStringLiteral("Select the queries to import."));
    EXPECT_EQ(imported.at(1).items, QStringList({QStringLiteral("Oslo people"), QStringLiteral("Two lines")}));
    EXPECT_EQ(m_dialogs.messages(), QStringList{QStringLiteral("Success!|The queries were imported successfully!")});
    EXPECT_EQ(tableRows(target, QStringLiteral("dSysDorvaneProcs_DoNoEdit")),
              QStringList({QStringLiteral("Oslo people|SELECT * FROM [Contacts] WHERE [City] = \"Oslo\""),
                           QStringLiteral("Two lines|SELECT *\r\nFROM [Products]")}));
}

// Export, import into an empty database and export again: the same file, the same forms.
TEST_F(ExchangeFlowTest, FormsRoundTripGivesIdenticalFiles)
{
    FormsDatabase source;
    FormStore store(source.connection());
    ASSERT_TRUE(store.save(sampleForm(QStringLiteral("Stock"))));
    // The second form has quotes in its name, one object fewer and a close command. So the round
    // trip covers quoting and differing object counts.
    FormDefinition second = sampleForm(QStringLiteral("Second \"quoted\""));
    second.objects.removeLast();
    second.events.onCloseCmd = QStringLiteral("cancel()");
    ASSERT_TRUE(store.save(second));

    const QString first = file("first.dfr");
    // storedNames lists every stored form, so the exporter runs without a selection dialog; only
    // the success message needs an answer.
    const QStringList names = ExchangeExporter::storedNames(source.connection(), Kind::Forms);
    m_dialogs.answerMessage();
    ASSERT_TRUE(ExchangeExporter(source.connection(), Kind::Forms).run(first, names));

    QTemporaryDir emptyDir;
    // A plain connection to a database made only by CREATE DATABASE is the import target, so the
    // importer starts from a database with nothing else in it.
    CDBConnection empty;
    const QString emptyPath = emptyDir.filePath(QStringLiteral("empty.cdb"));
    ASSERT_EQ(empty.execute(QStringLiteral("CREATE DATABASE [%1]").arg(emptyPath)), 0);
    ASSERT_TRUE(empty.open(emptyPath));
    ExchangeFile read;
    ASSERT_TRUE(read.read(first, Kind::Forms));
    m_dialogs.answerMessage();
    // An empty selection passed to run imports every entry in the file. The identical second
    // export below bears this out.
    EXPECT_EQ(ExchangeImporter(empty, Kind::Forms).run(read, {}), ExchangeImporter::Result::Imported);

    const QString again = file("again.dfr");
    m_dialogs.answerMessage();
    // Byte equality of the two exports shows importing lost or reordered nothing. The emptiness
    // check keeps two empty files from passing as equal.
    ASSERT_TRUE(ExchangeExporter(empty, Kind::Forms).run(again, ExchangeExporter::storedNames(empty, Kind::Forms)));
    EXPECT_FALSE(fileBytes(first).isEmpty());
    EXPECT_EQ(fileBytes(again), fileBytes(first));

    // Beyond the file bytes, each form loaded from both databases must compare equal as a whole
    // definition.
    for (const QString &name : names) {
        FormDefinition original, copied;
        ASSERT_TRUE(FormStore(source.connection()).load(name, original));
        ASSERT_TRUE(FormStore(empty).load(name, copied));
        EXPECT_EQ(copied, original) << name.toStdString();
    }
    EXPECT_EQ(m_dialogs.messages(), QStringList({QStringLiteral("Success|Export successful."),
                                                 QStringLiteral("Success!|The form(s) were imported successfully!"),
                                                 QStringLiteral("Success|Export successful.")}));
}

// The file holds One and Two, and only Two is chosen. The selection still offers both names, while
// the object table ends with nine rows, all belonging to Two.
TEST_F(ExchangeFlowTest, OnlyTheSelectedFormsRowsAreImported)
{
    FormsDatabase source;
    FormStore store(source.connection());
    ASSERT_TRUE(store.save(sampleForm(QStringLiteral("One"))));
    ASSERT_TRUE(store.save(sampleForm(QStringLiteral("Two"))));
    const QString path = file("two.dfr");
    m_dialogs.answerMessage();
    ASSERT_TRUE(ExchangeExporter(source.connection(), Kind::Forms).run(path, {QStringLiteral("One"), QStringLiteral("Two")}));

    FormsDatabase target;
    m_dialogs.clear();
    m_dialogs.answerFile(path);
    m_dialogs.answerSelection({QStringLiteral("Two")});
    m_dialogs.answerMessage();
    ASSERT_TRUE(ExchangeCommands(target.connection(), Kind::Forms).importFromFile());
    EXPECT_EQ(m_dialogs.prompts().at(1).items, QStringList({QStringLiteral("One"), QStringLiteral("Two")}));
    EXPECT_EQ(m_dialogs.prompts().at(1).text, QStringLiteral("Select the forms to import."));
    EXPECT_EQ(m_dialogs.prompts().at(0).filter, QStringLiteral("DOR Form Files (*.dfr)|*.dfr||"));
    EXPECT_EQ(FormStore(target.connection()).formNames(), QStringList{QStringLiteral("Two")});
    EXPECT_EQ(target.rows(QStringLiteral("SELECT DISTINCT [FName] FROM [dSysDorvaneFormsObj_DoNoEdit]")),
              QStringList{QStringLiteral("Two")});
    EXPECT_EQ(target.rows(QStringLiteral("SELECT [FName] FROM [dSysDorvaneFormsObj_DoNoEdit]")).size(), 9);
}

// The target holds "b" and "r" in lower case, and the files carry "B" and "R". The clash check
// ignores case, fails the whole import with a message using the file's spelling, and writes
// neither A nor Q.
TEST_F(ExchangeFlowTest, NameClashStopsBeforeAnythingIsWritten)
{
    FormsDatabase source;
    ASSERT_TRUE(FormStore(source.connection()).save(sampleForm(QStringLiteral("A"))));
    ASSERT_TRUE(FormStore(source.connection()).save(sampleForm(QStringLiteral("B"))));
    addQuery(source, QStringLiteral("Q"), QStringLiteral("SELECT 1"));
    addQuery(source, QStringLiteral("R"), QStringLiteral("SELECT 2"));
    const QString forms = file("f.dfr"), queries = file("q.dqr");
    m_dialogs.answerMessage();
    m_dialogs.answerMessage();
    ASSERT_TRUE(ExchangeExporter(source.connection(), Kind::Forms).run(forms, {QStringLiteral("A"), QStringLiteral("B")}));
    ASSERT_TRUE(ExchangeExporter(source.connection(), Kind::Queries).run(queries, {QStringLiteral("Q"), QStringLiteral("R")}));

    FormsDatabase target;
    ASSERT_TRUE(FormStore(target.connection()).save(sampleForm(QStringLiteral("b"))));
    addQuery(target, QStringLiteral("r"), QStringLiteral("SELECT 3"));
    // Snapshots of all stored rows and of the procs table. They are compared after both failed
    // imports to show nothing was written.
    const QStringList before = target.storedRows();
    const QStringList queriesBefore = tableRows(target, QStringLiteral("dSysDorvaneProcs_DoNoEdit"));

    struct Case {
        Kind kind;
        QString path;
        QString message;
    };
    const QList<Case> cases = {
        {Kind::Forms, forms,
         QStringLiteral("Error!|Cannot proceed with import. A form with name 'B' already exists in the database. "
                        "Please delete or rename the existing form.")},
        {Kind::Queries, queries,
         QStringLiteral("Error!|Cannot proceed with import. A query with name 'R' already exists in the database. "
                        "Please delete or rename the existing query.")},
    };
    for (const Case &c : cases) {
        m_dialogs.clear();
        ExchangeFile read;
        ASSERT_TRUE(read.read(c.path, c.kind));
        m_dialogs.answerMessage();
        EXPECT_EQ(ExchangeImporter(target.connection(), c.kind).run(read, {}), ExchangeImporter::Result::Failed);
        EXPECT_EQ(m_dialogs.messages(), QStringList{c.message});
    }
    EXPECT_EQ(target.storedRows(), before);
    EXPECT_EQ(tableRows(target, QStringLiteral("dSysDorvaneProcs_DoNoEdit")), queriesBefore);
}

// Each kind and direction runs three times on one commands object. An empty selection gives false
// and one error message; an empty file name or a cancelled selection gives false with no message.
TEST_F(ExchangeFlowTest, EmptyOrCancelledChoicesDoNothing)
{
    FormsDatabase db;
    ASSERT_TRUE(FormStore(db.connection()).save(sampleForm()));
    addQuery(db, QStringLiteral("Q"), QStringLiteral("SELECT 1"));
    const QString forms = file("f.dfr"), queries = file("q.dqr");
    m_dialogs.answerMessage();
    m_dialogs.answerMessage();
    ASSERT_TRUE(ExchangeExporter(db.connection(), Kind::Forms).run(forms, {QStringLiteral("Stock")}));
    ASSERT_TRUE(ExchangeExporter(db.connection(), Kind::Queries).run(queries, {QStringLiteral("Q")}));

    struct Case {
        Kind kind;
        bool exporting;
        QString path;
        QString message;
    };
    const QList<Case> cases = {
        {Kind::Forms, true, file("x.dfr"), QStringLiteral("Error|No forms selected for export.")},
        {Kind::Queries, true, file("x.dqr"), QStringLiteral("Error|No queries selected for export.")},
        {Kind::Forms, false, forms, QStringLiteral("Error|No forms selected for import.")},
        {Kind::Queries, false, queries, QStringLiteral("Error|No queries selected for import.")},
    };
    const QStringList before = db.storedRows();
    for (const Case &c : cases) {
        ExchangeCommands commands(db.connection(), c.kind);
        m_dialogs.clear();
        m_dialogs.answerFile(c.path);
        m_dialogs.answerSelection({});
        m_dialogs.answerMessage();
        EXPECT_FALSE(c.exporting ? commands.exportToFile() : commands.importFromFile());
        EXPECT_EQ(m_dialogs.messages(), QStringList{c.message});

        // Cancelling the file dialog or the selection asks nothing more.
        m_dialogs.clear();
        // An empty string answers the file dialog as a cancel, and the flow stops before the
        // selection.
        m_dialogs.answerFile(QString());
        EXPECT_FALSE(c.exporting ? commands.exportToFile() : commands.importFromFile());
        m_dialogs.answerFile(c.path);
        m_dialogs.cancelSelection();
        EXPECT_FALSE(c.exporting ? commands.exportToFile() : commands.importFromFile());
        // After clear() there are three prompts: the first file dialog, the second file dialog and
        // the cancelled selection, with no message. pendingAnswers() of 0 shows each queued answer
        // was used.
        EXPECT_EQ(m_dialogs.prompts().size(), 3);
        EXPECT_EQ(m_dialogs.pendingAnswers(), 0);
    }
    // The failed exports to x.dfr and x.dqr must not leave a file behind.
    EXPECT_FALSE(QFile::exists(file("x.dfr")));
    EXPECT_FALSE(QFile::exists(file("x.dqr")));
    EXPECT_EQ(db.storedRows(), before);
}

// Each case queues one message answer per expected message. A folder that does not exist makes the
// file impossible to create, and queries show the same text as forms. A name not stored halts the
// export whether it comes first or after a good one, and the partly written file is removed.
TEST_F(ExchangeFlowTest, FailedExportRemovesTheFile)
{
    FormsDatabase db;
    ASSERT_TRUE(FormStore(db.connection()).save(sampleForm()));
    addQuery(db, QStringLiteral("Q"), QStringLiteral("SELECT 1"));
    struct Case {
        Kind kind;
        QString path;
        QStringList names;
        QStringList messages;
    };
    const QList<Case> cases = {
        {Kind::Forms, file("nowhere/f.dfr"), {QStringLiteral("Stock")},
         {QStringLiteral("Error!|Unable to create form file!")}},
        {Kind::Queries, file("nowhere/q.dqr"), {QStringLiteral("Q")},
         {QStringLiteral("Error!|Unable to create form file!")}},
        {Kind::Forms, file("f.dfr"), {QStringLiteral("Stock"), QStringLiteral("Ghost")},
         {QStringLiteral("Error!|Error exporting form named 'Ghost'. Exporting halted.")}},
        {Kind::Queries, file("q.dqr"), {QStringLiteral("Ghost"), QStringLiteral("Q")},
         {QStringLiteral("Error!|Error exporting query named 'Ghost'. Exporting halted.")}},
    };
    for (const Case &c : cases) {
        m_dialogs.clear();
        for (int i = 0; i < c.messages.size(); ++i)
            m_dialogs.answerMessage();
        EXPECT_FALSE(ExchangeExporter(db.connection(), c.kind).run(c.path, c.names));
        EXPECT_EQ(m_dialogs.messages(), c.messages);
        EXPECT_FALSE(QFile::exists(c.path)) << c.path.toStdString();
    }
    // A form table whose columns cannot be put in order: nothing is written.
    db.run({QStringLiteral("DROP TABLE dSysDorvaneFormsObj_DoNoEdit")});
    db.run({QStringLiteral("CREATE TABLE dSysDorvaneFormsObj_DoNoEdit ('FName' varchar(255))")});
    m_dialogs.clear();
    m_dialogs.answerMessage();
    EXPECT_FALSE(ExchangeExporter(db.connection(), Kind::Forms).run(file("g.dfr"), {QStringLiteral("Stock")}));
    EXPECT_FALSE(QFile::exists(file("g.dfr")));
    EXPECT_EQ(m_dialogs.messages(),
              QStringList{QStringLiteral("Error|Cannot set proper order in form table. Please try exporting/importing again.")});
}

// Rows with too few or too many values, values that do not fit, rows of another form and
// the name of the designer password row: the rest is imported and the message says so.
TEST_F(ExchangeFlowTest, BrokenRowsAreImportedAsFarAsTheyGo)
{
    // tail is 24 commas. Code's row has 9 values plus 21 commas, so 30 fields, with "abc" where
    // the top belongs. Name's row has 8 values plus 24 commas plus "extra", so 33 fields. Broken's
    // list row has three values, the third "red".
    const QString tail = QStringLiteral(",,,,,,,,,,,,,,,,,,,,,,,,");
    const QString text = QStringLiteral("-\n\"Broken\",\"Table: Products\",\"red\"\n")
        + QStringLiteral("\"Broken\",\"Code\",\"txt\",,abc,30,255,900,1") + tail.left(21) + QStringLiteral("\n")
        + QStringLiteral("\"Broken\",\"Name\",\"lbl\",\"Cap\",15,15,255,900") + tail + QStringLiteral(",\"extra\"\n")
        + QStringLiteral("\"Elsewhere\",\"X\",\"lbl\"\n")
        + QStringLiteral("-\n\"__#vc#_Ucwtru\",,0,0\n\"__#vc#_Ucwtru\",,,,,,,,,\"secret\"\n")
        + QStringLiteral("-\n\"Whole\",\"Table: Products\",0,1\n");
    const QString path = file("broken.dfr");
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(unicode(text));
    }
    FormsDatabase target;
    ExchangeFile read;
    ASSERT_TRUE(read.read(path, Kind::Forms));
    m_dialogs.answerMessage();
    ExchangeImporter importer(target.connection(), Kind::Forms);
    // The six errors do not stop the import: the result is ImportedWithErrors, and the usable
    // parts are stored.
    EXPECT_EQ(importer.run(read, {}), ExchangeImporter::Result::ImportedWithErrors);
    EXPECT_EQ(m_dialogs.messages(),
              QStringList{QStringLiteral("Success!|The form(s) were imported, however some errors were encountered in "
                                         "the form file. Please check the forms and re-export them to a new form file.")});
    // List row: too few values and a colour that is not a number. Object rows: a bad
    // top, a row too long, a row of another form; and the password name.
    EXPECT_EQ(importer.errorCount(), 6);
    // Broken's list row keeps its name and table. The colour "red" and the missing fourth value
    // are both stored empty, and Whole imports in full.
    EXPECT_EQ(target.rows(QStringLiteral("SELECT * FROM [dSysDorvaneFormsLst_DoNoEdit]")),
              QStringList({QStringLiteral("Broken|Table: Products||"), QStringLiteral("Whole|Table: Products|0|1")}));
    // Code's top that is not a number is stored empty while its left of 30 is kept; the too-long
    // Name row is stored with its values.
    EXPECT_EQ(target.rows(QStringLiteral("SELECT [Field], [ObjTop], [ObjLeft] FROM [dSysDorvaneFormsObj_DoNoEdit]")),
              QStringList({QStringLiteral("Code||30"), QStringLiteral("Name|15|15")}));
    // No object rows are stored under the password row's name.
    EXPECT_EQ(target.rows(QStringLiteral("SELECT [FName] FROM [dSysDorvaneFormsObj_DoNoEdit] WHERE [FName] = \"__#vc#_Ucwtru\"")),
              QStringList());
    FormDefinition broken;
    ASSERT_TRUE(FormStore(target.connection()).load(QStringLiteral("Broken"), broken));
    // Broken keeps its own two object rows; the Elsewhere row is not among them.
    EXPECT_EQ(broken.objects.size(), 2);
}

TEST_F(ExchangeFlowTest, FilesOfAnotherKindAreRefused)
{
    FormsDatabase db;
    const QString binary = file("binary.dfr");
    {
        QFile out(binary);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // 2048 bytes of a repeating pattern, which neither kind accepts. The message names the
        // kind asked for, and a missing file gets the same forms message.
        for (int i = 0; i < 2048; ++i)
            out.putChar(char((i * 131) & 0xFF));
    }
    struct Case {
        Kind kind;
        QString path;
        QString message;
    };
    const QList<Case> cases = {
        {Kind::Forms, binary, QStringLiteral("Error!|Unable to open form file!")},
        {Kind::Queries, binary, QStringLiteral("Error!|Unable to open query file!")},
        {Kind::Forms, file("missing.dfr"), QStringLiteral("Error!|Unable to open form file!")},
    };
    const QStringList before = db.storedRows();
    for (const Case &c : cases) {
        m_dialogs.clear();
        m_dialogs.answerFile(c.path);
        m_dialogs.answerMessage();
        EXPECT_FALSE(ExchangeCommands(db.connection(), c.kind).importFromFile());
        EXPECT_EQ(m_dialogs.messages(), QStringList{c.message});
    }
    EXPECT_EQ(db.storedRows(), before);
}

// A database whose object table is of an older generation is brought up to date first.
TEST_F(ExchangeFlowTest, ImportIntoAnOlderObjectTable)
{
    FormsDatabase source;
    ASSERT_TRUE(FormStore(source.connection()).save(sampleForm()));
    const QString path = file("f.dfr");
    m_dialogs.answerMessage();
    ASSERT_TRUE(ExchangeExporter(source.connection(), Kind::Forms).run(path, {QStringLiteral("Stock")}));

    // The target is built with false and given only this hand-made object table with an older
    // column set. The import must bring the columns to formObjectColumns() and still load a form
    // equal to the source.
    FormsDatabase target(false);
    target.run({QStringLiteral("CREATE TABLE dSysDorvaneFormsObj_DoNoEdit ('FName' varchar(255),'Field' varchar(255),"
                               "'ObjType' varchar(15),'ObjCaption' text,'ObjTop' int,'ObjLeft' int,'ObjHeight' int,"
                               "'ObjWidth' int,'ObjLocked' bit,'ObjTag' text,'ObjTag2' text,'ObjBGc' int,'ObjFGc' int,"
                               "'ObjFntNm' text,'ObjFntSz' float,'ObjFntBl' bit,'ObjFntIt' bit,'ObjFntUn' bit,"
                               "'ObjFntSt' bit)")});
    ExchangeFile read;
    ASSERT_TRUE(read.read(path, Kind::Forms));
    m_dialogs.answerMessage();
    EXPECT_EQ(ExchangeImporter(target.connection(), Kind::Forms).run(read, {}), ExchangeImporter::Result::Imported);
    EXPECT_EQ(target.columns(QStringLiteral("dSysDorvaneFormsObj_DoNoEdit")), SystemTables::formObjectColumns());
    FormDefinition original, copied;
    ASSERT_TRUE(FormStore(source.connection()).load(QStringLiteral("Stock"), original));
    ASSERT_TRUE(FormStore(target.connection()).load(QStringLiteral("Stock"), copied));
    EXPECT_EQ(copied, original);
}

// The Forms page's Import/Export menu runs the flows and shows what was imported.
TEST_F(ExchangeFlowTest, FormsPageMenu)
{
    // Each page's host is given only the connection. Triggering the page's commands runs the same
    // file, selection and message sequence as ExchangeCommands.
    FormsDatabase source;
    ASSERT_TRUE(FormStore(source.connection()).save(sampleForm()));
    ListPage::Host sourceHost;
    sourceHost.connection = &source.connection();
    ListPage sourcePage(ListPage::Mode::Forms, sourceHost);
    const QString path = file("menu.dfr");
    m_dialogs.answerFile(path);
    m_dialogs.answerSelection({QStringLiteral("Stock")});
    m_dialogs.answerMessage();
    // ASSERT_NE stops the test before trigger() could be called on a null pointer.
    ASSERT_NE(sourcePage.command(ListPage::CmdExportToFile), nullptr);
    sourcePage.command(ListPage::CmdExportToFile)->trigger();
    EXPECT_EQ(m_dialogs.messages(), QStringList{QStringLiteral("Success|Export successful.")});

    FormsDatabase target;
    ListPage::Host targetHost;
    targetHost.connection = &target.connection();
    ListPage targetPage(ListPage::Mode::Forms, targetHost);
    EXPECT_TRUE(targetPage.names().isEmpty());
    m_dialogs.clear();
    m_dialogs.answerFile(path);
    m_dialogs.answerSelection({QStringLiteral("Stock")});
    m_dialogs.answerMessage();
    targetPage.command(ListPage::CmdImportFromFile)->trigger();
    EXPECT_EQ(m_dialogs.messages(), QStringList{QStringLiteral("Success!|The form(s) were imported successfully!")});
    // The target page lists nothing before its import and Stock after it, so the page's names
    // follow the import without any other call.
    EXPECT_EQ(targetPage.names(), QStringList{QStringLiteral("Stock")});
}

} // namespace
