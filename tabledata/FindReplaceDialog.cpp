/*
 * Builds the Find/Replace form from a FindState and reads the choices back. The constructor copies
 * each option into its widget. state() starts from the stored copy and overwrites only the
 * options, so the fields that record where the last search stopped pass through unchanged. The
 * field combo holds "All Fields" at index 0 and then one entry per field, so its index matches
 * FindState's one-based field number.
 */
#include "FindReplaceDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FindReplaceDialog::FindReplaceDialog(const FindState &state, const QStringList &fields, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
    , m_find(new QLineEdit(state.findText, this))
    , m_direction(new QComboBox(this))
    , m_field(new QComboBox(this))
    , m_matchCase(new QCheckBox(QStringLiteral("Match Case"), this))
    , m_wholeWords(new QCheckBox(QStringLiteral("Whole Words Only"), this))
    , m_replacing(new QCheckBox(QStringLiteral("Replace With..."), this))
    , m_replace(new QLineEdit(state.replaceText, this))
{
    setWindowTitle(QStringLiteral("Find/Replace"));
    setProperty("helpAnchor", QStringLiteral("RESULTTAB_FINDREPLACE"));
    m_direction->addItems({QStringLiteral("From Cursor"), QStringLiteral("From Top")});
    // Index 1 of the direction combo means "From Top", the same mapping state() reads back.
    m_direction->setCurrentIndex(state.fromTop ? 1 : 0);
    m_field->addItem(QStringLiteral("All Fields"));
    for (const QString &field : fields)
        m_field->addItem(QStringLiteral("Only [%1]").arg(field));
    // A stored field number past the current field list is clamped. With 3 fields, a stored 5
    // opens on index 3, the third field's entry; a negative number opens on All Fields.
    m_field->setCurrentIndex(qBound(0, state.field, fields.size()));
    m_matchCase->setChecked(state.matchCase);
    m_wholeWords->setChecked(state.wholeWords);
    m_replacing->setChecked(state.replacing);
    // The replacement box is enabled only while "Replace With..." is ticked, both at the start and
    // on every later toggle.
    m_replace->setEnabled(state.replacing);
    connect(m_replacing, &QCheckBox::toggled, m_replace, &QLineEdit::setEnabled);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Find:"), m_find);
    form->addRow(QStringLiteral("Search Direction"), m_direction);
    form->addRow(QStringLiteral("Search in Field:"), m_field);
    layout->addLayout(form);
    layout->addWidget(m_matchCase);
    layout->addWidget(m_wholeWords);
    layout->addWidget(m_replacing);
    layout->addWidget(m_replace);
    auto *note = new QLabel(QStringLiteral("Note: Any replacements made to the table by the \"Replace\" "
                                           "feature cannot be undone"), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *buttons = new QDialogButtonBox(this);
    // The dialog only accepts or cancels; the caller reads state() after an accept and does the
    // search itself.
    buttons->addButton(QStringLiteral("Find"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

FindState FindReplaceDialog::state() const
{
    // Copying m_state keeps found, foundRecord, foundField, foundPosition and moreInCell exactly
    // as they were passed in.
    FindState state = m_state;
    state.findText = m_find->text();
    state.fromTop = m_direction->currentIndex() == 1;
    state.field = m_field->currentIndex();
    state.matchCase = m_matchCase->isChecked();
    state.wholeWords = m_wholeWords->isChecked();
    state.replacing = m_replacing->isChecked();
    state.replaceText = m_replace->text();
    return state;
}
