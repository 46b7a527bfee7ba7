/*
 * Helpers for the stored description of a form object. They cover the mapping between each Kind
 * and its short code and display name, the packing of colours into an int, which properties each
 * kind has, and comparison of definitions. Fonts are applied over a widget's current font. Custom
 * list sources are stored as one text with one value per line.
 */
#include "FormObjectDef.h"

#include <QRegularExpression>

const QString FormObjectDef::kUnbound = QStringLiteral("<[unbound]>");

namespace {

// Both tables are indexed by Kind, so their order must follow the enum; validKind() keeps lookups
// inside them.
const char *const kCodes[FormObjectDef::kKindCount] = {"txt", "lbl", "chk", "dwn",
                                                       "btn", "pic", "lsv", "sub"};
const char *const kNames[FormObjectDef::kKindCount] = {
    "Text Box", "Label", "Check Box", "Combo Box", "Button", "Image", "List Box", "SubForm"};

bool validKind(FormObjectDef::Kind kind)
{
    const int k = int(kind);
    return k >= 0 && k < FormObjectDef::kKindCount;
}

} // namespace

bool FormObjectDef::Font::operator==(const Font &o) const
{
    return face == o.face && pointSize == o.pointSize && bold == o.bold && italic == o.italic
        && underline == o.underline && strikeOut == o.strikeOut;
}

QFont FormObjectDef::Font::appliedTo(const QFont &base) const
{
    QFont font = base;
    // An empty face, or a size of zero or less, keeps the base font's value; the four style flags
    // are always set.
    if (!face.isEmpty())
        font.setFamily(face);
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return font;
}

FormObjectDef::Font FormObjectDef::Font::of(const QFont &font)
{
    return {font.family(), font.pointSizeF(), font.bold(), font.italic(), font.underline(), font.strikeOut()};
}

QStringList FormObjectDef::Source::values() const
{
    if (isSql || text.isEmpty())
        return {};
    // Breaks may be CRLF, LF or CR, and CRLF is tried first so it counts as one break: "a\r\nb\nc"
    // gives a, b, c. An SQL source or an empty text gives no values.
    return text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
}

FormObjectDef::Source FormObjectDef::Source::custom(const QStringList &values)
{
    // The values are joined with CRLF, which values() splits at again.
    return {false, values.join(QLatin1String("\r\n"))};
}

bool FormObjectDef::Events::operator==(const Events &o) const
{
    return onClick == o.onClick && onChange == o.onChange && onLoadRec == o.onLoadRec
        && onPreSaveRec == o.onPreSaveRec && onPostSaveRec == o.onPostSaveRec
        && onDblClick == o.onDblClick && onGotFocus == o.onGotFocus
        && onLostFocus == o.onLostFocus;
}

bool FormObjectDef::ReservedGroup::operator==(const ReservedGroup &o) const
{
    return text1 == o.text1 && text2 == o.text2 && flag1 == o.flag1 && number == o.number
        && flag2 == o.flag2;
}

QString FormObjectDef::kindCode(Kind kind)
{
    return validKind(kind) ? QLatin1String(kCodes[kind]) : QString();
}

bool FormObjectDef::kindFromCode(const QString &code, Kind *kind)
{
    for (int i = 0; i < kKindCount; ++i) {
        // The match is exact and case-sensitive; when nothing matches, *kind is left as it was.
        if (code == QLatin1String(kCodes[i])) {
            *kind = Kind(i);
            return true;
        }
    }
    return false;
}

QString FormObjectDef::kindName(Kind kind)
{
    return validKind(kind) ? QLatin1String(kNames[kind]) : QString();
}

QColor FormObjectDef::colour(int stored)
{
    const auto bits = quint32(stored);
    // Red is the low byte, then green, then blue; the top byte is ignored. For example, 0x0080FF
    // gives red 255, green 128, blue 0.
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

int FormObjectDef::storedColour(const QColor &colour)
{
    // This is the inverse of colour(): QColor(0, 128, 255) gives 0 | 128<<8 | 255<<16 = 0xFF8000.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

bool FormObjectDef::hasBoundField(Kind kind)
{
    return kind == TextBox || kind == Label || kind == CheckBox || kind == ComboBox
        || kind == Picture;
}

bool FormObjectDef::hasCaption(Kind kind)
{
    return kind == Label || kind == CheckBox || kind == Button;
}

bool FormObjectDef::hasLocked(Kind kind)
{
    return kind == TextBox || kind == Label || kind == CheckBox || kind == ComboBox
        || kind == SubForm;
}

bool FormObjectDef::hasTagFormat(Kind kind)
{
    return kind != Picture && kind != ListBox;
}

bool FormObjectDef::hasColoursAndFont(Kind kind)
{
    return kind != Picture;
}

FormObjectDef FormObjectDef::withDefaults(Kind kind)
{
    FormObjectDef def;
    def.kind = kind;
    // Only kinds that have a bound field start with the unbound marker; the others keep the
    // default.
    if (hasBoundField(kind))
        def.boundField = kUnbound;
    def.showBorder = kind == TextBox || kind == Picture;
    // 0xFFFFFF is white in the stored order, with all three bytes at 255.
    if (kind == ListBox)
        def.backColour = 0xFFFFFF;
    return def;
}

bool FormObjectDef::isBound() const
{
    // Both an empty name and the unbound marker mean no field, and kinds without a bound field are
    // never bound.
    return hasBoundField(kind) && !boundField.isEmpty() && boundField != kUnbound;
}

bool FormObjectDef::operator==(const FormObjectDef &o) const
{
    return kind == o.kind && name == o.name && boundField == o.boundField
        && subformName == o.subformName && caption == o.caption && rect == o.rect
        && locked == o.locked && visible == o.visible && showBorder == o.showBorder
        && alignment == o.alignment && zoomType == o.zoomType && defaultValue == o.defaultValue
        && reserved == o.reserved && backColour == o.backColour && foreColour == o.foreColour
        && font == o.font && source == o.source && autoExpand == o.autoExpand
        && valueColumn == o.valueColumn && visibleColumn == o.visibleColumn
        && restrictInput == o.restrictInput && uniqueOnly == o.uniqueOnly
        && picturePath == o.picturePath && stretchImage == o.stretchImage
        && setPathMode == o.setPathMode && storeRelativePath == o.storeRelativePath
        && events == o.events && validationRule == o.validationRule
        && validationText == o.validationText && orderIndex == o.orderIndex;
}
