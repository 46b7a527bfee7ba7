/*
 * Shows a form field as a QComboBox whose items each show a text and carry a value in their item
 * data. Items come from custom values at construction or from SQL through populate. showValue sets
 * the selection and edit text for record text, the default and script values. textToSave and value
 * read it back, choosing between the shown text and the carried value by isTwoColumn and restrict
 * input. User edits and choices go to reportEdit.
 */
#include "ComboBoxObject.h"

#include "Recordset.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

ComboBoxObject::ComboBoxObject(const FormObjectDef &definition, QWidget *surface, QObject *parent)
    : FormObject(definition, parent)
    , m_combo(new QComboBox(surface))
{
    // Select only: the user cannot type, only choose.
    m_combo->setEditable(definition.restrictInput != FormObjectDef::ListSelectOnly);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    // Duplicate texts are allowed, so two items may show the same text; findText then finds the
    // first.
    m_combo->setDuplicatesEnabled(true);
    // Auto expand completes a typed text from the items; without it typing is left alone.
    if (m_combo->isEditable() && !definition.autoExpand)
        m_combo->setCompleter(nullptr);
    // Only an editable box has a line edit, so read-only and the edit report here apply to
    // editable boxes alone.
    if (QLineEdit *line = m_combo->lineEdit()) {
        line->setReadOnly(definition.locked);
        connect(line, &QLineEdit::textEdited, this, [this] { reportEdit(); });
    }
    if (definition.locked)
        m_combo->setEnabled(false);
    // activated comes only from the user's choice, so setCurrentIndex calls made while filling are
    // not reported as edits.
    connect(m_combo, qOverload<int>(&QComboBox::activated), this, [this] { reportEdit(); });
    // SQL sources get their items later, through loadItems.
    if (!definition.source.isSql) {
        for (const QString &value : definition.source.values())
            addItem(value, value);
    }
    adopt(m_combo);
}

QWidget *ComboBoxObject::widget() const
{
    return m_combo;
}

void ComboBoxObject::applyGeometry()
{
    // The stored height reaches down to the bottom of the drop-down list.
    const QRect r = rect();
    // The edit part takes the size hint, at least 18, and never more than the stored height. With
    // a height of 200, a hint of 22 and a font height of 14, rows are 16 and (200 - 22) / 16 gives
    // 11 visible items; a short rect still gets 3.
    const int edit = qMin(r.height(), qMax(m_combo->sizeHint().height(), 18));
    m_combo->setGeometry(r.x(), r.y(), r.width(), edit);
    const int row = qMax(1, m_combo->fontMetrics().height() + 2);
    m_combo->setMaxVisibleItems(qMax(3, (r.height() - edit) / row));
}

bool ComboBoxObject::isTwoColumn() const
{
    return m_definition.source.isSql && m_definition.effectiveValueColumn() != m_definition.effectiveVisibleColumn();
}

void ComboBoxObject::clearItems()
{
    m_combo->clear();
}

void ComboBoxObject::addItem(const QString &text, const QString &value)
{
    // Uniqueness is judged on the shown text alone; an item with a new value but a repeated text
    // is dropped.
    if (m_definition.uniqueOnly && findText(text) >= 0)
        return;
    const QString shown = m_combo->currentText();
    m_combo->addItem(text, value);
    // Adding to an empty box would select the item and replace what is shown.
    if (m_combo->count() == 1) {
        m_combo->setCurrentIndex(-1);
        if (m_combo->isEditable())
            m_combo->setEditText(shown);
    }
}

int ComboBoxObject::itemCount() const
{
    return m_combo->count();
}

QString ComboBoxObject::itemText(int index) const
{
    return m_combo->itemText(index);
}

QString ComboBoxObject::itemValue(int index) const
{
    return m_combo->itemData(index).toString();
}

int ComboBoxObject::selectedIndex() const
{
    return m_combo->currentIndex();
}

void ComboBoxObject::setSelectedIndex(int index)
{
    m_combo->setCurrentIndex(index);
    if (index < 0 && m_combo->isEditable())
        m_combo->setEditText(QString());
}

void ComboBoxObject::removeItem(int index)
{
    m_combo->removeItem(index);
}

int ComboBoxObject::findText(const QString &text) const
{
    for (int i = 0; i < m_combo->count(); ++i)
        if (m_combo->itemText(i) == text)
            return i;
    return -1;
}

int ComboBoxObject::findValue(const QString &value) const
{
    for (int i = 0; i < m_combo->count(); ++i)
        if (m_combo->itemData(i).toString() == value)
            return i;
    return -1;
}

bool ComboBoxObject::populate(Recordset &lookup, const QString &sql)
{
    m_sql = sql;
    // The shown text is kept across the refill and put back in an editable box, so a value already
    // shown stays visible while the items change.
    const QString shown = m_combo->currentText();
    m_combo->clear();
    if (!lookup.openQuietly(sql))
        return false;
    const int fields = lookup.fieldCount();
    // The columns are clamped to the fields read: a value column of 3 in a two-field query uses
    // column 1, and no fields at all gives 0.
    const int valueColumn = qBound(0, m_definition.effectiveValueColumn(), qMax(0, fields - 1));
    const int visibleColumn = qBound(0, m_definition.effectiveVisibleColumn(), qMax(0, fields - 1));
    // moveFirst's result ends the loop at once on an empty result.
    for (bool more = lookup.moveFirst(); more && !lookup.isEof(); more = lookup.moveNext())
        addItem(lookup.fieldText(visibleColumn), lookup.fieldText(valueColumn));
    // The lookup recordset is closed after reading so the caller can use it again.
    lookup.close();
    m_combo->setCurrentIndex(-1);
    if (m_combo->isEditable())
        m_combo->setEditText(shown);
    return true;
}

QString ComboBoxObject::loadItems(Recordset &lookup)
{
    // A custom-values or blank SQL source loads nothing; an empty message means no problem.
    if (!m_definition.source.isSql || m_definition.source.text.trimmed().isEmpty())
        return QString();
    if (populate(lookup, m_definition.source.text))
        return QString();
    return QStringLiteral("The items of the combo box \"%1\" cannot be read: its SQL source has errors.")
        .arg(name());
}

QString ComboBoxObject::text() const
{
    return m_combo->currentText();
}

void ComboBoxObject::showValue(const QString &value)
{
    // Two-column boxes match against carried values; an unmatched value leaves nothing selected
    // and shows the raw value only when the box is editable.
    if (isTwoColumn()) {
        const int index = findValue(value);
        m_combo->setCurrentIndex(index);
        if (index < 0 && m_combo->isEditable())
            m_combo->setEditText(value);
        return;
    }
    // A select-only box cannot show free text, so an unmatched value leaves it with no selection.
    if (!m_combo->isEditable()) {
        m_combo->setCurrentIndex(findText(value));
        return;
    }
    const int index = findText(value);
    m_combo->setCurrentIndex(index);
    // The edit text is set even when an item matched, so the shown text is the value exactly as
    // given.
    m_combo->setEditText(value);
}

void ComboBoxObject::showRecordText(const QString &text)
{
    showValue(text);
}

void ComboBoxObject::showDefault()
{
    showValue(m_definition.defaultValue);
}

void ComboBoxObject::showInexistentField()
{
    if (m_combo->isEditable()) {
        m_combo->setCurrentIndex(-1);
        m_combo->setEditText(kInexistentField);
    } else {
        // A box that is not editable can only show items, so the marker is added as an item and
        // selected.
        m_combo->addItem(kInexistentField);
        m_combo->setCurrentIndex(m_combo->count() - 1);
    }
    m_combo->setEnabled(false);
}

QString ComboBoxObject::notInListMessage(const QString &text)
{
    return QStringLiteral("The value \"%1\" is not in the drop-down list.\nPlease choose a value from the list.")
        .arg(text);
}

QString ComboBoxObject::notInListTitle()
{
    return QStringLiteral("Drop-down list");
}

bool ComboBoxObject::textToSave(QString &text, QString &problem) const
{
    problem.clear();
    const QString shown = m_combo->currentText();
    const int selected = m_combo->currentIndex();
    if (isTwoColumn()) {
        // The selected item's value, when the shown text is that item's.
        int index = selected >= 0 && m_combo->itemText(selected) == shown ? selected : findText(shown);
        // No match with empty text saves empty; with any other text the save is refused with the
        // not-in-list message.
        if (index < 0 && shown.isEmpty()) {
            text.clear();
            return true;
        }
        if (index < 0) {
            problem = notInListMessage(shown);
            return false;
        }
        text = m_combo->itemData(index).toString();
        return true;
    }
    switch (m_definition.restrictInput) {
    case FormObjectDef::ListTypeOrSelect:
        // Type or select accepts the selected item's text, any item's text, or empty; so "Red"
        // saves when any item shows "Red".
        if ((selected >= 0 && m_combo->itemText(selected) == shown) || findText(shown) >= 0 || shown.isEmpty()) {
            text = shown;
            return true;
        }
        problem = notInListMessage(shown);
        return false;
    case FormObjectDef::ListSelectOnly:
        // Select only saves the selected item's text, or empty with no selection.
        text = selected >= 0 ? m_combo->itemText(selected) : QString();
        return true;
    default:
        text = shown;
        return true;
    }
}

QString ComboBoxObject::value() const
{
    if (isTwoColumn()) {
        const int selected = m_combo->currentIndex();
        // The carried value is returned only while the shown text is still the selected item's;
        // once other text is typed, that text is returned.
        if (selected >= 0 && m_combo->itemText(selected) == m_combo->currentText())
            return m_combo->itemData(selected).toString();
    }
    return m_combo->currentText();
}

bool ComboBoxObject::setValue(const QString &value, QString &error)
{
    error.clear();
    showValue(value);
    return true;
}

void ComboBoxObject::replaceText(const QString &text)
{
    // Unchanged text does nothing, so no edit is reported.
    if (text == m_combo->currentText())
        return;
    if (m_combo->isEditable()) {
        const int index = findText(text);
        m_combo->setCurrentIndex(index);
        m_combo->setEditText(text);
    } else {
        m_combo->setCurrentIndex(findText(text));
    }
    // Unlike setValue, this reports an edit, so the form treats the new text as the user's change.
    reportEdit();
}

void ComboBoxObject::edit(EditCommand command)
{
    QLineEdit *line = m_combo->lineEdit();
    // A box that is not editable has no line edit, so every command does nothing.
    if (!line)
        return;
    switch (command) {
    case EditCommand::Cut: line->cut(); break;
    case EditCommand::Copy: line->copy(); break;
    case EditCommand::Paste: line->paste(); break;
    case EditCommand::Clear:
        // Clear deletes only selected text, and not in a read-only line.
        if (!line->isReadOnly() && line->hasSelectedText())
            line->del();
        break;
    }
}
