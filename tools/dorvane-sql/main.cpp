// dorvane-sql: runs statements of the device dialect on a database file.
//   dorvane-sql [--create] FILE [SQL...]
// Without SQL arguments the statements come from standard input.
//   dorvane-sql FILE --import FILE.csv [TABLE] [--header]
//   dorvane-sql FILE --export TABLE-or-SELECT FILE.csv [--append] [--header]
// import and export CSV files as the program's menus do.

#include "CsvCommandLine.h"
#include "CsvWriter.h"
#include "SqlScript.h"

#include "EngineDatabase.h"
#include "EngineError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

// Writes the code as unsigned upper-case hex, so -1 prints as FFFFFFFF, followed by the engine's
// text for it if there is any and then the detail in parentheses.
void printError(int32_t code, const QString &detail)
{
    QTextStream err(stderr);
    err << QStringLiteral("Error # ") << QString::number(quint32(code), 16).toUpper() << '\n';
    if (const char *text = EngineError::message(code))
        err << text << '\n';
    if (!detail.isEmpty())
        err << "(" << detail << ")\n";
}

bool isQuery(const QString &sql)
{
    return sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
}

// Non-SELECT statements return the engine's code from execute. SELECT results are written as CSV
// with a header row of field names, even when no rows follow.
int32_t runStatement(EngineDatabase &db, const QString &sql, QTextStream &out)
{
    if (!isQuery(sql))
        return db.execute(sql);
    int32_t code = 0;
    std::unique_ptr<EngineCursor> cursor = db.openCursor(sql, &code);
    // A failed open leaves the cursor null and reports its code through code.
    if (!cursor)
        return code;
    QStringList header;
    for (int i = 0; i < cursor->fieldCount(); ++i)
        header.append(CsvWriter::field(cursor->field(i).name));
    out << CsvWriter::line(header) << '\n';
    for (bool row = cursor->moveFirst(); row; row = cursor->moveNext()) {
        QStringList values;
        for (int i = 0; i < cursor->fieldCount(); ++i)
            values.append(CsvWriter::value(cursor->value(i)));
        out << CsvWriter::line(values) << '\n';
    }
    return EngineError::Ok;
}

// Returns status 2 for bad arguments, and also when standard input cannot be read.
int usage()
{
    QTextStream(stderr) << "usage: dorvane-sql [--create] FILE [SQL...]\n"
                           "       dorvane-sql FILE --import FILE.csv [TABLE] [--header]\n"
                           "       dorvane-sql FILE --export TABLE-or-SELECT FILE.csv [--append] [--header]\n";
    return 2;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // --create is recognised only as the very first argument.
    QStringList args = app.arguments().mid(1);
    bool create = false;
    if (!args.isEmpty() && args.first() == QLatin1String("--create")) {
        create = true;
        args.removeFirst();
    }
    if (args.isEmpty())
        return usage();
    const QString path = args.takeFirst();
    // CSV commands are never run together with --create.
    if (!create && CsvCommandLine::wants(args))
        return CsvCommandLine::run(path, args);

    EngineDatabase db;
    // An existing file is opened as it is, even with --create.
    if (create && !QFileInfo::exists(path)) {
        const int32_t code = db.execute(QStringLiteral("CREATE DATABASE [%1]").arg(path));
        if (code) {
            printError(code, db.lastMessage());
            return 1;
        }
    }
    const int32_t openCode = db.open(path);
    if (openCode) {
        printError(openCode, db.lastMessage());
        return 1;
    }

    // Each SQL argument runs as one statement without splitting at semicolons; only standard input
    // goes through SqlScript.
    QStringList statements = args;
    if (statements.isEmpty()) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return usage();
        statements = SqlScript::statements(QString::fromUtf8(in.readAll()));
    }
    QTextStream out(stdout);
    int status = 0;
    // A failing statement does not stop the rest; it only sets the exit status to 1.
    for (const QString &sql : std::as_const(statements)) {
        const int32_t code = runStatement(db, sql, out);
        if (code) {
            // Flushing first puts the earlier CSV output ahead of the error text when both streams
            // share a terminal.
            out.flush();
            printError(code, db.lastMessage());
            status = 1;
        }
    }
    out.flush();
    db.flush();
    return status;
}
