/*
 * Builds the designer's control panel as a two-row grid of a field list, a kind list, a caption
 * edit, a form list, Add and a multiple-selection box, and turns their state into an AddRequest.
 * Changing the kind enables only the inputs that kind uses, and request() reads the field list
 * only while it is enabled, so the enabling rules decide what is sent. Add and Return in the
 * caption both emit addRequested, after which the owner reads request().
 */
#include "ControlPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Kept last in the form list; request() turns it into an empty subform name.
const QString ControlPanel::kNewForm = QStringLiteral("<[New form]>");

namespace {
// The kinds in the order the list offers them.
const FormObjectDef::Kind kKinds[] = {FormObjectDef::TextBox,  FormObjectDef::Label,   FormObjectDef::CheckBox,
                                      FormObjectDef::ComboBox, FormObjectDef::Button,  FormObjectDef::Picture,
                                      FormObjectDef::ListBox,  FormObjectDef::SubForm};
} // namespace

ControlPanel::ControlPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("ControlPanel"));
    setFrameShape(QFrame::StyledPanel);
    // Autofill with the palette's window colour makes the frame paint its own background instead
    // of its parent's.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x9c, 0xd6, 0x9e));
    p.setColor(QPalette::WindowText, QColor(0x10, 0x3a, 0x12));
    setPalette(p);

    m_fields = new QComboBox(this);
    m_fields->setObjectName(QStringLiteral("Field"));
    m_fields->setMinimumContentsLength(12);
    m_kinds = new QComboBox(this);
    m_kinds->setObjectName(QStringLiteral("Kind"));
    // Each item carries its kind as int data, which chooseKind and request use to go between a
    // kind and a row; the shown name is only for display.
    for (FormObjectDef::Kind kind : kKinds)
        m_kinds->addItem(FormObjectDef::kindName(kind), int(kind));
    m_caption = new QLineEdit(this);
    m_caption->setObjectName(QStringLiteral("Caption"));
    m_caption->setPlaceholderText(QStringLiteral("Caption"));
    m_forms = new QComboBox(this);
    m_forms->setObjectName(QStringLiteral("SubformName"));
    m_add = new QPushButton(QStringLiteral("Add"), this);
    m_add->setObjectName(QStringLiteral("Add"));
    // Add is never a default button, so Return elsewhere doesn't press it; Return in the caption
    // adds through its own connection below.
    m_add->setDefault(false);
    m_add->setAutoDefault(false);
    m_multiple = new QCheckBox(QStringLiteral("Multiple selection"), this);
    m_multiple->setObjectName(QStringLiteral("MultipleSelection"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    grid->addWidget(new QLabel(QStringLiteral("Field:"), this), 0, 0);
    grid->addWidget(m_fields, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Object:"), this), 0, 2);
    grid->addWidget(m_kinds, 0, 3);
    grid->addWidget(m_add, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Caption:"), this), 1, 0);
    grid->addWidget(m_caption, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Form:"), this), 1, 2);
    grid->addWidget(m_forms, 1, 3);
    grid->addWidget(m_multiple, 1, 4);
    // Only the two list columns take extra width, so labels, Add and the check box keep their
    // natural size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    connect(m_add, &QPushButton::clicked, this, &ControlPanel::addRequested);
    connect(m_caption, &QLineEdit::returnPressed, this, &ControlPanel::addRequested);
    connect(m_multiple, &QCheckBox::toggled, this, &ControlPanel::multipleSelectionChanged);
    connect(m_kinds, qOverload<int>(&QComboBox::currentIndexChanged), this, &ControlPanel::kindChanged);
    // The first addItem already made row 0 current before the signal was connected, so kindChanged
    // is run once by hand to set the enabled states.
    setFields({});
    setForms({});
    kindChanged();
}

void ControlPanel::setFields(const QStringList &fields)
{
    // The chosen field survives a refill when the new list still has it, otherwise the choice
    // falls back to row 0, the unbound entry; e.g. "Price" chosen and a refill with Name and Price
    // keeps "Price", now at row 2.
    const QString keep = m_fields->currentText();
    m_fields->clear();
    m_fields->addItem(FormObjectDef::kUnbound);
    m_fields->addItems(fields);
    const int at = m_fields->findText(keep);
    m_fields->setCurrentIndex(at < 0 ? 0 : at);
}

void ControlPanel::setForms(const QStringList &forms)
{
    // With an empty list only the marker is left and becomes current, so a subform then asks for a
    // new form.
    m_forms->clear();
    m_forms->addItems(forms);
    m_forms->addItem(kNewForm);
}

bool ControlPanel::chooseField(const QString &field)
{
    // findText matches the exact, case-sensitive text; a miss returns false and leaves the current
    // choice alone.
    const int at = m_fields->findText(field);
    if (at < 0)
        return false;
    m_fields->setCurrentIndex(at);
    return true;
}

void ControlPanel::chooseKind(FormObjectDef::Kind kind)
{
    // A kind not in the list gives findData -1, and setCurrentIndex(-1) leaves no current item.
    m_kinds->setCurrentIndex(m_kinds->findData(int(kind)));
}

void ControlPanel::kindChanged()
{
    const auto kind = static_cast<FormObjectDef::Kind>(m_kinds->currentData().toInt());
    m_caption->setEnabled(kind == FormObjectDef::Label || kind == FormObjectDef::Button);
    m_forms->setEnabled(kind == FormObjectDef::SubForm);
    // Labels and pictures are kept out here whatever hasBoundField says, so they are always sent
    // unbound.
    m_fields->setEnabled(FormObjectDef::hasBoundField(kind) && kind != FormObjectDef::Label
                         && kind != FormObjectDef::Picture);
}

DesignActions::AddRequest ControlPanel::request() const
{
    DesignActions::AddRequest r;
    r.kind = static_cast<FormObjectDef::Kind>(m_kinds->currentData().toInt());
    // A disabled list sends kUnbound whatever it still shows, so a field chosen for a text box is
    // not carried over to a button.
    r.field = m_fields->isEnabled() ? m_fields->currentText() : FormObjectDef::kUnbound;
    r.caption = m_caption->text();
    r.subform = m_forms->currentText() == kNewForm ? QString() : m_forms->currentText();
    return r;
}
