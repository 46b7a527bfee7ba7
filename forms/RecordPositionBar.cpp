/*
 * Builds the form's navigation strip and turns clicks and typed numbers into signals, leaving the
 * moving itself to whatever connects to them. Buttons are made in Command order, so the entry of
 * m_buttons at a command's value holds that command's button. setPosition fills the number box and
 * the count label from a 0-based index.
 */
#include "RecordPositionBar.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

RecordPositionBar::RecordPositionBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RecordPositionBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(2);
    // The order of these addButton calls must follow the Command enum, since button() looks
    // buttons up by position.
    layout->addWidget(addButton(QStringLiteral("|<"), QStringLiteral("First record"), First));
    layout->addWidget(addButton(QStringLiteral("<"), QStringLiteral("Previous record"), Previous));
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("RecordNumber"));
    m_number->setMaximumWidth(70);
    m_number->setToolTip(QStringLiteral("Enter a record number to move to and press Enter"));
    layout->addWidget(m_number);
    m_count = new QLabel(this);
    layout->addWidget(m_count);
    layout->addWidget(addButton(QStringLiteral(">"), QStringLiteral("Next record"), Next));
    layout->addWidget(addButton(QStringLiteral(">|"), QStringLiteral("Last record"), Last));
    layout->addWidget(addButton(QStringLiteral("*"), QStringLiteral("New record"), NewRecord));
    layout->addStretch(1);
    layout->addWidget(addButton(QStringLiteral("Zoom"), QStringLiteral("Zoom the current text or combo box"), Zoom));
    // Text that is not a whole number is ignored, and no signal is sent.
    connect(m_number, &QLineEdit::returnPressed, this, [this] {
        bool ok = false;
        const int number = m_number->text().trimmed().toInt(&ok);
        if (ok)
            emit goToRequested(number);
    });
}

QToolButton *RecordPositionBar::addButton(const QString &text, const QString &tip, Command command)
{
    auto *button = new QToolButton(this);
    button->setText(text);
    button->setToolTip(tip);
    // The buttons take no focus, so a click leaves the focus on the form's object.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, [this, command] { emit commandRequested(command); });
    m_buttons.append(button);
    return button;
}

QToolButton *RecordPositionBar::button(Command command) const
{
    // value() gives null for a command that has no button.
    return m_buttons.value(int(command));
}

void RecordPositionBar::setPosition(int index, int count)
{
    // Index 2 of 5 shows "3" and "of 5"; index 5 of 5 shows "* (new)". With no records and the
    // new-record button hidden, the box is left empty.
    if (index >= count)
        m_number->setText(count == 0 && button(NewRecord)->isHidden() ? QString() : QStringLiteral("* (new)"));
    else
        m_number->setText(QString::number(index + 1));
    m_count->setText(QStringLiteral("of ") + QString::number(count));
}

void RecordPositionBar::setNewRecordButtonVisible(bool visible)
{
    button(NewRecord)->setVisible(visible);
}

QString RecordPositionBar::numberText() const
{
    return m_number->text();
}

QString RecordPositionBar::countText() const
{
    return m_count->text();
}
