/*
 * Implements setobjprop, which names an object, a property and a value, and routes the property to
 * one of four setters. setProperty tries the geometry, colour, font and list-box setters in turn.
 * Each returns true when the name is its own, even if the value was bad and it set an error, and
 * false to let the next one try. Only when all four decline is the property reported as unknown.
 * The name reaches them trimmed and lower-cased, so "Left " and "LEFT" both mean left.
 */
#include "ObjectPropertyFunctions.h"

#include "FormFunctionChecks.h"
#include "FormObject.h"
#include "FormSession.h"
#include "ListBoxObject.h"
#include "ScriptNumber.h"

#include <QTreeWidget>

namespace {
// Shared error text for a property whose value does not read as a number.
QString notNumeric(const QString &property)
{
    return QStringLiteral("Value parameter for property '%1' must be numeric").arg(property);
}
} // namespace

void ObjectPropertyFunctions::addTo(FormFunctionTable &table)
{
    table.add(QStringLiteral("setobjprop"), [this](Interpreter &, const ScriptArgs &args, QString &,
                                                   QString &error) {
        if (FormObject *object = FormFunctionChecks::object(m_session, args.at(0), error))
            setProperty(object, args.at(1).trimmed().toLower(), args.at(2), error);
    });
}

void ObjectPropertyFunctions::setProperty(FormObject *object, const QString &property, const QString &value,
                                          QString &error)
{
    // The chain stops at the first setter that claims the name. setListProperty comes last and
    // declines for objects that are not list boxes, so distinct on any other object ends in the
    // unknown-property error.
    if (setGeometry(object, property, value, error) || setColour(object, property, value, error)
        || setFont(object, property, value) || setListProperty(object, property, value, error))
        return;
    error = QStringLiteral("'%1' is not a valid property, or not a valid property for this type of object")
                .arg(property);
}

// The form view shows stored positions at one pixel each (the desktop's resolution factor
// is 1), so the value is the pixels.
bool ObjectPropertyFunctions::setGeometry(FormObject *object, const QString &property, const QString &value,
                                          QString &error)
{
    const bool left = property == QLatin1String("left");
    const bool top = property == QLatin1String("top");
    const bool width = property == QLatin1String("width");
    const bool height = property == QLatin1String("height");
    if (!left && !top && !width && !height)
        return false;
    double number = 0;
    if (!ScriptNumber::read(value, number)) {
        error = notNumeric(property);
        return true;
    }
    const int pixels = ScriptNumber::toInt(number);
    QRect rect = object->rect();
    // Left and top move the rectangle and keep its size; width and height keep the top-left corner
    // and clamp at 0, so a width of -5 becomes 0.
    if (left)
        rect.moveLeft(pixels);
    else if (top)
        rect.moveTop(pixels);
    else if (width)
        rect.setWidth(qMax(0, pixels));
    else
        rect.setHeight(qMax(0, pixels));
    object->setRect(rect);
    return true;
}

bool ObjectPropertyFunctions::setColour(FormObject *object, const QString &property, const QString &value,
                                        QString &error)
{
    const bool fore = property == QLatin1String("fgcol");
    if (!fore && property != QLatin1String("bgcol"))
        return false;
    // The value needs exactly two '#' separators: "1#2" gives two parts and "1#2#3#4" gives four,
    // and both are rejected.
    const QStringList parts = value.split(QLatin1Char('#'));
    if (parts.size() != 3) {
        error = QStringLiteral("Invalid format. Should be RRR#GGG#BBB.");
        return true;
    }
    int rgb[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        double number = 0;
        if (!ScriptNumber::read(parts.at(i), number)) {
            error = QStringLiteral("Invalid format. Should be RRR#GGG#BBB.");
            return true;
        }
        rgb[i] = ScriptNumber::toInt(number);
        if (rgb[i] < 0 || rgb[i] > 255) {
            error = QStringLiteral("RGB values should be >= 0 and <= 255");
            return true;
        }
    }
    // Stored colours keep red in the low byte.
    const int stored = rgb[0] | (rgb[1] << 8) | (rgb[2] << 16);
    // For "255#128#0" the stored value is 255 | (128 << 8) | (0 << 16) = 33023.
    if (fore)
        object->setForeColour(stored);
    else
        object->setBackColour(stored);
    // Repaints the widget so the new colour shows at once.
    object->widget()->update();
    return true;
}

bool ObjectPropertyFunctions::setFont(FormObject *object, const QString &property, const QString &value)
{
    // The font starts from the object's definition, and only the named part changes.
    FormObjectDef::Font font = object->definition().font;
    // Any value other than exactly "1" after trimming turns a style off, so "yes" or "2" count as
    // off.
    const bool on = value.trimmed() == QLatin1String("1");
    if (property == QLatin1String("fontname"))
        font.face = value.trimmed();
    else if (property == QLatin1String("bold"))
        font.bold = on;
    else if (property == QLatin1String("italics"))
        font.italic = on;
    else if (property == QLatin1String("underline"))
        font.underline = on;
    else if (property == QLatin1String("strikeout"))
        font.strikeOut = on;
    else
        return false;
    object->setFont(font);
    return true;
}

bool ObjectPropertyFunctions::setListProperty(FormObject *object, const QString &property, const QString &value,
                                              QString &error)
{
    auto *list = qobject_cast<ListBoxObject *>(object);
    if (!list)
        return false;
    // Any non-zero number turns distinct on; "0" and "0.0" turn it off.
    if (property == QLatin1String("distinct")) {
        double number = 0;
        if (!ScriptNumber::read(value, number))
            error = notNumeric(property);
        else
            list->setDistinct(number != 0);
        return true;
    }
    if (property == QLatin1String("cwidth")) {
        // Every width is applied; the first that is not one is reported afterwards.
        const QStringList widths = value.split(QLatin1Char(';'));
        // Each position is a column index: "50;;x;-3" sets column 0 to 50, leaves column 1 as it
        // was, reports "x", and skips column 3 without replacing that report.
        for (int column = 0; column < widths.size(); ++column) {
            if (widths.at(column).trimmed().isEmpty())
                continue;
            bool ok = false;
            const int width = widths.at(column).trimmed().toInt(&ok);
            if (!ok || width < 0) {
                if (error.isEmpty())
                    error = QStringLiteral("'%1' is not a column width. Width must be greater than or equal to 0.")
                                .arg(widths.at(column));
                continue;
            }
            list->tree()->setColumnWidth(column, width);
        }
        return true;
    }
    if (property == QLatin1String("style")) {
        // Style names match regardless of case and surrounding spaces; the error quotes the value
        // as it was given.
        const QString style = value.trimmed().toLower();
        if (style == QLatin1String("details"))
            list->setStyle(ListBoxObject::Style::Details);
        else if (style == QLatin1String("list"))
            list->setStyle(ListBoxObject::Style::List);
        else if (style == QLatin1String("tiles"))
            list->setStyle(ListBoxObject::Style::Tiles);
        else
            error = value + QStringLiteral(" is invalid style.");
        return true;
    }
    // Any other property falls through, which ends in the unknown-property error.
    return false;
}
