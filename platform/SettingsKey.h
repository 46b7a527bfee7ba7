#pragma once

#include <QString>

class QSettings;

// One open key of the program's settings: the root ("") or one of the groups "Recent",
// "FormView" and "TableView". Nothing is cached: every read and write goes to the store,
// so a value changed elsewhere is seen at once.
//
// Reading follows one rule for every value: a present value is returned; an absent value
// read with a default gets the default written and returned, so the first read of a
// setting materialises it. A string read without a default returns "" and writes nothing.
class SettingsKey {
public:
    explicit SettingsKey(const QString &subKey = QString(), bool create = true);
    ~SettingsKey();

    SettingsKey(const SettingsKey &) = delete;
    SettingsKey &operator=(const SettingsKey &) = delete;

    // Opens subKey (closing any key open before). Without create, a group that holds
    // no value yet is not opened and false is returned.
    bool open(const QString &subKey, bool create = true);
    bool isOpen() const { return m_open; }
    QString subKey() const { return m_subKey; }

    int readNumber(const QString &name, int defaultValue);
    QString readString(const QString &name, const QString &defaultValue);
    QString readString(const QString &name);
    void writeNumber(const QString &name, int value);
    void writeString(const QString &name, const QString &value);

    void close();

private:
    QString path(const QString &name) const;

    QString m_subKey;
    bool m_open = false;
};
