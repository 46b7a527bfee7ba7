/*
 * Builds a FormDefinition from a form wizard's result and the record source's field list. It
 * copies the source, colours and access type, and when generation is asked for it lays out a bold
 * centred title label for a table or query source, then one row per chosen field: a check box for
 * a boolean, a caption label and a bound text box otherwise. Positions are snapped to
 * FormGenerator::kSnapStep, and object names come from a DesignNames started on the form. Text
 * widths come from font metrics when a GUI application runs, and from a fixed per-character
 * estimate otherwise.
 */
#include "FormGenerator.h"

#include "DesignNames.h"
#include "DesignPlacement.h"
#include "FieldTypes.h"
#include "FormRecordSource.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

namespace {

constexpr int kTitleTop = 4;
constexpr int kTitleGap = 7;
constexpr int kTitleHeight = 18;
constexpr int kFirstRowWithoutTitle = 60;
constexpr int kLabelLeft = 3;
constexpr int kLabelColumn = 50;
constexpr int kLabelHeight = 11;
constexpr int kCheckBoxHeight = 16;
constexpr int kTextBoxHeight = 17;
constexpr int kMemoHeight = 35;
constexpr double kFieldFontSize = 8;
constexpr double kTitleFontSize = 10;
constexpr int kMaxHeightRoom = 250;

int snap(int value)
{
    return DesignPlacement::snap(value, FormGenerator::kSnapStep);
}

int styleUsableWidth()
{
    // Without a QApplication there is no style, so a 16-pixel scroll bar and 1-pixel frame are
    // assumed; the usable width is the surface width less the scroll bar and three frames.
    const QStyle *style = qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
    const int scrollBar = style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    const int frame = style ? style->pixelMetric(QStyle::PM_DefaultFrameWidth) : 1;
    return FormGenerator::kSurfaceWidth - scrollBar - 3 * frame;
}

int fontTextWidth(const QString &text, const FormObjectDef::Font &font)
{
    // Without a GUI application, each character counts as 6 units, so "Name" measures 24.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return int(text.size()) * 6;
    return QFontMetrics(font.appliedTo(QGuiApplication::font())).horizontalAdvance(text);
}

} // namespace

FormGenerator::FormGenerator()
    : m_usableWidth(styleUsableWidth())
    , m_textWidth(&fontTextWidth)
{
}

QString FormGenerator::titleOf(const QString &recordSource)
{
    // Only table and query sources give a title; any other kind gives an empty string, so generate
    // adds no title label.
    switch (FormRecordSource::kindOf(recordSource)) {
    case FormRecordSource::Kind::Table:
    case FormRecordSource::Kind::Query:
        return FormRecordSource::nameOf(recordSource).trimmed();
    default:
        return QString();
    }
}

FormDefinition FormGenerator::generate(const FormWizardResult &result, const QVector<Field> &fields) const
{
    FormDefinition form;
    form.recordSource = result.recordSource;
    form.backColour = result.backColour;
    form.accessType = result.readOnly ? FormDefinition::ReadOnly : FormDefinition::FullAccess;
    form.designClientSize = QSize(kSurfaceWidth, kSurfaceHeight);
    // Without generation the form keeps only its settings and returns before objects are
    // renumbered or the content height is updated.
    if (!result.generate)
        return form;

    DesignNames names;
    names.start(form);
    // Each returned reference is used only until the next add, because appending to form.objects
    // may move its elements.
    const auto add = [&](FormObjectDef::Kind kind, const QRect &rect) -> FormObjectDef & {
        FormObjectDef def = FormObjectDef::withDefaults(kind);
        def.name = names.next(kind, form);
        def.rect = rect;
        form.objects << def;
        return form.objects.last();
    };
    const auto labelLike = [&](FormObjectDef &def, const QString &caption) {
        def.caption = caption;
        def.backColour = result.backColour;
        def.foreColour = result.labelColour;
    };

    int top = snap(kFirstRowWithoutTitle);
    const QString title = titleOf(result.recordSource);
    if (!title.isEmpty()) {
        FormObjectDef::Font font;
        font.pointSize = kTitleFontSize;
        font.bold = true;
        const int width = m_textWidth(title, font) + 3;
        // Centres the title in the usable width: a usable width of 400 and a title width of 100
        // give x = 203 before snapping.
        const QRect rect(snap(m_usableWidth / 2 - width / 2 + 3), snap(kTitleTop), width, kTitleHeight);
        FormObjectDef &label = add(FormObjectDef::Label, rect);
        labelLike(label, title);
        label.font = font;
        top = snap(rect.y() + rect.height() + kTitleGap);
    }

    // With labels on the left, boxes start at column 55 and rows are 5 apart; otherwise labels sit
    // above the boxes, which start at snapped 3 with rows 3 apart.
    const int column = result.labelsLeft ? 5 + kLabelColumn : snap(kLabelLeft);
    const int gap = result.labelsLeft ? 5 : 3;
    FormObjectDef::Font small;
    small.pointSize = kFieldFontSize;
    int bottom = 0;
    for (const QString &wanted : result.fields) {
        // Wanted names match fields case-insensitively; a name not in the field list adds no row.
        const auto found = std::find_if(fields.cbegin(), fields.cend(), [&wanted](const Field &f) {
            return f.name.compare(wanted, Qt::CaseInsensitive) == 0;
        });
        if (found == fields.cend())
            continue;
        // Keeps the width at least 1 when the column lies beyond the usable width.
        const int width = qMax(1, m_usableWidth - column);
        if (found->type == FieldTypes::Boolean) {
            FormObjectDef &box = add(FormObjectDef::CheckBox, QRect(column, top, width, snap(kCheckBoxHeight)));
            labelLike(box, found->name);
            box.boundField = found->name;
            bottom = box.rect.y() + box.rect.height();
        } else {
            const QString caption = found->name;
            FormObjectDef &label
                = add(FormObjectDef::Label, QRect(kLabelLeft, top, m_textWidth(caption, small) + 3, kLabelHeight));
            labelLike(label, caption);
            label.font = small;
            // With labels above, the box starts just under its label: top + 11 + 1 - 3, so top 60
            // gives 69 before snapping.
            const int boxTop = result.labelsLeft ? top : snap(top + kLabelHeight + 1 - 3);
            const int height = snap(found->type == FieldTypes::Memo ? kMemoHeight : kTextBoxHeight);
            FormObjectDef &box = add(FormObjectDef::TextBox, QRect(column, boxTop, width, height));
            box.boundField = found->name;
            box.font = small;
            // Black on white, as a text box added in the designer.
            box.backColour = 0xFFFFFF;
            box.foreColour = 0x000000;
            bottom = box.rect.y() + box.rect.height();
        }
        // The next row starts one gap below the bottom of the row's last object.
        top = snap(bottom + gap);
    }
    // maxHeight only grows here, leaving 250 units of room below the last object.
    if (bottom > form.maxHeight)
        form.maxHeight = bottom + kMaxHeightRoom;
    // Renumbers once all objects exist, then recomputes the content height from them.
    form.renumberObjects();
    form.updateContentHeight();
    return form;
}
