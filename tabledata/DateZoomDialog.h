#pragma once

#include <QDateTime>
#include <QDialog>

class QCalendarWidget;
class QTimeEdit;

// A date cell enlarged: the day picked from a calendar, the time from a time control.
// OK gives the date and time back; Cancel leaves the cell as it was. The table view and
// the form view use it.
class DateZoomDialog : public QDialog {
    Q_OBJECT
public:
    // An invalid value starts on today at midnight.
    DateZoomDialog(const QString &title, const QDateTime &value, QWidget *parent = nullptr);

    QDateTime value() const;
    void setValue(const QDateTime &value);
    QCalendarWidget *calendar() const { return m_calendar; }
    QTimeEdit *timeEdit() const { return m_time; }

private:
    QCalendarWidget *m_calendar;
    QTimeEdit *m_time;
};
