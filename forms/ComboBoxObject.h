#pragma once

#include "FormObject.h"

#include <QStringList>

class QComboBox;

// A combo box. Its items come from custom values or from an SQL source; with a value
// column other than the visible column each item shows one column and carries the other,
// and the carried value is what is saved. Restrict input decides what may be saved:
// any text, a text that is one of the items, or only a selected item.
class ComboBoxObject : public FormObject {
    Q_OBJECT
public:
    ComboBoxObject(const FormObjectDef &definition, QWidget *surface, QObject *parent = nullptr);

    QWidget *widget() const override;
    QComboBox *comboBox() const { return m_combo; }
    bool isDataAware() const override { return true; }
    bool textToSave(QString &text, QString &problem) const override;
    // The text, or for a two-column box the selected item's value.
    QString value() const override;
    bool setValue(const QString &value, QString &error) override;
    bool isTextEditor() const override { return true; }
    void edit(EditCommand command) override;
    QString text() const override;
    void replaceText(const QString &text) override;
    QString loadItems(Recordset &lookup) override;

    // Each item shows one column and carries the value of another.
    bool isTwoColumn() const;
    // The items the box holds and the SQL they came from (event code adds and replaces them).
    void clearItems();
    void addItem(const QString &text, const QString &value);
    int itemCount() const;
    QString itemText(int index) const;
    QString itemValue(int index) const;
    int selectedIndex() const;
    // Selects the item (-1: none); the box shows its text.
    void setSelectedIndex(int index);
    // The first item whose stored value is value; -1 when none.
    int indexOfValue(const QString &value) const { return findValue(value); }
    void removeItem(int index);
    // Fills the items from the records of the SQL; false when it cannot be opened.
    bool populate(Recordset &lookup, const QString &sql);
    QString sql() const { return m_sql; }

    // "The value \"x\" is not in the drop-down list ...": a text that must be an item is not.
    static QString notInListMessage(const QString &text);
    static QString notInListTitle();

protected:
    void showRecordText(const QString &text) override;
    void showDefault() override;
    void showInexistentField() override;
    void applyGeometry() override;

private:
    void showValue(const QString &value);
    int findText(const QString &text) const;
    int findValue(const QString &value) const;

    QComboBox *m_combo;
    QString m_sql;
};
