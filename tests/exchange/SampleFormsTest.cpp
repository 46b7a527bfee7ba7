// The sample database's forms, built with the form model. data/sample/forms.dfr must be
// exactly what exporting them gives; run this test with DORVANE_WRITE_SAMPLE_FORMS=1 to
// write the file anew after changing the forms below.

#include "ExchangeExporter.h"
#include "FormStore.h"
#include "FormsDatabase.h"
#include "FormsPrint.h"
#include "ScriptedDialogService.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The sample directory comes from the DORVANE_SAMPLE_DIR macro, which must expand to a string
// literal for QStringLiteral. Both the table recipe and the expected export file are read from
// this directory.
const QString kSampleDir = QStringLiteral(DORVANE_SAMPLE_DIR);

int rgb(int r, int g, int b)
{
    // Converts through FormObjectDef::storedColour, so the constants below are in the same integer
    // form as the colour fields they are assigned to.
    return FormObjectDef::storedColour(QColor(r, g, b));
}

const int kPaper = rgb(244, 246, 250);
const int kWhite = rgb(255, 255, 255);
const int kInk = rgb(0, 0, 0);
const int kTitleInk = rgb(31, 63, 122);

// Adds objects to a form in save order.
class FormBuilder {
public:
    // Every form starts with full access, the paper background, and a 330 by 400 design client
    // area recorded against a 1920 by 1080 screen. A form can override these afterwards through
    // edit(), as ordersOfContact does with the client size.
    FormBuilder(const QString &name, const QString &source)
    {
        m_form.name = name;
        m_form.recordSource = source;
        m_form.accessType = FormDefinition::FullAccess;
        m_form.backColour = kPaper;
        m_form.designClientSize = QSize(330, 400);
        m_form.designScreenSize = QSize(1920, 1080);
    }

    // Starts from the kind's defaults, then names and places the object. The returned reference
    // points into the form's object list, so it must be used before the next add, whose append may
    // move the list's storage; every caller here follows that order.
    FormObjectDef &add(FormObjectDef::Kind kind, const QString &name, const QRect &rect)
    {
        FormObjectDef def = FormObjectDef::withDefaults(kind);
        def.name = name;
        def.rect = rect;
        if (FormObjectDef::hasColoursAndFont(kind)) {
            def.font.pointSize = 9;
            def.foreColour = kInk;
            // Labels and check boxes take the form's own paper colour as their background. Every
            // other kind that has colours, such as text boxes, combo boxes and buttons, gets
            // white.
            def.backColour = kind == FormObjectDef::Label || kind == FormObjectDef::CheckBox ? kPaper : kWhite;
        }
        // Objects are appended, so their order in the list is the order of the add calls.
        m_form.objects.append(def);
        return m_form.objects.last();
    }

    // The title sits at the top left in 13-point bold title ink, above the first field row at y
    // 36.
    FormObjectDef &title(const QString &text)
    {
        FormObjectDef &label = add(FormObjectDef::Label, QStringLiteral("Title"), QRect(8, 6, 220, 22));
        label.caption = text;
        label.font.pointSize = 13;
        label.font.bold = true;
        label.foreColour = kTitleInk;
        return label;
    }

    // A label and a text box bound to the field, on one row.
    FormObjectDef &field(const QString &field, const QString &caption, int y, int width = 160)
    {
        // The label sits 2 pixels lower and is 2 pixels shorter than the 19-high box. It ends at x
        // 88, leaving a 4-pixel gap before the box at 92. For "City" at y 124 this gives CityLabel
        // at (8,126) and the box City at (92,124).
        FormObjectDef &label = add(FormObjectDef::Label, field + QStringLiteral("Label"), QRect(8, y + 2, 80, 17));
        label.caption = caption;
        // The text box takes the field's own name and is bound to it. The row height of 19 plus a
        // 3-pixel gap is why the forms step y by 22.
        FormObjectDef &box = add(FormObjectDef::TextBox, field, QRect(92, y, width, 19));
        box.boundField = field;
        return box;
    }

    // Three 72-wide buttons 80 apart: Save at x 8, New at 88 and Delete at 168, the last ending at
    // x 240. Each one is named after its caption plus "Button" and runs its script on click.
    void buttons(int y)
    {
        const QList<QPair<QString, QString>> buttons = {{QStringLiteral("Save"), QStringLiteral("recSave()")},
                                                        {QStringLiteral("New"), QStringLiteral("recAddNew()")},
                                                        {QStringLiteral("Delete"), QStringLiteral("recDel(1)")}};
        int x = 8;
        for (const auto &button : buttons) {
            FormObjectDef &b = add(FormObjectDef::Button, button.first + QStringLiteral("Button"), QRect(x, y, 72, 24));
            b.caption = button.first;
            b.events.onClick = button.second;
            x += 80;
        }
    }

    // The drop-down of products: it shows their names and stores the code.
    FormObjectDef &productCombo(const QRect &rect)
    {
        FormObjectDef &product = add(FormObjectDef::ComboBox, QStringLiteral("Product"), rect);
        product.boundField = QStringLiteral("ProductCode");
        product.source =
            FormObjectDef::Source::sql(QStringLiteral("SELECT [Code], [Name] FROM [Products] ORDER BY [Name]"));
        // Column 0 of the SQL (Code) is the value stored in ProductCode, and column 1 (Name) is
        // the one shown.
        product.valueColumn = 0;
        product.visibleColumn = 1;
        product.restrictInput = FormObjectDef::ListSelectOnly;
        return product;
    }

    FormDefinition form()
    {
        // Renumbering and the content height are updated just before copying, so the returned
        // definition reflects every object added. Because it is a copy, later builder edits do not
        // reach it. The test compares this copy with what the store loads back.
        m_form.renumberObjects();
        m_form.updateContentHeight();
        return m_form;
    }

    // Gives access to the form-level properties the helpers don't cover, such as events and the
    // position bar.
    FormDefinition &edit() { return m_form; }

private:
    FormDefinition m_form;
};

FormDefinition contactsCard()
{
    FormBuilder b(QStringLiteral("Contacts card"), QStringLiteral("Table: Contacts"));
    b.title(QStringLiteral("Contact"));
    // The photo's 64-pixel square at x 258 ends at 322, inside the 330-wide client area.
    FormObjectDef &photo = b.add(FormObjectDef::Picture, QStringLiteral("Photo"), QRect(258, 6, 64, 64));
    photo.picturePath = QStringLiteral("contact.png");
    b.field(QStringLiteral("FirstName"), QStringLiteral("First name"), 36);
    b.field(QStringLiteral("LastName"), QStringLiteral("Last name"), 58);
    b.field(QStringLiteral("Email"), QStringLiteral("Email"), 80, 230);
    b.field(QStringLiteral("Phone"), QStringLiteral("Phone"), 102);
    b.field(QStringLiteral("City"), QStringLiteral("City"), 124);
    b.field(QStringLiteral("Birthday"), QStringLiteral("Birthday"), 146, 100).zoomType = FormObjectDef::ZoomDateTimePicker;
    FormObjectDef &discount = b.field(QStringLiteral("Discount"), QStringLiteral("Discount %"), 168, 60);
    discount.alignment = FormObjectDef::Alignment::Right;
    discount.defaultValue = QStringLiteral("0");
    FormObjectDef &member = b.add(FormObjectDef::CheckBox, QStringLiteral("Member"), QRect(92, 190, 120, 18));
    member.boundField = QStringLiteral("Member");
    member.caption = QStringLiteral("Member");
    member.defaultValue = QStringLiteral("0");
    FormObjectDef &notes = b.field(QStringLiteral("Notes"), QStringLiteral("Notes"), 212, 230);
    // setHeight keeps the top at 212, so Notes reaches y 250, above the orders label at 256.
    notes.rect.setHeight(38);
    notes.zoomType = FormObjectDef::ZoomText;
    FormObjectDef &ordersLabel = b.add(FormObjectDef::Label, QStringLiteral("OrdersLabel"), QRect(8, 256, 200, 17));
    ordersLabel.caption = QStringLiteral("Orders of this contact");
    // The list box is unbound; its rows are filled by the load-record script below.
    b.add(FormObjectDef::ListBox, QStringLiteral("OrderList"), QRect(8, 274, 314, 84));
    // At y 366 the 24-high buttons end at 390, within the 400-high client area.
    b.buttons(366);
    // On each record load, the record's [ID] is appended to the SQL text. For contact 7, for
    // example, the query ends in WHERE [ContactID] = 7.
    b.edit().events.onLoadRec =
        QStringLiteral("lstPopulate(\"OrderList\", \"SELECT [OrderDate], [ProductCode], [Quantity], [Paid] "
                       "FROM [Orders] WHERE [ContactID] = \" + [ID])");
    return b.form();
}

FormDefinition ordersEntry()
{
    FormBuilder b(QStringLiteral("Orders entry"), QStringLiteral("Table: Orders"));
    b.title(QStringLiteral("Order"));
    b.field(QStringLiteral("OrderID"), QStringLiteral("Order no."), 36, 60).locked = true;
    b.field(QStringLiteral("ContactID"), QStringLiteral("Contact no."), 58, 60);
    // This unbound label sits right of the 60-wide contact box, which ends at x 152. It gets its
    // text from the load-record script at the end of this function.
    FormObjectDef &customer = b.add(FormObjectDef::Label, QStringLiteral("CustomerName"), QRect(160, 60, 162, 17));
    customer.font.italic = true;
    FormObjectDef &date = b.field(QStringLiteral("OrderDate"), QStringLiteral("Date"), 80, 100);
    date.zoomType = FormObjectDef::ZoomDateTimePicker;
    FormObjectDef &productLabel = b.add(FormObjectDef::Label, QStringLiteral("ProductLabel"), QRect(8, 104, 80, 17));
    productLabel.caption = QStringLiteral("Product");
    // The label and the combo share the product row at y 102 to 104, laid out like a field row.
    // The combo spans x 92 to 322.
    FormObjectDef &product = b.productCombo(QRect(92, 102, 230, 140));
    product.autoExpand = true;
    // When the product changes, UnitPrice is set to the Price of the Products row whose Code
    // equals the combo's stored value.
    product.events.onChange =
        QStringLiteral("setObj(\"UnitPrice\", _GetRelFld(\"Price\", _cmbGetVal(\"Product\"), \"Code\", "
                       "\"SELECT * FROM [Products]\"))");
    b.field(QStringLiteral("Quantity"), QStringLiteral("Quantity"), 124, 60).defaultValue = QStringLiteral("1");
    b.field(QStringLiteral("UnitPrice"), QStringLiteral("Unit price"), 146, 60).alignment = FormObjectDef::Alignment::Right;
    FormObjectDef &paid = b.add(FormObjectDef::CheckBox, QStringLiteral("Paid"), QRect(92, 168, 120, 18));
    paid.boundField = QStringLiteral("Paid");
    paid.caption = QStringLiteral("Paid");
    paid.defaultValue = QStringLiteral("0");
    b.field(QStringLiteral("Comment"), QStringLiteral("Comment"), 190, 230);
    b.buttons(220);
    // On each load, CustomerName gets the contact's first and last names joined by a space. Both
    // names are looked up in Contacts by matching ID to the order's ContactID.
    b.edit().events.onLoadRec =
        QStringLiteral("setObj(\"CustomerName\", _GetRelFld(\"FirstName\", [ContactID], \"ID\", \"SELECT * FROM [Contacts]\")"
                       " + \" \" + _GetRelFld(\"LastName\", [ContactID], \"ID\", \"SELECT * FROM [Contacts]\"))");
    return b.form();
}

// A compact form of orders, made to be shown inside another form: the form that shows it
// opens it on one contact's orders ($5 holds the contact's ID for the orders added here).
FormDefinition ordersOfContact()
{
    FormBuilder b(QStringLiteral("Orders of contact"), QStringLiteral("Table: Orders"));
    // The position bar sits at the bottom, and the client area shrinks to 280 by 90. The rows sit
    // at y 4, 28 and 52 instead of the 22-pixel field rows.
    b.edit().positionBar = FormDefinition::BarAtBottom;
    b.edit().designClientSize = QSize(280, 90);
    FormObjectDef &dateLabel = b.add(FormObjectDef::Label, QStringLiteral("DateLabel"), QRect(4, 6, 36, 17));
    dateLabel.caption = QStringLiteral("Date");
    FormObjectDef &date = b.add(FormObjectDef::TextBox, QStringLiteral("OrderDate"), QRect(44, 4, 120, 19));
    date.boundField = QStringLiteral("OrderDate");
    date.zoomType = FormObjectDef::ZoomDateTimePicker;
    FormObjectDef &qtyLabel = b.add(FormObjectDef::Label, QStringLiteral("QuantityLabel"), QRect(168, 6, 24, 17));
    qtyLabel.caption = QStringLiteral("Qty");
    FormObjectDef &qty = b.add(FormObjectDef::TextBox, QStringLiteral("Quantity"), QRect(194, 4, 30, 19));
    qty.boundField = QStringLiteral("Quantity");
    qty.defaultValue = QStringLiteral("1");
    qty.alignment = FormObjectDef::Alignment::Right;
    FormObjectDef &paid = b.add(FormObjectDef::CheckBox, QStringLiteral("Paid"), QRect(228, 5, 50, 18));
    paid.boundField = QStringLiteral("Paid");
    paid.caption = QStringLiteral("Paid");
    paid.defaultValue = QStringLiteral("0");
    FormObjectDef &productLabel = b.add(FormObjectDef::Label, QStringLiteral("ProductLabel"), QRect(4, 30, 36, 17));
    productLabel.caption = QStringLiteral("Item");
    // The product combo spans x 44 to 278, inside the 280-wide client area.
    b.productCombo(QRect(44, 28, 234, 60));
    FormObjectDef &contact = b.add(FormObjectDef::TextBox, QStringLiteral("ContactID"), QRect(4, 52, 36, 19));
    contact.boundField = QStringLiteral("ContactID");
    // The box is hidden by setting visible to 0; only the pre-save script below fills it.
    contact.visible = 0;
    // Runs before every record save, so an order added here gets its ContactID even though no
    // visible box holds it.
    b.edit().events.onPreSaveRec = QStringLiteral("setObj(\"ContactID\", $5)");
    return b.form();
}

// The sample's tables, from the recipe's CREATE TABLE statements.
void createSampleTables(FormsDatabase &db)
{
    QFile recipe(kSampleDir + QStringLiteral("/sample.sql"));
    // Inside this void helper, ASSERT_TRUE returns from the helper only. The failure is still
    // recorded for the test.
    ASSERT_TRUE(recipe.open(QIODevice::ReadOnly | QIODevice::Text));
    // Products is dropped first, so that a CREATE TABLE [Products] line in the recipe creates it
    // afresh.
    db.run({QStringLiteral("DROP TABLE [Products]")});
    while (!recipe.atEnd()) {
        // Only trimmed lines that start with CREATE TABLE [ are run, one line per statement. Each
        // table must therefore be declared on a single line, and every other kind of statement in
        // the recipe is skipped.
        const QString line = QString::fromUtf8(recipe.readLine()).trimmed();
        if (line.startsWith(QLatin1String("CREATE TABLE [")))
            db.run({line});
    }
}

TEST(SampleFormsTest, RecipeHoldsTheFormsBuiltWithTheModel)
{
    FormsDatabase db;
    createSampleTables(db);
    FormStore store(db.connection());
    // Each form is saved, checked against its table and read back before any export. ASSERT stops
    // the test at the first form the store rejects.
    for (const FormDefinition &form : {contactsCard(), ordersEntry(), ordersOfContact()}) {
        ASSERT_TRUE(store.save(form)) << store.lastError().toStdString();
        // Every bound field is a field of the form's table, and every SQL opens.
        const QString table = form.recordSource.mid(7);
        const QStringList fields = db.columns(table);
        for (const FormObjectDef &def : form.objects) {
            if (def.isBound()) {
                EXPECT_TRUE(fields.contains(def.boundField)) << def.boundField.toStdString();
            }
            if (def.source.isSql) {
                // Only SQL-sourced objects, the product combos here, are opened. A statement that
                // fails to open fails this expectation without stopping the loop.
                EXPECT_TRUE(Recordset(&db.connection()).openQuietly(def.source.text));
            }
        }
        FormDefinition loaded;
        ASSERT_TRUE(store.load(form.name, loaded));
        // The round trip must give back an equal definition, so every property the builder set
        // must survive a save and a load.
        EXPECT_EQ(loaded, form);
    }

    // The export goes to a temporary directory that is removed when dir goes out of scope, so the
    // sample file is written only in write mode.
    QTemporaryDir dir;
    const QString exported = dir.filePath(QStringLiteral("forms.dfr"));
    ScriptedDialogService dialogs;
    // Scripts one answer for a message box shown during the export.
    dialogs.answerMessage();
    // All three forms are exported by name into one file.
    ASSERT_TRUE(ExchangeExporter(db.connection(), ExchangeFile::Kind::Forms)
                    .run(exported, {QStringLiteral("Contacts card"), QStringLiteral("Orders entry"),
                                    QStringLiteral("Orders of contact")}));
    QFile made(exported);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    const QByteArray bytes = made.readAll();

    QFile recipe(kSampleDir + QStringLiteral("/forms.dfr"));
    if (qEnvironmentVariableIsSet("DORVANE_WRITE_SAMPLE_FORMS")) {
        ASSERT_TRUE(recipe.open(QIODevice::WriteOnly | QIODevice::Truncate));
        recipe.write(bytes);
        // In write mode, the new export replaces the recipe and the test returns before comparing.
        return;
    }
    ASSERT_TRUE(recipe.open(QIODevice::ReadOnly)) << "run with DORVANE_WRITE_SAMPLE_FORMS=1 to write it";
    // The comparison is byte for byte, so a change of a single colour or pixel in a form above
    // changes the expected file.
    EXPECT_TRUE(recipe.readAll() == bytes) << "data/sample/forms.dfr differs from the forms built here";
}

} // namespace
