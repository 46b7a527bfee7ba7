#include "FormDesignerFixture.h"

#include "DesignPlacement.h"
#include "FieldTypes.h"
#include "FormGenerator.h"
#include "FormSourceList.h"
#include "FormWizard.h"
#include "OnModal.h"
#include "QueryStore.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>

namespace {

// Every text 6 pixels a character, a usable width of 300: the layout in plain numbers.
FormGenerator fixedGenerator()
{
    FormGenerator generator;
    generator.setUsableWidth(300);
    generator.setTextWidth([](const QString &text, const FormObjectDef::Font &) { return int(text.size()) * 6; });
    return generator;
}

// "kind name caption/field x,y wxh" per object.
QStringList layout(const FormDefinition &form)
{
    QStringList out;
    for (const FormObjectDef &def : form.objects) {
        const QString text = def.kind == FormObjectDef::TextBox ? def.boundField : def.caption;
        out << QStringLiteral("%1 %2 %3,%4 %5x%6")
                   .arg(FormObjectDef::kindCode(def.kind), text)
                   .arg(def.rect.x())
                   .arg(def.rect.y())
                   .arg(def.rect.width())
                   .arg(def.rect.height());
    }
    return out;
}

const QVector<FormGenerator::Field> kClientFields = {
    {QStringLiteral("Name"), FieldTypes::Characters},
    {QStringLiteral("Notes"), FieldTypes::Memo},
    {QStringLiteral("Active"), FieldTypes::Boolean},
};

} // namespace

// Labels to the left, with a title from the table: the title is centred at the top, each
// label sits at 3 with its text box from 55 to the usable width on the same row, a memo
// is 36 high, a Boolean field is one check box; rows are snapped to 3 with a gap of 5.
TEST(FormGeneratorTest, LabelsLeftOfFieldsUnderTheTitle)
{
    FormWizardResult result;
    result.recordSource = QStringLiteral("Table: Clients");
    result.fields = {QStringLiteral("Name"), QStringLiteral("Notes"), QStringLiteral("Gone"), QStringLiteral("active")};
    result.backColour = 0x00FFFF;
    result.labelColour = 0x0000FF;
    const FormDefinition form = fixedGenerator().generate(result, kClientFields);
    EXPECT_EQ(layout(form), QStringList({
                                "lbl Clients 132,3 45x18", // 300/2 - 45/2 + 3 = 131 -> 132
                                "lbl Name 3,27 27x11",     // 3 + 18 + 7 = 28 -> 27
                                "txt Name 55,27 245x18",   // 17 -> 18
                                "lbl Notes 3,51 33x11",    // 27 + 18 + 5 = 50 -> 51
                                "txt Notes 55,51 245x36",  // 35 -> 36
                                "chk Active 55,93 245x15", // 51 + 36 + 5 = 92 -> 93; 16 -> 15
                            }));
    EXPECT_EQ(form.recordSource, "Table: Clients");
    EXPECT_EQ(form.backColour, 0x00FFFF);
    EXPECT_EQ(form.accessType, int(FormDefinition::FullAccess));
    EXPECT_EQ(form.maxHeight, FormDefinition::kDefaultMaxHeight);
    for (const FormObjectDef &def : form.objects) {
        if (def.kind != FormObjectDef::TextBox) {
            EXPECT_EQ(def.backColour, 0x00FFFF) << def.name.toStdString();
            EXPECT_EQ(def.foreColour, 0x0000FF) << def.name.toStdString();
        } else {
            EXPECT_EQ(def.font.pointSize, 8);
            EXPECT_EQ(def.backColour, 0xFFFFFF);
        }
    }
    EXPECT_EQ(form.objects.at(5).boundField, "Active");
    QStringList names;
    for (const FormObjectDef &def : form.objects)
        names << def.name;
    EXPECT_EQ(names, QStringList({"Label1", "Label2", "TextBox1", "Label3", "TextBox2", "Checkbox1"}));
}

// Labels above fields, an SQL source (no title: the first row at 60): label, text box,
// label, text box, check box from top to bottom at x = 3, each text box just under its
// label; a read-only result makes a read-only form.
TEST(FormGeneratorTest, LabelsAboveFieldsWithoutATitle)
{
    FormWizardResult result;
    result.recordSource = QStringLiteral("SQL  : SELECT * FROM [Clients]");
    result.fields = {QStringLiteral("Name"), QStringLiteral("Notes"), QStringLiteral("Active")};
    result.labelsLeft = false;
    result.readOnly = true;
    const FormDefinition form = fixedGenerator().generate(result, kClientFields);
    EXPECT_EQ(layout(form), QStringList({
                                "lbl Name 3,60 27x11",
                                "txt Name 3,69 297x18",  // 60 + 11 + 1 - 3 = 69
                                "lbl Notes 3,90 33x11",  // 69 + 18 + 3 = 90
                                "txt Notes 3,99 297x36", // 90 + 9 = 99
                                "chk Active 3,138 297x15",
                            }));
    EXPECT_EQ(form.accessType, int(FormDefinition::ReadOnly));

    // A blank form has the source, colour and access, and no objects.
    result.generate = false;
    const FormDefinition blank = fixedGenerator().generate(result, kClientFields);
    EXPECT_TRUE(blank.objects.isEmpty());
    EXPECT_EQ(blank.recordSource, result.recordSource);
    EXPECT_EQ(blank.backColour, 0xFFFFFF);
}

// A layout that runs past the max height makes room: its bottom plus 250.
TEST(FormGeneratorTest, ALongFormRaisesItsMaxHeight)
{
    QVector<FormGenerator::Field> fields;
    FormWizardResult result;
    result.recordSource = QStringLiteral("Query: Long");
    for (int i = 0; i < 60; ++i) {
        fields.append({QStringLiteral("Memo%1").arg(i), FieldTypes::Memo});
        result.fields << fields.last().name;
    }
    const FormDefinition form = fixedGenerator().generate(result, fields);
    const int bottom = form.objects.last().rect.y() + form.objects.last().rect.height();
    ASSERT_GT(bottom, FormDefinition::kDefaultMaxHeight);
    EXPECT_EQ(form.maxHeight, bottom + 250);
    EXPECT_EQ(form.objects.first().caption, "Long");
}

class FormWizardTest : public FormDesignerFixture {
protected:
    void SetUp() override
    {
        FormDesignerFixture::SetUp();
        SystemTables::ensureProcsTable(db.connection());
        ASSERT_TRUE(QueryStore(db.connection()).add(QStringLiteral("In stock"),
                                                    QStringLiteral("SELECT [Name], [InStock] FROM [Products]")));
    }

    // Runs the wizard; the steps act on it while it is up, and it is finished or cancelled
    // by them. Returns whether a form was made.
    bool runWizard(std::function<void(FormWizard *)> steps, FormDefinition &form)
    {
        onModal<FormWizard>([steps](FormWizard *wizard) {
            steps(wizard);
            if (wizard->isVisible())
                wizard->reject();
        });
        return FormWizard::createForm(db.connection(), form);
    }

    static void key(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(widget, key, modifiers);
        QApplication::processEvents();
    }

    // Selects the source entry with the arrow keys, from the top of the list.
    static void chooseSource(FormWizard *wizard, const QString &entry)
    {
        QListWidget *list = wizard->sourceList();
        list->setFocus();
        const int row = list->row(list->findItems(entry, Qt::MatchExactly).value(0));
        ASSERT_GE(row, 0) << entry.toStdString();
        key(list, Qt::Key_Home);
        for (int i = 0; i < row; ++i)
            key(list, Qt::Key_Down);
        EXPECT_EQ(list->currentRow(), row);
    }

    static QStringList items(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
};

// The source list: the user's tables (never the program's own or the catalogue's), the
// stored queries, and the SQL entry last.
TEST_F(FormWizardTest, SourceListLeavesOutSystemTables)
{
    db.run({QStringLiteral("CREATE TABLE [Clients] ('Name' varchar(20))"),
            QStringLiteral("CREATE TABLE [MSysOld] ('X' int)"), QStringLiteral("CREATE TABLE [dsysdorNotes] ('X' int)")});
    const QStringList entries = FormSourceList::entries(db.connection());
    EXPECT_EQ(entries, QStringList({"Table: Products", "Table: Clients", "Query: In stock", "SQL  : Set Custom SQL"}));
}

// Table, stored query and SQL sources through the wizard, by keyboard: the source chosen
// with the arrows, Enter for Next, fields moved across, the labels placed, Finish.
TEST_F(FormWizardTest, EachSourceKindMakesItsForm)
{
    struct Case {
        QString entry;
        QString sql;               // typed into "Set Custom SQL"
        QString recordSource;
        QStringList fields;
        QStringList kinds;         // of the objects made
    };
    const Case cases[] = {
        {"Table: Products", "", "Table: Products", {"Code", "Name", "InStock", "Qty", "Photo"},
         {"lbl", "lbl", "txt", "lbl", "txt", "chk", "lbl", "txt", "lbl", "txt"}},
        {"Query: In stock", "", "Query: In stock", {"Name", "InStock"}, {"lbl", "lbl", "txt", "chk"}},
        {"SQL  : Set Custom SQL", "SELECT [Code], [Qty] FROM [Products]", "SQL  : SELECT [Code], [Qty] FROM [Products]",
         {"Code", "Qty"}, {"lbl", "txt", "lbl", "txt"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        if (!c.sql.isEmpty())
            dialogs.answerInput(c.sql);
        FormDefinition form;
        ASSERT_TRUE(runWizard(
            [&](FormWizard *wizard) {
                EXPECT_EQ(wizard->windowTitle(), "Create Form - Form Source");
                chooseSource(wizard, c.entry);
                EXPECT_EQ(items(wizard->availableList()), c.fields);
                key(wizard->sourceList(), Qt::Key_Return);
                EXPECT_EQ(wizard->windowTitle(), "Create Form - Fields on Form");
                QTest::mouseClick(wizard->button("Add All"), Qt::LeftButton);
                EXPECT_EQ(items(wizard->chosenList()), c.fields);
                key(wizard->availableList(), Qt::Key_Return);
                EXPECT_EQ(wizard->windowTitle(), "Create Form - Other options");
                EXPECT_EQ(wizard->nextButton()->text(), "Finish");
                wizard->labelsAboveButton()->setFocus();
                key(wizard->labelsAboveButton(), Qt::Key_Space);
                key(wizard->labelsAboveButton(), Qt::Key_Return);
            },
            form));
        EXPECT_EQ(form.recordSource, c.recordSource);
        QStringList kinds;
        for (const FormObjectDef &def : form.objects)
            kinds << FormObjectDef::kindCode(def.kind);
        EXPECT_EQ(kinds, c.kinds);
        // Labels above: every field object starts at x = 3.
        for (const FormObjectDef &def : form.objects.mid(c.recordSource.startsWith("SQL") ? 0 : 1))
            EXPECT_EQ(def.rect.x(), 3) << def.name.toStdString();
        EXPECT_EQ(DesignPlacement::storedSnapStep(), FormGenerator::kSnapStep);
    }
}

// Add puts the field after the chosen one (once only), Remove and Remove All take fields
// away, and a double-click adds; Cancel makes no form.
TEST_F(FormWizardTest, FieldsAreChosenInOrder)
{
    FormDefinition form;
    EXPECT_FALSE(runWizard(
        [&](FormWizard *wizard) {
            chooseSource(wizard, "Table: Products");
            wizard->goNext();
            QListWidget *available = wizard->availableList();
            QListWidget *chosen = wizard->chosenList();
            const auto addRow = [&](int row) {
                available->setCurrentRow(row);
                QTest::mouseClick(wizard->button("Add"), Qt::LeftButton);
            };
            addRow(0);
            addRow(3);
            chosen->setCurrentRow(0);
            addRow(1);
            addRow(1);
            EXPECT_EQ(items(chosen), QStringList({"Code", "Name", "Qty"}));
            QTest::mouseClick(wizard->button("Remove"), Qt::LeftButton);
            EXPECT_EQ(items(chosen), QStringList({"Code", "Qty"}));
            QApplication::processEvents();
            const QRect photo = available->visualItemRect(available->item(4));
            ASSERT_FALSE(photo.isEmpty());
            QTest::mouseClick(available->viewport(), Qt::LeftButton, Qt::NoModifier, photo.center());
            QTest::mouseDClick(available->viewport(), Qt::LeftButton, Qt::NoModifier, photo.center());
            EXPECT_EQ(items(chosen).last(), "Photo");
            QTest::mouseClick(wizard->button("Remove All"), Qt::LeftButton);
            EXPECT_TRUE(items(chosen).isEmpty());
            QTest::mouseClick(wizard->cancelButton(), Qt::LeftButton);
        },
        form));
}

// A custom SQL that does not open is refused, and the source chosen before stays chosen
// with its fields; a cancelled statement changes nothing either.
TEST_F(FormWizardTest, BadCustomSqlKeepsThePreviousSource)
{
    dialogs.answerInput("SELECT * FROM [Nowhere]");
    dialogs.answerMessage();
    dialogs.cancelInput();
    FormDefinition form;
    ASSERT_TRUE(runWizard(
        [&](FormWizard *wizard) {
            chooseSource(wizard, "Query: In stock");
            key(wizard->sourceList(), Qt::Key_End);
            EXPECT_EQ(wizard->sourceList()->currentItem()->text(), "Query: In stock");
            EXPECT_EQ(dialogs.messages().size(), 1);
            key(wizard->sourceList(), Qt::Key_Up);
            key(wizard->sourceList(), Qt::Key_End);
            EXPECT_EQ(wizard->sourceList()->currentItem()->text(), "Table: Products");
            EXPECT_EQ(items(wizard->availableList()).first(), "Code");
            wizard->goNext();
            wizard->goNext();
            wizard->goNext();
        },
        form));
    EXPECT_EQ(form.recordSource, "Table: Products");
    EXPECT_EQ(dialogs.prompts().first().title, "Set Custom SQL");
}

// "Blank Form" skips the field page both ways and disables the label placement; the
// colours and read-only option still reach the form.
TEST_F(FormWizardTest, BlankFormSkipsTheFieldPage)
{
    dialogs.answerColour(QColor(255, 255, 0));
    FormDefinition form;
    ASSERT_TRUE(runWizard(
        [&](FormWizard *wizard) {
            chooseSource(wizard, "Table: Products");
            wizard->blankButton()->setFocus();
            key(wizard->blankButton(), Qt::Key_Space);
            EXPECT_TRUE(wizard->blankButton()->isChecked());
            wizard->goNext();
            EXPECT_EQ(wizard->page(), int(FormWizard::OptionsPage));
            EXPECT_FALSE(wizard->labelsAboveButton()->isEnabled());
            wizard->goPrevious();
            EXPECT_EQ(wizard->page(), int(FormWizard::SourcePage));
            EXPECT_FALSE(wizard->previousButton()->isEnabled());
            wizard->goNext();
            QTest::mouseClick(wizard->findChild<QPushButton *>("BackgroundColour"), Qt::LeftButton);
            wizard->readOnlyBox()->setFocus();
            key(wizard->readOnlyBox(), Qt::Key_Space);
            QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
        },
        form));
    EXPECT_TRUE(form.objects.isEmpty());
    EXPECT_EQ(form.recordSource, "Table: Products");
    EXPECT_EQ(form.backColour, 0x00FFFF);
    EXPECT_EQ(form.accessType, int(FormDefinition::ReadOnly));
}

// The generated form opens in the designer unsaved, and saves like any other form.
TEST_F(FormWizardTest, TheGeneratedFormOpensInTheDesigner)
{
    FormDefinition form;
    ASSERT_TRUE(runWizard(
        [&](FormWizard *wizard) {
            chooseSource(wizard, "Table: Products");
            wizard->goNext();
            wizard->addAllFields();
            wizard->goNext();
            wizard->goNext();
        },
        form));
    windows.push_back(std::make_unique<FormWindow>(db.connection()));
    dialogs.answerMessage(); // the designer is loaded
    ASSERT_TRUE(FormDesigner::openNew(*windows.back(), form));
    FormDesigner *designer = FormDesigner::of(*windows.back());
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(designer->model().count(), form.objects.size());
    EXPECT_TRUE(designer->model().isChanged());
    EXPECT_TRUE(designer->selection().isEmpty());
    dialogs.answerInput("Products card");
    EXPECT_TRUE(designer->save());
    FormDefinition stored;
    ASSERT_TRUE(FormStore(db.connection()).load("Products card", stored));
    EXPECT_EQ(stored.objects.size(), form.objects.size());
    EXPECT_EQ(stored.objects.at(2).boundField, "Code");
}
