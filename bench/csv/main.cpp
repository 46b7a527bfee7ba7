// csv_bench: Dorvane's side of bench/csv.sh.
//   csv_bench generate CSV ROWS   write ROWS records of six columns (quotes, commas,
//                                 accents, dates, numbers, Booleans) as UTF-8 CSV
//   csv_bench import DB CSV       make DB with the typed table [t] and import CSV into it
//   csv_bench export DB OUT       export SELECT * FROM [t] to OUT

#include "CDBConnection.h"
#include "CsvExporter.h"
#include "CsvImporter.h"
#include "Recordset.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTextStream>

namespace {

// The column types decide how the importer converts each CSV field: int, varchar, datetime, float,
// bit. They follow the same order in which generate writes the fields.
const char kCreateTable[] =
    "CREATE TABLE [t] ('id' int,'name' varchar(60),'city' varchar(40),'born' datetime,"
    "'score' float,'member' bit)";

// Indexed by h % 8. One entry contains a comma, which stays in one field only because generate
// quotes the city.
const char *const kCities[] = {"Oslo", "Z\xC3\xBCrich", "Lyon, Rh\xC3\xB4ne", "Porto",
                               "S\xC3\xA3o Paulo", "Ghent", "Graz", "Turku"};

// A hash made of xor-shifts and multiplies. It turns each row number into the same pseudo-random
// value on every run, with no generator state to carry.
uint32_t mix(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

int generate(const QString &path, int rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QByteArray out;
    for (int i = 1; i <= rows; ++i) {
        const uint32_t h = mix(uint32_t(i));
        // Birth dates run from 1940-01-01 to 24999 days later.
        const QDate born = QDate(1940, 1, 1).addDays(h % 25000);
        out += QByteArray::number(i);
        out += ",\"Name ";
        out += QByteArray::number(h % 100000);
        // When h is divisible by 5, the name field ends with a quoted Jr written with doubled
        // quotes, e.g. "Name 123 ""Jr""".
        out += h % 5 == 0 ? " \"\"Jr\"\"\"," : "\",";
        out += '"';
        out += kCities[h % 8];
        out += "\",";
        out += born.toString(Qt::ISODate).toLatin1();
        out += ',';
        // Score is h % 100000 in hundredths, e.g. 12345 gives 123.45. The 'g' format drops
        // trailing zeros, so 500 gives 5.
        out += QByteArray::number(double(h % 100000) / 100.0, 'g', 10);
        out += ',';
        out += h % 2 ? "1" : "0";
        out += '\n';
        // Writes in chunks once the buffer passes 1 MiB, so memory stays flat for any row count.
        if (out.size() > (1 << 20)) {
            file.write(out);
            out.clear();
        }
    }
    file.write(out);
    return 0;
}

int importFile(const QString &db, const QString &csv)
{
    CDBConnection connection;
    connection.setReporting(false);
    // execute returns nonzero on failure, while open returns true on success, hence the mixed
    // negations.
    if (connection.execute(QStringLiteral("CREATE DATABASE [%1]").arg(db)) || !connection.open(db)
        || connection.execute(QString::fromLatin1(kCreateTable)))
        return 1;
    Recordset target(&connection);
    if (!target.openQuietly(QStringLiteral("SELECT * FROM [t]")))
        return 1;
    CsvImporter::Options options;
    options.interactive = false;
    options.showSummary = false;
    // NoHeader, because generate writes no header line.
    options.header = CsvImporter::NoHeader;
    CsvImporter importer(options);
    if (!importer.importInto(csv, target))
        return 1;
    QTextStream(stdout) << "imported " << importer.importedCount() << " errors "
                        << importer.errorCount() << '\n';
    // The exit code is 1 also when the import finished but some rows were rejected.
    return importer.errorCount() == 0 ? 0 : 1;
}

int exportFile(const QString &db, const QString &out)
{
    CDBConnection connection;
    connection.setReporting(false);
    if (!connection.open(db))
        return 1;
    Recordset records(&connection);
    if (!records.openQuietly(QStringLiteral("SELECT * FROM [t]")))
        return 1;
    CsvExporter::Options options;
    options.interactive = false;
    options.header = CsvExporter::NoHeader;
    options.ifExists = CsvExporter::Overwrite;
    // Overwrite lets repeated runs write to the same OUT path.
    return CsvExporter(options).run(out, records) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("generate"))
        return generate(args.value(2), args.value(3).toInt());
    if (mode == QLatin1String("import"))
        return importFile(args.value(2), args.value(3));
    if (mode == QLatin1String("export"))
        return exportFile(args.value(2), args.value(3));
    QTextStream(stderr) << "usage: csv_bench generate CSV ROWS | import DB CSV | export DB OUT\n";
    return 2;
}
