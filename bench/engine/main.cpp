// engine_bench: the engine's side of bench/engine.sh.
//   engine_bench generate FILE ROWS   make the people table
//   engine_bench csv FILE ROWS        write ROWS people as CSV (for sqlite3 .import)
//   engine_bench open FILE            open SELECT * ... ORDER BY [Name], read 50 rows
//   engine_bench move FILE            ALTER TABLE [people] MOVE [City] BEFORE [ID]
//   engine_bench bulk FILE CSV [trusted]  add the rows of CSV through a cursor in one bulk
//                                     transaction (trusted: the cursor's checks only)
//   engine_bench index FILE           CREATE INDEX on [Name] (a text index, made with NOCASE)
//   engine_bench lookups FILE N       N searches WHERE [Name] = "..." in other case, rows read
//   engine_bench scan FILE            WHERE [City] = "OSLO" on the unindexed field: open, 50 rows read
//   engine_bench names N              the names those searches look for, one a line

#include "PeopleData.h"

#include "EngineDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <malloc.h>

namespace {

int fail(const QString &what, int32_t code)
{
    QTextStream(stderr) << what << " failed: " << QString::number(quint32(code), 16) << '\n';
    return 1;
}

int openAndRead(const QString &path)
{
    EngineDatabase db;
    if (const int32_t code = db.open(path))
        return fail(QStringLiteral("open"), code);
    const size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
    int32_t code = 0;
    std::unique_ptr<EngineCursor> cursor = db.openCursor(QStringLiteral("SELECT * FROM [people] ORDER BY [Name]"), &code);
    if (!cursor)
        return fail(QStringLiteral("cursor"), code);
    int read = 0;
    for (bool ok = cursor->moveFirst(); ok && read < 50; ok = cursor->moveNext(), ++read) {
        for (int f = 0; f < cursor->fieldCount(); ++f)
            cursor->value(f);
    }
    const size_t after = mallinfo2().uordblks + mallinfo2().hblkhd;
    QTextStream(stdout) << "bytes_per_row " << double(after - before) / cursor->recordCount() << '\n';
    return read == 50 ? 0 : 1;
}

int move(const QString &path)
{
    EngineDatabase db;
    if (const int32_t code = db.open(path))
        return fail(QStringLiteral("open"), code);
    if (const int32_t code = db.execute(QStringLiteral("ALTER TABLE [people] MOVE [City] BEFORE [ID]")))
        return fail(QStringLiteral("move"), code);
    return 0;
}

// Reads the CSV that sqlite3 imports and adds its rows as the program's CSV import does:
// text values converted to each field's type.
int bulk(const QString &path, const QString &csv, bool trusted)
{
    QFile file(csv);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    EngineDatabase db;
    if (const int32_t code = db.open(path))
        return fail(QStringLiteral("open"), code);
    int32_t code = 0;
    std::unique_ptr<EngineCursor> cursor = db.openCursor(QStringLiteral("SELECT * FROM [imported]"), &code);
    if (!cursor)
        return fail(QStringLiteral("cursor"), code);
    if (trusted && !db.skipTypeChecks(QStringLiteral("imported")))
        return fail(QStringLiteral("skip checks"), 0);
    db.beginBulk();
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList values = line.split(QLatin1Char(','));
        cursor->addNew();
        for (int f = 0; f < values.size() && f < cursor->fieldCount(); ++f)
            cursor->setValue(f, values.at(f));
        if ((code = cursor->update()))
            return fail(QStringLiteral("update"), code);
    }
    if ((code = db.commitBulk()) || (code = db.flush()))
        return fail(QStringLiteral("commit"), code);
    return 0;
}

// The name searched for in round i: an existing person's name, upper-cased.
QString searchedName(int i, int rows)
{
    return PeopleData::row(1 + int((quint64(i) * 7919) % quint64(rows))).at(1).toString().toUpper();
}

// Opens a cursor on sql and reads up to limit rows; *found counts the rows read.
int readRows(EngineDatabase &db, const QString &sql, int limit, int *found)
{
    int32_t code = 0;
    std::unique_ptr<EngineCursor> cursor = db.openCursor(sql, &code);
    if (!cursor)
        return fail(QStringLiteral("cursor"), code);
    for (bool ok = cursor->moveFirst(); ok && limit-- > 0; ok = cursor->moveNext()) {
        for (int f = 0; f < cursor->fieldCount(); ++f)
            cursor->value(f);
        ++*found;
    }
    return 0;
}

int lookups(const QString &path, int count, int rows)
{
    EngineDatabase db;
    if (const int32_t code = db.open(path))
        return fail(QStringLiteral("open"), code);
    int found = 0;
    for (int i = 0; i < count; ++i) {
        if (readRows(db, QStringLiteral("SELECT * FROM [people] WHERE [Name] = \"%1\"").arg(searchedName(i, rows)), 50,
                     &found))
            return 1;
    }
    QTextStream(stdout) << "found " << found << '\n';
    return found >= count ? 0 : 1;
}

int scan(const QString &path)
{
    EngineDatabase db;
    if (const int32_t code = db.open(path))
        return fail(QStringLiteral("open"), code);
    int found = 0;
    if (readRows(db, QStringLiteral("SELECT * FROM [people] WHERE [City] = \"OSLO\""), 50, &found))
        return 1;
    QTextStream(stdout) << "found " << found << '\n';
    return found > 0 ? 0 : 1;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString mode = args.at(1);
    const QString path = args.at(2);
    const int rows = args.size() > 3 ? args.at(3).toInt() : 0;
    if (mode == QLatin1String("generate"))
        return PeopleData::generate(path, rows) ? 0 : 1;
    if (mode == QLatin1String("csv")) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QTextStream out(&file);
        for (int i = 1; i <= rows; ++i)
            out << PeopleData::csvLine(i) << '\n';
        return 0;
    }
    if (mode == QLatin1String("open"))
        return openAndRead(path);
    if (mode == QLatin1String("move"))
        return move(path);
    if (mode == QLatin1String("bulk"))
        return bulk(path, args.value(3), args.value(4) == QLatin1String("trusted"));
    if (mode == QLatin1String("index")) {
        EngineDatabase db;
        if (const int32_t code = db.open(path))
            return fail(QStringLiteral("open"), code);
        if (const int32_t code = db.execute(QStringLiteral("CREATE INDEX 'ByName' on 'people' ('Name')")))
            return fail(QStringLiteral("index"), code);
        return 0;
    }
    if (mode == QLatin1String("lookups"))
        return lookups(path, rows, args.value(4).toInt());
    if (mode == QLatin1String("scan"))
        return scan(path);
    if (mode == QLatin1String("names")) {
        // path is the count here; the row count follows
        QTextStream out(stdout);
        for (int i = 0, n = path.toInt(); i < n; ++i)
            out << searchedName(i, rows) << '\n';
        return 0;
    }
    if (mode == QLatin1String("table")) {
        EngineDatabase db;
        if (const int32_t code = db.open(path))
            return fail(QStringLiteral("open"), code);
        return db.execute(QString::fromUtf8(PeopleData::createSql(QStringLiteral("imported")))) ? 1 : 0;
    }
    return 2;
}
