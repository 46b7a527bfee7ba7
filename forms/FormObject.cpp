/*
 * Base behaviour of a live form object over its Qt widget. It keeps a copy of the definition,
 * applies geometry, font and colours to the widget, and records the bound field. The fill methods
 * wrap the kinds' show hooks in a FillScope, which turns painting off and marks the object as
 * filling, so reportEdit() emits nothing for values the program puts in. adopt() tags the widget
 * with a pointer back to the object, and of() reads that tag.
 */
#include "FormObject.h"

#include <QFont>
#include <QPalette>
#include <QVariant>
#include <QWidget>

const QString FormObject::kInexistentField = QStringLiteral("<!Inexistent Field!>");

namespace {
// Name of the dynamic property that adopt() sets on an object's widget and that of() reads back.
const char *const kObjectProperty = "dorvaneFormObject";

}

// Redraw off while the value changes, and the change is no edit of the user's.
class FormObject::FillScope {
public:
    explicit FillScope(FormObject &object) : m_object(object), m_widget(object.widget())
    {
        m_object.m_filling = true;
        // Updates are turned off only when they were on, so the destructor never turns on painting
        // that was already off.
        m_painting = m_widget && m_widget->updatesEnabled();
        if (m_painting)
            m_widget->setUpdatesEnabled(false);
    }
    ~FillScope()
    {
        if (m_painting)
            m_widget->setUpdatesEnabled(true);
        m_object.m_filling = false;
    }

private:
    FormObject &m_object;
    QWidget *m_widget;
    bool m_painting = false;
};

FormObject::FormObject(const FormObjectDef &definition, QObject *parent)
    : QObject(parent)
    , m_definition(definition)
    , m_rect(definition.rect)
{
    setObjectName(definition.name);
}

void FormObject::setRect(const QRect &rect)
{
    m_rect = rect;
    applyGeometry();
}

void FormObject::setForeColour(int stored)
{
    m_definition.foreColour = stored;
    // Passing false leaves the background roles as the widget has them; the background pass sets
    // the foreground roles as well.
    if (QWidget *w = widget())
        applyColours(w, false);
}

void FormObject::setBackColour(int stored)
{
    m_definition.backColour = stored;
    if (QWidget *w = widget())
        applyColours(w, true);
}

void FormObject::setFont(const FormObjectDef::Font &font)
{
    m_definition.font = font;
    QWidget *w = widget();
    if (!w)
        return;
    w->setFont(font.appliedTo(w->font()));
}

void FormObject::applyGeometry()
{
    if (QWidget *w = widget())
        w->setGeometry(m_rect);
}

void FormObject::bind(int fieldIndex, int fieldType)
{
    m_fieldIndex = fieldIndex;
    m_fieldType = fieldType;
    // Only a missing field shows something at once; a found or unbound field waits for
    // fillFromRecord() or fillNew().
    if (fieldIndex == kMissingField) {
        FillScope scope(*this);
        showInexistentField();
    }
}

void FormObject::fillFromRecord(const QString &text)
{
    FillScope scope(*this);
    showRecordText(text);
}

void FormObject::fillFromBinary(const QByteArray &bytes)
{
    FillScope scope(*this);
    showRecordBytes(bytes);
}

void FormObject::showRecordBytes(const QByteArray &bytes)
{
    // Unless a kind overrides it, binary data is read as UTF-8 text and shown like any other
    // value.
    showRecordText(QString::fromUtf8(bytes));
}

void FormObject::fillNew()
{
    FillScope scope(*this);
    showDefault();
}

bool FormObject::textToSave(QString &text, QString &problem) const
{
    problem.clear();
    // The base never refuses: the text to save is simply value().
    text = value();
    return true;
}

bool FormObject::setValue(const QString &value, QString &error)
{
    Q_UNUSED(value)
    error = QStringLiteral("Object named '%1' has no value to set.").arg(name());
    return false;
}

bool FormObject::becomesCurrentOnTap() const
{
    switch (kind()) {
    case FormObjectDef::TextBox:
    case FormObjectDef::ComboBox:
    case FormObjectDef::Button:
    case FormObjectDef::CheckBox:
        return true;
    default:
        return false;
    }
}

bool FormObject::takesDoubleTaps() const
{
    return kind() != FormObjectDef::Button && kind() != FormObjectDef::CheckBox;
}

bool FormObject::canTakeFocus() const
{
    const QWidget *w = widget();
    // Visibility is checked against the parent, so an object on a form that is itself hidden still
    // counts as visible.
    return w && w->isVisibleTo(w->parentWidget()) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

FormObject *FormObject::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant object = w->property(kObjectProperty);
        // The first widget up the parent chain that carries the property gives the object, so an
        // inner widget of a composite object maps to that object.
        if (object.isValid())
            return static_cast<FormObject *>(object.value<QObject *>());
        // An inner form's window (a subform) is the edge of its objects.
        if (w->isWindow() || w->inherits("QDialog"))
            break;
    }
    return nullptr;
}

void FormObject::adopt(QWidget *widget, bool withFont, bool withColours)
{
    // This tag is what lets of() map the widget, or any widget inside it, back to this object.
    widget->setProperty(kObjectProperty, QVariant::fromValue<QObject *>(this));
    widget->setObjectName(m_definition.name);
    if (withFont)
        widget->setFont(m_definition.font.appliedTo(widget->font()));
    if (withColours)
        applyColours(widget, true);
    applyGeometry();
    // Only the stored value 1 shows the widget; any other value hides it.
    widget->setVisible(m_definition.visible == 1);
}

void FormObject::applyColours(QWidget *widget, bool background) const
{
    QPalette palette = widget->palette();
    const QColor fore = FormObjectDef::colour(m_definition.foreColour);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, fore);
    if (background) {
        const QColor back = FormObjectDef::colour(m_definition.backColour);
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
            palette.setColor(role, back);
        // Without auto-fill, the Window colour would not be painted behind the widget.
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

void FormObject::reportEdit()
{
    if (!m_filling)
        emit edited(this);
}
