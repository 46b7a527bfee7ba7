#include "KeysetSorter.h"

#include "TextCollation.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>

namespace {

// The first 16 characters folded, as two big-endian words, sit in the row: most texts
// people sort by (names, codes, titles) differ that early, and then the sort never reads
// the texts themselves, which lie all over memory.
constexpr int prefixLength = 16;

struct Row {
    quint64 prefix[2];
    qint64 rowid;
    quint32 offset;
    quint32 length; // top bits: null, exact prefix
};

constexpr quint32 nullBit = 0x80000000U;
constexpr quint32 exactBit = 0x40000000U;
constexpr quint32 lengthMask = 0x3fffffffU;

// The first characters lower-cased, padded with zeros: comparing two of these compares the
// texts that far, as long as both are plain ASCII that far.
bool foldedPrefix(const unsigned char *text, int length, quint64 *prefix)
{
    const int n = length < prefixLength ? length : prefixLength;
    for (int word = 0; word < 2; ++word) {
        quint64 p = 0;
        for (int i = word * 8; i < word * 8 + 8; ++i) {
            unsigned char c = 0;
            if (i < n) {
                c = text[i];
                if (c >= 0x80)
                    return false;
                if (c >= 'A' && c <= 'Z')
                    c += 32;
            }
            p = (p << 8) | c;
        }
        prefix[word] = p;
    }
    return true;
}

}

int KeysetSorter::sort(sqlite3 *db, const QString &scanSql, bool descending, std::vector<qint64> *keys)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = scanSql.toUtf8();
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return rc;
    }
    std::vector<Row> rows;
    std::string arena;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Row row{{0, 0}, sqlite3_column_int64(stmt, 0), 0, 0};
        if (sqlite3_column_type(stmt, 1) == SQLITE_NULL) {
            row.length = nullBit;
        } else {
            const auto *text = sqlite3_column_text(stmt, 1);
            const int length = sqlite3_column_bytes(stmt, 1);
            if (arena.size() + size_t(length) > 0xffffffffU || quint32(length) > lengthMask) {
                rc = SQLITE_TOOBIG;
                break;
            }
            row.offset = quint32(arena.size());
            row.length = quint32(length);
            arena.append(reinterpret_cast<const char *>(text), size_t(length));
            if (foldedPrefix(text, length, row.prefix))
                row.length |= exactBit;
        }
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        return rc;

    const char *base = arena.data();
    auto less = [base](const Row &a, const Row &b) {
        const bool nullA = a.length & nullBit;
        const bool nullB = b.length & nullBit;
        if (nullA || nullB) {
            if (nullA != nullB)
                return nullA;
            return a.rowid < b.rowid;
        }
        if ((a.length & exactBit) && (b.length & exactBit)) {
            if (a.prefix[0] != b.prefix[0])
                return a.prefix[0] < b.prefix[0];
            if (a.prefix[1] != b.prefix[1])
                return a.prefix[1] < b.prefix[1];
            // Equal that far and no longer: the shorter first, as the collation orders them.
            const quint32 lengthA = a.length & lengthMask;
            const quint32 lengthB = b.length & lengthMask;
            if (lengthA <= quint32(prefixLength) && lengthB <= quint32(prefixLength))
                return lengthA != lengthB ? lengthA < lengthB : a.rowid < b.rowid;
        }
        const int c = TextCollation::compare(base + a.offset, int(a.length & lengthMask), base + b.offset,
                                             int(b.length & lengthMask));
        if (c)
            return c < 0;
        return a.rowid < b.rowid;
    };
    if (descending)
        std::sort(rows.begin(), rows.end(), [&less](const Row &a, const Row &b) { return less(b, a); });
    else
        std::sort(rows.begin(), rows.end(), less);
    keys->clear();
    keys->reserve(rows.size());
    for (const Row &row : rows)
        keys->push_back(row.rowid);
    return SQLITE_OK;
}
