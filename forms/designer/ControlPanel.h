#pragma once

#include "DesignActions.h"

#include <QFrame>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The green control panel above the design surface: the source's fields, the kind of
// object, a caption for labels and buttons, the form a subform shows, Add, and the
// multiple-selection option.
class ControlPanel : public QFrame {
    Q_OBJECT
public:
    static const QString kNewForm; // "<[New form]>"

    explicit ControlPanel(QWidget *parent = nullptr);

    // "<[unbound]>" first, then the fields.
    void setFields(const QStringList &fields);
    // The other forms, then "<[New form]>".
    void setForms(const QStringList &forms);
    DesignActions::AddRequest request() const;

    QComboBox *fieldBox() const { return m_fields; }
    QComboBox *kindBox() const { return m_kinds; }
    QLineEdit *captionEdit() const { return m_caption; }
    QComboBox *formBox() const { return m_forms; }
    QCheckBox *multipleBox() const { return m_multiple; }
    QPushButton *addButton() const { return m_add; }

    // Chooses the kind by its shown name ("Text Box", "Label", ...).
    void chooseKind(FormObjectDef::Kind kind);
    bool chooseField(const QString &field);

signals:
    void addRequested();
    void multipleSelectionChanged(bool on);

private:
    void kindChanged();

    QComboBox *m_fields = nullptr;
    QComboBox *m_kinds = nullptr;
    QLineEdit *m_caption = nullptr;
    QComboBox *m_forms = nullptr;
    QCheckBox *m_multiple = nullptr;
    QPushButton *m_add = nullptr;
};
