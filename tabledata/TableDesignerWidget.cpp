/*
 * Shows one table's fields in a four-column grid and sends each user edit straight to a
 * TableDesigner, which changes the table at once. Grid row 0 holds the headers, so field row r is
 * grid row r+1 for the text cells. The Type and Index drop-downs are placed by fillRow and found
 * again by typeBox and indexBox through the same model index. Adding, deleting and moving rebuild
 * the grid through refill after success, type and index choices rebuild it always, and a refused
 * name or size edit writes the stored value back. While m_filling is set, the edit handlers ignore
 * the grid's signals.
 */
#include "TableDesignerWidget.h"

#include "CGridCtrl.h"
#include "FieldTypeChange.h"
#include "FieldTypes.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The size given to a field that becomes Characters from a type with no size; a field that already
// had a size keeps it.
const int kDefaultCharactersSize = 255;
// The least widths of the columns, in pixels.
const int kNameWidth = 140;
const int kTypeWidth = 58;
const int kSizeWidth = 34;

// The Index drop-down's choices; fillRow puts "-" in front of them for a field that has no index.
QStringList indexChoices()
{
    return {QStringLiteral("<none>"), QStringLiteral("Asc"), QStringLiteral("Desc")};
}

} // namespace

const QString TableDesignerWidget::kHelpAnchor = QStringLiteral("DBTAB_FIELDSTAB");

TableDesignerWidget::TableDesignerWidget(CDBConnection *connection, QWidget *parent)
    : QWidget(parent)
    , m_designer(connection)
    , m_grid(new CGridCtrl(this))
    , m_addBefore(new QPushButton(QStringLiteral("Add Before"), this))
    , m_addAfter(new QPushButton(QStringLiteral("Add After"), this))
    , m_delete(new QPushButton(QStringLiteral("Delete"), this))
    , m_up(new QPushButton(QStringLiteral("Up"), this))
    , m_down(new QPushButton(QStringLiteral("Down"), this))
{
    setProperty("helpAnchor", kHelpAnchor);
    auto *group = new QGroupBox(QStringLiteral("Fields"), this);
    auto *buttons = new QHBoxLayout(group);
    // With autoDefault off, none of these buttons becomes the default button, so pressing Enter in
    // a dialog that holds this widget does not press Delete or Add.
    for (QPushButton *button : {m_addBefore, m_addAfter, m_delete, m_up, m_down}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    m_title = new QLabel(this);
    // Plain text, so a table name containing markup characters is shown literally.
    m_title->setTextFormat(Qt::PlainText);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_title);
    layout->addWidget(group);
    layout->addWidget(m_grid, 1);

    // No fixed columns and one fixed row, the header; with a row count of 1 the grid shows only
    // headers until refill adds the field rows.
    m_grid->setFixedColumnCount(0);
    m_grid->setFixedRowCount(1);
    m_grid->setColumnCount(4);
    m_grid->setRowCount(1);
    const QStringList headers = {QStringLiteral("Field Name"), QStringLiteral("Type"),
                                 QStringLiteral("Size"), QStringLiteral("Index")};
    for (int c = 0; c < headers.size(); ++c)
        m_grid->setItemText(0, c, headers.at(c));
    resizeColumns();

    connect(m_addBefore, &QPushButton::clicked, this, [this] { addField(false); });
    connect(m_addAfter, &QPushButton::clicked, this, [this] { addField(true); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteField(); });
    connect(m_up, &QPushButton::clicked, this, [this] { move(true); });
    connect(m_down, &QPushButton::clicked, this, [this] { move(false); });
    connect(m_grid, &CGridCtrl::cellEdited, this,
            [this](int row, int column, const QString &text) { onCellEdited(row, column, text); });
}

bool TableDesignerWidget::openTable(const QString &table)
{
    const bool ok = m_designer.open(table);
    refill(0);
    return ok;
}

QString TableDesignerWidget::title() const
{
    return m_title->text();
}

QComboBox *TableDesignerWidget::typeBox(int row) const
{
    // The same model index that fillRow uses for the drop-down; null when that row has no
    // drop-down.
    return qobject_cast<QComboBox *>(m_grid->indexWidget(m_grid->model()->index(row, TypeColumn)));
}

QComboBox *TableDesignerWidget::indexBox(int row) const
{
    return qobject_cast<QComboBox *>(m_grid->indexWidget(m_grid->model()->index(row, IndexColumn)));
}

int TableDesignerWidget::currentRow() const
{
    // The focus row minus the header row: focus on grid row 3 gives field row 2, while the header
    // or a row past the fields gives -1.
    const int row = m_grid->focusRow() - 1;
    return row >= 0 && row < m_designer.fieldCount() ? row : -1;
}

void TableDesignerWidget::setCurrentRow(int row)
{
    if (row >= 0 && row < m_designer.fieldCount())
        m_grid->setFocusCell(row + 1, NameColumn);
}

QString TableDesignerWidget::cellText(int row, int column) const
{
    // The drop-down columns are read from the drop-down's current text, not from the grid's item
    // text under it.
    if (column == TypeColumn || column == IndexColumn) {
        const QComboBox *box = column == TypeColumn ? typeBox(row) : indexBox(row);
        return box ? box->currentText() : QString();
    }
    return m_grid->itemText(row + 1, column);
}

void TableDesignerWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The Index column takes the width the other three leave.
    resizeColumns();
}

void TableDesignerWidget::resizeColumns()
{
    // Every column shows its values in full: names, types, sizes and index choices.
    QComboBox types;
    // The two drop-downs are built only to measure their size hints; LongBinary is added so the
    // column is wide enough for a binary type name that fillRow may add for an existing field.
    types.addItems(FieldTypeChange::designerTypeNames() + QStringList{FieldTypes::name(FieldTypes::LongBinary)});
    QComboBox index;
    index.addItems(indexChoices());
    // The number of field rows; the contentWidth calls below measure grid rows 1 to this, skipping
    // the header.
    const int rows = m_grid->rowCount() - 1;
    const int typeWidth = qMax(kTypeWidth, types.sizeHint().width());
    const int sizeWidth = qMax(kSizeWidth, m_grid->contentWidth(SizeColumn, 1, rows));
    // Row 0 only, the header: the column is as wide as the wider of the drop-down and the word
    // "Index".
    const int indexWidth = qMax(index.sizeHint().width(), m_grid->contentWidth(IndexColumn, 0, 0));
    const int nameWidth = std::max(kNameWidth, m_grid->contentWidth(NameColumn, 1, rows));
    m_grid->setColumnWidth(NameColumn, nameWidth);
    m_grid->setColumnWidth(TypeColumn, typeWidth);
    m_grid->setColumnWidth(SizeColumn, sizeWidth);
    m_grid->setColumnWidth(IndexColumn, indexWidth);
}

void TableDesignerWidget::refill(int focusRow)
{
    m_filling = true;
    const int rows = m_designer.fieldCount();
    m_grid->setRowCount(rows + 1);
    for (int row = 0; row < rows; ++row)
        fillRow(row);
    m_filling = false;
    // Buttons are enabled only when the designer holds fields, which is never the case after a
    // failed open.
    const bool open = rows > 0;
    for (QPushButton *button : {m_addBefore, m_addAfter, m_delete, m_up, m_down})
        button->setEnabled(open);
    m_title->setText(open ? QStringLiteral("Table: ") + m_designer.table() : QStringLiteral("Table: <none>"));
    resizeColumns();
    // The focus row is clamped: deleting the last of five fields passes row 4, and qBound(0, 4, 3)
    // moves the focus to row 3.
    if (open)
        setCurrentRow(qBound(0, focusRow, rows - 1));
}

void TableDesignerWidget::fillRow(int row)
{
    const TableDesignerField &field = m_designer.field(row);
    m_grid->setItemText(row + 1, NameColumn, field.name);
    m_grid->setItemText(row + 1, SizeColumn, m_designer.sizeText(row));

    // New drop-downs are built on each refill; each lambda keeps its row number, which stays right
    // because every change to the rows goes through another refill.
    auto *types = new QComboBox;
    QStringList names = FieldTypeChange::designerTypeNames();
    const QString current = m_designer.typeText(row);
    // Binary types are shown for fields that already have them, never offered otherwise.
    if (!names.contains(current))
        names << current;
    types->addItems(names);
    types->setCurrentText(current);
    connect(types, &QComboBox::activated, this,
            [this, row, types](int) { onTypeChosen(row, types->currentText()); });
    m_grid->setIndexWidget(m_grid->model()->index(row, TypeColumn), types);

    auto *index = new QComboBox;
    index->addItems(indexChoices());
    // "-" shows a field without an index.
    if (field.index == TableDesigner::kNoIndex) {
        index->insertItem(0, TableDesigner::kNoIndex);
        index->setCurrentIndex(0);
    } else {
        // For "Asc" or "Desc" the matching choice is selected; no "-" item is added.
        index->setCurrentText(field.index);
    }
    connect(index, &QComboBox::activated, this,
            [this, row, index](int) { onIndexChosen(row, index->currentText()); });
    m_grid->setIndexWidget(m_grid->model()->index(row, IndexColumn), index);
}

void TableDesignerWidget::addField(bool after)
{
    // With nothing focused, currentRow gives -1 and the designer adds the field at the end; on
    // success the focus goes to the returned row.
    const int row = m_designer.addField(currentRow(), after);
    if (row >= 0)
        refill(row);
}

void TableDesignerWidget::deleteField()
{
    const int row = currentRow();
    // The designer asks the user first; after a deletion, refill focuses the field now at that
    // row, or the last field.
    if (row >= 0 && m_designer.deleteField(row))
        refill(row);
}

void TableDesignerWidget::move(bool up)
{
    const int row = currentRow();
    if (row < 0)
        return;
    // When the designer refuses, nothing is redrawn; otherwise the focus follows the moved field
    // to row-1 or row+1.
    const bool moved = up ? m_designer.moveUp(row) : m_designer.moveDown(row);
    if (moved)
        refill(up ? row - 1 : row + 1);
}

void TableDesignerWidget::onCellEdited(int gridRow, int column, const QString &text)
{
    // Grid row to field row; an edit of the header row gives -1 and is ignored, as are signals
    // raised during a refill.
    const int row = gridRow - 1;
    if (m_filling || row < 0 || row >= m_designer.fieldCount())
        return;
    // The name is compared untrimmed and sent trimmed, then the cell is rewritten from the
    // designer, so " Qty " shows as "Qty" and a refused name shows the old one.
    if (column == NameColumn && text != m_designer.field(row).name) {
        m_designer.renameField(row, text.trimmed());
        m_grid->setItemText(gridRow, NameColumn, m_designer.field(row).name);
    } else if (column == SizeColumn && text != m_designer.sizeText(row)) {
        // A size edit may change the field's type, so success rebuilds every row; a refused edit
        // only restores the shown size.
        if (m_designer.setSize(row, text))
            refill(row);
        else
            m_grid->setItemText(gridRow, SizeColumn, m_designer.sizeText(row));
    }
}

void TableDesignerWidget::onTypeChosen(int row, const QString &typeName)
{
    if (m_filling || row >= m_designer.fieldCount())
        return;
    const TableDesignerField field = m_designer.field(row);
    const int type = FieldTypes::codeForName(typeName);
    int size = field.size;
    // Choosing Characters for a field with no size gives it 255; from a sized field the size it
    // had, such as 60, is kept.
    if (type == FieldTypes::Characters && !FieldTypeChange::isSized(field.type))
        size = kDefaultCharactersSize;
    // Whether the conversion succeeds or not, the following refill makes the drop-down show the
    // type the table now holds.
    m_designer.changeType(row, type, size);
    // Changed or not, show what the table now holds.
    refill(row);
}

void TableDesignerWidget::onIndexChosen(int row, const QString &choice)
{
    if (m_filling || row >= m_designer.fieldCount())
        return;
    // The refill puts back the stored choice when the designer refuses, and shows "-" again for a
    // field left without an index.
    m_designer.setIndex(row, choice);
    refill(row);
}
