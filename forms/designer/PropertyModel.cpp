/*
 * Holds the property sheet's values for one object, several objects, a form, or a subform with its
 * shown form, keyed by PropertyTable ids. Each load function resets state through start, copies
 * the definition into m_values as text, bools, ints or list indexes, and calls accept. A change is
 * then an offered row whose value differs from m_original. choices fills list rows from the
 * Context, validate checks names, source and height, and appliedTo and appliedToForm write only
 * changed rows onto a copy of the original definition.
 */
#include "PropertyModel.h"

#include "DesignPlacement.h"
#include "FieldTypes.h"
#include "FormSourceList.h"

const QString PropertyModel::kInvalidNameMessage = QStringLiteral(
    "Object name contains invalid characters.  Use only numeric or alphabetic characters. Space character is not "
    "permitted in the object name");
const QString PropertyModel::kDuplicateNameMessage =
    QStringLiteral("An object with that name already exists on the form. Please use another name.");

namespace {

using T = PropertyTable;

// Event code is kept as plain text in a QVariant.
QVariant code(const QString &text)
{
    return QVariant(text);
}

// Maps the alignment to its list index: Center 1, Right 2, Left and anything else 0; alignmentOf
// is the inverse, with any other index giving Left.
int alignmentIndex(FormObjectDef::Alignment alignment)
{
    switch (alignment) {
    case FormObjectDef::Alignment::Center: return 1;
    case FormObjectDef::Alignment::Right: return 2;
    default: return 0;
    }
}

FormObjectDef::Alignment alignmentOf(int index)
{
    switch (index) {
    case 1: return FormObjectDef::Alignment::Center;
    case 2: return FormObjectDef::Alignment::Right;
    default: return FormObjectDef::Alignment::Left;
    }
}

// Custom values are shown one per line and stored with carriage returns.
QString shownSource(const QString &text)
{
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Normalising to LF first keeps existing CRLFs from doubling: "a\r\nb\nc" becomes "a\nb\nc" and
// then "a\r\nb\r\nc".
QString storedSource(const QString &text)
{
    QString stored = text;
    stored.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return stored.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

// m_rows decides which ids count in isChanged, so it is set from the subject before any value is
// loaded.
void PropertyModel::start(Subject subject, const Context &context)
{
    m_subject = subject;
    m_rows = PropertyTable::rows(subject);
    m_context = context;
    m_values.clear();
    m_ownName.clear();
    m_shown = FormDefinition();
    m_showsForm = false;
}

void PropertyModel::loadObject(const FormObjectDef &def, const Context &context)
{
    start(PropertyTable::subjectOf(def.kind), context);
    m_ownName = def.name;
    auto &v = m_values;
    v[T::ObjectName] = def.name;
    v[T::Caption] = def.caption;
    v[T::Top] = QString::number(def.rect.y());
    v[T::Left] = QString::number(def.rect.x());
    v[T::Height] = QString::number(def.rect.height());
    v[T::Width] = QString::number(def.rect.width());
    v[T::PicturePath] = def.picturePath;
    // Clamped into the index range of its list: SetPath 0 to 6, and below ZoomType 0 to 3 and
    // RestrictInput 0 to 2.
    v[T::SetPath] = qBound(0, def.setPathMode, 6);
    v[T::StretchImage] = def.stretchImage;
    v[T::Font] = QVariant::fromValue(def.font);
    v[T::Foreground] = def.foreColour;
    v[T::Background] = def.backColour;
    v[T::Locked] = def.locked;
    v[T::ShowBorder] = def.showBorder;
    // Stored as an int; only 1 shows as visible.
    v[T::Visible] = def.visible == 1;
    v[T::ZoomType] = qBound(0, def.zoomType, 3);
    v[T::TextAlignment] = alignmentIndex(def.alignment);
    // An unbound object shows kUnbound, which choices always lists first.
    v[T::BoundField] = def.boundField.isEmpty() ? FormObjectDef::kUnbound : def.boundField;
    v[T::DefaultValue] = def.defaultValue;
    v[T::AutoExpand] = def.autoExpand;
    v[T::UniqueOnly] = def.uniqueOnly;
    v[T::RestrictInput] = qBound(0, def.restrictInput, 2);
    // Index 0 is SQL and 1 any other source; appliedTo reads it back the same way.
    v[T::SourceType] = def.source.isSql ? 0 : 1;
    v[T::Source] = shownSource(def.source.text);
    v[T::VisibleColumn] = def.visibleColumn;
    v[T::ValueColumn] = def.valueColumn;
    v[T::StoreRelativePath] = def.storeRelativePath;
    v[T::OnClick] = code(def.events.onClick);
    v[T::OnDblclick] = code(def.events.onDblClick);
    v[T::OnChange] = code(def.events.onChange);
    v[T::OnGotFocus] = code(def.events.onGotFocus);
    v[T::OnLostFocus] = code(def.events.onLostFocus);
    v[T::OnLoadRec] = code(def.events.onLoadRec);
    v[T::OnPreSaveRec] = code(def.events.onPreSaveRec);
    v[T::OnPostSaveRec] = code(def.events.onPostSaveRec);
    accept();
}

void PropertyModel::loadObjects(const QVector<FormObjectDef> &defs, const Context &context)
{
    // One object gets its own rows; any other count goes to the Several subject.
    if (defs.size() == 1) {
        loadObject(defs.first(), context);
        return;
    }
    start(Subject::Several, context);
    // Nothing is set until it is chosen.
    m_values[T::Font] = QVariant();
    m_values[T::Foreground] = QVariant();
    m_values[T::Background] = QVariant();
    accept();
}

void PropertyModel::loadForm(const FormDefinition &form, const Context &context)
{
    start(Subject::Form, context);
    setFormValues(form);
    accept();
}

void PropertyModel::loadSubform(const FormObjectDef &def, const FormDefinition *shown, const Context &context)
{
    loadObject(def, context);
    // Without a form to show, only the subform's own rows are offered, over the values loadObject
    // loaded.
    if (!shown) {
        m_rows = PropertyTable::subformOwnRows();
        return;
    }
    m_shown = *shown;
    m_showsForm = true;
    // The form's own rows, but the background is the object's.
    const QVariant background = m_values.value(T::Background);
    // setFormValues overwrites Background, so the copy taken above is put back after it.
    setFormValues(*shown);
    m_values[T::Background] = background;
    accept();
}

void PropertyModel::setFormValues(const FormDefinition &form)
{
    auto &v = m_values;
    v[T::MaxHeight] = QString::number(form.maxHeight);
    // positionBar 1 to 3 becomes list index 0 to 2; out-of-range values are clamped first, so 5
    // shows as 2.
    v[T::RecPosBar] = qBound(1, form.positionBar, 3) - 1;
    // Any stretch other than horizontal shows as index 0.
    v[T::FormStretch] = form.stretch == FormDefinition::StretchHorizontally ? 1 : 0;
    v[T::Background] = form.backColour;
    v[T::AllowClose] = form.allowClose;
    v[T::ShowFrmDsgn] = form.showFormDesign;
    v[T::FormSource] = form.recordSource;
    v[T::AccessType] = qBound(0, form.accessType, 2);
    const FormDefinition::Events &e = form.events;
    v[T::OnInit] = code(e.onInit);
    v[T::OnLoadRec] = code(e.onLoadRec);
    v[T::OnPreSaveRec] = code(e.onPreSaveRec);
    v[T::OnPostSaveRec] = code(e.onPostSaveRec);
    v[T::OnDeleteRec] = code(e.onDeleteRec);
    v[T::OnCloseCmd] = code(e.onCloseCmd);
    v[T::OnKeyPress] = code(e.onKeyPress);
    v[T::OnKeyUp] = code(e.onKeyUp);
    v[T::OnKeyDown] = code(e.onKeyDown);
    v[T::OnKeyLeft] = code(e.onKeyLeft);
    v[T::OnKeyRight] = code(e.onKeyRight);
}

bool PropertyModel::isChanged(Id id) const
{
    // A value in a row not offered for this subject never counts as changed.
    return m_rows.contains(id) && m_values.value(id) != m_original.value(id);
}

bool PropertyModel::isChanged() const
{
    for (Id id : m_rows)
        if (isChanged(id))
            return true;
    return false;
}

// Fills value only for a changed row, so the appliers write back just what was edited.
bool PropertyModel::changedValue(Id id, QVariant &value) const
{
    if (!isChanged(id))
        return false;
    value = m_values.value(id);
    return true;
}

QStringList PropertyModel::choices(Id id) const
{
    switch (id) {
    case T::BoundField:
        return QStringList{FormObjectDef::kUnbound} + m_context.fields;
    case T::FormSource: {
        QStringList sources = m_context.sources;
        const QString current = m_values.value(T::FormSource).toString();
        // Keeps the current source selectable: a custom statement replaces the last entry when
        // that is an SQL entry, such as the placeholder, and any other missing source is appended.
        if (!current.isEmpty() && !sources.contains(current)) {
            // A custom statement replaces the SQL entry; a source no longer there still shows.
            if (FormSourceList::isSqlEntry(current) && !sources.isEmpty() && FormSourceList::isSqlEntry(sources.last()))
                sources.last() = current;
            else
                sources << current;
        }
        return sources;
    }
    case T::VisibleColumn:
    case T::ValueColumn: {
        const QString source = m_values.value(T::Source).toString();
        QStringList names;
        // Column names are asked for only for a non-blank SQL source with a columns callback; the
        // statement is passed in stored CRLF form.
        if (m_values.value(T::SourceType).toInt() == 0 && !source.trimmed().isEmpty() && m_context.columns)
            names = m_context.columns(storedSource(source));
        QStringList out;
        // At least one entry is listed: names [ID, Name] give "0 (ID)" and "1 (Name)", and no
        // names give just "0".
        for (int i = 0; i < qMax(1, int(names.size())); ++i)
            out << (i < names.size() ? QStringLiteral("%1 (%2)").arg(i).arg(names.at(i)) : QString::number(i));
        return out;
    }
    default:
        return PropertyTable::descriptor(id).choices;
    }
}

bool PropertyModel::isValidObjectName(const QString &name)
{
    // Any character of kRefused, the space among them, refuses the name; an empty name passes this
    // check.
    static const QString kRefused = QStringLiteral(" '\")]}%#@^&*~_$");
    for (QChar c : name)
        if (kRefused.contains(c))
            return false;
    return true;
}

QString PropertyModel::fontText(const FormObjectDef::Font &font)
{
    // Parts are joined by commas: face Arial at 10 points, bold, gives "Arial, 10 pt, bold"; an
    // empty face reads "Default font" and a size of 0 or less is left out.
    QStringList parts{font.face.isEmpty() ? QStringLiteral("Default font") : font.face};
    if (font.pointSize > 0)
        parts << QStringLiteral("%1 pt").arg(font.pointSize);
    if (font.bold)
        parts << QStringLiteral("bold");
    if (font.italic)
        parts << QStringLiteral("italic");
    if (font.underline)
        parts << QStringLiteral("underline");
    if (font.strikeOut)
        parts << QStringLiteral("strikeout");
    return parts.join(QStringLiteral(", "));
}

QRect PropertyModel::newRect() const
{
    // Blank, non-numeric or negative text counts as 0.
    const auto number = [this](Id id) { return qMax(0, m_values.value(id).toString().trimmed().toInt()); };
    const QSize form = m_context.formSize;
    // Width and height stay between 1 and the form's size: a Width of 500 on a 320-wide form
    // becomes 320; DesignPlacement::fitted then places the rectangle against the form size.
    const int width = qBound(1, number(T::Width), qMax(1, form.width()));
    const int height = qBound(1, number(T::Height), qMax(1, form.height()));
    return DesignPlacement::fitted(QRect(number(T::Left), number(T::Top), width, height), form);
}

bool PropertyModel::validate(Problem &problem) const
{
    const auto fail = [&problem](Id row, const QString &text, const QString &title) {
        problem = {row, text, title};
        return false;
    };
    if (hasRow(T::ObjectName)) {
        const QString name = m_values.value(T::ObjectName).toString().trimmed();
        // The name is trimmed first, so leading or trailing spaces are not refused.
        if (!isValidObjectName(name))
            return fail(T::ObjectName, kInvalidNameMessage, QStringLiteral("Error!"));
        const int other = m_context.form.indexOfObject(name);
        // A match counts as a duplicate only when it differs, ignoring case, from this object's
        // own name, so renaming Text1 to TEXT1 passes; an empty name skips the check.
        if (!name.isEmpty() && other >= 0 && name.compare(m_ownName.trimmed(), Qt::CaseInsensitive) != 0)
            return fail(T::ObjectName, kDuplicateNameMessage, QStringLiteral("Error!"));
    }
    if (!showsForm())
        return true;
    const QString source = m_values.value(T::FormSource).toString();
    // The placeholder entry means no statement has been given yet.
    if (source.trimmed().isEmpty() || source == FormSourceList::kCustomSqlEntry)
        return fail(T::FormSource, QStringLiteral("Please select a form record source"), QStringLiteral("Error!"));
    // The source is opened again only when it was edited and a resolver is set.
    if (isChanged(T::FormSource) && m_context.resolveSource && !m_context.resolveSource(source)) {
        problem = {T::FormSource, QString(), QString()}; // the resolution told the user
        return false;
    }
    // Non-numeric text gives 0, which fails the minimum.
    const int maxHeight = m_values.value(T::MaxHeight).toString().trimmed().toInt();
    if (maxHeight < FormDefinition::kMinMaxHeight)
        return fail(T::MaxHeight, QStringLiteral("Max form height too small. Form height must be greater than 1000"),
                    QStringLiteral("Property Error"));
    int bottom = 0;
    // For the Form subject the edited form holds the objects; a subform checks the form it shows.
    for (const FormObjectDef &def : (m_subject == Subject::Form ? m_context.form : m_shown).objects)
        bottom = qMax(bottom, def.bottomEdge());
    // The message names the lowest object edge as the least height that fits.
    if (bottom > maxHeight)
        return fail(T::MaxHeight,
                    QStringLiteral("Max form height too small. Form objects do not fit on the form of this height. "
                                   "Either move form objects closer to the top of the form, or set the Max Form "
                                   "Height to at least %1")
                        .arg(bottom),
                    QStringLiteral("Property Error"));
    return true;
}

FormObjectDef PropertyModel::appliedTo(const FormObjectDef &original) const
{
    FormObjectDef def = original;
    QVariant v;
    // For several objects only font and colours apply, and only to kinds that have them; rows
    // never chosen are still invalid and are skipped.
    if (m_subject == Subject::Several) {
        if (!FormObjectDef::hasColoursAndFont(def.kind))
            return def;
        if (changedValue(T::Font, v) && v.isValid())
            def.font = v.value<FormObjectDef::Font>();
        if (changedValue(T::Foreground, v) && v.isValid())
            def.foreColour = v.toInt();
        if (changedValue(T::Background, v) && v.isValid())
            def.backColour = v.toInt();
        return def;
    }
    if (changedValue(T::ObjectName, v))
        def.name = v.toString().trimmed();
    if (changedValue(T::Caption, v))
        def.caption = v.toString();
    // Any one of the four rows edited rebuilds the whole rectangle through newRect, so clamping
    // and fitting apply to all of it.
    if (isChanged(T::Top) || isChanged(T::Left) || isChanged(T::Width) || isChanged(T::Height))
        def.rect = newRect();
    // Written back as the int 1 or 0 that loadObject read.
    if (changedValue(T::Visible, v))
        def.visible = v.toBool() ? 1 : 0;
    if (changedValue(T::Locked, v))
        def.locked = v.toBool();
    if (changedValue(T::PicturePath, v))
        def.picturePath = v.toString();
    if (changedValue(T::SetPath, v))
        def.setPathMode = v.toInt();
    if (changedValue(T::StretchImage, v))
        def.stretchImage = v.toBool();
    if (changedValue(T::Font, v))
        def.font = v.value<FormObjectDef::Font>();
    if (changedValue(T::Foreground, v))
        def.foreColour = v.toInt();
    if (changedValue(T::Background, v))
        def.backColour = v.toInt();
    if (changedValue(T::ShowBorder, v))
        def.showBorder = v.toBool();
    if (changedValue(T::ZoomType, v))
        def.zoomType = v.toInt();
    if (changedValue(T::TextAlignment, v))
        def.alignment = alignmentOf(v.toInt());
    if (changedValue(T::BoundField, v))
        def.boundField = v.toString();
    if (changedValue(T::DefaultValue, v))
        def.defaultValue = v.toString();
    if (changedValue(T::AutoExpand, v))
        def.autoExpand = v.toBool();
    if (changedValue(T::UniqueOnly, v))
        def.uniqueOnly = v.toBool();
    if (changedValue(T::RestrictInput, v))
        def.restrictInput = v.toInt();
    // Type and text are written together as one pair, with the text back in CRLF form.
    if (isChanged(T::SourceType) || isChanged(T::Source))
        def.source = {m_values.value(T::SourceType).toInt() == 0, storedSource(m_values.value(T::Source).toString())};
    if (changedValue(T::VisibleColumn, v))
        def.visibleColumn = v.toInt();
    if (changedValue(T::ValueColumn, v))
        def.valueColumn = v.toInt();
    if (changedValue(T::StoreRelativePath, v))
        def.storeRelativePath = v.toBool();
    FormObjectDef::Events &e = def.events;
    // Each event row is paired with the field it writes to; only edited ones are copied.
    const std::pair<Id, QString *> events[] = {
        {T::OnClick, &e.onClick},           {T::OnDblclick, &e.onDblClick},     {T::OnChange, &e.onChange},
        {T::OnGotFocus, &e.onGotFocus},     {T::OnLostFocus, &e.onLostFocus},   {T::OnLoadRec, &e.onLoadRec},
        {T::OnPreSaveRec, &e.onPreSaveRec}, {T::OnPostSaveRec, &e.onPostSaveRec},
    };
    for (const auto &event : events)
        if (changedValue(event.first, v))
            *event.second = v.toString();
    return def;
}

FormDefinition PropertyModel::appliedToForm(const FormDefinition &original) const
{
    FormDefinition form = original;
    QVariant v;
    if (changedValue(T::MaxHeight, v))
        form.maxHeight = v.toString().trimmed().toInt();
    if (changedValue(T::RecPosBar, v)) {
        // Chosen by the choice's text, not its index, so the mapping follows the descriptor's
        // list; text matching neither label gives BarAtTop.
        const QString text = choices(T::RecPosBar).value(v.toInt());
        form.positionBar = text == QLatin1String("Do not display")      ? FormDefinition::BarHidden
                           : text == QLatin1String("Display at Bottom") ? FormDefinition::BarAtBottom
                                                                        : FormDefinition::BarAtTop;
    }
    if (changedValue(T::FormStretch, v))
        form.stretch = v.toInt() == 1 ? FormDefinition::StretchHorizontally : FormDefinition::NoStretch;
    if (changedValue(T::Background, v))
        form.backColour = v.toInt();
    if (changedValue(T::AllowClose, v))
        form.allowClose = v.toBool();
    if (changedValue(T::ShowFrmDsgn, v))
        form.showFormDesign = v.toBool();
    if (changedValue(T::FormSource, v))
        form.recordSource = v.toString();
    if (changedValue(T::AccessType, v))
        form.accessType = v.toInt();
    FormDefinition::Events &e = form.events;
    const std::pair<Id, QString *> events[] = {
        {T::OnInit, &e.onInit},         {T::OnLoadRec, &e.onLoadRec},       {T::OnPreSaveRec, &e.onPreSaveRec},
        {T::OnPostSaveRec, &e.onPostSaveRec}, {T::OnDeleteRec, &e.onDeleteRec}, {T::OnCloseCmd, &e.onCloseCmd},
        {T::OnKeyPress, &e.onKeyPress}, {T::OnKeyUp, &e.onKeyUp},           {T::OnKeyDown, &e.onKeyDown},
        {T::OnKeyLeft, &e.onKeyLeft},   {T::OnKeyRight, &e.onKeyRight},
    };
    for (const auto &event : events)
        if (changedValue(event.first, v))
            *event.second = v.toString();
    return form;
}

QString PropertyModel::boundFieldWarning(const QString &field) const
{
    const bool checkBox = m_subject == Subject::CheckBox;
    const bool picture = m_subject == Subject::Picture;
    // Only check boxes and pictures are checked, and the unbound choice never warns.
    if ((!checkBox && !picture) || field == FormObjectDef::kUnbound)
        return QString();
    // Types are keyed by trimmed, lower-case name; an unknown field gives 0 and no warning.
    const int type = m_context.fieldTypes.value(field.trimmed().toLower(), 0);
    if (type == 0)
        return QString();
    // A check box wants a Boolean field; the message names the field's actual type.
    if (checkBox && type != FieldTypes::Boolean)
        return QStringLiteral("%1.\n\nThe selected field's type is \"%2\"")
            .arg(QStringLiteral("This field's type is not boolean.\nCheckboxes should only be assigned fields which "
                                "are of type boolean"),
                 FieldTypes::name(type));
    // A picture wants a Characters or Memo field.
    if (picture && type != FieldTypes::Characters && type != FieldTypes::Memo)
        return QStringLiteral("%1.\n\nThe selected field's type is \"%2\"")
            .arg(QStringLiteral("This field's type is not text.\nImages should only be assigned fields which are of "
                                "type \"Text\", or should be unbound"),
                 FieldTypes::name(type));
    return QString();
}
