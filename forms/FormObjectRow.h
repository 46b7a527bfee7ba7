#pragma once

#include <QString>
#include <QVariant>

#include <array>
#include <optional>

// One row of the form object table as the engine holds its values: null is an invalid
// QVariant, whole numbers and Booleans (-1/0) qlonglong, the float column double, texts
// QString. The accessors read any stored value leniently, since rows may have been
// written by older programs or other tools.
class FormObjectRow {
public:
    // The columns in their stored order.
    enum Column {
        FName, Field, ObjType, ObjCaption, ObjTop, ObjLeft, ObjHeight, ObjWidth, ObjLocked,
        ObjTag, ObjTag2, ObjBGc, ObjFGc, ObjFntNm, ObjFntSz, ObjFntBl, ObjFntIt, ObjFntUn,
        ObjFntSt, ObjVis, ObjEvName, ObjOnClick, ObjEv0, ObjOnLoadRecEv, ObjOnPreSaveRecEv,
        ObjOnPostSaveRecEv, ObjOnDblClickEv, ObjOnGotFocus, ObjOnLostFocus,
        ObjValidationRuleTest,
        ColumnCount
    };

    static QString columnName(Column column);

    const QVariant &value(Column column) const { return m_values[column]; }
    void setValue(Column column, const QVariant &value) { m_values[column] = value; }
    bool isNull(Column column) const;

    // The value as text; "" for null. Numbers in plain "." notation.
    QString text(Column column) const;
    // A whole number that fits an int; nothing for null, non-numbers and huge values.
    std::optional<int> integer(Column column) const;
    // A real number; nothing for null and non-numbers.
    std::optional<double> real(Column column) const;
    // A Boolean: a non-zero number, or the text "true"; false for null.
    bool flag(Column column) const;

    void setText(Column column, const QString &text) { m_values[column] = text; }
    void setInteger(Column column, int number) { m_values[column] = qlonglong(number); }
    void setReal(Column column, double number) { m_values[column] = number; }
    // Booleans are stored as -1 and 0.
    void setFlag(Column column, bool on) { m_values[column] = qlonglong(on ? -1 : 0); }

    bool operator==(const FormObjectRow &o) const;
    bool operator!=(const FormObjectRow &o) const { return !(*this == o); }

private:
    std::array<QVariant, ColumnCount> m_values;
};
