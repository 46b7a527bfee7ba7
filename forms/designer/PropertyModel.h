#pragma once

#include "FormDefinition.h"
#include "PropertyTable.h"

#include <QHash>
#include <QMetaType>
#include <QSize>
#include <QStringList>
#include <QVariant>

#include <functional>

Q_DECLARE_METATYPE(FormObjectDef::Font)

// The values the property sheet edits, without its widgets: loaded from an object, several
// objects or the form, changed row by row, checked, and copied back. Only rows the user
// changed are copied, so what a row cannot show (an alignment never set) stays as it was.
//
// Values by editor: texts and numbers are QString, checks bool, fixed lists the chosen
// index, the bound field and form source lists the chosen text, column lists the column
// number, colours the stored colour (invalid: not set), fonts FormObjectDef::Font
// (invalid: not set), events the code.
class PropertyModel {
public:
    using Id = PropertyTable::Id;
    using Subject = PropertyTable::Subject;

    // What the lists offer and what the checks need, from the designer.
    struct Context {
        QStringList fields;                     // the source's fields
        QHash<QString, int> fieldTypes;         // field name in lower case -> type code
        QStringList sources;                    // the form source entries
        QSize formSize;                         // the form's width and max height
        FormDefinition form;                    // the form as it is (names, bottoms)
        // Opens the chosen source, telling the user what is wrong; false keeps the sheet.
        std::function<bool(const QString &source)> resolveSource;
        // The column names of an SQL source (empty when it does not open).
        std::function<QStringList(const QString &sql)> columns;
    };

    struct Problem {
        Id row = PropertyTable::ObjectName;
        QString text;
        QString title;
    };

    void loadObject(const FormObjectDef &def, const Context &context);
    void loadObjects(const QVector<FormObjectDef> &defs, const Context &context);
    void loadForm(const FormDefinition &form, const Context &context);
    // A subform object, with the rows of the form it shows when there is one (its stored
    // definition; context.sources and resolveSource are that form's).
    void loadSubform(const FormObjectDef &def, const FormDefinition *shown, const Context &context);
    // The form a subform's sheet shows, as loaded.
    const FormDefinition &shownForm() const { return m_shown; }
    bool showsForm() const { return m_subject == Subject::Form || m_showsForm; }

    Subject subject() const { return m_subject; }
    QVector<Id> rows() const { return m_rows; }
    bool hasRow(Id id) const { return m_rows.contains(id); }
    const Context &context() const { return m_context; }

    QVariant value(Id id) const { return m_values.value(id); }
    void setValue(Id id, const QVariant &value) { m_values.insert(id, value); }
    bool isChanged(Id id) const;
    bool isChanged() const;
    // The shown values become the unchanged ones (after they were applied).
    void accept() { m_original = m_values; }
    // The values go back to the unchanged ones.
    void revert() { m_values = m_original; }

    // The choices of a list row: fixed ones, the fields, the sources, the columns.
    QStringList choices(Id id) const;

    // The checks of Apply, in order; false with the first problem.
    bool validate(Problem &problem) const;
    FormObjectDef appliedTo(const FormObjectDef &def) const;
    FormDefinition appliedToForm(const FormDefinition &form) const;

    // The warning when a check box or picture is bound to a field of the wrong type; "".
    QString boundFieldWarning(const QString &field) const;

    static bool isValidObjectName(const QString &name);
    static QString fontText(const FormObjectDef::Font &font);

    static const QString kInvalidNameMessage;
    static const QString kDuplicateNameMessage;

private:
    void start(Subject subject, const Context &context);
    void setFormValues(const FormDefinition &form);
    QRect newRect() const;
    bool changedValue(Id id, QVariant &value) const;

    Subject m_subject = Subject::TextBox;
    QVector<Id> m_rows;
    Context m_context;
    QString m_ownName;
    FormDefinition m_shown;
    bool m_showsForm = false;
    QHash<int, QVariant> m_values;
    QHash<int, QVariant> m_original;
};
