#pragma once

#include "CodeEditorDialog.h"
#include "PropertyModel.h"

#include <QDialog>
#include <QHash>
#include <QVector>

#include <functional>

class QLabel;
class QTabWidget;

// The property sheet: the rows of the current object, of several objects or of the form,
// on the tabs "General", "Data" and "Events", each row a name and an editor built from the
// property table, with its help in "Property Information". Apply checks the values and
// hands them to the designer; leaving with changes not applied asks first. Colours and fonts
// are chosen in Qt's choosers, event code in the event-code editor, all through the dialog
// service and the editor's runner, so tests can drive them.
class PropertySheet : public QDialog {
    Q_OBJECT
public:
    using Id = PropertyTable::Id;
    enum WindowCommand { CmdSmallWindow = 32926, CmdLargeWindow = 32927 };

    explicit PropertySheet(QWidget *parent = nullptr);
    ~PropertySheet() override;

    // Shows the model's rows; ids are the objects they belong to (none for the form).
    void load(const PropertyModel &model, const QVector<int> &ids);
    PropertyModel &model() { return m_model; }
    QVector<int> subjectIds() const { return m_ids; }
    bool isFormSubject() const { return m_model.subject() == PropertyTable::Subject::Form; }

    // The event-code editor's context (title, tables, objects) for an event row.
    void setCodeContext(std::function<CodeEditorDialog::Context(Id event)> context)
    {
        m_codeContext = std::move(context);
    }

    QWidget *editor(Id id) const { return m_editors.value(id); }
    QTabWidget *tabs() const { return m_tabs; }
    QLabel *helpText() const { return m_help; }
    // The row whose editor last had the focus (and that a failed check selects).
    Id currentRow() const { return m_current; }
    void selectRow(Id id);

    // Checks the values; on success hands them over (applied) and true.
    bool apply();
    // Changes not applied: asks whether to apply them. True when the sheet may move on
    // (nothing to apply, No, or applied); false when applying failed.
    bool settle();

    // The setting PropWndSize: 0 the large window, 1 the small one.
    static int storedSize();
    static void storeSize(int size);

    // The rows' editors set values through here (tests may too).
    void setValue(Id id, const QVariant &value);

signals:
    void applied();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void reject() override;

private:
    QWidget *makeEditor(Id id);
    void refreshEditor(Id id);
    void chooseFromList(Id id, int index);
    void chooseFont(Id id);
    void chooseColour(Id id);
    void editCode(Id id);
    void choosePicture();
    void setCustomSql(Id id);
    void showHelp(Id id);
    void resizeToSetting();

    PropertyModel m_model;
    QVector<int> m_ids;
    QTabWidget *m_tabs = nullptr;
    QLabel *m_help = nullptr;
    QHash<int, QWidget *> m_editors;
    Id m_current = PropertyTable::ObjectName;
    bool m_refreshing = false;
    std::function<CodeEditorDialog::Context(Id)> m_codeContext;
};
