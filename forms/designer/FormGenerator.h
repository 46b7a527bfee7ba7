#pragma once

#include "FormDefinition.h"
#include "FormWizardResult.h"

#include <QString>
#include <QVector>

#include <functional>

// Makes a new form from what the form wizard was told: the record source, colours and
// access, and (when asked to generate) a title and one row per chosen field: a check box
// for a Boolean field, a label and a text box for the others, snapped to a grid of 3.
// Needs no window: the text widths come from a function (the application's fonts by
// default), so the wizard and the command-line tool lay a form out alike.
class FormGenerator {
public:
    static constexpr int kSnapStep = 3;
    // The width of a new form's surface in the designer.
    static constexpr int kSurfaceWidth = 320;
    static constexpr int kSurfaceHeight = 300;

    struct Field {
        QString name;
        int type = 0;
    };
    using TextWidth = std::function<int(const QString &text, const FormObjectDef::Font &font)>;

    // usableWidth: the surface width less a vertical scroll bar and three frame widths of
    // the current style; textWidth: the application font with the object's font applied.
    FormGenerator();
    void setUsableWidth(int width) { m_usableWidth = width; }
    int usableWidth() const { return m_usableWidth; }
    void setTextWidth(TextWidth measure) { m_textWidth = std::move(measure); }

    // The title a source gives: the table's or query's name; none for SQL.
    static QString titleOf(const QString &recordSource);

    // The form: fields are the source's, in source order; chosen fields that the source
    // lacks are left out.
    FormDefinition generate(const FormWizardResult &result, const QVector<Field> &fields) const;

private:
    int m_usableWidth = 0;
    TextWidth m_textWidth;
};
