/*
 * Builds the rows of the people table from a row number through an integer hash, so every run
 * produces the same data. The rows come out as value lists, as CSV lines, or as a database file.
 * generate creates the database and table through the engine and closes it, then reopens the same
 * file with SQLite and inserts all rows in one transaction.
 */
#include "PeopleData.h"

#include "EngineDatabase.h"

#include <QDate>
#include <QFile>
#include <QStringList>

#include <sqlite3.h>

namespace {

const char *const cities[] = {"Oslo", "Bergen", "Zürich", "Lyon", "Graz", "Porto", "Turku", "Ghent"};

uint32_t mix(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

QString name(int i)
{
    // The row number is multiplied before hashing, so the names use a different hash stream than
    // the columns that row builds.
    uint32_t h = mix(uint32_t(i) * 2654435761U);
    QString s;
    // Names are 6 to 12 letters long.
    const int length = 6 + int(h % 7);
    for (int k = 0; k < length; ++k) {
        h = mix(h + uint32_t(k));
        const char c = char('a' + h % 26);
        // Subtracting 32 upper-cases the first letter when h % 3 is nonzero.
        s += QLatin1Char(k == 0 && h % 3 ? char(c - 32) : c);
    }
    return s;
}

}

const char *PeopleData::createSql(const QString &table)
{
    // Static, so the returned pointer stays valid after return. Each call overwrites the buffer,
    // which changes the text behind any earlier pointer.
    static QByteArray sql;
    sql = QStringLiteral("CREATE TABLE [%1] ('ID' int, 'Name' varchar(40), 'City' varchar(40), "
                         "'Born' datetime, 'Score' float, 'Notes' text)")
              .arg(table)
              .toUtf8();
    return sql.constData();
}

QVariantList PeopleData::row(int i)
{
    const uint32_t h = mix(uint32_t(i));
    const QDate born = QDate(1940, 1, 1).addDays(h % 25000);
    // Score is h % 10000 in hundredths, from 0 to 99.99. Born is text with a midnight time.
    return {qlonglong(i), name(i), QString::fromUtf8(cities[h % 8]),
            born.toString(QStringLiteral("yyyy-MM-dd 00:00:00")), double(h % 10000) / 100.0,
            QStringLiteral("note %1").arg(h % 977)};
}

QString PeopleData::csvLine(int i)
{
    const QVariantList r = row(i);
    QStringList fields;
    for (const QVariant &v : r)
        fields.append(v.toString());
    return fields.join(QLatin1Char(','));
}

bool PeopleData::generate(const QString &path, int rows)
{
    {
        EngineDatabase engine;
        // Engine calls return nonzero on failure. The inner scope closes the engine before SQLite
        // opens the file.
        if (engine.execute(QStringLiteral("CREATE DATABASE [%1]").arg(path)) || engine.open(path)
            || engine.execute(QString::fromUtf8(createSql(QStringLiteral("people")))))
            return false;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO people VALUES (?1, ?2, ?3, ?4, ?5, ?6)", -1, &insert, nullptr);
    for (int i = 1; i <= rows; ++i) {
        const QVariantList r = row(i);
        sqlite3_bind_int64(insert, 1, r.at(0).toLongLong());
        // Binds the text columns Name, City, Born and Notes. SQLITE_TRANSIENT makes SQLite copy
        // each buffer, because text dies at the end of the loop body.
        for (int c : {1, 2, 3, 5}) {
            const QByteArray text = r.at(c).toString().toUtf8();
            sqlite3_bind_text(insert, c + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        // Parameter 5 is Score, bound as a double.
        sqlite3_bind_double(insert, 5, r.at(4).toDouble());
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // The result returned is the outcome of COMMIT.
    const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}
