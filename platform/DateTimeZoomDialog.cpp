/*
 * Picks a date and time with a calendar and a time editor. pick builds the dialog on the given
 * value, runs it through the runner set with setRunner or else with exec, and writes the chosen
 * value back only when the dialog was accepted.
 */
#include "DateTimeZoomDialog.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
// Shared by every pick call; while it is set it runs the dialog in place of exec and its return
// value is taken as the dialog result.
DateTimeZoomDialog::Runner g_runner;
}

void DateTimeZoomDialog::setRunner(Runner runner)
{
    g_runner = std::move(runner);
}

bool DateTimeZoomDialog::pick(QWidget *parent, const QString &title, QDateTime &value)
{
    // An invalid value starts the dialog at the current date and time.
    DateTimeZoomDialog dialog(title, value.isValid() ? value : QDateTime::currentDateTime(), parent);
    const int result = g_runner ? g_runner(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return false;
    value = dialog.value();
    return true;
}

DateTimeZoomDialog::DateTimeZoomDialog(const QString &title, const QDateTime &value, QWidget *parent)
    : QDialog(parent)
    , m_calendar(new QCalendarWidget(this))
    , m_time(new QTimeEdit(this))
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("DateTimeZoomDialog"));
    m_calendar->setGridVisible(true);
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_calendar, 1);
    auto *row = new QFormLayout;
    row->addRow(QStringLiteral("Time:"), m_time);
    layout->addLayout(row);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setValue(value);
}

QDateTime DateTimeZoomDialog::value() const
{
    // The calendar's date and the time editor's time are combined into one value, with seconds as
    // shown by the HH:mm:ss format.
    return QDateTime(m_calendar->selectedDate(), m_time->time());
}

void DateTimeZoomDialog::setValue(const QDateTime &value)
{
    m_calendar->setSelectedDate(value.date());
    m_time->setTime(value.time());
}
