#pragma once

#include "FormObjectDef.h"

#include <QObject>
#include <QString>

class QWidget;
class Recordset;

// One live object of a form in form view: a Qt widget that shows a FormObjectDef. The
// form session works only through this interface; each kind is one class over its widget.
//
// Data-aware kinds (text box, label, check box, combo box, picture) carry the value of
// their bound field: they are filled from the shown record, show their default value on
// the new-record position, and give the text that is saved.
class FormObject : public QObject {
    Q_OBJECT
public:
    // Binding to the data recordset, as fieldIndex() reports it.
    static constexpr int kUnbound = -2;
    static constexpr int kMissingField = -1;
    // What an object bound to a field that the source lacks shows.
    static const QString kInexistentField;

    explicit FormObject(const FormObjectDef &definition, QObject *parent = nullptr);

    const FormObjectDef &definition() const { return m_definition; }
    FormObjectDef::Kind kind() const { return m_definition.kind; }
    QString name() const { return m_definition.name; }
    // Event code may change an object's events at run time (a stopped onCloseCmd, tests).
    FormObjectDef::Events &events() { return m_definition.events; }

    virtual QWidget *widget() const = 0;

    // The object's rectangle on the form surface (the stored one, stretched).
    QRect rect() const { return m_rect; }
    void setRect(const QRect &rect);

    // Colours (stored form: red in the low byte) and font that event code changes; the
    // object shows them at once.
    void setForeColour(int stored);
    void setBackColour(int stored);
    void setFont(const FormObjectDef::Font &font);

    // The bound field found in the data recordset: its index (kUnbound, kMissingField)
    // and its type. A missing field shows kInexistentField and locks the object.
    int fieldIndex() const { return m_fieldIndex; }
    int fieldType() const { return m_fieldType; }
    bool isBound() const { return m_fieldIndex >= 0; }
    void bind(int fieldIndex, int fieldType);

    virtual bool isDataAware() const { return false; }
    // The shown record's value of the bound field, as text; binary fields give their bytes.
    void fillFromRecord(const QString &text);
    void fillFromBinary(const QByteArray &bytes);
    // What the object shows on the new-record position; unbound objects show it always.
    void fillNew();
    // The text to write into the bound field. False, with a message for the user in
    // problem, when the value cannot be saved as it stands.
    virtual bool textToSave(QString &text, QString &problem) const;

    // Combo boxes and list boxes fill their items from their source; an SQL source is read
    // through the lookup recordset. Returns what went wrong, or "".
    virtual QString loadItems(Recordset &lookup)
    {
        Q_UNUSED(lookup)
        return QString();
    }

    // The value event code reads as {name}.
    virtual QString value() const = 0;
    // Sets the value as event code does; false with the reason when it cannot be taken.
    // No edit is reported: the caller marks the record changed.
    virtual bool setValue(const QString &value, QString &error);

    // Text boxes and combo boxes: the commands of the Form menu and the zoom dialogs.
    virtual bool isTextEditor() const { return false; }
    enum class EditCommand { Cut, Copy, Paste, Clear };
    virtual void edit(EditCommand command) { Q_UNUSED(command) }
    virtual QString text() const { return value(); }
    // Replaces the text as the user would type it (the object reports an edit).
    virtual void replaceText(const QString &text) { Q_UNUSED(text) }

    // Taps make text boxes, combo boxes, buttons and check boxes current; a second tap
    // on buttons and check boxes is a tap, not a double-tap.
    bool becomesCurrentOnTap() const;
    bool takesDoubleTaps() const;
    // Whether Tab can move the focus here.
    bool canTakeFocus() const;

    // The object in which a widget lies (the widget itself or one inside it), or nullptr.
    static FormObject *of(const QWidget *widget);

signals:
    // The user changed the value: typed, chose an item, selected a list row.
    void edited(FormObject *object);
    // Buttons and check boxes are tapped through their own click (mouse or keyboard).
    void clicked(FormObject *object);

protected:
    // Kinds show the values; the base keeps the widget from painting half-filled and
    // from reporting the fill as an edit.
    virtual void showRecordText(const QString &text) { Q_UNUSED(text) }
    virtual void showRecordBytes(const QByteArray &bytes);
    virtual void showDefault() {}
    virtual void showInexistentField() {}
    virtual void applyGeometry();
    // Puts the object's widget on the form: geometry, font, colours, visibility. Kinds
    // call it once their widget exists.
    void adopt(QWidget *widget, bool withFont = true, bool withColours = true);
    void applyColours(QWidget *widget, bool background) const;
    bool filling() const { return m_filling; }
    void reportEdit();

    FormObjectDef m_definition;

private:
    class FillScope;
    QRect m_rect;
    int m_fieldIndex = kUnbound;
    int m_fieldType = 0;
    bool m_filling = false;
};
