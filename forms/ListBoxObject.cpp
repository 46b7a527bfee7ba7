/*
 * Presents a list box as a flat, single-selection QTreeWidget whose value is the selected row
 * counted from 1. Custom values fill it once in the constructor; an SQL source fills it through
 * loadItems or populate, and each row filled that way keeps its record's bookmark as Qt::UserRole
 * data in column 0. m_loading is raised whenever the code itself changes rows or the selection,
 * and m_lastSelected holds the previous row, so that only a user selecting a different row calls
 * reportEdit. applyStyle decides header and extra-column visibility from the style and whether
 * titles were set.
 */
#include "ListBoxObject.h"

#include "Recordset.h"

#include <QHeaderView>
#include <QTreeWidget>

ListBoxObject::ListBoxObject(const FormObjectDef &definition, QWidget *surface, QObject *parent)
    : FormObject(definition, parent)
    , m_tree(new QTreeWidget(surface))
{
    // Rows are all top-level items, so no expand decoration is needed.
    m_tree->setRootIsDecorated(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setColumnCount(1);
    m_tree->setHeaderHidden(true);
    // Selecting row 2 after row 0 reports an edit; a refill, or selecting nothing, only updates
    // m_lastSelected.
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        const int row = selectedRow();
        // Only a row becoming selected is a change; the list filling itself is none.
        if (!m_loading && row >= 0 && row != m_lastSelected)
            reportEdit();
        m_lastSelected = row;
    });
    // Each custom value becomes a one-cell row through addRow, so uniqueOnly drops repeated
    // values.
    if (!definition.source.isSql) {
        for (const QString &value : definition.source.values())
            addRow({value});
    }
    adopt(m_tree);
}

QWidget *ListBoxObject::widget() const
{
    return m_tree;
}

QString ListBoxObject::value() const
{
    // With nothing selected, -1 + 1 gives "0".
    return QString::number(selectedRow() + 1);
}

bool ListBoxObject::setValue(const QString &value, QString &error)
{
    bool ok = false;
    // For example, " 3 " selects the item at index 2; "0", text or a number above rowCount fails
    // with the trimmed text in the error.
    const int row = value.trimmed().toInt(&ok);
    if (!ok || row < 1 || row > rowCount()) {
        error = QStringLiteral("Row: %1, does not exist").arg(value.trimmed());
        return false;
    }
    error.clear();
    // Raising m_loading keeps this selection from being reported as an edit; m_lastSelected is set
    // afterwards so it matches the row even if no selection signal fires.
    m_loading = true;
    m_tree->setCurrentItem(m_tree->topLevelItem(row - 1));
    m_loading = false;
    m_lastSelected = row - 1;
    return true;
}

QString ListBoxObject::loadItems(Recordset &lookup)
{
    // Lists of custom values and empty SQL sources have nothing to load, and the empty string
    // means no error.
    if (!m_definition.source.isSql || m_definition.source.text.trimmed().isEmpty())
        return QString();
    if (populate(lookup, m_definition.source.text))
        return QString();
    return QStringLiteral("The rows of the list box \"%1\" cannot be read: its SQL source has errors.").arg(name());
}

bool ListBoxObject::populate(Recordset &lookup, const QString &sql)
{
    // The SQL is stored before it is opened, so it is kept for a later "*" refill even when
    // opening fails.
    m_sql = sql;
    // Rows are cleared first, so a failed open leaves the list empty.
    clearRows();
    if (!lookup.openQuietly(sql))
        return false;
    QStringList titles;
    for (int i = 0; i < lookup.fieldCount(); ++i)
        titles << lookup.fieldName(i);
    setHeader(titles);
    m_loading = true;
    // The loop ends at the first failed move or at EOF, so an empty result leaves only the header.
    for (bool more = lookup.moveFirst(); more && !lookup.isEof(); more = lookup.moveNext()) {
        QStringList cells;
        for (int i = 0; i < titles.size(); ++i)
            cells << lookup.fieldText(i);
        // addRow can drop a duplicate row, so the bookmark is set only when a row was actually
        // added, on that new last item.
        const int before = rowCount();
        addRow(cells);
        if (rowCount() > before)
            m_tree->topLevelItem(before)->setData(0, Qt::UserRole, lookup.bookmark());
    }
    m_loading = false;
    lookup.close();
    return true;
}

void ListBoxObject::clearRows()
{
    m_loading = true;
    m_tree->clear();
    m_loading = false;
    m_lastSelected = -1;
}

bool ListBoxObject::hasRow(const QStringList &cells) const
{
    for (int r = 0; r < m_tree->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = m_tree->topLevelItem(r);
        bool same = true;
        // Only as many cells as given are compared: {"a"} matches a row holding "a" and "b".
        for (int c = 0; c < cells.size() && same; ++c)
            same = item->text(c) == cells.at(c);
        if (same)
            return true;
    }
    return false;
}

void ListBoxObject::addRow(const QStringList &cells)
{
    if ((m_definition.uniqueOnly || m_distinct) && hasRow(cells))
        return;
    // A longer row widens the columns, and applyStyle is rerun so the new columns are hidden in
    // List style.
    if (cells.size() > m_tree->columnCount()) {
        m_tree->setColumnCount(cells.size());
        applyStyle();
    }
    new QTreeWidgetItem(m_tree, cells);
}

void ListBoxObject::setHeader(const QStringList &titles)
{
    // At least one column stays even with no titles; m_hasHeader is then false and the header
    // stays hidden.
    m_tree->setColumnCount(qMax(1, titles.size()));
    m_tree->setHeaderLabels(titles);
    m_hasHeader = !titles.isEmpty();
    applyStyle();
}

void ListBoxObject::setStyle(Style style)
{
    m_style = style;
    applyStyle();
}

void ListBoxObject::applyStyle()
{
    // The header shows only in Details with titles set; columns after the first are hidden only in
    // List.
    m_tree->setHeaderHidden(m_style != Style::Details || !m_hasHeader);
    for (int c = 1; c < m_tree->columnCount(); ++c)
        m_tree->setColumnHidden(c, m_style == Style::List);
}

void ListBoxObject::setCellText(int row, int column, const QString &text)
{
    if (QTreeWidgetItem *item = m_tree->topLevelItem(row))
        item->setText(column, text);
}

void ListBoxObject::removeRow(int row)
{
    m_loading = true;
    // takeTopLevelItem gives null for a row out of range, and deleting null does nothing;
    // m_lastSelected is then re-read because the removal can shift or clear the selection.
    delete m_tree->takeTopLevelItem(row);
    m_loading = false;
    m_lastSelected = selectedRow();
}

qint64 ListBoxObject::rowBookmark(int row) const
{
    const QTreeWidgetItem *item = m_tree->topLevelItem(row);
    const QVariant bookmark = item ? item->data(0, Qt::UserRole) : QVariant();
    // Rows added by hand carry no UserRole data and give -1.
    return bookmark.isValid() ? bookmark.toLongLong() : -1;
}

int ListBoxObject::rowCount() const
{
    return m_tree->topLevelItemCount();
}

int ListBoxObject::columnCount() const
{
    return m_tree->columnCount();
}

QString ListBoxObject::cellText(int row, int column) const
{
    const QTreeWidgetItem *item = m_tree->topLevelItem(row);
    return item ? item->text(column) : QString();
}

int ListBoxObject::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = m_tree->selectedItems();
    // Single selection means the first selected item is the only one.
    return selected.isEmpty() ? -1 : m_tree->indexOfTopLevelItem(selected.first());
}
