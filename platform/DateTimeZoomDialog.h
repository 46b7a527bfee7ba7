#pragma once

#include <QDateTime>
#include <QDialog>

#include <functional>

class QCalendarWidget;
class QTimeEdit;

// The date/time picker: a month calendar and a time box. OK hands the chosen moment back.
class DateTimeZoomDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog; tests replace it to choose and press OK.
    using Runner = std::function<int(DateTimeZoomDialog &dialog)>;
    static void setRunner(Runner runner);

    // True with the chosen date and time on OK; an invalid value starts at now.
    static bool pick(QWidget *parent, const QString &title, QDateTime &value);

    DateTimeZoomDialog(const QString &title, const QDateTime &value, QWidget *parent = nullptr);
    QDateTime value() const;
    void setValue(const QDateTime &value);
    QCalendarWidget *calendar() const { return m_calendar; }
    QTimeEdit *timeEdit() const { return m_time; }

private:
    QCalendarWidget *m_calendar;
    QTimeEdit *m_time;
};
