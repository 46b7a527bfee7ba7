/*
 * Gives SQLite connections a case-insensitive text order and a case-insensitive LIKE. install
 * registers compare as the collation named by SqlTranslator::collation() and puts likeFunction in
 * place of the built-in like for two and three arguments. Both fast paths work on raw UTF-8 bytes
 * and fold only A-Z while the input is ASCII. Any other input is decoded and given to Qt's Unicode
 * case folding. A single template, matchWild, does the wildcard matching for both char and QChar
 * input, and TextCollation::like reuses it without an escape character.
 */
#include "TextCollation.h"

#include "SqlTranslator.h"

#include <QString>

#include <sqlite3.h>

namespace {

// Only A-Z change. Every other byte, including UTF-8 lead and continuation bytes, comes back as it
// was, so folding never splits a multi-byte sequence.
inline unsigned char fold(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

// This is the shape sqlite3_create_collation expects. The user-data pointer is ignored, and the
// lengths are byte counts of UTF-8 text.
int collate(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    return TextCollation::compare(static_cast<const char *>(a), lengthA,
                                  static_cast<const char *>(b), lengthB);
}

// Iterative matcher with backtracking to the last star only. % and * match any run, including an
// empty one; _ and ? match one unit. On a mismatch it returns to just after the last star and lets
// that star take one more text unit. Trace for pattern "a%c" and text "abc": a matches; % sets
// starP=1 and starT=1; c fails against b; it retries with starT=2; c matches c; the text ends and
// the pattern index reaches 3, so the result is true.
template<typename Char, typename Fold>
bool matchWild(const Char *p, int pn, const Char *t, int tn, Char escape, Fold f)
{
    int pi = 0;
    int ti = 0;
    int starP = -1;
    int starT = 0;
    while (ti < tn) {
        if (pi < pn) {
            const Char pc = p[pi];
            if (pc == Char('%') || pc == Char('*')) {
                starP = pi++;
                starT = ti;
                continue;
            }
            bool literal = false;
            Char want = pc;
            // Char() means there is no escape. An escape that is the last pattern unit has nothing
            // to quote, so it is compared as an ordinary character.
            if (!(escape == Char()) && pc == escape && pi + 1 < pn) {
                literal = true;
                want = p[pi + 1];
            }
            // An escaped wildcard skips the single-unit test and only matches the same character
            // after folding.
            if ((!literal && (pc == Char('_') || pc == Char('?'))) || f(want) == f(t[ti])) {
                pi += literal ? 2 : 1;
                ++ti;
                continue;
            }
        }
        // A mismatch, or leftover text once the pattern is used up, fails at once unless a star
        // was seen earlier.
        if (starP < 0)
            return false;
        pi = starP + 1;
        ti = ++starT;
    }
    // The text is used up, so only stars may remain in the pattern: "ab%" matches "ab" but "ab_"
    // does not.
    while (pi < pn && (p[pi] == Char('%') || p[pi] == Char('*')))
        ++pi;
    return pi == pn;
}

bool isAscii(const char *s, int n)
{
    for (int i = 0; i < n; ++i) {
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    }
    return true;
}

// SQLite calls like(pattern, text[, escape]) for "text LIKE pattern [ESCAPE e]", so argv[0] is the
// pattern. Any NULL argument gives a NULL result.
void likeFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    const auto *pattern = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int pn = sqlite3_value_bytes(argv[0]);
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    const int tn = sqlite3_value_bytes(argv[1]);
    char escape = 0;
    if (argc == 3) {
        const auto *e = reinterpret_cast<const char *>(sqlite3_value_text(argv[2]));
        // The escape must be exactly one byte, so a multi-byte UTF-8 character is refused with an
        // error.
        if (!e || sqlite3_value_bytes(argv[2]) != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
    }
    if (!pattern || !text) {
        sqlite3_result_null(context);
        return;
    }
    bool result = false;
    // If both sides are pure ASCII, the byte matcher runs with A-Z folding. Otherwise both sides
    // are decoded and case-folded once up front, which is why the QChar matcher uses an identity
    // fold.
    if (isAscii(pattern, pn) && isAscii(text, tn)) {
        result = matchWild<char>(pattern, pn, text, tn, escape,
                                 [](char c) { return fold(static_cast<unsigned char>(c)); });
    } else {
        const QString p = QString::fromUtf8(pattern, pn).toCaseFolded();
        const QString t = QString::fromUtf8(text, tn).toCaseFolded();
        result = matchWild<QChar>(p.constData(), int(p.size()), t.constData(), int(t.size()),
                                  QChar(QLatin1Char(escape)), [](QChar c) { return c; });
    }
    sqlite3_result_int(context, result ? 1 : 0);
}

}

namespace {

// Case folding that never turns a character outside ASCII into one inside it (the Kelvin
// sign stays itself): so a text equal to an ASCII text is ASCII, and SQLite's own NOCASE,
// which folds A-Z only, finds every candidate for an index search.
QChar folded(QChar c)
{
    if (c.unicode() < 0x80)
        return QChar(fold(static_cast<unsigned char>(c.unicode())));
    const QChar f = c.toCaseFolded();
    return f.unicode() < 0x80 ? c : f;
}

// The letter a character is made from, without case or accents: Ä and ä sort with a.
QChar baseLetter(QChar c)
{
    // Only canonical decompositions count, and the first unit is taken as the base: Ä decomposes
    // to A plus a combining mark, which then folds to a.
    if (c.decompositionTag() == QChar::Canonical) {
        const QString d = c.decomposition();
        if (!d.isEmpty())
            c = d.at(0);
    }
    return c.toCaseFolded();
}

// Two levels: the base letters decide the order; texts with the same letters order by
// their case-folded form, so only texts that differ in case alone compare equal.
int compareUnicode(const QString &a, const QString &b)
{
    // First level: the first differing base letter decides, by code unit.
    const int n = int(qMin(a.size(), b.size()));
    for (int i = 0; i < n; ++i) {
        const QChar ca = baseLetter(a.at(i));
        const QChar cb = baseLetter(b.at(i));
        if (ca != cb)
            return ca.unicode() < cb.unicode() ? -1 : 1;
    }
    // When the base letters are equal over the shorter length, the shorter text comes first,
    // before case is looked at: "ab" sorts before "Äbc".
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    // Second level: "Äb" and "ab" have equal base letters and equal length. Ä folds to ä (0xE4),
    // which is above a (0x61), so "Äb" sorts after "ab". "AB" and "ab" fold alike and return 0.
    for (int i = 0; i < n; ++i) {
        const QChar ca = folded(a.at(i));
        const QChar cb = folded(b.at(i));
        if (ca != cb)
            return ca.unicode() < cb.unicode() ? -1 : 1;
    }
    return 0;
}

}

// Walks the common byte prefix, folding A-Z; the first non-ASCII byte on either side hands both
// remainders to compareUnicode. For example, "Apple" and "apple" give 0, and "ab" against "abc"
// runs out and gives 2-3 = -1. Only the sign is meaningful.
int TextCollation::compare(const char *a, int lengthA, const char *b, int lengthB)
{
    const int n = lengthA < lengthB ? lengthA : lengthB;
    for (int i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca >= 0x80 || cb >= 0x80) {
            // Everything before was plain ASCII and equal: Qt takes the rest.
            return compareUnicode(QString::fromUtf8(a + i, lengthA - i), QString::fromUtf8(b + i, lengthB - i));
        }
        if (ca != cb) {
            const int fa = fold(ca);
            const int fb = fold(cb);
            if (fa != fb)
                return fa - fb;
        }
    }
    return lengthA - lengthB;
}

// Always takes the Unicode path and has no escape character, unlike the SQL function.
bool TextCollation::like(const char *pattern, int patternLength, const char *text, int textLength)
{
    const QString p = QString::fromUtf8(pattern, patternLength).toCaseFolded();
    const QString t = QString::fromUtf8(text, textLength).toCaseFolded();
    return matchWild<QChar>(p.constData(), int(p.size()), t.constData(), int(t.size()), QChar(),
                            [](QChar c) { return c; });
}

// The && stops at the first failure, so a false result may leave the collation installed without
// the like overrides. SQLITE_DETERMINISTIC declares that equal arguments always give equal
// results.
bool TextCollation::install(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_collation(db, SqlTranslator::collation(), SQLITE_UTF8, nullptr, collate) == SQLITE_OK
        && sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr) == SQLITE_OK
        && sqlite3_create_function(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr) == SQLITE_OK;
}
