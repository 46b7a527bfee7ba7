#pragma once

#include "FindState.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;

// "Find/Replace": the text to find, the direction, the field, the options and the
// replacement. It opens with a find state and gives the chosen one back.
class FindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    FindReplaceDialog(const FindState &state, const QStringList &fields, QWidget *parent = nullptr);
    FindState state() const;

private:
    FindState m_state;
    QLineEdit *m_find;
    QComboBox *m_direction;
    QComboBox *m_field;
    QCheckBox *m_matchCase;
    QCheckBox *m_wholeWords;
    QCheckBox *m_replacing;
    QLineEdit *m_replace;
};
