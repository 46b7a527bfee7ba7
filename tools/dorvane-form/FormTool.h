#pragma once

#include "ExchangeFile.h"

#include <QStringList>
#include <QTextStream>

class CDBConnection;

// The commands of dorvane-form. Messages that the program would show in message boxes
// go to the error stream as "[title] text".
class FormTool {
public:
    enum ExitCode {
        Success = 0,
        Failure = 1,           // nothing was written
        Usage = 2,
        ImportedWithErrors = 3 // imported, but some values could not be stored
    };

    FormTool(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}

    int run(QStringList args);
    static QString helpText();

private:
    int list(CDBConnection &connection);
    int show(CDBConnection &connection, const QString &name);
    int exportItems(CDBConnection &connection, ExchangeFile::Kind kind, const QString &path,
                    const QStringList &names);
    int importItems(CDBConnection &connection, ExchangeFile::Kind kind, const QString &path,
                    const QStringList &names);
    int shortcut(CDBConnection &connection, const QString &database, const QStringList &args);
    int fail(const QString &message);

    QTextStream &m_out;
    QTextStream &m_err;
};
