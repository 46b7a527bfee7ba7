#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

// The record position bar of a form: first, previous, the record number box with
// "of N", next, last, the new-record button (only where records can be added) and zoom.
class RecordPositionBar : public QWidget {
    Q_OBJECT
public:
    enum Command { First, Previous, Next, Last, NewRecord, Zoom };

    explicit RecordPositionBar(QWidget *parent = nullptr);

    // index is 0-based; index == count is the new-record position, shown as "* (new)".
    void setPosition(int index, int count);
    void setNewRecordButtonVisible(bool visible);

    QString numberText() const;
    QString countText() const;
    QLineEdit *numberBox() const { return m_number; }
    QToolButton *button(Command command) const;

signals:
    void commandRequested(RecordPositionBar::Command command);
    // A record number (counted from 1) typed into the box and confirmed.
    void goToRequested(int number);

private:
    QToolButton *addButton(const QString &text, const QString &tip, Command command);

    QLineEdit *m_number = nullptr;
    QLabel *m_count = nullptr;
    QList<QToolButton *> m_buttons;
};
