/*
 * Tests FormStore against a FormsDatabase by saving definitions (mostly from sampleForm) and
 * checking what load, formNames, recordSource, rename, remove and the name checks return. Each
 * test builds a store over the database's connection. Most tests go through the store alone. Some
 * also write or read the object and list tables with raw SQL through db.run and db.rows, to set up
 * rows as older programs or another row order left them, or to see exactly what a save wrote.
 * FormsDatabase(false) gives a database without the form tables, which load, save and the name
 * check must cope with.
 */
#include "FormStore.h"
#include "FormsDatabase.h"
#include "FormsPrint.h"
#include "ScriptedDialogService.h"

#include <gtest/gtest.h>

namespace {

// Name of the form object table, used to compare its column list after a load has brought an older
// table up to date.
const QString kObjects = QStringLiteral("dSysDorvaneFormsObj_DoNoEdit");

TEST(FormStoreTest, SavedFormLoadsAsItWasBuilt)
{
    // A FormsDatabase built with no argument already holds the form tables, so the first save
    // needs no setup.
    FormsDatabase db;
    FormStore store(db.connection());
    const FormDefinition form = sampleForm();
    // On failure lastError carries the reason, which is streamed into the assertion message.
    ASSERT_TRUE(store.save(form)) << store.lastError().toStdString();

    FormDefinition loaded;
    ASSERT_TRUE(store.load(QStringLiteral("Stock"), loaded));
    // Sizes are compared first and then object by object, so a mismatch names the object index
    // before the whole-form comparison below reports it.
    EXPECT_EQ(loaded.objects.size(), form.objects.size());
    for (int i = 0; i < form.objects.size() && i < loaded.objects.size(); ++i)
        EXPECT_EQ(loaded.objects.at(i), form.objects.at(i)) << i;
    EXPECT_EQ(loaded, form);
    // Content height is worked out on load from the objects' rects rather than set by the test, so
    // it is checked on its own.
    EXPECT_EQ(loaded.contentHeight, 330);
    EXPECT_EQ(store.formNames(), QStringList{QStringLiteral("Stock")});
    QString source;
    // The record source lookup ignores case: the form is saved as "Stock" and found as "stock".
    ASSERT_TRUE(store.recordSource(QStringLiteral("stock"), source));
    EXPECT_EQ(source, QStringLiteral("Table: Products"));
}

// Objects come back in save order whatever order the engine keeps the rows in.
TEST(FormStoreTest, ObjectsLoadInSaveOrder)
{
    FormsDatabase db;
    FormStore store(db.connection());
    FormDefinition form;
    form.name = QStringLiteral("Order");
    // Three labels are saved in list order A, B, C, and their orderIndex is expected to follow
    // that position.
    for (const char *name : {"A", "B", "C"}) {
        FormObjectDef def = FormObjectDef::withDefaults(FormObjectDef::Label);
        def.name = QLatin1String(name);
        form.objects.append(def);
    }
    ASSERT_TRUE(store.save(form));
    // Each object's ObjEvName holds the text checked here: the six-digit save position, the object
    // name, the form name and a trailing 0, each preceded by CRLF; the property row (ObjType
    // fprop) is left out.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT [ObjEvName] FROM [dSysDorvaneFormsObj_DoNoEdit] WHERE ObjType <> \"fprop\"")),
              QStringList({QStringLiteral("\r\n000000\r\nA\r\nOrder\r\n0"), QStringLiteral("\r\n000001\r\nB\r\nOrder\r\n0"),
                           QStringLiteral("\r\n000002\r\nC\r\nOrder\r\n0")}));

    // Rows written in another order still load A, B, C.
    db.run({QStringLiteral("DELETE FROM dSysDorvaneFormsObj_DoNoEdit WHERE ObjType = \"lbl\"")});
    // Re-inserts the three labels in the order C, A, B; "\r\n00000" plus "2\r\nC" gives
    // "\r\n000002\r\nC\r\nOrder\r\n0", the same text a save writes for C, so only the row order
    // differs.
    for (const char *object : {"2\r\nC", "0\r\nA", "1\r\nB"})
        db.run({QStringLiteral("INSERT INTO dSysDorvaneFormsObj_DoNoEdit (FName, ObjType, ObjEvName) "
                               "VALUES (\"Order\", \"lbl\", \"\r\n00000")
                + QLatin1String(object) + QStringLiteral("\r\nOrder\r\n0\")")});
    FormDefinition loaded;
    ASSERT_TRUE(store.load(QStringLiteral("Order"), loaded));
    QStringList names;
    QList<int> order;
    for (const FormObjectDef &def : loaded.objects) {
        names << def.name;
        order << def.orderIndex;
    }
    EXPECT_EQ(names, QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    // orderIndex comes from the position read out of ObjEvName, not from the row's place in the
    // table.
    EXPECT_EQ(order, QList<int>({0, 1, 2}));
}

// What a save writes, a load and a second save write again byte for byte.
TEST(FormStoreTest, SavingWhatWasLoadedRewritesTheSameRows)
{
    FormsDatabase db;
    FormStore store(db.connection());
    ASSERT_TRUE(store.save(sampleForm()));
    // A second form is saved so the round trip also shows that resaving Stock leaves the rows of
    // Other as they were.
    ASSERT_TRUE(store.save(sampleForm(QStringLiteral("Other"))));
    const QStringList before = db.storedRows();

    FormDefinition loaded;
    ASSERT_TRUE(store.load(QStringLiteral("Stock"), loaded));
    // The loaded definition is saved back as is; any field that load fills differently from the
    // stored text would show here as a changed row.
    ASSERT_TRUE(store.save(loaded));
    QStringList after = db.storedRows();
    // The rewritten form's rows come last now; compare as sets of rows.
    QStringList sortedBefore = before, sortedAfter = after;
    // Sorting both lists removes the difference in row order, so only row contents are compared.
    sortedBefore.sort();
    sortedAfter.sort();
    EXPECT_EQ(sortedAfter, sortedBefore);
}

// Rows written by older programs: formats without their later items, an object table
// from before visibility and the newer events, a property row from before the record
// position bar had its own column.
TEST(FormStoreTest, LoadsOlderRows)
{
    // false leaves out the form tables so the test can create the object table in its older shape.
    FormsDatabase db(false);
    // Only the first 19 columns, paired by index with the types the older programs used in the
    // list below.
    QStringList columns = SystemTables::formObjectColumns().mid(0, 19);
    QStringList definitions;
    const QStringList types = {"varchar(255)", "varchar(255)", "varchar(15)", "text", "int", "int", "int", "int",
                               "bit", "text", "text", "int", "int", "text", "float", "bit", "bit", "bit", "bit"};
    for (int i = 0; i < columns.size(); ++i)
        definitions << QStringLiteral("'%1' %2").arg(columns.at(i), types.at(i));
    db.run({QStringLiteral("CREATE TABLE dSysDorvaneFormsObj_DoNoEdit (%1)").arg(definitions.join(QLatin1Char(','))),
            SystemTables::formListCreateSql(),
            QStringLiteral("INSERT INTO dSysDorvaneFormsLst_DoNoEdit VALUES (\"Old\", \"Table: Products\", 255, 1)"),
            // Zoom 7 and no alignment item; an old combo that stored only its edit height.
            QStringLiteral("INSERT INTO dSysDorvaneFormsObj_DoNoEdit (FName, Field, ObjType, ObjTop, ObjLeft, ObjHeight, "
                           "ObjWidth, ObjTag) VALUES (\"Old\", \"Code\", \"txt\", 150, 30, 255, 900, "
                           "\"7\r\nabc//D|//B//|A\r\n+\r\nN||F|-1|T\r\n0\")"),
            QStringLiteral("INSERT INTO dSysDorvaneFormsObj_DoNoEdit (FName, Field, ObjType, ObjTop, ObjLeft, ObjHeight, "
                           "ObjWidth, ObjTag2) VALUES (\"Old\", \"\", \"dwn\", 450, 30, 300, 900, "
                           "\"a\r\nb\r\n|/\\|\r\nT\r\n1\r\nF\")"),
            QStringLiteral("INSERT INTO dSysDorvaneFormsObj_DoNoEdit (FName, ObjType, ObjFntBl, ObjHeight) "
                           "VALUES (\"Old\", \"fprop\", 0, 500)"),
            QStringLiteral("INSERT INTO dSysDorvaneFormsObj_DoNoEdit (FName, ObjType) VALUES (\"Old\", \"grid\")")});

    FormStore store(db.connection());
    FormDefinition form;
    // The load itself adds the missing columns to the older table before reading, so the column
    // check below runs against the altered table.
    ASSERT_TRUE(store.load(QStringLiteral("Old"), form)) << store.lastError().toStdString();
    // The eleven later columns, added in their two groups, in order.
    EXPECT_EQ(db.columns(kObjects), SystemTables::formObjectColumns());

    EXPECT_EQ(form.recordSource, QStringLiteral("Table: Products"));
    // 255 and 1 are the third and fourth values of the list row inserted above; the fourth maps to
    // FullAccess.
    EXPECT_EQ(form.backColour, 255);
    EXPECT_EQ(form.accessType, FormDefinition::FullAccess);
    // The older property row has no position bar column, so the bar loads hidden.
    EXPECT_EQ(form.positionBar, FormDefinition::BarHidden);
    EXPECT_EQ(form.maxHeight, 2185);
    ASSERT_EQ(form.objects.size(), 2); // the unknown kind is skipped
    const FormObjectDef &text = form.objects.at(0);
    EXPECT_EQ(text.kind, FormObjectDef::TextBox);
    // Stored sizes are divided by 15: left 30, top 150, width 900 and height 255 become 2, 10, 60
    // and 17.
    EXPECT_EQ(text.rect, QRect(2, 10, 60, 17));
    EXPECT_EQ(text.zoomType, FormObjectDef::ZoomDateTimePicker);
    EXPECT_EQ(text.defaultValue, QStringLiteral("abc"));
    EXPECT_FALSE(text.showBorder);
    // The older table has no visibility column, so visibility loads as 1.
    EXPECT_EQ(text.visible, 1);
    const FormObjectDef &combo = form.objects.at(1);
    // The combo's empty Field makes it unbound.
    EXPECT_EQ(combo.boundField, FormObjectDef::kUnbound);
    EXPECT_EQ(combo.source.values(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(combo.valueColumn, 1);
    EXPECT_EQ(combo.visibleColumn, 1);
    // Width 900 gives 60 as above, but the stored height of 300, which alone would give 20, loads
    // as a height of 120.
    EXPECT_EQ(combo.rect, QRect(2, 30, 60, 120));
    // The combo's rect runs from 30 down to 150, the lowest object edge, which gives the content
    // height.
    EXPECT_EQ(form.contentHeight, 150);
}

TEST(FormStoreTest, FormWithoutRowsLoadsWithDefaults)
{
    FormsDatabase db;
    FormStore store(db.connection());
    FormStore::LoadOptions options;
    options.clientSize = QSize(640, 480);
    options.screenSize = QSize(1280, 1024);
    FormDefinition form;
    // An object placed before the load must go: load replaces the whole definition, not just the
    // fields that stored rows supply.
    form.objects.append(FormObjectDef());
    // No rows exist for "Nothing", yet load succeeds with defaults and takes the design sizes from
    // the options.
    ASSERT_TRUE(store.load(QStringLiteral("Nothing"), form, options));
    FormDefinition expected;
    expected.name = QStringLiteral("Nothing");
    expected.designClientSize = options.clientSize;
    expected.designScreenSize = options.screenSize;
    EXPECT_EQ(form, expected);
    // Loading with defaults writes nothing, so the form still does not exist afterwards.
    EXPECT_FALSE(store.exists(QStringLiteral("Nothing")));
}

TEST(FormStoreTest, LoadFailsWithoutTheFormTables)
{
    // Without the form tables load and save both fail and set lastError, while formNames just
    // yields an empty list.
    FormsDatabase db(false);
    FormStore store(db.connection());
    FormDefinition form;
    EXPECT_FALSE(store.load(QStringLiteral("Any"), form));
    EXPECT_FALSE(store.lastError().isEmpty());
    EXPECT_TRUE(store.formNames().isEmpty());
    EXPECT_FALSE(store.save(sampleForm()));
}

TEST(FormStoreTest, AccessOverride)
{
    FormsDatabase db;
    FormStore store(db.connection());
    FormDefinition form = sampleForm();
    form.accessType = FormDefinition::SaveOnly;
    ASSERT_TRUE(store.save(form));
    struct Case {
        QString override;
        int access;
    };
    // The override text decides the access on load: empty keeps the stored SaveOnly, "1" gives
    // FullAccess, "2" SaveOnly, "0" ReadOnly, and any other text such as "x" also gives ReadOnly.
    const QList<Case> cases = {{QString(), FormDefinition::SaveOnly},  {QStringLiteral("1"), FormDefinition::FullAccess},
                               {QStringLiteral("2"), FormDefinition::SaveOnly}, {QStringLiteral("0"), FormDefinition::ReadOnly},
                               {QStringLiteral("x"), FormDefinition::ReadOnly}};
    for (const Case &c : cases) {
        FormStore::LoadOptions options;
        options.accessOverride = c.override;
        // Each case reloads into the same form, but the stored value is SaveOnly every time
        // because nothing saves between loads.
        ASSERT_TRUE(store.load(form.name, form, options));
        EXPECT_EQ(form.accessType, c.access) << c.override.toStdString();
    }
}

// A row that does not fit (a list box source longer than the column holds) fails the
// save, and the form stays as it was stored before.
TEST(FormStoreTest, FailedSaveKeepsTheStoredForm)
{
    FormsDatabase db;
    FormStore store(db.connection());
    ASSERT_TRUE(store.save(sampleForm()));
    const QStringList before = db.storedRows();

    FormDefinition form = sampleForm();
    form.objects.removeFirst();
    form.objects.last().kind = FormObjectDef::ListBox;
    // "SELECT " plus 300 x's is longer than the column holds, so writing this object's row fails
    // partway through the save.
    form.objects.last().source = FormObjectDef::Source::sql(QStringLiteral("SELECT ") + QString(300, QLatin1Char('x')));
    EXPECT_FALSE(store.save(form));
    EXPECT_TRUE(store.lastError().contains(QStringLiteral("Lines"))) << store.lastError().toStdString();
    // The full row list, in order, is compared, so the failed save neither dropped nor added any
    // row.
    EXPECT_EQ(db.storedRows(), before);

    // A record source too long for the form list is refused the same way.
    form = sampleForm();
    // The "SQL  : " prefix with 300 y's is longer than the list table's record source column
    // holds.
    form.recordSource = QStringLiteral("SQL  : ") + QString(300, QLatin1Char('y'));
    EXPECT_FALSE(store.save(form));
    EXPECT_EQ(db.storedRows(), before);
}

TEST(FormStoreTest, SaveAsRenameAndRemove)
{
    FormsDatabase db;
    FormStore store(db.connection());
    ASSERT_TRUE(store.save(sampleForm()));
    // The second argument saves the same definition under another name and leaves the original in
    // place.
    ASSERT_TRUE(store.save(sampleForm(), QStringLiteral("Copy")));
    // formNames lists forms in the order they were first saved.
    EXPECT_EQ(store.formNames(), QStringList({QStringLiteral("Stock"), QStringLiteral("Copy")}));

    ASSERT_TRUE(store.rename(QStringLiteral("Copy"), QStringLiteral("Renamed")));
    EXPECT_EQ(store.formNames(), QStringList({QStringLiteral("Stock"), QStringLiteral("Renamed")}));
    FormDefinition renamed;
    ASSERT_TRUE(store.load(QStringLiteral("Renamed"), renamed));
    FormDefinition expected = sampleForm(QStringLiteral("Renamed"));
    // Loading under the new name gives exactly what sampleForm builds for that name, so the rename
    // reached every stored copy of the name.
    EXPECT_EQ(renamed, expected);
    // The name inside each object's order text follows the form.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT [FName] FROM [dSysDorvaneFormsObj_DoNoEdit] WHERE ObjEvName LIKE \"%Copy%\"")),
              QStringList());

    // A change of case only; and no rename onto another form.
    ASSERT_TRUE(store.rename(QStringLiteral("Renamed"), QStringLiteral("RENAMED")));
    EXPECT_EQ(store.formNames(), QStringList({QStringLiteral("Stock"), QStringLiteral("RENAMED")}));
    // The clash check ignores case: "stock" matches the existing "Stock" and is refused, while
    // renaming a form to its own name in other case is allowed.
    EXPECT_FALSE(store.rename(QStringLiteral("RENAMED"), QStringLiteral("stock")));
    EXPECT_EQ(store.formNames(), QStringList({QStringLiteral("Stock"), QStringLiteral("RENAMED")}));

    ASSERT_TRUE(store.remove(QStringLiteral("Stock")));
    EXPECT_EQ(store.formNames(), QStringList{QStringLiteral("RENAMED")});
    // Remove deletes the form's object rows as well as its list entry.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT [FName] FROM [dSysDorvaneFormsObj_DoNoEdit] WHERE [FName] = \"Stock\"")),
              QStringList());
}

TEST(FormStoreTest, NamesForNewForms)
{
    FormsDatabase db;
    FormStore store(db.connection());
    ASSERT_TRUE(store.save(sampleForm()));
    // Dialogs go through this scripted service, which records each message and takes its answers
    // from those queued with answerMessage.
    ScriptedDialogService dialogs;
    struct Case {
        QString name;
        FormStore::NameProblem problem;
        QString message;
    };
    // Names clash without regard to case ("STOCK" against "Stock"); a recorded message is its
    // title and text joined by "|".
    const QList<Case> cases = {
        {QStringLiteral("Fresh"), FormStore::NameProblem::None, QString()},
        {QStringLiteral("STOCK"), FormStore::NameProblem::Exists,
         QStringLiteral("Error!|A form with that name already exists!\nPlease use a different name.")},
        {QStringLiteral("Say \"hi\""), FormStore::NameProblem::QuoteCharacter,
         QStringLiteral("Invalid character|The form name cannot contain the quotation character (\").")},
    };
    for (const Case &c : cases) {
        // checkNewName only reports the problem; acceptNewName also shows the matching message and
        // returns true only when there is none.
        EXPECT_EQ(store.checkNewName(c.name), c.problem) << c.name.toStdString();
        dialogs.clear();
        // An answer is queued before each call that is expected to show a message.
        if (!c.message.isEmpty())
            dialogs.answerMessage();
        EXPECT_EQ(store.acceptNewName(c.name), c.message.isEmpty());
        EXPECT_EQ(dialogs.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }

    FormsDatabase bare(false);
    FormStore noTables(bare.connection());
    // Without the tables the name cannot be checked, which is reported apart from a clash.
    EXPECT_EQ(noTables.checkNewName(QStringLiteral("x")), FormStore::NameProblem::CannotCheck);
    dialogs.clear();
    dialogs.answerMessage();
    EXPECT_FALSE(noTables.acceptNewName(QStringLiteral("x")));
    // This failure is recorded among the prompts, as an error with the Stop icon, not among the
    // messages.
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_EQ(dialogs.prompts().at(0).text, QStringLiteral("Error saving form"));
    EXPECT_EQ(dialogs.prompts().at(0).icon, MsgIcon::Stop);
}

TEST(FormStoreTest, StoredRowsInLoadOrder)
{
    FormsDatabase db;
    FormStore store(db.connection());
    ASSERT_TRUE(store.save(sampleForm()));
    QVector<FormObjectRow> objects;
    FormObjectRow properties;
    ASSERT_TRUE(store.storedRows(QStringLiteral("Stock"), objects, properties));
    // storedRows returns the raw object rows in load order and the property row separately;
    // sampleForm's eight objects start with a text box and end with a subform.
    ASSERT_EQ(objects.size(), 8);
    EXPECT_EQ(objects.first().text(FormObjectRow::ObjType), QStringLiteral("txt"));
    EXPECT_EQ(objects.last().text(FormObjectRow::ObjType), QStringLiteral("sub"));
    EXPECT_EQ(properties.text(FormObjectRow::ObjType), QStringLiteral("fprop"));
    EXPECT_EQ(properties.text(FormObjectRow::ObjTag), QStringLiteral("480X600X1920X1080"));
}

// The designer password lives in the object table under a name that is not a form.
TEST(FormStoreTest, PasswordRowIsNoForm)
{
    FormsDatabase db;
    // Inserts a row under a name that belongs to no form.
    db.run({QStringLiteral("INSERT INTO dSysDorvaneFormsObj_DoNoEdit (FName, ObjTag) VALUES (\"__#vc#_Ucwtru\", \"abc\")")});
    FormStore store(db.connection());
    ASSERT_TRUE(store.save(sampleForm()));
    // formNames leaves that name out, and saving Stock leaves its row as it was.
    EXPECT_EQ(store.formNames(), QStringList{QStringLiteral("Stock")});
    EXPECT_EQ(db.rows(QStringLiteral("SELECT [ObjTag] FROM [dSysDorvaneFormsObj_DoNoEdit] WHERE [FName] = \"__#vc#_Ucwtru\"")),
              QStringList{QStringLiteral("abc")});
}

} // namespace
