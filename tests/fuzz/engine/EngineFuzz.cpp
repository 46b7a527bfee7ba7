// Feeds arbitrary text to the dialect's tokenizer and translator (against a small schema),
// and to the text comparison, LIKE and date reading that every statement relies on.
//   engine_fuzz [corpus folder] -max_total_time=600

#include "EngineSchema.h"
#include "EngineTypes.h"
#include "SqlTokenizer.h"
#include "SqlTranslator.h"
#include "TextCollation.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

EngineColumn column(const char *name, const char *type)
{
    EngineColumn c;
    c.name = QString::fromLatin1(name);
    c.declaredType = QString::fromLatin1(type);
    EngineTypes::mapDeclaredType(c.declaredType, &c.type, &c.size);
    return c;
}

const EngineSchema &schema()
{
    static EngineSchema s;
    static bool made = false;
    if (!made) {
        EngineTable people;
        people.name = QStringLiteral("people");
        people.columns = {column("ID", "int"), column("Name", "varchar(20)"), column("Born", "datetime"),
                          column("Member", "bit"), column("Score", "float"), column("Photo", "long varbinary")};
        EngineIndex index;
        index.sqliteName = QStringLiteral("people.Name");
        index.name = QStringLiteral("Name");
        index.column = QStringLiteral("Name");
        people.indexes = {index};
        EngineTable forms;
        forms.name = QStringLiteral("dSysDorvaneFormsLst_DoNoEdit");
        forms.columns = {column("FName", "varchar(255)"), column("Table", "varchar(255)"),
                         column("FormCol", "int"), column("Attrib", "int")};
        s.setTables({people, forms});
        made = true;
    }
    return s;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto *text = reinterpret_cast<const char *>(data);
    const QString sql = QString::fromUtf8(text, int(size));

    QVector<SqlToken> tokens;
    SqlTokenizer::tokenize(sql, &tokens);
    SqlTranslator translator(schema());
    const SqlStatement st = translator.translate(sql);
    if (st.code == 0 && st.kind == SqlStatement::Select && st.sql.isEmpty())
        __builtin_trap(); // a SELECT that translates must give SQL

    // Split the input in two for the comparisons.
    const int half = int(size / 2);
    const int ab = TextCollation::compare(text, half, text + half, int(size) - half);
    const int ba = TextCollation::compare(text + half, int(size) - half, text, half);
    if ((ab < 0 && ba <= 0) || (ab > 0 && ba >= 0) || (ab == 0 && ba != 0))
        __builtin_trap(); // the collation must be antisymmetric
    TextCollation::like(text, half, text + half, int(size) - half);
    QDateTime dt;
    EngineTypes::parseDate(sql.left(64), size % 2 == 0, &dt);
    return 0;
}
