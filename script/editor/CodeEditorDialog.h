#pragma once

#include "CodePickLists.h"

#include <QDialog>

#include <functional>
#include <memory>

class CDBConnection;
class CodeEdit;
class FunctionCatalogue;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;

// The event-code editor: the code of one event beside pick lists of the database's tables
// and fields, the variables, the form's objects and the built-in functions by category, a
// help pane for the picked item, and Insert, which puts the item at the caret. OK hands
// the code back; leaving with changes asks first.
class CodeEditorDialog : public QDialog {
    Q_OBJECT
public:
    struct Context {
        QString title;                          // the event and whose it is
        CDBConnection *connection = nullptr;    // the tables; may be null
        QVector<CodePickLists::ObjectInfo> objects;
        const FunctionCatalogue *catalogue = nullptr; // null: the program's funct.lan
    };

    // Shows the dialog; tests replace it to edit and press OK.
    using Runner = std::function<int(CodeEditorDialog &dialog)>;
    static void setRunner(Runner runner);

    // True with the edited code on OK.
    static bool edit(QWidget *parent, const Context &context, QString &code);

    CodeEditorDialog(const Context &context, const QString &code, QWidget *parent = nullptr);
    ~CodeEditorDialog() override;

    QString code() const;
    bool isChanged() const;

    CodeEdit *editor() const { return m_editor; }
    QComboBox *categoryBox() const { return m_category; }
    QListWidget *itemList() const { return m_items; }
    QListWidget *fieldList() const { return m_fields; }
    QPlainTextEdit *helpPane() const { return m_help; }
    QLabel *callTipLabel() const { return m_callTip; }

    void chooseCategory(int category);
    // Puts the picked item (or the picked field of a table) at the caret.
    void insertPicked();
    void chooseFont();

    void reject() override;

private:
    void showItemHelp();
    void showFieldHelp();

    QString m_original;
    std::unique_ptr<CodePickLists> m_lists;
    CodeEdit *m_editor = nullptr;
    QComboBox *m_category = nullptr;
    QListWidget *m_items = nullptr;
    QListWidget *m_fields = nullptr;
    QPlainTextEdit *m_help = nullptr;
    QLabel *m_callTip = nullptr;
    bool m_fieldPicked = false;
};
