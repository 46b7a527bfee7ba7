#pragma once

#include "FormDefinition.h"
#include "FormGenerator.h"
#include "FormWizardResult.h"

#include <QDialog>

#include <memory>

class CDBConnection;
class DesignSource;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// The three pages that start a new form: the record source (and whether to generate a
// layout), the fields on the form, and the other options (read only, colours, where the
// labels go). Finish leaves the answers in result(); createForm makes the form of them.
class FormWizard : public QDialog {
    Q_OBJECT
public:
    enum Page { SourcePage = 0, FieldsPage = 1, OptionsPage = 2 };

    explicit FormWizard(CDBConnection &connection, QWidget *parent = nullptr);
    ~FormWizard() override;

    // Runs the wizard; on Finish, form holds the new (unsaved) form and true is returned.
    // A generated layout also sets the designer's snap step.
    static bool createForm(CDBConnection &connection, FormDefinition &form, QWidget *parent = nullptr);

    FormWizardResult result() const;
    // The fields of the chosen source, in source order, with their types.
    QVector<FormGenerator::Field> sourceFields() const { return m_fields; }
    int page() const;

    // The controls, for keyboard and mouse.
    QListWidget *sourceList() const { return m_sources; }
    QListWidget *availableList() const { return m_available; }
    QListWidget *chosenList() const { return m_chosen; }
    QRadioButton *generateButton() const { return m_generate; }
    QRadioButton *blankButton() const { return m_blank; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *button(const QString &text) const;
    QCheckBox *readOnlyBox() const { return m_readOnly; }
    QRadioButton *labelsLeftButton() const { return m_labelsLeft; }
    QRadioButton *labelsAboveButton() const { return m_labelsAbove; }

    // The page's commands.
    void addField();
    void addAllFields();
    void removeField();
    void removeAllFields();
    void goNext();
    void goPrevious();

private:
    QWidget *makeSourcePage();
    QWidget *makeFieldsPage();
    QWidget *makeOptionsPage();
    void showPage(int page);
    void sourceChosen(int row);
    bool askCustomSql(int row);
    bool resolve(const QString &source);
    void chooseColour(QPushButton *button, int &stored, const QString &title);
    static void paintColourButton(QPushButton *button, int stored);

    CDBConnection &m_connection;
    std::unique_ptr<DesignSource> m_source;
    QVector<FormGenerator::Field> m_fields;
    QString m_chosenSource;
    int m_sourceRow = -1;
    bool m_settingSource = false;
    int m_backColour = 0xFFFFFF;
    int m_labelColour = 0x000000;

    QStackedWidget *m_pages = nullptr;
    QRadioButton *m_generate = nullptr;
    QRadioButton *m_blank = nullptr;
    QListWidget *m_sources = nullptr;
    QListWidget *m_available = nullptr;
    QListWidget *m_chosen = nullptr;
    QCheckBox *m_readOnly = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_labelButton = nullptr;
    QRadioButton *m_labelsLeft = nullptr;
    QRadioButton *m_labelsAbove = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_cancel = nullptr;
};
