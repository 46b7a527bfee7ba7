#pragma once

#include "EngineSchema.h"
#include "SqlStatement.h"
#include "SqlTokenizer.h"

#include <QVariant>

// Reads one statement of the device dialect, checks names and literals against the schema
// and writes the SQLite statement that does the same. Pure: it never touches a database,
// so it can be tested and fuzzed on its own.
class SqlTranslator {
public:
    explicit SqlTranslator(const EngineSchema &schema);
    SqlStatement translate(const QString &sql);

    // The collation that makes text comparisons case-insensitive. It is used in statements
    // only, never in the stored schema, so other SQLite tools can use every file.
    static const char *collation() { return "dvnocase"; }

private:
    struct Ref {
        const EngineTable *table = nullptr;
        QString alias;
    };
    struct Item {
        enum Kind { Keyword, Column, Literal, Symbol, Other, Table };
        enum LiteralKind { Text, Number, Date, Bool, Null };
        Kind kind = Other;
        LiteralKind literal = Text;
        QString out;
        QString raw; // keyword in upper case, literal content, symbol text
        QString before; // written before out (an index's narrowing of a comparison)
        QString after;  // written after out
        const EngineColumn *column = nullptr;
        const EngineTable *table = nullptr;
        int depth = 0;
    };

    SqlStatement fail(int32_t code, const QString &message);
    const SqlToken *peek(int ahead = 0) const;
    bool atEnd() const { return m_pos >= m_tokens.size(); }
    bool acceptWord(const char *word);
    bool acceptSymbol(const char *symbol);
    bool readName(QString *name);
    bool readType(const QStringList &stopWords, SqlColumnDef *def);
    const EngineTable *userTable(const QString &name, int32_t *code);
    const EngineTable *writableTable(const QString &name, const QString &viewMessage, int32_t *code);

    SqlStatement createDatabase(const QString &sql);
    SqlStatement createTable();
    SqlStatement createIndex();
    SqlStatement dropTable();
    SqlStatement dropIndex();
    SqlStatement alterTable();
    SqlStatement select();
    SqlStatement insert();
    SqlStatement update();
    SqlStatement deleteRows();

    // Expressions: tokens [from, to) made into items, literals converted, text output.
    int32_t collectTables(int from, int to);
    int32_t buildItems(int from, int to, QVector<Item> *items);
    int32_t convertComparisons(QVector<Item> &items);
    int32_t convertLiteral(Item &literal, const EngineColumn &column, bool write, bool like);
    int32_t compareAsNumber(Item &literal, const QVariant &value, const EngineColumn &column);
    static const EngineColumn *columnBefore(const QVector<Item> &items, int i);
    int32_t convertBetween(QVector<Item> &items, int i);
    int32_t convertInList(QVector<Item> &items, int i);
    static void narrowEquality(QVector<Item> &items, int left);
    static void collateText(QVector<Item> &items, int from, int to);
    void collateSelectList(QVector<Item> &items, int from, SqlStatement *st);
    void finishLiterals(QVector<Item> &items);
    static QString joined(const QVector<Item> &items, int from = 0, int to = -1);
    void scanForSort(const QVector<Item> &items, int from, const QString &qualifier, SqlStatement *st);
    int32_t expression(int from, int to, QString *out);
    int32_t trailingWhere(QString *where, const QString &unexpected);
    const EngineColumn *findColumn(const QString &name, const EngineTable **table) const;
    const Ref *findRef(const QString &name) const;
    static bool isKeyword(const QString &word);
    static bool isComparison(const Item &item);
    QVariant literalValue(const Item &item, int32_t *code) const;

    const EngineSchema &m_schema;
    QVector<SqlToken> m_tokens;
    int m_pos = 0;
    QVector<Ref> m_refs;
    QString m_message;
};
