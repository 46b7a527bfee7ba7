/*
 * Edits a date and time with a calendar for the day and a time control showing hours, minutes and
 * seconds. setValue splits a value between the two controls, and value() joins them again. OK,
 * Cancel or a double-click on a day closes the dialog.
 */
#include "DateZoomDialog.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QTimeEdit>
#include <QVBoxLayout>

DateZoomDialog::DateZoomDialog(const QString &title, const QDateTime &value, QWidget *parent)
    : QDialog(parent)
    , m_calendar(new QCalendarWidget(this))
    , m_time(new QTimeEdit(this))
{
    setWindowTitle(title);
    setProperty("helpAnchor", QStringLiteral("DATE_LARGECELL_SCREEN"));
    m_calendar->setGridVisible(true);
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click on a day takes it, as a picker does.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    auto *time = new QFormLayout;
    time->addRow(QStringLiteral("Time:"), m_time);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_calendar, 1);
    layout->addLayout(time);
    layout->addWidget(buttons);
    setValue(value);
    // Focus starts on the calendar, so the arrow keys move the day first.
    m_calendar->setFocus();
}

QDateTime DateZoomDialog::value() const
{
    // A calendar value without a zone, so no daylight-saving gap moves the time.
    return QDateTime(m_calendar->selectedDate(), m_time->time(), Qt::UTC);
}

void DateZoomDialog::setValue(const QDateTime &value)
{
    // A valid value's date and time are shown as the value holds them; an invalid one shows today
    // at 00:00:00.
    const QDateTime shown = value.isValid() ? value : QDateTime(QDate::currentDate(), QTime(0, 0));
    m_calendar->setSelectedDate(shown.date());
    m_time->setTime(shown.time());
}
