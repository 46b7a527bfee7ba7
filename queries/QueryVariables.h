#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The !..! variables of a stored query's SQL: checking that they are well formed,
// collecting them in order of first appearance, and putting the user's values in.
// Only the double quote delimits strings; two of them in a row are one literal quote.
class QueryVariables {
public:
    enum class Kind { Table, Field, Regular };

    struct Assignment {
        QString token;   // the whole token, both exclamation marks included
        QString value;
    };

    // 0 = no variables, 1 = well-formed variables, -1 = malformed variables.
    static int count(const QString &sql);

    // The distinct tokens in order of first appearance (each trimmed of blanks).
    static QStringList collect(const QString &sql);

    // !@..! table, !#..! field, anything else regular.
    static Kind kindOf(const QString &token);

    // Every token replaced by its value as plain text, rows in order. For the preview
    // rows with an empty value are left alone; for running, an empty value removes
    // the token.
    static QString substitute(const QString &sql, const QVector<Assignment> &values,
                              bool forPreview);

private:
    // The walk shared by counting and collecting. Returns -1 on "!!" outside a string,
    // else the count of marks; tokens (when given) receives the tokens met.
    static int walk(const QString &sql, QStringList *tokens);
};
