/*
 * Covers the stored code-editor font text. It is four letters for bold, italic, underline and
 * strike-out, taken as T or F in either case, followed by the point size, a dash and the face
 * name. Broken parts fall back one by one, to 9 points and to Tahoma when the text is empty. The
 * last test clears the stored value so it starts from the default.
 */
#include "CodeEditorFont.h"
#include "SettingsKey.h"

#include <QSettings>

#include <gtest/gtest.h>

TEST(CodeEditorFont, FlagsSizeAndFaceAreReadAndWrittenInTheStoredPattern)
{
    const struct {
        const char *text;
        bool bold, italic, underline, strikeOut;
        int size;
        const char *face;
    } cases[] = {
        {"FFFF9-Tahoma", false, false, false, false, 9, "Tahoma"},
        {"TFTF12-DejaVu Sans Mono", true, false, true, false, 12, "DejaVu Sans Mono"},
        {"ftft10-Courier", false, true, false, true, 10, "Courier"},
    };
    for (const auto &c : cases) {
        const QFont font = CodeEditorFont::parse(QLatin1String(c.text));
        EXPECT_EQ(font.bold(), c.bold) << c.text;
        EXPECT_EQ(font.italic(), c.italic) << c.text;
        EXPECT_EQ(font.underline(), c.underline) << c.text;
        EXPECT_EQ(font.strikeOut(), c.strikeOut) << c.text;
        EXPECT_EQ(font.pointSize(), c.size) << c.text;
        EXPECT_EQ(font.family(), QLatin1String(c.face)) << c.text;
    }
    QFont font(QStringLiteral("Courier"), 11);
    font.setItalic(true);
    // Only the italic flag is set, so the formatted text reads FTFF11-Courier.
    EXPECT_EQ(CodeEditorFont::format(font), "FTFF11-Courier");
}

TEST(CodeEditorFont, ABrokenSettingFallsBackPartByPart)
{
    // An unreadable size keeps the parsed flags and face but falls back to 9 points.
    const QFont noSize = CodeEditorFont::parse(QStringLiteral("TFFFx-Courier"));
    EXPECT_TRUE(noSize.bold());
    EXPECT_EQ(noSize.pointSize(), 9);
    EXPECT_EQ(noSize.family(), "Courier");
    const QFont empty = CodeEditorFont::parse(QString());
    EXPECT_EQ(empty.pointSize(), 9);
    EXPECT_EQ(empty.family(), "Tahoma");
    EXPECT_FALSE(empty.bold());
}

TEST(CodeEditorFont, TheSettingStartsAtItsDefaultAndKeepsAChoice)
{
    // The stored value is removed first, so stored() must return the 9-point default and write
    // FFFF9-Tahoma itself.
    QSettings(QStringLiteral("Marrowfen"), QStringLiteral("Dorvane")).remove(QStringLiteral("FormView/CodeEditorFont"));
    SettingsKey key(QStringLiteral("FormView"));
    EXPECT_EQ(CodeEditorFont::stored().pointSize(), 9);
    EXPECT_EQ(key.readString(QStringLiteral("CodeEditorFont")), "FFFF9-Tahoma");
    QFont font(QStringLiteral("Courier"), 14);
    font.setBold(true);
    CodeEditorFont::store(font);
    EXPECT_EQ(key.readString(QStringLiteral("CodeEditorFont")), "TFFF14-Courier");
}
