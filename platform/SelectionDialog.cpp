/*
 * Builds a two-list chooser over a fixed, de-duplicated item list m_items. Only the chosen list is
 * edited directly: add, addAll, remove and removeAll change m_selected and then call
 * fillAvailable. fillAvailable rebuilds the available list as m_items minus selected(), so the two
 * lists together always hold each item once, and the available side keeps the m_items order.
 * updateButtons runs after every rebuild and on each selection change, and enables only the
 * buttons that have something to act on.
 */
#include "SelectionDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

SelectionDialog::SelectionDialog(const QString &title, const QString &prompt,
                                 const QStringList &available, const QStringList &selected,
                                 QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    m_items = available;
    // Duplicates are dropped once here, so each name can appear at most once across both lists.
    m_items.removeDuplicates();

    m_available = new QListWidget(this);
    m_selected = new QListWidget(this);
    // Initial choices keep the caller's order but lose names missing from m_items and repeats. For
    // example, available [A,B] with selected [B,Z,B] starts the chosen list as [B].
    for (const QString &item : selected)
        if (m_items.contains(item) && m_selected->findItems(item, Qt::MatchExactly).isEmpty())
            m_selected->addItem(item);
    m_add = new QPushButton(tr("Add"), this);
    m_addAll = new QPushButton(tr("Add All"), this);
    m_remove = new QPushButton(tr("Remove"), this);
    m_removeAll = new QPushButton(tr("Remove All"), this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton *b : {m_add, m_addAll, m_remove, m_removeAll}) {
        // With auto-default off, the move buttons never take the Enter key, which stays with the
        // OK button of the box.
        b->setAutoDefault(false);
        middle->addWidget(b);
    }
    middle->addStretch();

    auto *grid = new QGridLayout(this);
    int row = 0;
    if (!prompt.isEmpty()) {
        auto *label = new QLabel(prompt, this);
        label->setWordWrap(true);
        grid->addWidget(label, row++, 0, 1, 3);
    }
    grid->addWidget(new QLabel(tr("Available"), this), row, 0);
    grid->addWidget(new QLabel(tr("Selected"), this), row++, 2);
    grid->addWidget(m_available, row, 0);
    grid->addLayout(middle, row, 1);
    grid->addWidget(m_selected, row++, 2);
    grid->addWidget(buttons, row, 0, 1, 3);

    connect(m_add, &QPushButton::clicked, this, [this] { add(); });
    connect(m_addAll, &QPushButton::clicked, this, [this] { addAll(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { remove(); });
    connect(m_removeAll, &QPushButton::clicked, this, [this] { removeAll(); });
    connect(m_available, &QListWidget::itemDoubleClicked, this, [this] { add(); });
    connect(m_selected, &QListWidget::itemDoubleClicked, this, [this] { remove(); });
    connect(m_available, &QListWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(m_selected, &QListWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The available list is filled only after the chosen list, because it is derived from it.
    fillAvailable();
}

QStringList SelectionDialog::selected() const
{
    QStringList out;
    for (int i = 0; i < m_selected->count(); ++i)
        out << m_selected->item(i)->text();
    return out;
}

void SelectionDialog::add()
{
    // In list order, whatever order they were picked in.
    QStringList names;
    for (int i = 0; i < m_available->count(); ++i)
        if (m_available->item(i)->isSelected())
            names << m_available->item(i)->text();
    if (names.isEmpty())
        return;
    int at = m_selected->count();
    // Insertion point: after the chosen item that is both current and selected, else the end. With
    // chosen [A,B,C] and B selected, adding X and Y gives [A,B,X,Y,C].
    if (QListWidgetItem *current = m_selected->currentItem(); current && current->isSelected())
        at = m_selected->row(current) + 1;
    for (const QString &name : names)
        m_selected->insertItem(at++, name);
    m_selected->clearSelection();
    // At this point at has moved past the insertions, so at - 1 is the row of the last inserted
    // name (row 3, Y, in the example above).
    m_selected->setCurrentRow(at - 1);
    fillAvailable();
}

void SelectionDialog::addAll()
{
    m_selected->clear();
    // Replaces the chosen list with all of m_items in their order, so any order built up by
    // earlier Adds is lost.
    m_selected->addItems(m_items);
    fillAvailable();
}

void SelectionDialog::remove()
{
    // Deleting a QListWidgetItem takes it out of its list; fillAvailable then puts those names
    // back on the available side in their m_items place.
    for (QListWidgetItem *item : m_selected->selectedItems())
        delete item;
    fillAvailable();
}

void SelectionDialog::removeAll()
{
    m_selected->clear();
    fillAvailable();
}

// The available list shows, in their own order, the items not chosen yet.
void SelectionDialog::fillAvailable()
{
    const QStringList chosen = selected();
    m_available->clear();
    for (const QString &item : m_items)
        if (!chosen.contains(item))
            m_available->addItem(item);
    // Both lists allow multi-selection with Shift and Ctrl; this is set again on every rebuild.
    m_available->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_selected->setSelectionMode(QAbstractItemView::ExtendedSelection);
    updateButtons();
}

void SelectionDialog::updateButtons()
{
    m_add->setEnabled(!m_available->selectedItems().isEmpty());
    // Add All stays enabled while anything is still unchosen, even when nothing is selected.
    m_addAll->setEnabled(m_available->count() > 0);
    m_remove->setEnabled(!m_selected->selectedItems().isEmpty());
    m_removeAll->setEnabled(m_selected->count() > 0);
}
