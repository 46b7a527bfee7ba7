/*
 * Runs the three-page new-form dialog and turns its answers into a form. Choosing a row in the
 * source list goes through sourceChosen, which for the SQL entry first asks for a statement
 * (askCustomSql). Then resolve opens the source through DesignSource and refills m_fields and both
 * field lists; a failed choice puts the list back on m_sourceRow. The fields page moves names
 * between the available and chosen lists, and the options page keeps colours as stored ints. On
 * Finish, createForm reads result() and sourceFields() and hands them to FormGenerator.
 */
#include "FormWizard.h"

#include "CDBConnection.h"
#include "DesignPlacement.h"
#include "DesignSource.h"
#include "DialogService.h"
#include "FormObjectDef.h"
#include "FormSourceList.h"
#include "VariableDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Indexed by Page, so the order must stay SourcePage, FieldsPage, OptionsPage.
const QString kTitles[] = {QStringLiteral("Create Form - Form Source"), QStringLiteral("Create Form - Fields on Form"),
                           QStringLiteral("Create Form - Other options")};

QLabel *wrapped(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

FormWizard::FormWizard(CDBConnection &connection, QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
    , m_source(std::make_unique<DesignSource>(connection))
{
    setObjectName(QStringLiteral("FormWizard"));
    // DesignSource calls this prompt with its connection, records and statement;
    // VariableDialog::assign answers it with the wizard as parent.
    m_source->setVariablePrompt([this](CDBConnection &db, Recordset &records, QString &sql) {
        return VariableDialog::assign(db, records, sql, this);
    });
    auto *layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    // Pages are added in Page order, so the stack's index equals the Page value that showPage,
    // goNext and goPrevious use.
    m_pages->addWidget(makeSourcePage());
    m_pages->addWidget(makeFieldsPage());
    m_pages->addWidget(makeOptionsPage());
    layout->addWidget(m_pages, 1);

    auto *buttons = new QHBoxLayout;
    m_previous = new QPushButton(QStringLiteral("Previous"), this);
    m_next = new QPushButton(QStringLiteral("Next"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_next->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_previous, &QPushButton::clicked, this, &FormWizard::goPrevious);
    connect(m_next, &QPushButton::clicked, this, &FormWizard::goNext);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The colour buttons exist only once makeOptionsPage has run, so they are painted here, after
    // all pages are built.
    paintColourButton(m_backButton, m_backColour);
    paintColourButton(m_labelButton, m_labelColour);
    resize(380, 340);
    // Called last because showPage enables and relabels m_previous and m_next, which must exist by
    // then.
    showPage(SourcePage);
}

FormWizard::~FormWizard() = default;

bool FormWizard::createForm(CDBConnection &connection, FormDefinition &form, QWidget *parent)
{
    FormWizard wizard(connection, parent);
    // Cancel, or closing the window, leaves form untouched and returns false.
    if (wizard.exec() != QDialog::Accepted)
        return false;
    const FormWizardResult result = wizard.result();
    // generate is called for a blank form too; the result's generate flag decides whether rows are
    // laid out.
    form = FormGenerator().generate(result, wizard.sourceFields());
    if (result.generate)
        DesignPlacement::storeSnapStep(FormGenerator::kSnapStep);
    return true;
}

QWidget *FormWizard::makeSourcePage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(wrapped(QStringLiteral("Dorvane can automaticaly generate a form for you to get you started. "
                                             "Select Generate form if you would like to do this."),
                              page));
    m_generate = new QRadioButton(QStringLiteral("Generate Form"), page);
    m_blank = new QRadioButton(QStringLiteral("Blank Form"), page);
    // Checked before the toggled connection below, so that lambda does not run while m_labelsLeft
    // and m_labelsAbove, made on the options page, are still null.
    m_generate->setChecked(true);
    auto *choice = new QHBoxLayout;
    choice->addWidget(m_generate);
    choice->addWidget(m_blank);
    choice->addStretch(1);
    layout->addLayout(choice);
    layout->addWidget(
        wrapped(QStringLiteral("Select the table, query, or SQL command that you would like to make a form for:"), page));
    m_sources = new QListWidget(page);
    m_sources->setObjectName(QStringLiteral("Sources"));
    // Filled before currentRowChanged is connected, so loading the list opens no source.
    m_sources->addItems(FormSourceList::entries(m_connection));
    layout->addWidget(m_sources, 1);
    connect(m_sources, &QListWidget::currentRowChanged, this, &FormWizard::sourceChosen);
    // A double-click on the SQL entry asks for the statement again.
    connect(m_sources, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        const int row = m_sources->row(item);
        // Clicking the current row again emits no currentRowChanged, so this is the way to edit a
        // custom statement already chosen.
        if (row == m_sourceRow && FormSourceList::isSqlEntry(item->text()))
            sourceChosen(row);
    });
    // Label placement matters only for a generated layout, so choosing Blank Form disables both
    // choices.
    connect(m_generate, &QRadioButton::toggled, this, [this](bool on) {
        m_labelsLeft->setEnabled(on);
        m_labelsAbove->setEnabled(on);
    });
    return page;
}

QWidget *FormWizard::makeFieldsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QGridLayout(page);
    layout->addWidget(wrapped(QStringLiteral("Select the fields that should appear on the form:"), page), 0, 0, 1, 3);
    m_available = new QListWidget(page);
    m_available->setObjectName(QStringLiteral("Available"));
    m_chosen = new QListWidget(page);
    m_chosen->setObjectName(QStringLiteral("Chosen"));
    auto *commands = new QVBoxLayout;
    // Each button's text is also its object name, which button() looks it up by.
    const std::pair<QString, void (FormWizard::*)()> buttons[] = {
        {QStringLiteral("Add"), &FormWizard::addField},
        {QStringLiteral("Add All"), &FormWizard::addAllFields},
        {QStringLiteral("Remove"), &FormWizard::removeField},
        {QStringLiteral("Remove All"), &FormWizard::removeAllFields},
    };
    commands->addStretch(1);
    for (const auto &[text, run] : buttons) {
        auto *button = new QPushButton(text, page);
        button->setObjectName(text);
        // Not auto-default, so Enter is not taken by a command button that has focus.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, run);
        commands->addWidget(button);
    }
    commands->addStretch(1);
    layout->addWidget(m_available, 1, 0);
    layout->addLayout(commands, 1, 1);
    layout->addWidget(m_chosen, 1, 2);
    // A double-click on a field moves it across (Enter is the dialog's Next).
    connect(m_available, &QListWidget::itemDoubleClicked, this, &FormWizard::addField);
    connect(m_chosen, &QListWidget::itemDoubleClicked, this, &FormWizard::removeField);
    return page;
}

QWidget *FormWizard::makeOptionsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QGridLayout(page);
    m_readOnly = new QCheckBox(QStringLiteral("Read-Only (records cannot be altered)"), page);
    layout->addWidget(m_readOnly, 0, 0, 1, 2);
    m_backButton = new QPushButton(page);
    m_backButton->setObjectName(QStringLiteral("BackgroundColour"));
    m_labelButton = new QPushButton(page);
    m_labelButton->setObjectName(QStringLiteral("LabelTextColour"));
    // Not auto-default, so Enter still goes to Next while a swatch has focus.
    for (QPushButton *button : {m_backButton, m_labelButton}) {
        button->setAutoDefault(false);
        button->setFixedSize(40, 22);
    }
    layout->addWidget(new QLabel(QStringLiteral("Background Colour"), page), 1, 0);
    layout->addWidget(m_backButton, 1, 1, Qt::AlignLeft);
    layout->addWidget(new QLabel(QStringLiteral("Label Text Colour"), page), 2, 0);
    layout->addWidget(m_labelButton, 2, 1, Qt::AlignLeft);
    m_labelsLeft = new QRadioButton(QStringLiteral("Labels to left of fields"), page);
    m_labelsAbove = new QRadioButton(QStringLiteral("Labels above fields"), page);
    m_labelsLeft->setChecked(true);
    layout->addWidget(m_labelsLeft, 3, 0, 1, 2);
    layout->addWidget(m_labelsAbove, 4, 0, 1, 2);
    layout->setRowStretch(5, 1);
    // Each button edits its own stored int by reference, m_backColour or m_labelColour.
    connect(m_backButton, &QPushButton::clicked, this,
            [this] { chooseColour(m_backButton, m_backColour, QStringLiteral("Background Colour")); });
    connect(m_labelButton, &QPushButton::clicked, this,
            [this] { chooseColour(m_labelButton, m_labelColour, QStringLiteral("Label Text Colour")); });
    return page;
}

QPushButton *FormWizard::button(const QString &text) const
{
    // Looks up a descendant by object name, such as "Add", "Remove All" or "BackgroundColour".
    return findChild<QPushButton *>(text);
}

int FormWizard::page() const
{
    return m_pages->currentIndex();
}

void FormWizard::showPage(int page)
{
    m_pages->setCurrentIndex(page);
    // page must be 0 to 2, as it indexes kTitles.
    setWindowTitle(kTitles[page]);
    m_previous->setEnabled(page != SourcePage);
    m_next->setText(page == OptionsPage ? QStringLiteral("Finish") : QStringLiteral("Next"));
    // Focus goes to the page's first control, so the keyboard can act on it at once.
    QWidget *first = page == SourcePage ? static_cast<QWidget *>(m_sources)
                     : page == FieldsPage ? static_cast<QWidget *>(m_available)
                                          : static_cast<QWidget *>(m_readOnly);
    first->setFocus(Qt::OtherFocusReason);
}

void FormWizard::goNext()
{
    switch (page()) {
    case SourcePage:
        // Blank Form skips the fields page; goPrevious mirrors this on the way back.
        showPage(m_generate->isChecked() ? FieldsPage : OptionsPage);
        break;
    case FieldsPage:
        showPage(OptionsPage);
        break;
    default:
        // On the options page Next reads "Finish", so this ends the dialog as accepted.
        accept();
        break;
    }
}

void FormWizard::goPrevious()
{
    if (page() == OptionsPage)
        showPage(m_generate->isChecked() ? FieldsPage : SourcePage);
    else if (page() == FieldsPage)
        showPage(SourcePage);
}

// ---- the source

void FormWizard::sourceChosen(int row)
{
    // m_settingSource is set while the row is put back below, so the currentRowChanged that this
    // emits is ignored; a row of -1 means no current row.
    if (m_settingSource || row < 0)
        return;
    const bool sql = FormSourceList::isSqlEntry(m_sources->item(row)->text());
    // For the SQL entry askCustomSql has already resolved the new text, so the resolve here
    // returns at once because it equals m_chosenSource.
    if ((sql && !askCustomSql(row)) || !resolve(m_sources->item(row)->text())) {
        // The choice before stays.
        m_settingSource = true;
        // m_sourceRow is -1 until a source has been taken, in which case the selection is cleared.
        m_sources->setCurrentRow(m_sourceRow);
        m_settingSource = false;
        return;
    }
    m_sourceRow = row;
}

bool FormWizard::askCustomSql(int row)
{
    QListWidgetItem *item = m_sources->item(row);
    // mid(7) drops the seven-character "SQL  : " prefix, so the input box shows only the
    // statement.
    QString statement = item->text() == FormSourceList::kCustomSqlEntry ? QString() : item->text().mid(7);
    // Cancel or a blank answer leaves the entry as it was.
    if (!DialogService::instance().inputBox(QStringLiteral("Set Custom SQL"), QStringLiteral("Enter the SQL statement:"),
                                            statement)
        || statement.trimmed().isEmpty())
        return false;
    const QString entry = FormSourceList::sqlEntry(statement.trimmed());
    // The item keeps its old text unless the new statement opens.
    if (!resolve(entry))
        return false;
    item->setText(entry);
    return true;
}

bool FormWizard::resolve(const QString &source)
{
    // Choosing the same source again keeps the chosen fields instead of clearing them.
    if (source == m_chosenSource)
        return true;
    // A failure was told; the earlier source's fields stay on offer.
    if (m_source->open(source) != FormRecordSource::Result::Opened)
        return false;
    m_chosenSource = source;
    // A new source empties the chosen list too, since its names may not exist in the new source.
    m_fields.clear();
    m_available->clear();
    m_chosen->clear();
    for (const QString &name : m_source->fieldNames()) {
        m_fields.append({name, m_source->fieldType(name)});
        m_available->addItem(name);
    }
    // Selecting the first name lets Add work without a click.
    if (m_available->count() > 0)
        m_available->setCurrentRow(0);
    return true;
}

// ---- the fields

void FormWizard::addField()
{
    QListWidgetItem *field = m_available->currentItem();
    // Each name appears once in the chosen list; adding one already there does nothing.
    if (!field || !m_chosen->findItems(field->text(), Qt::MatchExactly).isEmpty())
        return;
    // Inserted just below the current chosen row, or appended if none: with [A, B] and A current,
    // adding C gives [A, C, B] with C current.
    const int at = m_chosen->currentRow();
    const int row = at >= 0 ? at + 1 : m_chosen->count();
    m_chosen->insertItem(row, field->text());
    m_chosen->setCurrentRow(row);
}

void FormWizard::addAllFields()
{
    // Replaces rather than appends, so every source field appears once in source order and any
    // hand-made order is lost.
    m_chosen->clear();
    for (const FormGenerator::Field &field : std::as_const(m_fields))
        m_chosen->addItem(field.name);
    // Selects the last row; with no fields this is -1, which clears the selection.
    m_chosen->setCurrentRow(m_chosen->count() - 1);
}

void FormWizard::removeField()
{
    const int row = m_chosen->currentRow();
    if (row < 0)
        return;
    // takeItem hands the item over, so it is deleted here.
    delete m_chosen->takeItem(row);
    // Keeps the same row selected, or the new last one: removing row 2 of 3 selects row 1; an
    // emptied list gets -1.
    m_chosen->setCurrentRow(qMin(row, m_chosen->count() - 1));
}

void FormWizard::removeAllFields()
{
    m_chosen->clear();
}

// ---- the options

void FormWizard::chooseColour(QPushButton *button, int &stored, const QString &title)
{
    // The dialog starts from the current colour; a cancelled dialog leaves stored and the swatch
    // as they were.
    QColor colour = FormObjectDef::colour(stored);
    if (!DialogService::instance().chooseColour(title, colour))
        return;
    stored = FormObjectDef::storedColour(colour);
    paintColourButton(button, stored);
}

void FormWizard::paintColourButton(QPushButton *button, int stored)
{
    // The swatch shows the stored colour by its #rrggbb name.
    button->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;")
                              .arg(FormObjectDef::colour(stored).name()));
}

FormWizardResult FormWizard::result() const
{
    FormWizardResult result;
    result.generate = m_generate->isChecked();
    // Empty if no source was ever opened.
    result.recordSource = m_chosenSource;
    for (int i = 0; i < m_chosen->count(); ++i)
        result.fields << m_chosen->item(i)->text();
    result.backColour = m_backColour;
    result.labelColour = m_labelColour;
    result.labelsLeft = m_labelsLeft->isChecked();
    result.readOnly = m_readOnly->isChecked();
    return result;
}
