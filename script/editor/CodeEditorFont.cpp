/*
 * Converts the editor font to and from a one-line setting text, and reads or writes that text
 * under the FormView group. stored() parses the saved text, or kDefault when none is saved;
 * store() writes what format() produces.
 */
#include "CodeEditorFont.h"

#include "SettingsKey.h"

namespace {
const QString kSetting = QStringLiteral("CodeEditorFont");
const QString kGroup = QStringLiteral("FormView");
constexpr int kDefaultSize = 9;
const QString kDefaultFace = QStringLiteral("Tahoma");
} // namespace

const QString CodeEditorFont::kDefault = QStringLiteral("FFFF9-Tahoma");

QFont CodeEditorFont::parse(const QString &text)
{
    // Starting from the defaults means any part that cannot be read keeps its default.
    QFont font(kDefaultFace, kDefaultSize);
    // A code editor wants even columns when the face is missing on this machine.
    font.setStyleHint(QFont::Monospace);
    // A flag is on only for "T" or "t" at its position; a text too short to reach it reads as off.
    const auto flag = [&text](int i) { return text.size() > i && text.at(i).toUpper() == QLatin1Char('T'); };
    font.setBold(flag(0));
    font.setItalic(flag(1));
    font.setUnderline(flag(2));
    font.setStrikeOut(flag(3));
    // The search starts after the four flags, so the size runs from index 4 to the first dash.
    const int dash = text.indexOf(QLatin1Char('-'), 4);
    // For example, "TFFF12-Courier New" gives bold, size "12" and face "Courier New"; "FFFF" with
    // no dash gives size text "" and keeps 9 Tahoma.
    const QString sizeText = text.mid(4, dash < 0 ? -1 : dash - 4);
    bool ok = false;
    const int size = sizeText.toInt(&ok);
    // A size that is not a number, or lies outside 1 to 200, keeps 9.
    if (ok && size > 0 && size <= 200)
        font.setPointSize(size);
    // An empty or blank face name after the dash keeps Tahoma.
    if (dash >= 0 && !text.mid(dash + 1).trimmed().isEmpty())
        font.setFamily(text.mid(dash + 1).trimmed());
    return font;
}

QString CodeEditorFont::format(const QFont &font)
{
    const auto flag = [](bool on) { return on ? QLatin1Char('T') : QLatin1Char('F'); };
    // A pixel-sized font reports a point size of -1, so the rounded fractional size is used, and 9
    // is written if that too is not positive.
    const int size = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    return QStringLiteral("%1%2%3%4%5-%6")
        .arg(flag(font.bold()))
        .arg(flag(font.italic()))
        .arg(flag(font.underline()))
        .arg(flag(font.strikeOut()))
        .arg(size > 0 ? size : kDefaultSize)
        .arg(font.family());
}

QFont CodeEditorFont::stored()
{
    SettingsKey key(kGroup);
    return parse(key.readString(kSetting, kDefault));
}

void CodeEditorFont::store(const QFont &font)
{
    SettingsKey key(kGroup);
    key.writeString(kSetting, format(font));
}
