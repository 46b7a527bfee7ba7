/*
 * Checks FormPackedText, which packs per-kind object settings into the text columns of a form row
 * and reads them back. It covers object names, the tag format of text-like objects, picture tags
 * and path modes, combo and list sources, key events, validation and design sizes. Items are
 * joined with CRLF, and values that may hold line breaks are closed off by fixed separators or a
 * terminator. Readers get current texts, older shorter layouts and damaged ones, and each must
 * keep the defaults it started from for any item it cannot read. The last test writes what was
 * read and reads it again, expecting the same definition.
 */
#include "FormPackedText.h"
#include "FormsPrint.h"

#include <gtest/gtest.h>

namespace {

using Align = FormObjectDef::Alignment;

// The terminator that ends a tag-format default value, which may itself contain line breaks.
const QString kTerm = QStringLiteral("//D|//B//|A\r\n+\r\n");

TEST(FormPackedTextTest, ObjectNameTextSortsBySaveOrder)
{
    // Layout: a leading CRLF, the index padded to six digits, the object name, the form name and a
    // closing 0.
    EXPECT_EQ(FormPackedText::objectNameText(0, QStringLiteral("Text1"), QStringLiteral("Clients")),
              QStringLiteral("\r\n000000\r\nText1\r\nClients\r\n0"));
    // Index 123 pads to 000123 under the same layout.
    EXPECT_EQ(FormPackedText::objectNameText(123, QStringLiteral("B"), QStringLiteral("F")),
              QStringLiteral("\r\n000123\r\nB\r\nF\r\n0"));
    // Zero-padded indexes sort as numbers do.
    EXPECT_LT(FormPackedText::objectNameText(9, QStringLiteral("z"), QStringLiteral("F")),
              FormPackedText::objectNameText(10, QStringLiteral("a"), QStringLiteral("F")));
}

TEST(FormPackedTextTest, ReadsObjectNames)
{
    struct Case {
        QString text;
        QString name;
    };
    // Only the name item counts. A text without the leading CRLF is an older row and is taken
    // whole as the name. A text that has the CRLF but stops before the name gives an empty name.
    const QList<Case> cases = {
        {QStringLiteral("\r\n000004\r\nCity\r\nClients\r\n0"), QStringLiteral("City")},
        // Older rows hold the name alone.
        {QStringLiteral("City"), QStringLiteral("City")},
        {QString(), QString()},
        // Cut short: no name item.
        {QStringLiteral("\r\n000004"), QString()},
        {QStringLiteral("\r"), QString()},
        {QStringLiteral("\r\n000004\r\n"), QString()},
        // Only the form name and the reserved items are missing.
        {QStringLiteral("\r\n000004\r\nCity"), QStringLiteral("City")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormPackedText::objectName(c.text), c.name) << ::testing::PrintToString(c.text);
}

TEST(FormPackedTextTest, WritesTagFormat)
{
    FormObjectDef def = FormObjectDef::withDefaults(FormObjectDef::TextBox);
    def.alignment = Align::Right;
    def.zoomType = FormObjectDef::ZoomText;
    def.defaultValue = QStringLiteral("two\r\nlines");
    // Items in order: a leading CRLF, the alignment letter (R for Right), the zoom number and the
    // default value with its line breaks kept. The terminator follows, then the reserved group in
    // its default shape, then the border flag as 1 or 0.
    EXPECT_EQ(FormPackedText::tagText(def),
              QStringLiteral("\r\nR\r\n1\r\ntwo\r\nlines//D|//B//|A\r\n+\r\nN||F|-1|T\r\n1"));
    // Unset alignment writes an empty alignment line, and an empty default puts the terminator
    // right after the zoom line.
    def.alignment = Align::Unset;
    def.showBorder = false;
    def.defaultValue.clear();
    EXPECT_EQ(FormPackedText::tagText(def), QStringLiteral("\r\n\r\n1\r\n//D|//B//|A\r\n+\r\nN||F|-1|T\r\n0"));
}

// Reading format T: the current layout, the older one without the leading line break,
// and texts cut short or spoilt, starting each time from a text box's defaults.
TEST(FormPackedTextTest, ReadsTagFormat)
{
    struct Case {
        const char *why;
        QString text;
        Align alignment;
        int zoom;
        QString defaultValue;
        bool border;
    };
    // A missing border stays true and a missing or unusable zoom stays 0, both taken from the
    // starting defaults. Zoom is also 0 when it is non-numeric, out of range or too large for an
    // int. An older zoom of 7 reads as 2, and an unknown alignment letter gives Unset. Without a
    // terminator the rest of the text is the default value, and a lone CR serves as the leading
    // break.
    const QList<Case> cases = {
        {"current", QStringLiteral("\r\nC\r\n3\r\nabc") + kTerm + QStringLiteral("N||F|-1|T\r\n0"),
         Align::Center, 3, QStringLiteral("abc"), false},
        {"default with line breaks", QStringLiteral("\r\nL\r\n0\r\na\r\nb\r\n") + kTerm + QStringLiteral("N||F|-1|T\r\n1"),
         Align::Left, 0, QStringLiteral("a\r\nb\r\n"), true},
        {"no alignment style", QStringLiteral("\r\n\r\n2\r\n") + kTerm + QStringLiteral("N||F|-1|T\r\n1"),
         Align::Unset, 2, QString(), true},
        {"older: zoom first", QStringLiteral("1\r\nx") + kTerm + QStringLiteral("N||F|-1|T\r\n0"),
         Align::Unset, 1, QStringLiteral("x"), false},
        {"older: zoom 7 is the date picker", QStringLiteral("7\r\nx") + kTerm, Align::Unset, 2,
         QStringLiteral("x"), true},
        {"older: zoom alone", QStringLiteral("3"), Align::Unset, 3, QString(), true},
        {"border missing", QStringLiteral("\r\nR\r\n1\r\nd") + kTerm + QStringLiteral("N||F|-1|T"),
         Align::Right, 1, QStringLiteral("d"), true},
        {"terminator missing", QStringLiteral("\r\nR\r\n1\r\nrest of it"), Align::Right, 1,
         QStringLiteral("rest of it"), true},
        {"cut after the alignment", QStringLiteral("\r\nC"), Align::Center, 0, QString(), true},
        {"zoom not a number", QStringLiteral("\r\nC\r\nzz\r\nd") + kTerm, Align::Center, 0, QStringLiteral("d"), true},
        {"zoom out of range", QStringLiteral("\r\nC\r\n9\r\nd") + kTerm, Align::Center, 0, QStringLiteral("d"), true},
        {"huge zoom", QStringLiteral("\r\nC\r\n99999999999999999999\r\nd") + kTerm, Align::Center, 0,
         QStringLiteral("d"), true},
        {"unknown letter", QStringLiteral("\r\nQ\r\n1\r\n") + kTerm + QStringLiteral("x\r\n0"), Align::Unset, 1,
         QString(), false},
        {"lone carriage return", QStringLiteral("\rC\r\n1"), Align::Center, 1, QString(), true},
        {"empty", QString(), Align::Unset, 0, QString(), true},
        {"stray text", QStringLiteral("\x01\x02|||\r"), Align::Unset, 0, QString(), true},
    };
    for (const Case &c : cases) {
        // A fresh definition per case keeps one case's values from masking another's.
        FormObjectDef def = FormObjectDef::withDefaults(FormObjectDef::TextBox);
        FormPackedText::readTag(c.text, def);
        EXPECT_EQ(def.alignment, c.alignment) << c.why;
        EXPECT_EQ(def.zoomType, c.zoom) << c.why;
        EXPECT_EQ(def.defaultValue, c.defaultValue) << c.why;
        EXPECT_EQ(def.showBorder, c.border) << c.why;
    }
}

TEST(FormPackedTextTest, ReadsTheReservedGroupOfTagFormat)
{
    FormObjectDef def = FormObjectDef::withDefaults(FormObjectDef::Label);
    // After the terminator the reserved group holds five '|'-separated items: two texts, a T/F
    // flag, a number and another flag. The border line after it is not checked here.
    FormPackedText::readTag(QStringLiteral("\r\nL\r\n0\r\n") + kTerm + QStringLiteral("X|y|T|7|F\r\n0"), def);
    EXPECT_EQ(def.reserved.text1, QStringLiteral("X"));
    EXPECT_EQ(def.reserved.text2, QStringLiteral("y"));
    EXPECT_TRUE(def.reserved.flag1);
    EXPECT_EQ(def.reserved.number, 7);
    EXPECT_FALSE(def.reserved.flag2);
}

TEST(FormPackedTextTest, PictureFormats)
{
    FormObjectDef def = FormObjectDef::withDefaults(FormObjectDef::Picture);
    def.picturePath = QStringLiteral("/pics/a.png");
    def.showBorder = false;
    def.setPathMode = FormObjectDef::SetPathTapBottomLeft;
    def.storeRelativePath = true;
    // The picture tag is path, border and stretch on three lines: border false gives 0 and the
    // default stretch gives 1. The path-mode text is the mode number, here SetPathTapBottomLeft as
    // 5, then T or F for relative storage.
    EXPECT_EQ(FormPackedText::pictureTagText(def), QStringLiteral("/pics/a.png\r\n0\r\n1"));
    EXPECT_EQ(FormPackedText::pathModeText(def), QStringLiteral("5\r\nT"));

    struct Case {
        QString tag;
        QString path;
        bool border;
        bool stretch;
    };
    // Items missing at the end keep the picture defaults, border and stretch true. A path with a
    // line break survives when border and stretch follow it. Flag lines other than 1, such as yes
    // or 2, read as false.
    const QList<Case> tags = {
        {QStringLiteral("p.bmp\r\n1\r\n0"), QStringLiteral("p.bmp"), true, false},
        {QStringLiteral("p.bmp\r\n0"), QStringLiteral("p.bmp"), false, true},
        {QStringLiteral("p.bmp"), QStringLiteral("p.bmp"), true, true},
        {QString(), QString(), true, true},
        {QStringLiteral("a\r\nb.bmp\r\n0\r\n0"), QStringLiteral("a\r\nb.bmp"), false, false},
        {QStringLiteral("p\r\nyes\r\n2"), QStringLiteral("p"), false, false},
    };
    for (const Case &c : tags) {
        FormObjectDef read = FormObjectDef::withDefaults(FormObjectDef::Picture);
        FormPackedText::readPictureTag(c.tag, read);
        EXPECT_EQ(read.picturePath, c.path) << ::testing::PrintToString(c.tag);
        EXPECT_EQ(read.showBorder, c.border) << ::testing::PrintToString(c.tag);
        EXPECT_EQ(read.stretchImage, c.stretch) << ::testing::PrintToString(c.tag);
    }

    struct ModeCase {
        QString text;
        int mode;
        bool relative;
    };
    // Modes 7, -1 and x fall back to 0 while 6 is kept. Without a second line the relative flag
    // reads false.
    const QList<ModeCase> modes = {
        {QStringLiteral("6\r\nT"), 6, true}, {QStringLiteral("1\r\nF"), 1, false},
        {QStringLiteral("7\r\nT"), 0, true}, {QStringLiteral("-1\r\nT"), 0, true},
        {QStringLiteral("x\r\nT"), 0, true}, {QStringLiteral("3"), 3, false},
        {QString(), 0, false},
    };
    for (const ModeCase &c : modes) {
        FormObjectDef read = FormObjectDef::withDefaults(FormObjectDef::Picture);
        FormPackedText::readPathMode(c.text, read);
        EXPECT_EQ(read.setPathMode, c.mode) << ::testing::PrintToString(c.text);
        EXPECT_EQ(read.storeRelativePath, c.relative) << ::testing::PrintToString(c.text);
    }
}

TEST(FormPackedTextTest, WritesComboFormat)
{
    FormObjectDef def = FormObjectDef::withDefaults(FormObjectDef::ComboBox);
    def.source = FormObjectDef::Source::sql(QStringLiteral("SELECT [Code] FROM [Products]"));
    def.autoExpand = true;
    def.valueColumn = 1;
    def.visibleColumn = 0;
    def.restrictInput = FormObjectDef::ListSelectOnly;
    // The SQL source is written behind a <<SQL: prefix, followed by the separator line and five
    // items: autoExpand as T or F, valueColumn, uniqueOnly, visibleColumn, and restrictInput (here
    // ListSelectOnly as 2).
    EXPECT_EQ(FormPackedText::comboTagText(def),
              QStringLiteral("<<SQL:SELECT [Code] FROM [Products]\r\n|/\\|\r\nT\r\n1\r\nF\r\n0\r\n2"));
    def.source = FormObjectDef::Source::custom({QStringLiteral("a"), QStringLiteral("b")});
    def.autoExpand = false;
    def.uniqueOnly = true;
    // Custom values take the statement's place one per line; the items after the separator keep
    // their order.
    EXPECT_EQ(FormPackedText::comboTagText(def),
              QStringLiteral("a\r\nb\r\n|/\\|\r\nF\r\n1\r\nT\r\n0\r\n2"));
}

TEST(FormPackedTextTest, ReadsComboFormat)
{
    const QString sep = QStringLiteral("\r\n|/\\|\r\n");
    struct Case {
        const char *why;
        QString text;
        bool isSql;
        QString source;
        bool autoExpand;
        int valueColumn;
        bool unique;
        int visibleColumn;
        int restrict;
        int extraHeight;
    };
    // Each case reads into a 50 by 20 combo box. The text splits at the last separator, so one
    // inside the values stays there; with no separator the whole text is the values. Non-numeric
    // columns, or ones outside int such as 4294967296, read as -1, and a restrict of 9 reads as 0.
    // An older text ending after uniqueOnly leaves visibleColumn equal to valueColumn and grows
    // the box by 100.
    const QList<Case> cases = {
        {"sql", QStringLiteral("<<SQL:SELECT 1") + sep + QStringLiteral("T\r\n2\r\nT\r\n1\r\n1"), true,
         QStringLiteral("SELECT 1"), true, 2, true, 1, 1, 0},
        {"custom values", QStringLiteral("x\r\ny") + sep + QStringLiteral("F\r\n-1\r\nF\r\n-1\r\n0"), false,
         QStringLiteral("x\r\ny"), false, -1, false, -1, 0, 0},
        {"bare prefix is an empty statement", QStringLiteral("<<SQL:") + sep + QStringLiteral("F\r\n0\r\nF\r\n0\r\n0"),
         true, QString(), false, 0, false, 0, 0, 0},
        {"prefix cut short is a value", QStringLiteral("<<SQL") + sep + QStringLiteral("F\r\n0\r\nF\r\n0\r\n0"),
         false, QStringLiteral("<<SQL"), false, 0, false, 0, 0, 0},
        {"older: ends after unique only", QStringLiteral("a") + sep + QStringLiteral("T\r\n3\r\nT"), false,
         QStringLiteral("a"), true, 3, true, 3, 0, 100},
        {"value column not a number", QStringLiteral("a") + sep + QStringLiteral("F\r\nxx\r\nF\r\n2\r\n1"), false,
         QStringLiteral("a"), false, -1, false, 2, 1, 0},
        {"restrict out of range", QStringLiteral("a") + sep + QStringLiteral("F\r\n0\r\nF\r\n0\r\n9"), false,
         QStringLiteral("a"), false, 0, false, 0, 0, 0},
        {"huge numbers", QStringLiteral("a") + sep + QStringLiteral("F\r\n4294967296\r\nF\r\n-99999999999\r\n1"),
         false, QStringLiteral("a"), false, -1, false, -1, 1, 0},
        {"no separator", QStringLiteral("just values"), false, QStringLiteral("just values"), false, -1, false,
         -1, 0, 0},
        {"separator inside the values", QStringLiteral("a") + sep + QStringLiteral("b") + sep
             + QStringLiteral("T\r\n1\r\nF\r\n1\r\n2"),
         false, QStringLiteral("a") + sep + QStringLiteral("b"), true, 1, false, 1, 2, 0},
        {"empty", QString(), false, QString(), false, -1, false, -1, 0, 0},
    };
    for (const Case &c : cases) {
        FormObjectDef def = FormObjectDef::withDefaults(FormObjectDef::ComboBox);
        def.rect = QRect(0, 0, 50, 20);
        FormPackedText::readComboTag(c.text, def);
        EXPECT_EQ(def.source.isSql, c.isSql) << c.why;
        EXPECT_EQ(def.source.text, c.source) << c.why;
        EXPECT_EQ(def.autoExpand, c.autoExpand) << c.why;
        EXPECT_EQ(def.valueColumn, c.valueColumn) << c.why;
        EXPECT_EQ(def.uniqueOnly, c.unique) << c.why;
        EXPECT_EQ(def.visibleColumn, c.visibleColumn) << c.why;
        EXPECT_EQ(def.restrictInput, c.restrict) << c.why;
        // Expected height is 20 plus the growth: 120 for the older layout, 20 for every other
        // case.
        EXPECT_EQ(def.rect.height(), 20 + c.extraHeight) << c.why;
    }
}

TEST(FormPackedTextTest, ListFormat)
{
    FormObjectDef def = FormObjectDef::withDefaults(FormObjectDef::ListBox);
    def.source = FormObjectDef::Source::custom({QStringLiteral("a"), QStringLiteral("b")});
    def.backColour = 0xFFFFFF;
    // Custom values are a V line, the separator and the values, then a backslash-bar marker and
    // the background colour in decimal (0xFFFFFF is 16777215).
    EXPECT_EQ(FormPackedText::listSourceText(def), QStringLiteral("V\r\n|/\\|\r\na\r\nb\\|\r\n16777215"));
    def.source = FormObjectDef::Source::sql(QStringLiteral("SELECT * FROM T"));
    def.backColour = 255;
    // An SQL source is written bare, with no V line or separator, so a text that does not start
    // that way reads as SQL.
    EXPECT_EQ(FormPackedText::listSourceText(def), QStringLiteral("SELECT * FROM T\\|\r\n255"));

    struct Case {
        QString text;
        bool isSql;
        QString source;
        int colour;
    };
    // Each read starts from colour 0, yet a missing or non-numeric colour gives 0xFFFFFF, so the
    // reader sets that value rather than keeping the field. A text cut inside the separator gives
    // an empty custom source; an empty text gives an empty SQL source.
    const QList<Case> cases = {
        {QStringLiteral("V\r\n|/\\|\r\na\r\nb\\|\r\n16777215"), false, QStringLiteral("a\r\nb"), 0xFFFFFF},
        {QStringLiteral("SELECT 1\\|\r\n255"), true, QStringLiteral("SELECT 1"), 255},
        {QStringLiteral("SELECT 1"), true, QStringLiteral("SELECT 1"), 0xFFFFFF},
        {QStringLiteral("SELECT 1\\|\r\nred"), true, QStringLiteral("SELECT 1"), 0xFFFFFF},
        {QStringLiteral("V\r\n|/"), false, QString(), 0xFFFFFF},
        {QStringLiteral("V\r\n|/\\|\r\n"), false, QString(), 0xFFFFFF},
        {QString(), true, QString(), 0xFFFFFF},
    };
    for (const Case &c : cases) {
        FormObjectDef read = FormObjectDef::withDefaults(FormObjectDef::ListBox);
        read.backColour = 0;
        FormPackedText::readListSource(c.text, read);
        EXPECT_EQ(read.source.isSql, c.isSql) << ::testing::PrintToString(c.text);
        EXPECT_EQ(read.source.text, c.source) << ::testing::PrintToString(c.text);
        EXPECT_EQ(read.backColour, c.colour) << ::testing::PrintToString(c.text);
    }
}

TEST(FormPackedTextTest, KeyEventsInTheirStoredOrder)
{
    FormDefinition::Events events;
    events.onKeyUp = QStringLiteral("up");
    events.onKeyDown = QStringLiteral("down");
    events.onKeyLeft = QStringLiteral("left");
    events.onKeyRight = QStringLiteral("right");
    events.onKeyPress = QStringLiteral("press");
    const QString sep = QStringLiteral("{|\r\nfuncSpace()\r\n|}");
    const QString text = FormPackedText::keyEventsText(events);
    // Stored order is up, down, right, left, press: right comes before left, whatever order the
    // fields are set in.
    EXPECT_EQ(text, QStringLiteral("up") + sep + QStringLiteral("down") + sep + QStringLiteral("right") + sep
                        + QStringLiteral("left") + sep + QStringLiteral("press"));

    FormDefinition::Events read;
    FormPackedText::readKeyEvents(text, read);
    EXPECT_EQ(read, events);

    // Older rows with fewer items leave the rest empty.
    read.onKeyPress = QStringLiteral("stale");
    FormPackedText::readKeyEvents(QStringLiteral("u") + sep + QStringLiteral("d"), read);
    EXPECT_EQ(read.onKeyUp, QStringLiteral("u"));
    EXPECT_EQ(read.onKeyDown, QStringLiteral("d"));
    EXPECT_EQ(read.onKeyRight, QString());
    EXPECT_EQ(read.onKeyPress, QString());
    // A separator typed into the last event stays in it.
    FormPackedText::readKeyEvents(QStringList(6, QStringLiteral("k")).join(sep), read);
    // Six items are joined. The first four fill up, down, right and left, and press takes the
    // fifth and sixth with the separator between them.
    EXPECT_EQ(read.onKeyPress, QStringLiteral("k") + sep + QStringLiteral("k"));
}

TEST(FormPackedTextTest, ValidationAndDesignSize)
{
    // With an empty rule and message only the separator remains.
    EXPECT_EQ(FormPackedText::validationText(QString(), QString()), QStringLiteral("{|*\r\n*|}"));
    QString rule, message;
    FormPackedText::readValidation(QStringLiteral("r{|*\r\n*|}m"), rule, message);
    EXPECT_EQ(rule, QStringLiteral("r"));
    EXPECT_EQ(message, QStringLiteral("m"));

    // Client width and height, then screen width and height, joined by X; empty sizes write as
    // zeros.
    EXPECT_EQ(FormPackedText::designSizeText(QSize(240, 268), QSize(240, 320)), QStringLiteral("240X268X240X320"));
    EXPECT_EQ(FormPackedText::designSizeText(QSize(), QSize()), QStringLiteral("0X0X0X0"));
    struct Case {
        QString text;
        QSize client;
        QSize screen;
    };
    const QSize nowClient(800, 600), nowScreen(1920, 1080);
    // Every case starts from the current sizes, 800x600 and 1920x1080. A client height of 0
    // becomes the current 600 while the width is kept, and with only two numbers the screen stays
    // current. One bad number, such as -5 or a 9999999999 beyond int, leaves the client current
    // while a good screen pair is still read.
    const QList<Case> cases = {
        {QStringLiteral("240X268X240X320"), QSize(240, 268), QSize(240, 320)},
        {QStringLiteral("240X0X240X320"), QSize(240, 600), QSize(240, 320)},
        {QStringLiteral("240X268"), QSize(240, 268), nowScreen},
        {QStringLiteral("aXbXcXd"), nowClient, nowScreen},
        {QStringLiteral("-5X9999999999X1X1"), nowClient, QSize(1, 1)},
        {QString(), nowClient, nowScreen},
    };
    for (const Case &c : cases) {
        QSize client = nowClient, screen = nowScreen;
        FormPackedText::readDesignSize(c.text, client, screen);
        EXPECT_EQ(client, c.client) << c.text.toStdString();
        EXPECT_EQ(screen, c.screen) << c.text.toStdString();
    }
}

// Whatever a reader makes of a text, writing it and reading it again gives the same.
TEST(FormPackedTextTest, WritingWhatWasReadReadsTheSame)
{
    // Texts aimed at each reader's odd paths: empty, a bare line break and an older zoom-first
    // tag. The rest are combo and list texts with separators, and repeated separators and
    // terminators.
    const QStringList texts = {
        QString(), QStringLiteral("\r\n"), QStringLiteral("\r\nR\r\n2\r\na\r\nb") + kTerm + QStringLiteral("x|y\r\n1"),
        QStringLiteral("7\r\nq"), QStringLiteral("<<SQL:S\r\n|/\\|\r\nT\r\n1\r\nT"),
        QStringLiteral("V\r\n|/\\|\r\nv\\|\r\nw\\|\r\n12"), QStringLiteral("a\r\nb\r\nc\r\nd"),
        QStringLiteral("|/\\|\r\n\r\n|/\\|\r\n"), QStringLiteral("//D|//B//|A\r\n+\r\n//D|"),
    };
    for (const QString &text : texts) {
        // Every reader runs on every text for every kind, so each must cope with text meant for
        // the others.
        for (int k = 0; k < FormObjectDef::kKindCount; ++k) {
            FormObjectDef once = FormObjectDef::withDefaults(FormObjectDef::Kind(k));
            FormPackedText::readTag(text, once);
            FormPackedText::readPictureTag(text, once);
            FormPackedText::readPathMode(text, once);
            FormPackedText::readComboTag(text, once);
            FormPackedText::readListSource(text, once);
            FormObjectDef twice = FormObjectDef::withDefaults(FormObjectDef::Kind(k));
            // Reading an older-looking combo text may have grown once's height by 100, while the
            // written combo text is current and adds nothing, so the rect is carried over for the
            // comparison to hold.
            twice.rect = once.rect;
            FormPackedText::readTag(FormPackedText::tagText(once), twice);
            FormPackedText::readPictureTag(FormPackedText::pictureTagText(once), twice);
            FormPackedText::readPathMode(FormPackedText::pathModeText(once), twice);
            FormPackedText::readComboTag(FormPackedText::comboTagText(once), twice);
            // The list source last: it sets the background colour the others leave alone.
            twice.source = once.source;
            FormPackedText::readListSource(FormPackedText::listSourceText(once), twice);
            EXPECT_EQ(twice, once) << ::testing::PrintToString(text);
        }
    }
}

} // namespace
