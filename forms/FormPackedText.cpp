/*
 * Packs form object properties into the single-text columns of the form object table and reads
 * them back. Each writer joins items and fixed separators in a set order. Its reader walks the
 * text with takeItem or splits it, parses numbers with readNumber plus range checks, and mostly
 * leaves a member unchanged when its item is missing or malformed. Where free text comes first
 * (picture paths, combo and list values, key events), the reader finds the fixed-format items from
 * the end so that a separator typed in the free text survives.
 */
#include "FormPackedText.h"

#include <QStringList>

const QString FormPackedText::kLineBreak = QStringLiteral("\r\n");
const QString FormPackedText::kDefaultTerminator = QStringLiteral("//D|//B//|A\r\n+\r\n");
const QString FormPackedText::kComboSeparator = QStringLiteral("\r\n|/\\|\r\n");
const QString FormPackedText::kComboSqlPrefix = QStringLiteral("<<SQL:");
const QString FormPackedText::kListCustomPrefix = QStringLiteral("V\r\n|/");
const QString FormPackedText::kListSeparator = QStringLiteral("\\|\r\n");
const QString FormPackedText::kKeyEventSeparator = QStringLiteral("{|\r\nfuncSpace()\r\n|}");
const QString FormPackedText::kValidationSeparator = QStringLiteral("{|*\r\n*|}");

namespace {

// This is the background colour a list source loads with when its text gives none.
constexpr int kListDefaultColour = 0xFFFFFF;

// Takes the text up to the next line break from rest; more tells whether a break
// followed (so that another item is present, possibly empty).
QStringView takeItem(QStringView &rest, bool *more)
{
    const qsizetype at = rest.indexOf(FormPackedText::kLineBreak);
    if (at < 0) {
        const QStringView item = rest;
        rest = QStringView();
        *more = false;
        return item;
    }
    const QStringView item = rest.left(at);
    // Skips two characters, the length of the line break. For "a\r\n", the first call gives "a"
    // with more set, and the next call gives "" with more cleared.
    rest = rest.mid(at + 2);
    *more = true;
    return item;
}

// Unset writes an empty letter, which alignmentFor reads back as Unset.
QString alignmentLetter(FormObjectDef::Alignment alignment)
{
    switch (alignment) {
    case FormObjectDef::Alignment::Left:
        return QStringLiteral("L");
    case FormObjectDef::Alignment::Center:
        return QStringLiteral("C");
    case FormObjectDef::Alignment::Right:
        return QStringLiteral("R");
    case FormObjectDef::Alignment::Unset:
        break;
    }
    return QString();
}

// Any text other than a single capital L, C or R, including lowercase letters, reads as Unset.
FormObjectDef::Alignment alignmentFor(QStringView letter)
{
    if (letter == QLatin1String("L"))
        return FormObjectDef::Alignment::Left;
    if (letter == QLatin1String("C"))
        return FormObjectDef::Alignment::Center;
    if (letter == QLatin1String("R"))
        return FormObjectDef::Alignment::Right;
    return FormObjectDef::Alignment::Unset;
}

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// A column number: -1 stands for "not set", anything lower is taken as that.
int columnNumber(int value)
{
    return value < -1 ? -1 : value;
}

QString number(int value)
{
    return QString::number(value);
}

} // namespace

// On failure number is left untouched; the readers rely on this to keep the member's current
// value.
bool FormPackedText::readNumber(QStringView text, int *number)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok)
        *number = value;
    return ok;
}

QString FormPackedText::objectNameText(int orderIndex, const QString &objectName,
                                       const QString &formName)
{
    // %.6d zero-pads the index to six digits: index 42 gives "\r\n000042\r\n", followed by the
    // name, a line break, the form name, a line break and 0.
    return QString::asprintf("\r\n%.6d\r\n", orderIndex) + objectName + kLineBreak + formName
        + QStringLiteral("\r\n0");
}

QString FormPackedText::objectName(const QString &text)
{
    // A text without a leading carriage return is an older name, stored as it is.
    if (!text.startsWith(QLatin1Char('\r')))
        return text;
    QStringView rest = QStringView(text).mid(1);
    bool more = false;
    takeItem(rest, &more); // the line feed and the order index
    // With the carriage return dropped, the first item holds the line feed and the order index,
    // and the second is the name. If no break follows the index, the name is empty.
    if (!more)
        return QString();
    return takeItem(rest, &more).toString();
}

QString FormPackedText::tagText(const FormObjectDef &def)
{
    const FormObjectDef::ReservedGroup &r = def.reserved;
    // The default value sits between the zoom number and the terminator, so it may hold line
    // breaks. The reserved flags are written as T or F, and show border as 1 or 0.
    return kLineBreak + alignmentLetter(def.alignment) + kLineBreak + number(def.zoomType)
        + kLineBreak + def.defaultValue + kDefaultTerminator + r.text1 + QLatin1Char('|') + r.text2
        + QLatin1Char('|') + flagText(r.flag1) + QLatin1Char('|') + number(r.number)
        + QLatin1Char('|') + flagText(r.flag2) + kLineBreak + number(def.showBorder ? 1 : 0);
}

void FormPackedText::readTag(const QString &text, FormObjectDef &def)
{
    QStringView rest(text);
    bool more = false;
    // A text that does not start with a carriage return comes from older rows. These had no
    // alignment item and begin directly with the zoom number.
    const bool older = !text.startsWith(QLatin1Char('\r'));
    if (!older) {
        // Skips the full line break, or only the carriage return when a lone one leads.
        rest = rest.mid(text.startsWith(kLineBreak) ? 2 : 1);
        def.alignment = alignmentFor(takeItem(rest, &more));
        if (!more)
            return;
    }
    int zoom = 0;
    if (readNumber(takeItem(rest, &more), &zoom)) {
        // Older rows numbered the date-time picker zoom 7. Any other number outside 0 to 3 falls
        // back to the default zoom, while a non-number leaves zoomType unchanged.
        if (older && zoom == 7)
            zoom = FormObjectDef::ZoomDateTimePicker;
        def.zoomType = inRange(zoom, 0, 3) ? zoom : FormObjectDef::ZoomDefault;
    }
    if (!more)
        return;
    // Without the terminator, the whole rest is the default value, and the reserved group and
    // border keep their values.
    const qsizetype end = rest.indexOf(kDefaultTerminator);
    if (end < 0) {
        def.defaultValue = rest.toString();
        return;
    }
    def.defaultValue = rest.left(end).toString();
    rest = rest.mid(end + kDefaultTerminator.size());

    const QStringView group = takeItem(rest, &more);
    const QList<QStringView> parts = group.split(QLatin1Char('|'));
    FormObjectDef::ReservedGroup &r = def.reserved;
    // An empty group keeps the reserved defaults, and a short group sets only the parts present;
    // e.g. "N|x" sets only text1 and text2. The flags are true only for T.
    if (!group.isEmpty()) {
        if (parts.size() > 0)
            r.text1 = parts.at(0).toString();
        if (parts.size() > 1)
            r.text2 = parts.at(1).toString();
        if (parts.size() > 2)
            r.flag1 = parts.at(2) == QLatin1String("T");
        if (parts.size() > 3)
            readNumber(parts.at(3), &r.number);
        if (parts.size() > 4)
            r.flag2 = parts.at(4) == QLatin1String("T");
    }
    // The border is on only for exactly "1"; with no break after the group, it keeps its value.
    if (more)
        def.showBorder = takeItem(rest, &more) == QLatin1String("1");
}

QString FormPackedText::pictureTagText(const FormObjectDef &def)
{
    // E.g. path "a.png" with border on and stretch off gives "a.png\r\n1\r\n0".
    return def.picturePath + kLineBreak + number(def.showBorder ? 1 : 0) + kLineBreak
        + number(def.stretchImage ? 1 : 0);
}

void FormPackedText::readPictureTag(const QString &text, FormObjectDef &def)
{
    // The flags are the last two items, so that a path holding a line break survives.
    QStringList items = text.split(kLineBreak);
    if (items.size() >= 3) {
        def.stretchImage = items.takeLast() == QLatin1String("1");
        def.showBorder = items.takeLast() == QLatin1String("1");
        def.picturePath = items.join(kLineBreak);
        return;
    }
    // With fewer than three items, one item is only the path and two items are the path and the
    // border flag; stretch keeps its value. split always yields at least one item.
    def.picturePath = items.at(0);
    if (items.size() == 2)
        def.showBorder = items.at(1) == QLatin1String("1");
}

QString FormPackedText::pathModeText(const FormObjectDef &def)
{
    // The mode number, then T or F for the relative path flag.
    return number(def.setPathMode) + kLineBreak + flagText(def.storeRelativePath);
}

void FormPackedText::readPathMode(const QString &text, FormObjectDef &def)
{
    QStringView rest(text);
    bool more = false;
    int mode = 0;
    const QStringView item = takeItem(rest, &more);
    // An empty text leaves the mode alone. Otherwise anything but a number from 1 to 6 sets no
    // path mode, e.g. "9" gives 0.
    if (!item.isEmpty() || more)
        def.setPathMode = readNumber(item, &mode) && inRange(mode, 1, 6) ? mode : 0;
    // The relative flag is set only by T; any other second item clears it.
    if (more)
        def.storeRelativePath = takeItem(rest, &more) == QLatin1String("T");
}

QString FormPackedText::comboTagText(const FormObjectDef &def)
{
    // An SQL source carries the prefix before the statement, while custom values go in as typed.
    // After the separator come auto expand and unique only as T or F, and the value column,
    // visible column and restrict input as numbers.
    return (def.source.isSql ? kComboSqlPrefix : QString()) + def.source.text + kComboSeparator
        + flagText(def.autoExpand) + kLineBreak + number(def.valueColumn) + kLineBreak
        + flagText(def.uniqueOnly) + kLineBreak + number(def.visibleColumn) + kLineBreak
        + number(def.restrictInput);
}

void FormPackedText::readComboTag(const QString &text, FormObjectDef &def)
{
    // The items after the separator are letters and numbers, so the last separator is
    // the one written after the source, whatever the custom values hold.
    const qsizetype at = text.lastIndexOf(kComboSeparator);
    // Without a separator, the whole text is the source and the other members keep their values.
    const QString head = at < 0 ? text : text.left(at);
    if (head.startsWith(kComboSqlPrefix))
        def.source = FormObjectDef::Source::sql(head.mid(kComboSqlPrefix.size()));
    else
        def.source = FormObjectDef::Source{false, head};
    if (at < 0)
        return;
    const QList<QStringView> items =
        QStringView(text).mid(at + kComboSeparator.size()).split(kLineBreak);
    int value = 0;
    // split always yields at least one item, so items.at(0) exists even when nothing follows the
    // separator.
    def.autoExpand = items.at(0) == QLatin1String("T");
    // A column below -1 is kept as -1, e.g. -5 becomes -1; a non-number leaves the column
    // unchanged.
    if (items.size() > 1 && readNumber(items.at(1), &value))
        def.valueColumn = columnNumber(value);
    if (items.size() > 2)
        def.uniqueOnly = items.at(2) == QLatin1String("T");
    if (items.size() == 3) {
        def.visibleColumn = def.valueColumn;
        // rect must already hold the stored height, because the extra list height is added to it.
        def.rect.setHeight(def.rect.height() + kOlderComboListHeight);
        return;
    }
    if (items.size() > 3 && readNumber(items.at(3), &value))
        def.visibleColumn = columnNumber(value);
    // A restrict input value outside 0 to 2, or not a number, falls back to allowing any input.
    if (items.size() > 4)
        def.restrictInput = readNumber(items.at(4), &value) && inRange(value, 0, 2)
            ? value : int(FormObjectDef::AllowAny);
}

QString FormPackedText::listSourceText(const FormObjectDef &def)
{
    // SQL sources are written bare, and custom values get the custom prefix and separator in
    // front. The colour always follows a final separator.
    const QString head = def.source.isSql ? QString() : kListCustomPrefix + kListSeparator;
    return head + def.source.text + kListSeparator + number(def.backColour);
}

void FormPackedText::readListSource(const QString &text, FormObjectDef &def)
{
    const QString customHead = kListCustomPrefix + kListSeparator;
    // Set before parsing, so every path, including the early return, keeps this colour unless a
    // number is found.
    def.backColour = kListDefaultColour;
    // The prefix alone is an empty custom list with no colour.
    if (text == kListCustomPrefix) {
        def.source = FormObjectDef::Source{false, QString()};
        return;
    }
    // Text without the custom head is read as an SQL statement.
    const bool custom = text.startsWith(customHead);
    const QStringView body = QStringView(text).mid(custom ? customHead.size() : 0);
    // The colour follows the last separator, so values holding one survive.
    const qsizetype at = body.lastIndexOf(kListSeparator);
    def.source = FormObjectDef::Source{!custom, (at < 0 ? body : body.left(at)).toString()};
    int colour = 0;
    // A colour that is not a whole number keeps the default.
    if (at >= 0 && readNumber(body.mid(at + kListSeparator.size()), &colour))
        def.backColour = colour;
}

QString FormPackedText::keyEventsText(const FormDefinition::Events &events)
{
    // The order matters: readKeyEvents assigns the items to the events in this same order.
    return QStringList{events.onKeyUp, events.onKeyDown, events.onKeyRight, events.onKeyLeft,
                       events.onKeyPress}
        .join(kKeyEventSeparator);
}

void FormPackedText::readKeyEvents(const QString &text, FormDefinition::Events &events)
{
    QStringList items = text.split(kKeyEventSeparator);
    QString *targets[] = {&events.onKeyUp, &events.onKeyDown, &events.onKeyRight,
                          &events.onKeyLeft, &events.onKeyPress};
    // Every event is cleared first, so events missing from a short text end up empty rather than
    // keeping their old values.
    for (QString *target : targets)
        target->clear();
    // More items than events: the separator was typed in the last one; keep it there.
    while (items.size() > 5)
        items[4] += kKeyEventSeparator + items.takeAt(5);
    // After the merge there are at most five items, so i stays within targets.
    for (int i = 0; i < items.size(); ++i)
        *targets[i] = items.at(i);
}

QString FormPackedText::validationText(const QString &rule, const QString &message)
{
    return rule + kValidationSeparator + message;
}

void FormPackedText::readValidation(const QString &text, QString &rule, QString &message)
{
    // The split is at the first separator, so a separator typed in the message stays in the
    // message. With no separator, the whole text is the rule and the message is empty.
    const qsizetype at = text.indexOf(kValidationSeparator);
    rule = at < 0 ? text : text.left(at);
    message = at < 0 ? QString() : text.mid(at + kValidationSeparator.size());
}

QString FormPackedText::designSizeText(const QSize &client, const QSize &screen)
{
    // An unknown size is written as 0, which loads as the size of the moment.
    const auto put = [](int value) { return QString::number(qMax(0, value)); };
    // Negative sizes are written as 0, e.g. an invalid QSize's -1. A client of 800 by 600 on a
    // 1920 by 1080 screen gives "800X600X1920X1080".
    return put(client.width()) + QLatin1Char('X') + put(client.height()) + QLatin1Char('X')
        + put(screen.width()) + QLatin1Char('X') + put(screen.height());
}

void FormPackedText::readDesignSize(const QString &text, QSize &client, QSize &screen)
{
    const QList<QStringView> items = QStringView(text).split(QLatin1Char('X'));
    const auto take = [&items](int index, int &target) {
        int value = 0;
        if (index < items.size() && readNumber(items.at(index), &value) && value > 0)
            target = value;
    };
    // Starts from the passed sizes, so each missing, non-numeric or non-positive part keeps its
    // current value. With "800X0", only the client width changes.
    int w = client.width(), h = client.height(), sw = screen.width(), sh = screen.height();
    take(0, w);
    take(1, h);
    take(2, sw);
    take(3, sh);
    client = QSize(w, h);
    screen = QSize(sw, sh);
}
