/*
 * Translates one statement of the device dialect into SQLite text, checking table and field names
 * against the schema. The result is an SqlStatement holding either the translation or an error
 * code and message. translate tokenizes, drops trailing semicolons and dispatches on the first
 * word; DDL is parsed with the cursor m_pos and the accept and read helpers. SELECT lists, WHERE
 * clauses and values go through an item pipeline: collectTables fills m_refs, buildItems
 * classifies tokens, convertComparisons puts literals into their field's form, finishLiterals
 * renders the rest, collateText adds the engine's collation to text fields, and joined writes the
 * items out. m_message carries the detail of the latest error between helpers. For a SELECT over
 * one table, select also builds the rowid queries that let a cursor update the result.
 */
#include "SqlTranslator.h"

#include "EngineError.h"
#include "EngineTypes.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// The limit on fields per table, checked by both CREATE TABLE and ALTER TABLE ADD.
const int maxColumns = 255;

QString q(const QString &name)
{
    return EngineTypes::quoted(name);
}

}

SqlTranslator::SqlTranslator(const EngineSchema &schema)
    : m_schema(schema)
{
}

SqlStatement SqlTranslator::fail(int32_t code, const QString &message)
{
    // Returns a statement of kind Invalid carrying the given code and message.
    SqlStatement st;
    st.code = code;
    st.message = message;
    return st;
}

const SqlToken *SqlTranslator::peek(int ahead) const
{
    const int i = m_pos + ahead;
    // Returns null past either end, so callers can look ahead without their own bounds checks.
    return i >= 0 && i < m_tokens.size() ? &m_tokens.at(i) : nullptr;
}

bool SqlTranslator::acceptWord(const char *word)
{
    // Consumes the token only when it matches. Otherwise m_pos stays put, so the caller can try
    // alternatives in turn.
    if (atEnd() || !m_tokens.at(m_pos).isWord(word))
        return false;
    ++m_pos;
    return true;
}

bool SqlTranslator::acceptSymbol(const char *symbol)
{
    if (atEnd() || !m_tokens.at(m_pos).isSymbol(symbol))
        return false;
    ++m_pos;
    return true;
}

bool SqlTranslator::readName(QString *name)
{
    // A name may be a bare word, [bracketed] or 'single-quoted'. Here a keyword is accepted as a
    // bare name too.
    if (atEnd() || !m_tokens.at(m_pos).isName())
        return false;
    *name = m_tokens.at(m_pos).text;
    ++m_pos;
    return true;
}

// A type: words and an optional "(n)", up to the end, a comma, a closing parenthesis at
// depth 0 or one of the stop words.
bool SqlTranslator::readType(const QStringList &stopWords, SqlColumnDef *def)
{
    QString declared;
    while (!atEnd()) {
        const SqlToken &t = m_tokens.at(m_pos);
        // Words are joined with single spaces, and a size is appended without one: LONG TEXT (50)
        // becomes "LONG TEXT(50)". parseDialectType alone decides whether that text names a type.
        if (t.kind == SqlToken::Word) {
            bool stop = false;
            for (const QString &w : stopWords)
                stop = stop || t.text.compare(w, Qt::CaseInsensitive) == 0;
            if (stop)
                break;
            if (!declared.isEmpty())
                declared += QLatin1Char(' ');
            declared += t.text;
            ++m_pos;
        } else if (t.isSymbol("(")) {
            const SqlToken *n = peek(1);
            const SqlToken *close = peek(2);
            // The parenthesis must hold exactly one number. (10,2) or (x) fails the whole type.
            if (!n || n->kind != SqlToken::Number || !close || !close->isSymbol(")"))
                return false;
            declared += QLatin1Char('(') + n->text + QLatin1Char(')');
            m_pos += 3;
        } else {
            // A comma, a closing parenthesis or any other token ends the type without being
            // consumed.
            break;
        }
    }
    def->declaredType = declared;
    return EngineTypes::parseDialectType(declared, &def->type, &def->size);
}

const EngineTable *SqlTranslator::userTable(const QString &name, int32_t *code)
{
    // Catalogue tables are found in the schema but then refused. The code is AccessDenied rather
    // than NoSuchTable, and m_message holds the detail.
    const EngineTable *t = m_schema.table(name);
    if (!t) {
        *code = EngineError::NoSuchTable;
        m_message = QStringLiteral("No table %1").arg(name);
        return nullptr;
    }
    if (t->isCatalogue) {
        *code = EngineError::AccessDenied;
        m_message = QStringLiteral("The catalogue is read-only");
        return nullptr;
    }
    *code = 0;
    return t;
}

SqlStatement SqlTranslator::translate(const QString &sql)
{
    // CREATE DATABASE is matched on the raw text, before tokenizing, because its path may hold
    // characters the tokenizer refuses, such as a backslash or a colon. The lazy capture leaves
    // trailing spaces and semicolons out of the path.
    static const QRegularExpression createDb(
        QStringLiteral("^\\s*create\\s+database\\s+(.*?)[\\s;]*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = createDb.match(sql);
    if (m.hasMatch())
        return createDatabase(m.captured(1));

    // The tokenizer's offset is 0-based, but the message reports it 1-based.
    int errorPos = 0;
    if (!SqlTokenizer::tokenize(sql, &m_tokens, &errorPos))
        return fail(EngineError::Syntax,
                    QStringLiteral("Unbalanced quote or bracket, or unknown character, at %1")
                        .arg(errorPos + 1));
    // Trailing semicolons are dropped. Any semicolon still left means more than one statement.
    while (!m_tokens.isEmpty() && m_tokens.last().isSymbol(";"))
        m_tokens.removeLast();
    if (m_tokens.isEmpty())
        return fail(EngineError::NoCommand, QStringLiteral("No statement"));
    for (const SqlToken &t : m_tokens) {
        if (t.isSymbol(";"))
            return fail(EngineError::Syntax, QStringLiteral("One statement at a time"));
    }
    m_pos = 0;
    // m_refs is reset for each statement, because column lookups in the helpers resolve against
    // it.
    m_refs.clear();
    const SqlToken &first = m_tokens.first();
    SqlStatement st;
    // CREATE UNIQUE INDEX is told apart from CREATE INDEX by peeking two tokens ahead.
    if (first.isWord("CREATE")) {
        const SqlToken *second = peek(1);
        const SqlToken *third = peek(2);
        if (second && second->isWord("TABLE"))
            st = createTable();
        else if (second && (second->isWord("INDEX") || (second->isWord("UNIQUE") && third && third->isWord("INDEX"))))
            st = createIndex();
        else
            st = fail(EngineError::Syntax, QStringLiteral("CREATE what?"));
    } else if (first.isWord("DROP")) {
        const SqlToken *second = peek(1);
        if (second && second->isWord("TABLE"))
            st = dropTable();
        else if (second && second->isWord("INDEX"))
            st = dropIndex();
        else
            st = fail(EngineError::Syntax, QStringLiteral("DROP what?"));
    } else if (first.isWord("ALTER")) {
        st = alterTable();
    } else if (first.isWord("SELECT")) {
        st = select();
    } else if (first.isWord("INSERT")) {
        st = insert();
    } else if (first.isWord("UPDATE")) {
        st = update();
    } else if (first.isWord("DELETE")) {
        st = deleteRows();
    } else {
        st = fail(EngineError::Syntax, QStringLiteral("Unknown statement"));
    }
    if (st.code && st.message.isEmpty())
        st.message = m_message;
    return st;
}

SqlStatement SqlTranslator::createDatabase(const QString &arg)
{
    QString path = arg.trimmed();
    // Only one matching pair of delimiters is stripped, so [my.db] becomes my.db. A path quoted on
    // one side only keeps its quote.
    if (path.size() >= 2
        && ((path.startsWith(QLatin1Char('[')) && path.endsWith(QLatin1Char(']')))
            || (path.startsWith(QLatin1Char('\'')) && path.endsWith(QLatin1Char('\'')))
            || (path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))))
        path = path.mid(1, path.size() - 2).trimmed();
    if (path.isEmpty())
        return fail(EngineError::Syntax, QStringLiteral("CREATE DATABASE needs a path"));
    SqlStatement st;
    st.kind = SqlStatement::CreateDatabase;
    st.path = path;
    return st;
}

SqlStatement SqlTranslator::createTable()
{
    // Skips CREATE TABLE; the table name is the third token.
    m_pos = 2;
    SqlStatement st;
    st.kind = SqlStatement::CreateTable;
    if (!readName(&st.table) || !acceptSymbol("("))
        return fail(EngineError::Syntax, QStringLiteral("CREATE TABLE name (fields)"));
    if (!EngineTypes::isValidName(st.table))
        return fail(EngineError::Syntax, QStringLiteral("Invalid table name"));
    if (m_schema.table(st.table))
        return fail(EngineError::TableExists, QStringLiteral("Table %1 exists").arg(st.table));
    QStringList defs;
    QSet<QString> seen;
    do {
        SqlColumnDef def;
        if (!readName(&def.name))
            return fail(EngineError::Syntax, QStringLiteral("Field name expected"));
        if (!EngineTypes::isValidName(def.name))
            return fail(EngineError::Syntax, QStringLiteral("Invalid field name %1").arg(def.name));
        // With no stop words, readType reads up to the comma or closing parenthesis that ends the
        // field.
        if (!readType({}, &def))
            return fail(EngineError::Syntax, QStringLiteral("Unknown type for %1").arg(def.name));
        // Duplicate names are found case-insensitively, so Name and NAME clash.
        if (seen.contains(def.name.toLower()))
            return fail(EngineError::DuplicateField, QStringLiteral("Field %1 twice").arg(def.name));
        seen.insert(def.name.toLower());
        st.columns.append(def);
        // Each field is emitted with its declared type text as written, plus whatever checkClause
        // returns for that type and size.
        defs.append(q(def.name) + QLatin1Char(' ') + def.declaredType
                    + EngineTypes::checkClause(q(def.name), def.type, def.size));
    } while (acceptSymbol(","));
    if (!acceptSymbol(")") || !atEnd())
        return fail(EngineError::Syntax, QStringLiteral("CREATE TABLE name (fields)"));
    // The field count is checked only after the whole list parses, so a syntax error anywhere is
    // reported first.
    if (st.columns.size() > maxColumns)
        return fail(EngineError::TooManyColumns, QStringLiteral("At most 255 fields"));
    st.sql = QStringLiteral("CREATE TABLE %1 (%2)").arg(q(st.table), defs.join(QLatin1String(", ")));
    return st;
}

SqlStatement SqlTranslator::createIndex()
{
    // Starts after CREATE. UNIQUE is optional, and INDEX is then skipped, whichever form was
    // detected.
    m_pos = 1;
    SqlStatement st;
    st.kind = SqlStatement::CreateIndex;
    st.unique = acceptWord("UNIQUE");
    acceptWord("INDEX");
    QString table;
    if (!readName(&st.name) || !acceptWord("ON") || !readName(&table) || !acceptSymbol("(")
        || !readName(&st.column.name))
        return fail(EngineError::Syntax, QStringLiteral("CREATE INDEX name ON table (field)"));
    if (acceptWord("DESC"))
        st.descending = true;
    else
        acceptWord("ASC");
    // Anything after the single field and its direction, such as a second field, is refused.
    if (!acceptSymbol(")") || !atEnd())
        return fail(EngineError::Syntax, QStringLiteral("An index has one field"));
    if (!EngineTypes::isValidName(st.name))
        return fail(EngineError::Syntax, QStringLiteral("Invalid index name"));
    int32_t code = 0;
    const EngineTable *t = userTable(table, &code);
    if (!t)
        return fail(code, m_message);
    if (t->isView)
        return fail(EngineError::NotUpdatable, QStringLiteral("A view has no indexes"));
    const EngineColumn *c = t->column(st.column.name);
    if (!c)
        return fail(EngineError::NoSuchColumn, QStringLiteral("No field %1").arg(st.column.name));
    if (t->index(st.name))
        return fail(EngineError::IndexExists, QStringLiteral("Index %1 exists").arg(st.name));
    // Counts the indexes the schema already has for the table, so this one may be the fourth but
    // not the fifth.
    if (t->indexCount() >= 4)
        return fail(EngineError::Fail, QStringLiteral("At most 4 indexes per table"));
    // The names take the schema's spelling, and the column carries its declared type and size with
    // it.
    st.table = t->name;
    st.column = {c->name, c->declaredType, c->type, c->size};
    return st;
}

SqlStatement SqlTranslator::dropTable()
{
    m_pos = 2;
    QString name;
    if (!readName(&name) || !atEnd())
        return fail(EngineError::Syntax, QStringLiteral("DROP TABLE name"));
    int32_t code = 0;
    const EngineTable *t = userTable(name, &code);
    if (!t)
        return fail(code, m_message);
    SqlStatement st;
    st.kind = SqlStatement::DropTable;
    st.table = t->name;
    // A view is dropped with DROP VIEW, a table with DROP TABLE, each under the schema's spelling.
    st.sql = (t->isView ? QStringLiteral("DROP VIEW ") : QStringLiteral("DROP TABLE ")) + q(t->name);
    return st;
}

SqlStatement SqlTranslator::dropIndex()
{
    m_pos = 2;
    QString first;
    QString second;
    if (!readName(&first))
        return fail(EngineError::Syntax, QStringLiteral("DROP INDEX table.index"));
    QString table;
    QString index;
    // Both DROP INDEX table.index and DROP INDEX index ON table are read. The two forms assign
    // table and index in opposite order.
    if (acceptSymbol(".")) {
        if (!readName(&second))
            return fail(EngineError::Syntax, QStringLiteral("DROP INDEX table.index"));
        table = first;
        index = second;
    } else if (acceptWord("ON")) {
        if (!readName(&second))
            return fail(EngineError::Syntax, QStringLiteral("DROP INDEX index ON table"));
        table = second;
        index = first;
    } else {
        return fail(EngineError::Syntax, QStringLiteral("DROP INDEX table.index"));
    }
    if (!atEnd())
        return fail(EngineError::Syntax, QStringLiteral("DROP INDEX table.index"));
    int32_t code = 0;
    const EngineTable *t = userTable(table, &code);
    if (!t)
        return fail(code, m_message);
    const EngineIndex *i = t->index(index);
    if (!i)
        return fail(EngineError::NoSuchIndex, QStringLiteral("No index %1 on %2").arg(index, t->name));
    SqlStatement st;
    st.kind = SqlStatement::DropIndex;
    st.table = t->name;
    st.name = i->name;
    // SQLite knows the index by sqliteName, not by the name the dialect shows.
    st.sql = QStringLiteral("DROP INDEX ") + q(i->sqliteName);
    return st;
}

// The named user table for a statement that changes it; a view is refused with
// viewMessage, since it has no rows of its own to change.
const EngineTable *SqlTranslator::writableTable(const QString &name, const QString &viewMessage,
                                                int32_t *code)
{
    const EngineTable *t = userTable(name, code);
    if (t && t->isView) {
        *code = EngineError::NotUpdatable;
        m_message = viewMessage;
        return nullptr;
    }
    return t;
}

SqlStatement SqlTranslator::alterTable()
{
    m_pos = 1;
    QString name;
    if (!acceptWord("TABLE") || !readName(&name))
        return fail(EngineError::Syntax, QStringLiteral("ALTER TABLE name ..."));
    int32_t code = 0;
    const EngineTable *t = writableTable(name, QStringLiteral("A view cannot be altered"), &code);
    if (!t)
        return fail(code, m_message);
    SqlStatement st;
    st.table = t->name;
    // Reads a field name that must already exist and stores the schema's spelling of it. It
    // returns Syntax when no name follows, and NoSuchColumn with its own message when the field is
    // unknown.
    auto existing = [&](QString *column) {
        QString wanted;
        if (!readName(&wanted))
            return EngineError::Syntax;
        const EngineColumn *c = t->column(wanted);
        if (!c) {
            m_message = QStringLiteral("No field %1").arg(wanted);
            return EngineError::NoSuchColumn;
        }
        *column = c->name;
        return EngineError::Ok;
    };
    // BEFORE is optional. Without it st.before stays empty, which means the end of the table.
    auto before = [&]() -> int32_t {
        if (!acceptWord("BEFORE"))
            return EngineError::Ok;
        return existing(&st.before);
    };
    auto newName = [&](QString *out) -> int32_t {
        if (!readName(out))
            return EngineError::Syntax;
        if (!EngineTypes::isValidName(*out)) {
            m_message = QStringLiteral("Invalid name %1").arg(*out);
            return EngineError::Syntax;
        }
        return EngineError::Ok;
    };
    int32_t rc = 0;
    // ALTER TABLE x TO y and ALTER TABLE x RENAME TO y both rename the table. The m_pos += 2
    // inside the condition consumes RENAME TO only when both words are present, and its nonzero
    // value keeps the test true. A RENAME without TO falls through to the column branch.
    if (acceptWord("TO") || (peek() && peek()->isWord("RENAME") && peek(1) && peek(1)->isWord("TO") && (m_pos += 2))) {
        st.kind = SqlStatement::RenameTable;
        if ((rc = newName(&st.newName)))
            return fail(rc, m_message);
        const EngineTable *other = m_schema.table(st.newName);
        // The rename is blocked only by a different table found under the new name.
        if (other && other != t)
            return fail(EngineError::TableExists, QStringLiteral("Table %1 exists").arg(st.newName));
    } else if (acceptWord("ADD")) {
        acceptWord("COLUMN");
        st.kind = SqlStatement::AddColumn;
        if ((rc = newName(&st.column.name)))
            return fail(rc, m_message);
        // BEFORE is a stop word here, so ADD x TEXT BEFORE y does not read BEFORE as part of the
        // type.
        if (!readType({QStringLiteral("BEFORE")}, &st.column))
            return fail(EngineError::Syntax, QStringLiteral("Unknown type for %1").arg(st.column.name));
        if ((rc = before()))
            return fail(rc, m_message);
        if (t->column(st.column.name))
            return fail(EngineError::DuplicateField, QStringLiteral("Field %1 exists").arg(st.column.name));
        if (t->columns.size() >= maxColumns)
            return fail(EngineError::TooManyColumns, QStringLiteral("At most 255 fields"));
    } else if (acceptWord("DROP")) {
        acceptWord("COLUMN");
        st.kind = SqlStatement::DropColumn;
        if ((rc = existing(&st.name)))
            return fail(rc, m_message);
        // Dropping the last field would leave a table with none.
        if (t->columns.size() <= 1)
            return fail(EngineError::Fail, QStringLiteral("A table keeps at least one field"));
    } else if (acceptWord("RENAME")) {
        acceptWord("COLUMN");
        st.kind = SqlStatement::RenameColumn;
        if ((rc = existing(&st.name)))
            return fail(rc, m_message);
        if (!acceptWord("TO"))
            return fail(EngineError::Syntax, QStringLiteral("RENAME field TO name"));
        if ((rc = newName(&st.newName)))
            return fail(rc, m_message);
        const EngineColumn *other = t->column(st.newName);
        // A rename that only changes case passes, because the field found under the new name is
        // the same one being renamed.
        if (other && other->name.compare(st.name, Qt::CaseInsensitive) != 0)
            return fail(EngineError::DuplicateField, QStringLiteral("Field %1 exists").arg(st.newName));
    } else if (acceptWord("MOVE")) {
        st.kind = SqlStatement::MoveColumn;
        if ((rc = existing(&st.name)) || (rc = before()))
            return fail(rc, m_message);
    } else {
        return fail(EngineError::Syntax, QStringLiteral("ALTER TABLE: TO, ADD, DROP, RENAME or MOVE"));
    }
    // The end check is shared by every ALTER form.
    if (!atEnd())
        return fail(EngineError::Syntax, QStringLiteral("Unexpected text after the statement"));
    return st;
}

// ---- expressions ----

bool SqlTranslator::isKeyword(const QString &word)
{
    static const QSet<QString> words = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("AND"),
        QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("LIKE"), QStringLiteral("IS"),
        QStringLiteral("NULL"), QStringLiteral("IN"), QStringLiteral("BETWEEN"), QStringLiteral("ORDER"),
        QStringLiteral("BY"), QStringLiteral("GROUP"), QStringLiteral("HAVING"), QStringLiteral("ASC"),
        QStringLiteral("DESC"), QStringLiteral("AS"), QStringLiteral("ON"), QStringLiteral("INNER"),
        QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("OUTER"), QStringLiteral("FULL"),
        QStringLiteral("JOIN"), QStringLiteral("CROSS"), QStringLiteral("DISTINCT"), QStringLiteral("ALL"),
        QStringLiteral("UNION"), QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"),
        QStringLiteral("LIMIT"), QStringLiteral("OFFSET"), QStringLiteral("CASE"), QStringLiteral("WHEN"),
        QStringLiteral("THEN"), QStringLiteral("ELSE"), QStringLiteral("END"), QStringLiteral("EXISTS"),
        QStringLiteral("COLLATE"), QStringLiteral("ESCAPE"), QStringLiteral("SET"), QStringLiteral("VALUES"),
        QStringLiteral("INTO"), QStringLiteral("NATURAL"), QStringLiteral("USING"), QStringLiteral("CAST"),
        QStringLiteral("GLOB"), QStringLiteral("TABLE"), QStringLiteral("INDEX"), QStringLiteral("DROP"),
        QStringLiteral("CREATE"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("INSERT")};
    // Words in this set are never taken as table, field or alias names by collectTables or
    // buildItems. The match is case-insensitive through toUpper. TRUE, FALSE, YES and NO are
    // absent, so buildItems can still treat them as fields.
    return words.contains(word.toUpper());
}

bool SqlTranslator::isComparison(const Item &item)
{
    // LIKE counts as a comparison, so its pattern is checked next to its field like any other
    // literal.
    if (item.kind == Item::Keyword)
        return item.raw == QLatin1String("LIKE");
    if (item.kind != Item::Symbol)
        return false;
    static const QSet<QString> ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="),
                                      QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<="),
                                      QStringLiteral(">=")};
    return ops.contains(item.raw);
}

const SqlTranslator::Ref *SqlTranslator::findRef(const QString &name) const
{
    // An alias wins over a table name. A table is found by its own name only when it was given no
    // alias.
    for (const Ref &r : m_refs) {
        if (r.alias.compare(name, Qt::CaseInsensitive) == 0)
            return &r;
    }
    for (const Ref &r : m_refs) {
        if (r.alias.isEmpty() && r.table->name.compare(name, Qt::CaseInsensitive) == 0)
            return &r;
    }
    return nullptr;
}

const EngineColumn *SqlTranslator::findColumn(const QString &name, const EngineTable **table) const
{
    // The first table in m_refs, in the order the tables appear in the statement, that has the
    // field supplies it.
    for (const Ref &r : m_refs) {
        if (const EngineColumn *c = r.table->column(name)) {
            if (table)
                *table = r.table;
            return c;
        }
    }
    return nullptr;
}

// Finds the tables that follow FROM and JOIN (at any depth) with their aliases.
int32_t SqlTranslator::collectTables(int from, int to)
{
    // expect is set after FROM or JOIN, and again after a comma that follows a table in such a
    // list, so FROM a, b JOIN c yields three refs. Tables in subqueries are collected too.
    bool expect = false;
    bool inList = false;
    for (int i = from; i < to; ++i) {
        const SqlToken &t = m_tokens.at(i);
        if (t.isWord("FROM") || t.isWord("JOIN")) {
            expect = true;
            inList = true;
            continue;
        }
        if (expect && t.isName() && !(t.kind == SqlToken::Word && isKeyword(t.text))) {
            const EngineTable *table = m_schema.table(t.text);
            if (!table) {
                m_message = QStringLiteral("No table %1").arg(t.text);
                return EngineError::NoSuchTable;
            }
            Ref ref;
            ref.table = table;
            int j = i + 1;
            // The alias is the next name, optionally after AS, that is not a keyword. FROM Orders
            // o WHERE ... gives a ref with alias o.
            if (j < to && m_tokens.at(j).isWord("AS"))
                ++j;
            if (j < to && m_tokens.at(j).isName()
                && !(m_tokens.at(j).kind == SqlToken::Word && isKeyword(m_tokens.at(j).text))) {
                ref.alias = m_tokens.at(j).text;
                i = j;
            }
            m_refs.append(ref);
            expect = false;
            continue;
        }
        // Any token other than a comma ends the table list.
        expect = inList && t.isSymbol(",");
        if (!t.isSymbol(","))
            inList = false;
    }
    return 0;
}

int32_t SqlTranslator::buildItems(int from, int to, QVector<Item> *items)
{
    // depth counts open parentheses. A ( item carries the depth inside it and a ) item the depth
    // outside it, which convertInList relies on to find the matching ).
    int depth = 0;
    bool expectTable = false;
    bool inTableList = false;
    bool expectAlias = false;
    for (int i = from; i < to; ++i) {
        const SqlToken &t = m_tokens.at(i);
        Item item;
        item.depth = depth;
        const Item *prev = items->isEmpty() ? nullptr : &items->last();
        const SqlToken *next = i + 1 < to ? &m_tokens.at(i + 1) : nullptr;
        const bool keyword = t.kind == SqlToken::Word && isKeyword(t.text);

        // A table after FROM, JOIN or a comma in their list becomes a Table item, quoted in the
        // schema's spelling. The next name may then be its alias.
        if (expectTable && t.isName() && !keyword) {
            const EngineTable *table = m_schema.table(t.text);
            if (!table) {
                m_message = QStringLiteral("No table %1").arg(t.text);
                return EngineError::NoSuchTable;
            }
            item.kind = Item::Table;
            item.table = table;
            item.out = q(table->name);
            items->append(item);
            expectTable = false;
            expectAlias = true;
            continue;
        }
        // The alias is quoted exactly as given.
        if (expectAlias && t.isName() && !keyword) {
            item.kind = Item::Other;
            item.out = q(t.text);
            items->append(item);
            expectAlias = false;
            continue;
        }
        // AS keeps an alias expected; any other token ends that expectation.
        if (!(t.isWord("AS") && expectAlias))
            expectAlias = false;
        expectTable = inTableList && t.isSymbol(",");
        if (!t.isSymbol(",") && !t.isWord("AS"))
            inTableList = false;

        // A 'single-quoted' token right after a comparison, BETWEEN, or the AND of a BETWEEN is a
        // value, not a field. In Code = 'A1' it is text even if a field A1 exists.
        const bool afterComparison = prev && (isComparison(*prev) || prev->raw == QLatin1String("BETWEEN")
                                              || (prev->raw == QLatin1String("AND") && items->size() >= 3
                                                  && items->at(items->size() - 3).raw == QLatin1String("BETWEEN")));
        // After AS a token names an alias and is quoted. It is never resolved as a field or a
        // literal.
        const bool afterAs = prev && prev->kind == Item::Keyword && prev->raw == QLatin1String("AS");

        switch (t.kind) {
        case SqlToken::Word:
            if (keyword) {
                item.kind = Item::Keyword;
                item.raw = t.text.toUpper();
                item.out = item.raw;
                // NULL becomes a literal, so the conversions and finishLiterals handle it like any
                // other value.
                if (item.raw == QLatin1String("NULL")) {
                    item.kind = Item::Literal;
                    item.literal = Item::Null;
                } else if (item.raw == QLatin1String("FROM") || item.raw == QLatin1String("JOIN")) {
                    expectTable = true;
                    inTableList = true;
                }
                break;
            }
            // TRUE, FALSE, YES and NO are boolean literals, unless a field of that name exists or
            // they follow AS.
            if (!afterAs && (t.isWord("TRUE") || t.isWord("FALSE") || t.isWord("YES") || t.isWord("NO"))
                && !findColumn(t.text, nullptr)) {
                item.kind = Item::Literal;
                item.literal = Item::Bool;
                item.raw = t.text;
                break;
            }
            // A word before ( is a function name and goes out unquoted, as written.
            if (next && next->isSymbol("(")) {
                item.kind = Item::Other;
                item.out = t.text;
                break;
            }
            Q_FALLTHROUGH();
        case SqlToken::Bracket:
        case SqlToken::Single: {
            const bool literal = t.kind == SqlToken::Single && afterComparison;
            // For name.member where name is a table or alias in m_refs, the three tokens become
            // one item, written alias.field or alias.*. The field takes the schema's spelling, and
            // i += 2 skips the dot and the member.
            if (!literal && next && next->isSymbol(".") && i + 2 < to) {
                const Ref *ref = findRef(t.text);
                const SqlToken &member = m_tokens.at(i + 2);
                if (ref && (member.isName() || member.isSymbol("*"))) {
                    item.kind = member.isSymbol("*") ? Item::Other : Item::Column;
                    item.column = member.isSymbol("*") ? nullptr : ref->table->column(member.text);
                    item.table = ref->table;
                    item.raw = member.text;
                    item.out = q(ref->alias.isEmpty() ? ref->table->name : ref->alias) + QLatin1Char('.')
                        + (member.isSymbol("*") ? QStringLiteral("*")
                                                : q(item.column ? item.column->name : member.text));
                    // An unknown member of a known table is an error, not a pass-through.
                    if (item.kind == Item::Column && !item.column) {
                        m_message = QStringLiteral("No field %1").arg(member.text);
                        return EngineError::NoSuchColumn;
                    }
                    i += 2;
                    break;
                }
            }
            // An unqualified name resolves through findColumn to a Column item quoted in the
            // schema's spelling.
            if (!literal && !afterAs) {
                const EngineTable *table = nullptr;
                if (const EngineColumn *c = findColumn(t.text, &table)) {
                    item.kind = Item::Column;
                    item.column = c;
                    item.table = table;
                    item.raw = c->name;
                    item.out = q(c->name);
                    break;
                }
            }
            // A single-quoted token that names no field is text after all.
            if (t.kind == SqlToken::Single && !afterAs) {
                item.kind = Item::Literal;
                item.literal = Item::Text;
                item.raw = t.text;
                break;
            }
            // Anything else passes through, such as an unknown word or an alias used in ORDER BY.
            // A bare word goes out as written; a bracketed or quoted name goes out quoted.
            item.kind = Item::Other;
            item.out = t.kind == SqlToken::Word && !afterAs ? t.text : q(t.text);
            break;
        }
        case SqlToken::Double:
            // A "double-quoted" token is text, except after AS, where it names an alias.
            if (afterAs) {
                item.kind = Item::Other;
                item.out = q(t.text);
            } else {
                item.kind = Item::Literal;
                item.literal = Item::Text;
                item.raw = t.text;
            }
            break;
        case SqlToken::Date:
            item.kind = Item::Literal;
            item.literal = Item::Date;
            item.raw = t.text;
            break;
        case SqlToken::Number:
            item.kind = Item::Literal;
            item.literal = Item::Number;
            item.raw = t.text;
            break;
        case SqlToken::Symbol: {
            // A + or - directly before a number is a sign, not an operator, when it starts the
            // items or follows a keyword or any symbol other than ). So x > -5 gives the single
            // literal -5, while (a) - 5 keeps the subtraction. The number token is consumed
            // together with the sign.
            const bool sign = (t.isSymbol("-") || t.isSymbol("+")) && next && next->kind == SqlToken::Number
                && (!prev || prev->kind == Item::Keyword
                    || (prev->kind == Item::Symbol && prev->raw != QLatin1String(")")));
            if (sign) {
                item.kind = Item::Literal;
                item.literal = Item::Number;
                item.raw = (t.isSymbol("-") ? QStringLiteral("-") : QString()) + next->text;
                ++i;
                break;
            }
            item.kind = Item::Symbol;
            // == becomes =, so isComparison and narrowEquality, which know only =, treat the two
            // spellings alike.
            item.raw = t.text == QLatin1String("==") ? QStringLiteral("=") : t.text;
            item.out = item.raw;
            if (t.isSymbol("("))
                ++depth;
            else if (t.isSymbol(")"))
                --depth;
            if (depth < 0) {
                m_message = QStringLiteral("Unbalanced parentheses");
                return EngineError::Syntax;
            }
            item.depth = depth;
            break;
        }
        }
        items->append(item);
    }
    // A parenthesis left open at the end is an error, just as a close without an open is above.
    if (depth != 0) {
        m_message = QStringLiteral("Unbalanced parentheses");
        return EngineError::Syntax;
    }
    return 0;
}

QVariant SqlTranslator::literalValue(const Item &item, int32_t *code) const
{
    *code = 0;
    // A number that parses as a 64-bit integer stays an integer; any other becomes a double. So 42
    // gives a qlonglong, and 4.2 or 1e3 a double. A date that parseDate rejects sets
    // TypeConversion and gives a null value.
    switch (item.literal) {
    case Item::Text:
        return item.raw;
    case Item::Number: {
        bool ok = false;
        const qlonglong i = item.raw.toLongLong(&ok);
        if (ok)
            return i;
        return item.raw.toDouble();
    }
    case Item::Bool:
        // TRUE or YES, in any case, is true; FALSE and NO are false.
        return item.raw.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0
            || item.raw.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
    case Item::Date: {
        QDateTime dt;
        if (!EngineTypes::parseDate(item.raw, true, &dt)) {
            *code = EngineError::TypeConversion;
            return QVariant();
        }
        return dt;
    }
    case Item::Null:
        return QVariant();
    }
    return QVariant();
}

int32_t SqlTranslator::convertLiteral(Item &literal, const EngineColumn &column, bool write, bool like)
{
    // NULL, non-literals and items already rendered (out set) are left alone, so each literal is
    // converted at most once.
    if (literal.literal == Item::Null || literal.kind != Item::Literal || !literal.out.isEmpty())
        return 0;
    int32_t code = 0;
    const QVariant value = literalValue(literal, &code);
    if (code) {
        m_message = QStringLiteral("Not a date: %1").arg(literal.raw);
        return code;
    }
    // A LIKE pattern is only checked as a date; finishLiterals later writes it as given.
    if (like)
        return 0;
    // Text fields compare by their collation (see collateText); the literal stays text.
    if (!write && EngineTypes::isText(column.type) && literal.literal == Item::Text)
        return 0;
    if (!write && EngineTypes::isNumeric(column.type))
        return compareAsNumber(literal, value, column);
    QVariant stored;
    // A write must fit the field's size. A comparison uses a size of 2^30, so a text longer than
    // the field still compares.
    const int size = write ? column.size : 1 << 30;
    code = EngineTypes::toStorage(column.type, size, value, &stored);
    if (code) {
        m_message = QStringLiteral("The value %1 does not fit the field %2").arg(literal.raw, column.name);
        return code;
    }
    // toStorage gives the value in the field's stored form, and out becomes that value's SQL
    // literal.
    literal.out = EngineTypes::sqlLiteral(stored);
    return 0;
}

// A literal compared with a number field is compared as the number it is: neither rounded
// to the field's whole numbers nor held to its range (i = 30.4 matches no whole number).
int32_t SqlTranslator::compareAsNumber(Item &literal, const QVariant &value, const EngineColumn &column)
{
    if (literal.literal == Item::Number) {
        // A number literal goes out exactly as written.
        literal.out = literal.raw;
        return 0;
    }
    double number = 0;
    const int id = value.typeId();
    if (id == QMetaType::Bool) {
        // Booleans compare as -1 and 0, the same values finishLiterals writes.
        number = value.toBool() ? -1 : 0;
    } else if (id != QMetaType::QString || !EngineTypes::readNumber(value.toString(), &number)) {
        m_message = QStringLiteral("The value %1 is no number for the field %2").arg(literal.raw, column.name);
        return EngineError::TypeConversion;
    }
    literal.out = EngineTypes::sqlLiteral(number);
    return 0;
}

int32_t SqlTranslator::convertComparisons(QVector<Item> &items)
{
    // Walks the items once. BETWEEN and IN convert their own operands, and each comparison
    // converts the literal beside a field. Only a field directly next to the operator, or before
    // NOT LIKE, counts: in Price * 2 = '10' the item left of = is 2, so nothing converts.
    for (int i = 0; i < items.size(); ++i) {
        int32_t code = 0;
        if (items.at(i).kind == Item::Keyword && items.at(i).raw == QLatin1String("BETWEEN"))
            code = convertBetween(items, i);
        else if (items.at(i).kind == Item::Keyword && items.at(i).raw == QLatin1String("IN"))
            code = convertInList(items, i);
        if (code)
            return code;
        if (!isComparison(items.at(i)))
            continue;
        const bool like = items.at(i).kind == Item::Keyword;
        int left = i - 1;
        if (left >= 0 && items.at(left).raw == QLatin1String("NOT") && items.at(left).kind == Item::Keyword)
            --left;
        const int right = i + 1;
        if (left < 0 || right >= items.size())
            continue;
        Item &a = items[left];
        Item &b = items[right];
        if (a.kind == Item::Column && a.column && b.kind == Item::Literal)
            code = convertLiteral(b, *a.column, false, like);
        else if (b.kind == Item::Column && b.column && a.kind == Item::Literal)
            code = convertLiteral(a, *b.column, false, like);
        if (code)
            return code;
        // Only a plain field = value, with nothing in between, is narrowed.
        if (!like && left == i - 1 && items.at(i).raw == QLatin1String("="))
            narrowEquality(items, left);
    }
    return 0;
}

// The column before "[NOT] keyword" at position i, or nullptr.
const EngineColumn *SqlTranslator::columnBefore(const QVector<Item> &items, int i)
{
    int left = i - 1;
    if (left >= 0 && items.at(left).kind == Item::Keyword && items.at(left).raw == QLatin1String("NOT"))
        --left;
    return left >= 0 && items.at(left).kind == Item::Column ? items.at(left).column : nullptr;
}

// field [NOT] BETWEEN a AND b: both ends as the field compares them.
int32_t SqlTranslator::convertBetween(QVector<Item> &items, int i)
{
    const EngineColumn *column = columnBefore(items, i);
    // Needs field BETWEEN x AND y as consecutive items. Otherwise nothing converts here, and the
    // ends are written as given.
    if (!column || i + 3 >= items.size() || items.at(i + 2).raw != QLatin1String("AND"))
        return 0;
    for (int end : {i + 1, i + 3}) {
        if (items.at(end).kind != Item::Literal)
            continue;
        if (const int32_t code = convertLiteral(items[end], *column, false, false))
            return code;
    }
    return 0;
}

// field [NOT] IN (a, b, ...): every literal of the list as the field compares it.
int32_t SqlTranslator::convertInList(QVector<Item> &items, int i)
{
    const EngineColumn *column = columnBefore(items, i);
    if (!column || i + 1 >= items.size() || items.at(i + 1).raw != QLatin1String("("))
        return 0;
    // The "(" counts itself in, its ")" out again.
    const int inside = items.at(i + 1).depth;
    // The matching ) is the first one back at the depth outside the (. In x IN (1, 2) the (
    // carries depth 1 and its ) depth 0.
    int close = i + 2;
    while (close < items.size() && !(items.at(close).raw == QLatin1String(")") && items.at(close).depth == inside - 1))
        ++close;
    for (int j = i + 2; j < close; ++j) {
        const Item &it = items.at(j);
        if (it.kind != Item::Literal && !(it.kind == Item::Symbol && it.raw == QLatin1String(",")))
            return 0; // a subquery or an expression: compared as SQLite compares it
    }
    for (int j = i + 2; j < close; ++j) {
        if (const int32_t code = convertLiteral(items[j], *column, false, false))
            return code;
    }
    return 0;
}

// field = "text": SQLite's own NOCASE narrows the rows first (through a text index, which
// uses NOCASE, or as a cheap test before the engine's collation in a scan), the engine's
// collation decides. NOCASE folds only A-Z, so it is exact for plain ASCII texts and
// narrows others by their ASCII beginning.
void SqlTranslator::narrowEquality(QVector<Item> &items, int left)
{
    Item &field = items[left];
    // Applies only to a text field compared with a text literal that has not been rendered yet.
    if (left + 2 >= items.size() || !field.column || !EngineTypes::isText(field.column->type))
        return;
    const Item &value = items.at(left + 2);
    if (value.kind != Item::Literal || value.literal != Item::Text || !value.out.isEmpty())
        return;
    const Item *before = left > 0 ? &items.at(left - 1) : nullptr;
    const Item *after = left + 3 < items.size() ? &items.at(left + 3) : nullptr;
    static const QSet<QString> opens = {QStringLiteral("("), QStringLiteral("WHERE"), QStringLiteral("AND"),
                                        QStringLiteral("OR"), QStringLiteral("ON"), QStringLiteral("HAVING")};
    static const QSet<QString> closes = {QStringLiteral(")"), QStringLiteral("AND"), QStringLiteral("OR"),
                                         QStringLiteral("ORDER"), QStringLiteral("GROUP"), QStringLiteral("LIMIT")};
    // The comparison must stand as a whole condition between these openers and closers, not as
    // part of a larger expression such as a concatenation.
    if ((before && !opens.contains(before->raw)) || (after && !closes.contains(after->raw)))
        return;
    const QString &text = value.raw;
    int ascii = 0;
    // Counts the leading ASCII characters, stopping at the first non-ASCII one or at a NUL.
    while (ascii < text.size() && text.at(ascii).unicode() < 0x80 && text.at(ascii).unicode() != 0)
        ++ascii;
    const QString plain = field.out;
    QString narrow;
    // For all-ASCII text, NOCASE equality picks the same rows as the exact test. Name = 'abc'
    // becomes (Name = 'abc' COLLATE NOCASE AND Name = 'abc'), with the field's own collation added
    // later by collateText.
    if (ascii == text.size()) {
        narrow = QStringLiteral("%1 = %2 COLLATE NOCASE").arg(plain, EngineTypes::sqlLiteral(text));
    } else if (ascii > 0 && text.at(ascii - 1).unicode() < 0x7f) {
        const QString low = text.left(ascii).toLower();
        QString high = low;
        high[ascii - 1] = QChar(high.at(ascii - 1).unicode() + 1);
        narrow = QStringLiteral("%1 >= %2 COLLATE NOCASE AND %1 < %3 COLLATE NOCASE")
                     .arg(plain, EngineTypes::sqlLiteral(low), EngineTypes::sqlLiteral(high));
    }
    if (narrow.isEmpty())
        return;
    // The narrowing goes into the field's before text and a closing ) into the value's after text,
    // so joined writes (narrowing AND field = value).
    field.before = QLatin1Char('(') + narrow + QStringLiteral(" AND ");
    items[left + 2].after = QStringLiteral(")");
}

void SqlTranslator::finishLiterals(QVector<Item> &items)
{
    // Renders every literal still without output. A date becomes ISO text, or its raw text when it
    // does not parse; a boolean becomes -1 or 0; a number is written as given.
    for (Item &item : items) {
        if (item.kind != Item::Literal || !item.out.isEmpty())
            continue;
        int32_t code = 0;
        const QVariant v = literalValue(item, &code);
        switch (item.literal) {
        case Item::Text:
            item.out = EngineTypes::sqlLiteral(item.raw);
            break;
        case Item::Date:
            item.out = code ? EngineTypes::sqlLiteral(item.raw) : EngineTypes::sqlLiteral(EngineTypes::isoText(v.toDateTime()));
            break;
        case Item::Bool:
            item.out = v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
            break;
        case Item::Null:
            item.out = QStringLiteral("NULL");
            break;
        case Item::Number:
            item.out = item.raw;
            break;
        }
    }
}

// Text fields compare, group, sort and pick their min and max ignoring case: each one in
// [from, to) carries the engine's collation, which takes precedence in every comparison.
void SqlTranslator::collateText(QVector<Item> &items, int from, int to)
{
    const QString clause = QStringLiteral(" COLLATE ") + QLatin1String(collation());
    for (int i = from; i < to; ++i) {
        Item &it = items[i];
        // The endsWith check makes a second pass over the same items add nothing.
        if (it.kind == Item::Column && it.column && EngineTypes::isText(it.column->type) && !it.out.endsWith(clause))
            it.out += clause;
    }
}

// The select list: an expression over text fields compares them ignoring case too, and
// keeps the name SQLite gives it without the collation. A bare text field needs the
// collation only under DISTINCT, and then keeps its name and declared type.
void SqlTranslator::collateSelectList(QVector<Item> &items, int from, SqlStatement *st)
{
    // Starts after SELECT and an optional DISTINCT or ALL, then splits the list at commas of depth
    // 0. Each entry gets one slot in declaredTypes, which stays empty unless set below.
    int start = 1;
    bool distinct = false;
    bool all = false; // a "*" makes the fields' positions unknown here
    if (start < from && items.at(start).kind == Item::Keyword
        && (items.at(start).raw == QLatin1String("DISTINCT") || items.at(start).raw == QLatin1String("ALL"))) {
        distinct = items.at(start).raw == QLatin1String("DISTINCT");
        ++start;
    }
    while (start < from) {
        int end = start;
        while (end < from && !(items.at(end).depth == 0 && items.at(end).kind == Item::Symbol
                               && items.at(end).raw == QLatin1String(",")))
            ++end;
        const int position = st->declaredTypes.size();
        st->declaredTypes.append(QString());
        bool text = false;
        bool alias = false;
        for (int i = start; i < end; ++i) {
            const Item &it = items.at(i);
            text = text || (it.kind == Item::Column && it.column && EngineTypes::isText(it.column->type));
            alias = alias || (it.depth == 0 && it.kind == Item::Keyword && it.raw == QLatin1String("AS"));
        }
        // "expression name": an alias without AS (a word after an operand, not an operator).
        const Item *last = end - start > 1 ? &items.at(end - 1) : nullptr;
        const Item *beforeLast = last ? &items.at(end - 2) : nullptr;
        // In Price * 2 Total, the entry ends in the Other item Total right after the operand 2, so
        // Total counts as an alias. Price * Total does not, since * comes before Total.
        alias = alias
            || (last && last->kind == Item::Other && last->depth == 0 && !last->out.endsWith(QLatin1Char('*'))
                && (beforeLast->kind != Item::Symbol || beforeLast->raw == QLatin1String(")")));
        // A bare *, or an entry that is a single table.* item, makes the positions unknown, and
        // the whole declaredTypes list is then cleared.
        all = all || (end - start == 1 && items.at(start).raw == QLatin1String("*"))
            || (last == nullptr && items.at(start).out.endsWith(QLatin1String(".*")));
        const bool bare = end - start == 1 && items.at(start).kind == Item::Column;
        // SELECT DISTINCT Name gets the collation plus AS and the field's name, so the result
        // keeps both its name and its declared type. Name + 'x' is named with the text joined
        // writes for the entry before the collation goes in.
        if (text && (!bare || distinct)) {
            const QString name = bare ? items.at(start).column->name : joined(items, start, end);
            if (bare)
                st->declaredTypes[position] = items.at(start).column->declaredType;
            collateText(items, start, end);
            if (!alias)
                items[end - 1].after += QStringLiteral(" AS ") + q(name);
        }
        start = end + 1;
    }
    if (all)
        st->declaredTypes.clear();
}

QString SqlTranslator::joined(const QVector<Item> &items, int from, int to)
{
    if (to < 0)
        to = items.size();
    // Spaced like hand-written SQL, since SQLite names expression columns by their text.
    QString out;
    for (int i = from; i < to; ++i) {
        const Item &it = items.at(i);
        // No space goes at the start, before ) or a comma, after (, or between a function name and
        // its (. The items COUNT ( * ) , x become COUNT(*), x.
        const bool tight = i == from || it.out == QLatin1String(")") || it.out == QLatin1String(",")
            || items.at(i - 1).out == QLatin1String("(")
            || (it.out == QLatin1String("(") && items.at(i - 1).kind == Item::Other);
        if (!tight)
            out += QLatin1Char(' ');
        // before and after wrap an item's own text; narrowEquality and collateSelectList place
        // text there.
        out += it.before;
        out += it.out;
        out += it.after;
    }
    return out;
}

int32_t SqlTranslator::expression(int from, int to, QString *out)
{
    QVector<Item> items;
    // buildItems needs m_refs filled by collectTables first. The conversions must also run before
    // finishLiterals, which renders only literals still without output.
    int32_t code = buildItems(from, to, &items);
    if (!code)
        code = convertComparisons(items);
    if (code)
        return code;
    finishLiterals(items);
    collateText(items, 0, items.size());
    *out = joined(items);
    return 0;
}

SqlStatement SqlTranslator::select()
{
    // Tables are collected over the whole statement, subqueries included. So m_refs.size() != 1
    // below also makes a result read-only when a subquery names a table.
    int32_t code = collectTables(0, m_tokens.size());
    if (code)
        return fail(code, m_message);
    QVector<Item> items;
    code = buildItems(0, m_tokens.size(), &items);
    if (!code)
        code = convertComparisons(items);
    if (code)
        return fail(code, m_message);
    finishLiterals(items);

    int from = -1;
    bool readOnly = m_refs.size() != 1;
    for (int i = 0; i < items.size(); ++i) {
        const Item &it = items.at(i);
        if (it.kind == Item::Keyword && it.depth == 0 && it.raw == QLatin1String("FROM") && from < 0)
            from = i;
        // Any of these keywords, at any depth, makes the result read-only.
        if (it.kind == Item::Keyword
            && (it.raw == QLatin1String("JOIN") || it.raw == QLatin1String("DISTINCT")
                || it.raw == QLatin1String("GROUP") || it.raw == QLatin1String("HAVING")
                || it.raw == QLatin1String("UNION") || it.raw == QLatin1String("EXCEPT")
                || it.raw == QLatin1String("INTERSECT")))
            readOnly = true;
    }
    SqlStatement st;
    st.kind = SqlStatement::Select;
    if (from >= 0) {
        collateSelectList(items, from, &st);
        collateText(items, from, items.size());
    }
    st.sql = joined(items);
    // A SELECT without FROM is returned as plain SQL.
    if (from < 0)
        return st;
    const EngineTable *table = m_refs.isEmpty() ? nullptr : m_refs.first().table;
    if (readOnly || !table || table->isView || table->isCatalogue)
        return st;
    // A table without rowids cannot be keyed by rowid. It stays read-only, and the message says
    // why while code stays 0.
    if (table->withoutRowid) {
        st.message = QStringLiteral("Table %1 has no row ids: it opens read-only").arg(table->name);
        return st;
    }
    QStringList fields;
    for (int i = 1; i < from; ++i) {
        const Item &it = items.at(i);
        // The select list must alternate field, comma, field: odd offsets from 1 are fields and
        // even ones commas. Any expression, alias or field of another table leaves the statement
        // read-only.
        const bool comma = (i - 1) % 2 == 1;
        if (comma) {
            if (it.kind != Item::Symbol || it.raw != QLatin1String(","))
                return st;
        } else if (it.kind == Item::Column && it.table == table) {
            fields.append(it.column->name);
        } else if ((it.kind == Item::Symbol && it.raw == QLatin1String("*"))
                   || (it.kind == Item::Other && it.out.endsWith(QLatin1String(".*")))) {
            // * or alias.* expands to every field of the table, in schema order.
            for (const EngineColumn &c : table->columns)
                fields.append(c.name);
        } else {
            return st;
        }
    }
    // An even from means the list ends on a field, not on a trailing comma.
    if (fields.isEmpty() || from % 2 != 0)
        return st;
    st.updatable = true;
    st.table = table->name;
    st.fields = fields;
    const QString qualifier = q(m_refs.first().alias.isEmpty() ? table->name : m_refs.first().alias);
    // Without an order of its own a table shows its rows as they were added, whatever
    // index SQLite would rather scan.
    bool ordered = false;
    // keySql keeps the FROM, WHERE and ORDER BY part, but moves any LIMIT after the rowid order it
    // may add, because SQLite needs ORDER BY before LIMIT.
    int limit = items.size();
    for (int i = from; i < items.size(); ++i) {
        const Item &it = items.at(i);
        if (it.kind == Item::Keyword && it.depth == 0 && it.raw == QLatin1String("ORDER"))
            ordered = true;
        if (it.kind == Item::Keyword && it.depth == 0 && it.raw == QLatin1String("LIMIT") && limit == items.size())
            limit = i;
    }
    st.keySql = QStringLiteral("SELECT %1.rowid ").arg(qualifier) + joined(items, from, limit);
    // scanForSort reads the items, so it is unaffected by the ORDER BY appended to keySql below.
    scanForSort(items, from, qualifier, &st);
    if (!ordered)
        st.keySql += QStringLiteral(" ORDER BY %1.rowid").arg(qualifier);
    if (limit < items.size())
        st.keySql += QLatin1Char(' ') + joined(items, limit);
    return st;
}

// ORDER BY one text field of the table, nothing after it: the keyset can be sorted by the
// engine from a plain scan, which is much faster than SQLite's sorter with a collation.
void SqlTranslator::scanForSort(const QVector<Item> &items, int from, const QString &qualifier, SqlStatement *st)
{
    int order = -1;
    // If ORDER BY appears more than once at depth 0, the last one wins.
    for (int i = from; i + 1 < items.size(); ++i) {
        const Item &it = items.at(i);
        if (it.kind == Item::Keyword && it.depth == 0 && it.raw == QLatin1String("ORDER")
            && items.at(i + 1).raw == QLatin1String("BY"))
            order = i;
    }
    if (order < 0 || order + 2 >= items.size())
        return;
    const Item &key = items.at(order + 2);
    const int rest = items.size() - (order + 3);
    // Only when the key is a text field of the updated table, followed by at most ASC or DESC.
    // ORDER BY Name DESC qualifies; ORDER BY Name, Id and ORDER BY Name LIMIT 5 do not.
    if (key.kind != Item::Column || !key.column || key.table != m_refs.first().table
        || !EngineTypes::isText(key.column->type) || rest > 1)
        return;
    if (rest == 1) {
        const QString &dir = items.last().raw;
        if (items.last().kind != Item::Keyword || (dir != QLatin1String("ASC") && dir != QLatin1String("DESC")))
            return;
        st->scanDescending = dir == QLatin1String("DESC");
    }
    // scanSql is the statement without its ORDER BY, reading rowid and the key; KeysetSorter then
    // orders the rowids.
    st->scanSql = QStringLiteral("SELECT %1.rowid, %1.%2 ").arg(qualifier, q(key.column->name))
        + joined(items, from, order);
}

SqlStatement SqlTranslator::insert()
{
    m_pos = 1;
    QString name;
    if (!acceptWord("INTO") || !readName(&name))
        return fail(EngineError::Syntax, QStringLiteral("INSERT INTO table ..."));
    int32_t code = 0;
    const EngineTable *t = writableTable(name, QStringLiteral("A view is read-only"), &code);
    if (!t)
        return fail(code, m_message);
    m_refs = {Ref{t, QString()}};
    QVector<const EngineColumn *> columns;
    // A field list is told apart from INSERT INTO t (SELECT ...) by the word after the
    // parenthesis.
    if (peek() && peek()->isSymbol("(") && !(peek(1) && peek(1)->isWord("SELECT"))) {
        ++m_pos;
        do {
            QString c;
            if (!readName(&c))
                return fail(EngineError::Syntax, QStringLiteral("Field name expected"));
            const EngineColumn *col = t->column(c);
            if (!col)
                return fail(EngineError::NoSuchColumn, QStringLiteral("No field %1").arg(c));
            columns.append(col);
        } while (acceptSymbol(","));
        if (!acceptSymbol(")"))
            return fail(EngineError::Syntax, QStringLiteral("')' expected"));
    } else {
        // Without a field list, every field takes a value, in schema order.
        for (const EngineColumn &c : t->columns)
            columns.append(&c);
    }
    QStringList names;
    for (const EngineColumn *c : columns)
        names.append(q(c->name));
    const QString head = QStringLiteral("INSERT INTO %1 (%2) ").arg(q(t->name), names.join(QLatin1String(", ")));
    if (peek() && (peek()->isWord("SELECT") || peek()->isSymbol("("))) {
        const int start = m_pos;
        // For INSERT ... SELECT, m_refs is rebuilt from the subquery's own tables, and the rest
        // translates as an expression.
        m_refs.clear();
        code = collectTables(start, m_tokens.size());
        QString rest;
        if (!code)
            code = expression(start, m_tokens.size(), &rest);
        if (code)
            return fail(code, m_message);
        SqlStatement st;
        st.kind = SqlStatement::Insert;
        st.table = t->name;
        st.sql = head + rest;
        return st;
    }
    if (!acceptWord("VALUES"))
        return fail(EngineError::Syntax, QStringLiteral("VALUES expected"));
    QStringList tuples;
    do {
        if (!acceptSymbol("("))
            return fail(EngineError::Syntax, QStringLiteral("'(' expected"));
        QStringList values;
        int start = m_pos;
        int depth = 0;
        // Each tuple is split at depth-0 commas. A value that is a single literal converts for its
        // field as a write, so it must fit the field's size; any other expression only has its
        // comparisons converted.
        while (!atEnd()) {
            const SqlToken &tok = m_tokens.at(m_pos);
            if (tok.isSymbol("("))
                ++depth;
            if (depth == 0 && (tok.isSymbol(",") || tok.isSymbol(")"))) {
                // Too many values, or an empty one as in (1,,2), fails as soon as it is seen.
                if (values.size() >= columns.size() || start == m_pos)
                    return fail(EngineError::Syntax, QStringLiteral("Values do not match the fields"));
                QVector<Item> items;
                code = buildItems(start, m_pos, &items);
                if (!code && items.size() == 1 && items.first().kind == Item::Literal)
                    code = convertLiteral(items.first(), *columns.at(values.size()), true, false);
                else if (!code)
                    code = convertComparisons(items);
                if (code)
                    return fail(code, m_message);
                finishLiterals(items);
                collateText(items, 0, items.size());
                values.append(joined(items));
                ++m_pos;
                start = m_pos;
                if (tok.isSymbol(")"))
                    break;
                continue;
            }
            if (tok.isSymbol(")"))
                --depth;
            ++m_pos;
        }
        // Too few values are found only once the tuple closes.
        if (values.size() != columns.size())
            return fail(EngineError::Syntax, QStringLiteral("Values do not match the fields"));
        tuples.append(QLatin1Char('(') + values.join(QLatin1String(", ")) + QLatin1Char(')'));
    } while (acceptSymbol(","));
    if (!atEnd())
        return fail(EngineError::Syntax, QStringLiteral("Unexpected text after VALUES"));
    SqlStatement st;
    st.kind = SqlStatement::Insert;
    st.table = t->name;
    st.sql = head + QStringLiteral("VALUES ") + tuples.join(QLatin1String(", "));
    return st;
}

SqlStatement SqlTranslator::update()
{
    m_pos = 1;
    QString name;
    if (!readName(&name) || !acceptWord("SET"))
        return fail(EngineError::Syntax, QStringLiteral("UPDATE table SET ..."));
    int32_t code = 0;
    const EngineTable *t = writableTable(name, QStringLiteral("A view is read-only"), &code);
    if (!t)
        return fail(code, m_message);
    // m_refs holds just the updated table, so field names in the values resolve against it.
    m_refs = {Ref{t, QString()}};
    QStringList sets;
    while (true) {
        QString c;
        if (!readName(&c) || !acceptSymbol("="))
            return fail(EngineError::Syntax, QStringLiteral("field = value expected"));
        const EngineColumn *col = t->column(c);
        if (!col)
            return fail(EngineError::NoSuchColumn, QStringLiteral("No field %1").arg(c));
        const int start = m_pos;
        int depth = 0;
        // A value runs up to a comma or WHERE at depth 0.
        while (!atEnd()) {
            const SqlToken &tok = m_tokens.at(m_pos);
            if (tok.isSymbol("("))
                ++depth;
            else if (tok.isSymbol(")"))
                --depth;
            else if (depth == 0 && (tok.isSymbol(",") || tok.isWord("WHERE")))
                break;
            ++m_pos;
        }
        if (start == m_pos)
            return fail(EngineError::Syntax, QStringLiteral("Value expected"));
        QVector<Item> items;
        code = buildItems(start, m_pos, &items);
        // A single literal converts as a write to the assigned field, so it must fit the field's
        // size.
        if (!code && items.size() == 1 && items.first().kind == Item::Literal)
            code = convertLiteral(items.first(), *col, true, false);
        else if (!code)
            code = convertComparisons(items);
        if (code)
            return fail(code, m_message);
        finishLiterals(items);
        collateText(items, 0, items.size());
        sets.append(q(col->name) + QStringLiteral(" = ") + joined(items));
        if (!acceptSymbol(","))
            break;
    }
    QString where;
    code = trailingWhere(&where, QStringLiteral("Unexpected text after SET"));
    if (code)
        return fail(code, m_message);
    SqlStatement st;
    st.kind = SqlStatement::Update;
    st.table = t->name;
    st.sql = QStringLiteral("UPDATE %1 SET %2").arg(q(t->name), sets.join(QLatin1String(", "))) + where;
    return st;
}

// Reads an optional WHERE clause that runs to the end of the statement; any other
// text there is a syntax error described by unexpected.
int32_t SqlTranslator::trailingWhere(QString *where, const QString &unexpected)
{
    if (!acceptWord("WHERE")) {
        if (atEnd())
            return 0;
        m_message = unexpected;
        return EngineError::Syntax;
    }
    const int start = m_pos;
    // collectTables adds any subquery tables to m_refs, after the updated table already there.
    int32_t code = collectTables(start, m_tokens.size());
    if (!code)
        code = expression(start, m_tokens.size(), where);
    if (!code)
        *where = QStringLiteral(" WHERE ") + *where;
    return code;
}

SqlStatement SqlTranslator::deleteRows()
{
    m_pos = 1;
    // DELETE * FROM is accepted the same as DELETE FROM.
    acceptSymbol("*");
    QString name;
    if (!acceptWord("FROM") || !readName(&name))
        return fail(EngineError::Syntax, QStringLiteral("DELETE FROM table ..."));
    int32_t code = 0;
    const EngineTable *t = writableTable(name, QStringLiteral("A view is read-only"), &code);
    if (!t)
        return fail(code, m_message);
    m_refs = {Ref{t, QString()}};
    QString where;
    code = trailingWhere(&where, QStringLiteral("Unexpected text after the table"));
    if (code)
        return fail(code, m_message);
    SqlStatement st;
    st.kind = SqlStatement::Delete;
    st.table = t->name;
    st.sql = QStringLiteral("DELETE FROM ") + q(t->name) + where;
    return st;
}
