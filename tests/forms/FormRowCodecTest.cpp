/*
 * Checks FormRowCodec, which turns a FormObjectDef or a FormDefinition into a FormObjectRow of
 * database columns and back. Positions and sizes are stored at 15 units per whole pixel, scaled by
 * a factor. Kind-specific settings go through the FormPackedText formats into the tag columns. The
 * form's own properties go to an fprop row that reuses object columns. Tests cover the units, the
 * columns each kind writes, defaults for empty columns, rows of unknown type, stray values and
 * round trips.
 */
#include "FormPackedText.h"
#include "FormRowCodec.h"
#include "FormsPrint.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using Row = FormObjectRow;
using Kind = FormObjectDef::Kind;

// The smallest row readObject accepts: a form name and the kind code, with every other column
// null.
Row rowOfKind(Kind kind)
{
    Row row;
    row.setText(Row::FName, QStringLiteral("F"));
    row.setText(Row::ObjType, FormObjectDef::kindCode(kind));
    return row;
}

// Collects the non-null columns so a test can compare what writeObject filled with an expected
// set.
QSet<Row::Column> writtenColumns(const Row &row)
{
    QSet<Row::Column> columns;
    for (int c = 0; c < Row::ColumnCount; ++c)
        if (!row.isNull(Row::Column(c)))
            columns.insert(Row::Column(c));
    return columns;
}

TEST(FormRowCodecTest, StoredUnitsAreTwipsOfWholePixels)
{
    struct Case {
        int pixels;
        int factor;
        int stored;
    };
    // stored = pixels * 15 / factor, truncated: 51 px at factor 2 gives 765 / 2 = 382, and -3 px
    // gives -45.
    const QList<Case> toStored = {{0, 1, 0}, {1, 1, 15}, {51, 1, 765}, {51, 2, 382}, {-3, 1, -45}};
    for (const Case &c : toStored)
        EXPECT_EQ(FormRowCodec::toStored(c.pixels, c.factor), c.stored) << c.pixels << "/" << c.factor;
    // pixels = (stored / 15) * factor, truncating the division first: 14 gives 0, 29 gives 1 and
    // 764 gives 50. At factor 2, 764 therefore gives 100 rather than 101.
    const QList<Case> toPixels = {{0, 1, 14}, {1, 1, 15}, {1, 1, 29}, {50, 1, 764}, {100, 2, 764}};
    for (const Case &c : toPixels)
        EXPECT_EQ(FormRowCodec::toPixels(c.stored, c.factor), c.pixels) << c.stored << "/" << c.factor;
    // Huge stored values do not overflow.
    EXPECT_EQ(FormRowCodec::toStored(std::numeric_limits<int>::max(), 1), std::numeric_limits<int>::max());
}

TEST(FormRowCodecTest, RectangleIsRebuiltFromPositionAndSize)
{
    Row row = rowOfKind(FormObjectDef::Label);
    row.setInteger(Row::ObjLeft, 150);
    row.setInteger(Row::ObjTop, 300);
    row.setInteger(Row::ObjWidth, 764);
    row.setInteger(Row::ObjHeight, 299);
    FormObjectDef def;
    ASSERT_TRUE(FormRowCodec::readObject(row, def));
    // 150, 300, 764 and 299 divided by 15 give 10, 20, 50 and 19; the fractions are dropped, so
    // 764 and 299 each lose almost a whole pixel.
    EXPECT_EQ(def.rect, QRect(10, 20, 50, 19));
    // The bottom edge is top plus height: 20 + 19.
    EXPECT_EQ(def.bottomEdge(), 39);

    def.rect = QRect(7, 8, 51, 19);
    const Row written = FormRowCodec::writeObject(def, QStringLiteral("F"), 0);
    // 7, 8, 51 and 19 pixels times 15 give 105, 120, 765 and 285.
    EXPECT_EQ(written.integer(Row::ObjLeft), 105);
    EXPECT_EQ(written.integer(Row::ObjTop), 120);
    EXPECT_EQ(written.integer(Row::ObjWidth), 765);
    EXPECT_EQ(written.integer(Row::ObjHeight), 285);
}

// Text and combo boxes keep onChange in ObjOnClick and onClick in ObjEv0; the other
// kinds the other way round. Both directions.
TEST(FormRowCodecTest, ClickAndChangeColumnsPerKind)
{
    for (int k = 0; k < FormObjectDef::kKindCount; ++k) {
        const Kind kind = Kind(k);
        // Only these two kinds keep the two event codes in swapped columns.
        const bool swapped = kind == FormObjectDef::TextBox || kind == FormObjectDef::ComboBox;
        FormObjectDef def = FormObjectDef::withDefaults(kind);
        def.events.onChange = QStringLiteral("x");
        def.events.onClick = QStringLiteral("y");
        const Row row = FormRowCodec::writeObject(def, QStringLiteral("F"), 0);
        EXPECT_EQ(row.text(Row::ObjOnClick), swapped ? QStringLiteral("x") : QStringLiteral("y")) << k;
        EXPECT_EQ(row.text(Row::ObjEv0), swapped ? QStringLiteral("y") : QStringLiteral("x")) << k;

        FormObjectDef read;
        ASSERT_TRUE(FormRowCodec::readObject(row, read));
        EXPECT_EQ(read.events.onChange, QStringLiteral("x")) << k;
        EXPECT_EQ(read.events.onClick, QStringLiteral("y")) << k;
    }
}

// Each kind writes its own columns and leaves the others empty.
TEST(FormRowCodecTest, ColumnsWrittenPerKind)
{
    // Every kind writes these: form and field names, type, geometry, visibility and all event
    // columns, even when the event code is empty.
    const QSet<Row::Column> always = {
        Row::FName, Row::Field, Row::ObjType, Row::ObjTop, Row::ObjLeft, Row::ObjHeight, Row::ObjWidth,
        Row::ObjVis, Row::ObjEvName, Row::ObjOnClick, Row::ObjEv0, Row::ObjOnLoadRecEv,
        Row::ObjOnPreSaveRecEv, Row::ObjOnPostSaveRecEv, Row::ObjOnDblClickEv, Row::ObjOnGotFocus,
        Row::ObjOnLostFocus, Row::ObjValidationRuleTest};
    const QSet<Row::Column> looks = {Row::ObjBGc, Row::ObjFGc, Row::ObjFntNm, Row::ObjFntSz,
                                     Row::ObjFntBl, Row::ObjFntIt, Row::ObjFntUn, Row::ObjFntSt};
    const QSet<Row::Column> caption = {Row::ObjCaption};
    const QSet<Row::Column> locked = {Row::ObjLocked};
    const QSet<Row::Column> tag = {Row::ObjTag};
    const QSet<Row::Column> tag2 = {Row::ObjTag2};
    struct Case {
        Kind kind;
        QSet<Row::Column> extra;
    };
    // Buttons write no ObjLocked and pictures no colours or font. List boxes write neither ObjTag
    // nor ObjLocked. Only combo boxes, pictures and list boxes write ObjTag2, and only labels,
    // check boxes and buttons a caption.
    const QList<Case> cases = {
        {FormObjectDef::TextBox, looks + locked + tag},
        {FormObjectDef::Label, looks + caption + locked + tag},
        {FormObjectDef::CheckBox, looks + caption + locked + tag},
        {FormObjectDef::ComboBox, looks + locked + tag + tag2},
        {FormObjectDef::Button, looks + caption + tag},
        {FormObjectDef::Picture, tag + tag2},
        {FormObjectDef::ListBox, looks + tag2},
        {FormObjectDef::SubForm, looks + locked + tag},
    };
    for (const Case &c : cases) {
        const Row row = FormRowCodec::writeObject(FormObjectDef::withDefaults(c.kind), QStringLiteral("F"), 3);
        EXPECT_EQ(writtenColumns(row), always + c.extra) << FormObjectDef::kindCode(c.kind).toStdString();
        EXPECT_EQ(row.text(Row::ObjType), FormObjectDef::kindCode(c.kind));
        // writeObject got index 3 and a default definition has no name, so the name text holds the
        // padded index, an empty name and the form name F.
        EXPECT_EQ(row.text(Row::ObjEvName), QStringLiteral("\r\n000003\r\n\r\nF\r\n0"));
    }
}

// A row holding nothing but its kind loads with the defaults of the kind.
TEST(FormRowCodecTest, DefaultsOnLoad)
{
    struct Case {
        Kind kind;
        QString boundField;
        bool border;
        int backColour;
    };
    const QString unbound = FormObjectDef::kUnbound;
    // Text boxes and pictures default to a border and list boxes to background 0xFFFFFF. Buttons,
    // list boxes and subforms default to an empty boundField rather than kUnbound.
    const QList<Case> cases = {
        {FormObjectDef::TextBox, unbound, true, 0},  {FormObjectDef::Label, unbound, false, 0},
        {FormObjectDef::CheckBox, unbound, false, 0}, {FormObjectDef::ComboBox, unbound, false, 0},
        {FormObjectDef::Button, QString(), false, 0}, {FormObjectDef::Picture, unbound, true, 0},
        {FormObjectDef::ListBox, QString(), false, 0xFFFFFF}, {FormObjectDef::SubForm, QString(), false, 0},
    };
    for (const Case &c : cases) {
        FormObjectDef def;
        ASSERT_TRUE(FormRowCodec::readObject(rowOfKind(c.kind), def));
        const std::string code = FormObjectDef::kindCode(c.kind).toStdString();
        EXPECT_EQ(def.kind, c.kind) << code;
        EXPECT_EQ(def.boundField, c.boundField) << code;
        EXPECT_EQ(def.showBorder, c.border) << code;
        EXPECT_EQ(def.backColour, c.backColour) << code;
        EXPECT_EQ(def.visible, 1) << code;
        EXPECT_EQ(def.alignment, FormObjectDef::Alignment::Unset) << code;
        EXPECT_EQ(def.zoomType, 0) << code;
        EXPECT_EQ(def.valueColumn, -1) << code;
        EXPECT_EQ(def.visibleColumn, -1) << code;
        EXPECT_TRUE(def.stretchImage) << code;
        EXPECT_EQ(def.name, QString()) << code;
        EXPECT_FALSE(def.isBound()) << code;
    }
}

TEST(FormRowCodecTest, RowsOfUnknownKindsAreSkipped)
{
    // fprop is the code of the form's own row, not an object. A refused row must leave the
    // definition as it was.
    for (const char *code : {"fprop", "TXT", "txt ", "", "grid"}) {
        Row row;
        row.setText(Row::ObjType, QLatin1String(code));
        FormObjectDef def;
        def.name = QStringLiteral("kept");
        EXPECT_FALSE(FormRowCodec::readObject(row, def)) << code;
        EXPECT_EQ(def.name, QStringLiteral("kept"));
    }
}

TEST(FormRowCodecTest, KindSpecificColumns)
{
    // A button is always loaded unlocked; a list box takes its colour from its source.
    Row button = rowOfKind(FormObjectDef::Button);
    // The row's locked flag is set, yet a button is expected to read unlocked; its Field still
    // becomes boundField.
    button.setFlag(Row::ObjLocked, true);
    button.setText(Row::Field, QStringLiteral("Anything"));
    FormObjectDef def;
    ASSERT_TRUE(FormRowCodec::readObject(button, def));
    EXPECT_FALSE(def.locked);
    EXPECT_EQ(def.boundField, QStringLiteral("Anything"));

    Row list = rowOfKind(FormObjectDef::ListBox);
    // For a list box, Field holds the source text with its colour. That 255 wins over the 42 in
    // ObjBGc, boundField stays empty, and ObjTag2 "T" sets uniqueOnly.
    list.setText(Row::Field, QStringLiteral("SELECT 1\\|\r\n255"));
    list.setInteger(Row::ObjBGc, 42);
    list.setText(Row::ObjTag2, QStringLiteral("T"));
    ASSERT_TRUE(FormRowCodec::readObject(list, def));
    EXPECT_EQ(def.backColour, 255);
    EXPECT_EQ(def.boundField, QString());
    EXPECT_EQ(def.source, FormObjectDef::Source::sql(QStringLiteral("SELECT 1")));
    EXPECT_TRUE(def.uniqueOnly);

    Row sub = rowOfKind(FormObjectDef::SubForm);
    sub.setText(Row::Field, QStringLiteral("Inner"));
    ASSERT_TRUE(FormRowCodec::readObject(sub, def));
    EXPECT_EQ(def.subformName, QStringLiteral("Inner"));
    // On writing, the subform name goes back into Field.
    EXPECT_EQ(FormRowCodec::writeObject(def, QStringLiteral("F"), 0).text(Row::Field), QStringLiteral("Inner"));

    // A picture box keeps no colours or font, even when the row has them.
    Row picture = rowOfKind(FormObjectDef::Picture);
    picture.setInteger(Row::ObjBGc, 42);
    picture.setText(Row::ObjFntNm, QStringLiteral("Serif"));
    // ObjTag holds the picture tag (path, border 0, stretch 0) and ObjTag2 the path mode: 2 with
    // T, expected as SetPathDoubleTap with a relative path.
    picture.setText(Row::ObjTag, QStringLiteral("/p.png\r\n0\r\n0"));
    picture.setText(Row::ObjTag2, QStringLiteral("2\r\nT"));
    ASSERT_TRUE(FormRowCodec::readObject(picture, def));
    // The 42 and Serif in the row are not taken.
    EXPECT_EQ(def.backColour, 0);
    EXPECT_EQ(def.font.face, QString());
    EXPECT_EQ(def.picturePath, QStringLiteral("/p.png"));
    EXPECT_FALSE(def.showBorder);
    EXPECT_FALSE(def.stretchImage);
    EXPECT_EQ(def.setPathMode, FormObjectDef::SetPathDoubleTap);
    EXPECT_TRUE(def.storeRelativePath);
}

// The reserved group and the validation rule and text are read and then dropped; they
// are written back in their default shape.
TEST(FormRowCodecTest, ReservedValuesNeverReachTheDefinition)
{
    Row row = rowOfKind(FormObjectDef::TextBox);
    // A tag with an empty alignment line, zoom 0 and default d, then a reserved group of X, Y, T,
    // 5, F and border 1.
    row.setText(Row::ObjTag, QStringLiteral("\r\n\r\n0\r\nd//D|//B//|A\r\n+\r\nX|Y|T|5|F\r\n1"));
    row.setText(Row::ObjValidationRuleTest, QStringLiteral("rule{|*\r\n*|}text"));
    FormObjectDef def;
    ASSERT_TRUE(FormRowCodec::readObject(row, def));
    EXPECT_EQ(def.reserved, FormObjectDef::ReservedGroup());
    EXPECT_EQ(def.validationRule, QString());
    EXPECT_EQ(def.validationText, QString());
    EXPECT_EQ(def.defaultValue, QStringLiteral("d"));
    const Row written = FormRowCodec::writeObject(def, QStringLiteral("F"), 0);
    // Written back, the reserved group takes its default shape while the default value and border
    // are kept.
    EXPECT_EQ(written.text(Row::ObjTag), QStringLiteral("\r\n\r\n0\r\nd//D|//B//|A\r\n+\r\nN||F|-1|T\r\n1"));
    EXPECT_EQ(written.text(Row::ObjValidationRuleTest), QStringLiteral("{|*\r\n*|}"));
}

TEST(FormRowCodecTest, NullAndStrayValuesInNumberColumns)
{
    Row row = rowOfKind(FormObjectDef::Label);
    // Each number column holds something unusable: text, a value beyond int, a large negative, a
    // fraction, null and the text nan. ObjLocked holds the text true.
    row.setValue(Row::ObjLeft, QStringLiteral("abc"));
    row.setValue(Row::ObjTop, qlonglong(1) << 40);
    row.setValue(Row::ObjHeight, qlonglong(-2000000000));
    row.setValue(Row::ObjWidth, 765.9);
    row.setValue(Row::ObjVis, QVariant());
    row.setValue(Row::ObjFntSz, QStringLiteral("nan"));
    row.setValue(Row::ObjLocked, QStringLiteral("true"));
    FormObjectDef def;
    ASSERT_TRUE(FormRowCodec::readObject(row, def));
    // Left "abc" and top 2^40 read as 0, and width 765.9 reads as 51 pixels. Height -2000000000 is
    // limited to -kMaxPixels.
    EXPECT_EQ(def.rect, QRect(0, 0, 51, -FormRowCodec::kMaxPixels));
    // A null ObjVis reads as visible, and the unreadable font size as 0.
    EXPECT_EQ(def.visible, 1);
    EXPECT_EQ(def.font.pointSize, 0);
    EXPECT_TRUE(def.locked);
}

// Everything a definition holds survives writing and reading, for every kind.
TEST(FormRowCodecTest, ObjectsSurviveWritingAndReading)
{
    for (int k = 0; k < FormObjectDef::kKindCount; ++k) {
        const Kind kind = Kind(k);
        FormObjectDef def = FormObjectDef::withDefaults(kind);
        def.name = QStringLiteral("Obj%1").arg(k);
        def.rect = QRect(3, 6, 90, 24);
        def.visible = 0;
        def.events = {QStringLiteral("c"), QStringLiteral("ch"), QStringLiteral("l"), QStringLiteral("pre"),
                      QStringLiteral("post"), QStringLiteral("dbl"), QStringLiteral("got"), QStringLiteral("lost")};
        // Each optional property is set only where the kind has it; writeObject leaves the others
        // out, so setting them would make the comparison fail.
        if (FormObjectDef::hasBoundField(kind))
            def.boundField = QStringLiteral("City");
        if (FormObjectDef::hasCaption(kind))
            def.caption = QStringLiteral("Cap \"q\"");
        if (FormObjectDef::hasLocked(kind))
            def.locked = true;
        if (FormObjectDef::hasTagFormat(kind)) {
            def.alignment = FormObjectDef::Alignment::Center;
            def.zoomType = FormObjectDef::ZoomNone;
            def.defaultValue = QStringLiteral("1\r\n2");
            // Inverting the kind's default border shows the border item is really written and
            // read.
            def.showBorder = !def.showBorder;
        }
        if (FormObjectDef::hasColoursAndFont(kind)) {
            def.backColour = 0x123456;
            def.foreColour = 0x00FF00;
            def.font = {QStringLiteral("Tahoma"), 8.25, true, false, true, true};
        }
        switch (kind) {
        case FormObjectDef::ComboBox:
            def.source = FormObjectDef::Source::sql(QStringLiteral("SELECT [Code], [Name] FROM [Products]"));
            def.autoExpand = true;
            def.valueColumn = 0;
            def.visibleColumn = 1;
            def.restrictInput = FormObjectDef::ListTypeOrSelect;
            def.uniqueOnly = true;
            break;
        case FormObjectDef::ListBox:
            def.source = FormObjectDef::Source::custom({QStringLiteral("a"), QStringLiteral("b")});
            def.uniqueOnly = true;
            break;
        case FormObjectDef::Picture:
            def.picturePath = QStringLiteral("img/logo.png");
            def.stretchImage = false;
            def.setPathMode = FormObjectDef::SetPathTapTopRight;
            def.storeRelativePath = true;
            break;
        case FormObjectDef::SubForm:
            def.subformName = QStringLiteral("Lines");
            break;
        default:
            break;
        }
        FormObjectDef read;
        // The row from writeObject is read straight back, and whole-definition equality covers
        // every field at once.
        ASSERT_TRUE(FormRowCodec::readObject(FormRowCodec::writeObject(def, QStringLiteral("F"), 0), read));
        EXPECT_EQ(read, def) << k;
    }
}

TEST(FormRowCodecTest, ReadsFormProperties)
{
    struct Case {
        const char *why;
        QVariant top;
        bool fntBl;
        QVariant height;
        int bar;
        int maxHeight;
    };
    // ObjTop 1, 2 and 3 give top, bottom and hidden, and any other number gives top. With ObjTop
    // null the bold flag decides: on means top. A max height of 1000 or more is kept, while 999,
    // 500, null or text fall back to 2185.
    const QList<Case> cases = {
        {"at top", qlonglong(1), false, qlonglong(3000), FormDefinition::BarAtTop, 3000},
        {"at bottom", qlonglong(2), false, qlonglong(1000), FormDefinition::BarAtBottom, 1000},
        {"hidden", qlonglong(3), false, QVariant(), FormDefinition::BarHidden, 2185},
        {"other values show it at the top", qlonglong(7), false, qlonglong(999), FormDefinition::BarAtTop, 2185},
        {"older form, bold flag off", QVariant(), false, qlonglong(500), FormDefinition::BarHidden, 2185},
        {"older form, bold flag on", QVariant(), true, QStringLiteral("x"), FormDefinition::BarAtTop, 2185},
    };
    for (const Case &c : cases) {
        Row row;
        row.setValue(Row::ObjTop, c.top);
        row.setFlag(Row::ObjFntBl, c.fntBl);
        row.setValue(Row::ObjHeight, c.height);
        FormDefinition form;
        FormRowCodec::readFormProperties(row, form);
        EXPECT_EQ(form.positionBar, c.bar) << c.why;
        EXPECT_EQ(form.maxHeight, c.maxHeight) << c.why;
    }

    // A factor of 2 doubles the stored max height and halves it again on save.
    Row row;
    row.setInteger(Row::ObjHeight, 1500);
    FormDefinition form;
    // At factor 2, a stored 1500 falls back to the default doubled, while 2500 reads as 5000 and
    // writes back as 2500.
    FormRowCodec::readFormProperties(row, form, 2);
    EXPECT_EQ(form.maxHeight, 2185 * 2);
    row.setInteger(Row::ObjHeight, 2500);
    FormRowCodec::readFormProperties(row, form, 2);
    EXPECT_EQ(form.maxHeight, 5000);
    EXPECT_EQ(FormRowCodec::writeFormProperties(form, 2).integer(Row::ObjHeight), 2500);
}

TEST(FormRowCodecTest, WritesFormPropertiesToTheirColumns)
{
    FormDefinition form;
    form.name = QStringLiteral("Orders");
    form.events = {QStringLiteral("load"), QStringLiteral("pre"), QStringLiteral("post"), QStringLiteral("del"),
                   QStringLiteral("init"), QStringLiteral("close"), QStringLiteral("up"), QStringLiteral("down"),
                   QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("press")};
    form.positionBar = FormDefinition::BarAtBottom;
    form.showFormDesign = true;
    form.allowClose = true;
    form.maxHeight = 4000;
    form.stretch = FormDefinition::StretchHorizontally;
    form.designClientSize = QSize(240, 268);
    form.designScreenSize = QSize(240, 320);
    // The form row reuses object columns: form event code goes into caption and event columns, and
    // the packed key events into ObjOnDblClickEv. The design sizes go into ObjTag, while Field and
    // ObjFntBl stay null.
    const Row row = FormRowCodec::writeFormProperties(form);
    EXPECT_EQ(row.text(Row::FName), QStringLiteral("Orders"));
    EXPECT_EQ(row.text(Row::ObjType), QStringLiteral("fprop"));
    EXPECT_EQ(row.text(Row::ObjCaption), QStringLiteral("load"));
    EXPECT_EQ(row.text(Row::ObjEvName), QStringLiteral("pre"));
    EXPECT_EQ(row.text(Row::ObjOnClick), QStringLiteral("post"));
    EXPECT_EQ(row.text(Row::ObjEv0), QStringLiteral("del"));
    EXPECT_EQ(row.text(Row::ObjOnLoadRecEv), QStringLiteral("init"));
    EXPECT_EQ(row.text(Row::ObjValidationRuleTest), QStringLiteral("close"));
    EXPECT_EQ(row.text(Row::ObjOnDblClickEv), FormPackedText::keyEventsText(form.events));
    // BarAtBottom is written as 2, the value read back as bottom above.
    EXPECT_EQ(row.text(Row::ObjTop), QStringLiteral("2"));
    EXPECT_EQ(row.text(Row::ObjLeft), QStringLiteral("1"));
    EXPECT_EQ(row.value(Row::ObjFntIt), QVariant(qlonglong(-1)));
    EXPECT_EQ(row.text(Row::ObjHeight), QStringLiteral("4000"));
    EXPECT_EQ(row.text(Row::ObjWidth), QStringLiteral("1"));
    EXPECT_EQ(row.text(Row::ObjTag), QStringLiteral("240X268X240X320"));
    EXPECT_TRUE(row.isNull(Row::ObjFntBl));
    EXPECT_TRUE(row.isNull(Row::Field));

    FormDefinition read;
    FormRowCodec::readFormProperties(row, read);
    // The name is copied over so the comparison covers only what readFormProperties is expected to
    // restore from the row.
    read.name = form.name;
    EXPECT_EQ(read, form);
}

} // namespace
