#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

struct SqlColumnDef {
    QString name;
    QString declaredType;
    int type = 0;
    int size = 0;
};

// One statement of the device dialect, checked against the schema and translated for
// SQLite. DDL that SQLite cannot do in one statement is described by its parts.
struct SqlStatement {
    enum Kind {
        Invalid,
        CreateDatabase,
        CreateTable,
        DropTable,
        RenameTable,
        AddColumn,
        DropColumn,
        RenameColumn,
        MoveColumn,
        CreateIndex,
        DropIndex,
        Select,
        Insert,
        Update,
        Delete
    };

    Kind kind = Invalid;
    int32_t code = 0; // 0, or the engine error code that refuses the statement
    QString message;

    QString sql;          // the SQLite text, where one statement does it
    QString table;        // the table named, spelled as the schema has it
    QString name;         // the column or index the statement is about
    QString newName;      // RENAME and TO targets
    QString before;       // BEFORE column; empty for the end
    QString path;         // CREATE DATABASE
    bool descending = false;
    bool unique = false;
    SqlColumnDef column;  // ADD
    QVector<SqlColumnDef> columns; // CREATE TABLE

    // The declared types of the select list's fields where SQLite cannot tell them (a text
    // field under DISTINCT carries a collation); empty where it can.
    QStringList declaredTypes;

    // SELECT over one table: updatable through a keyset of rowids.
    bool updatable = false;
    QStringList fields;   // the selected columns, in order
    QString keySql;       // SELECT rowid ... in the query's own order
    // When the order is one text field: SELECT rowid, field ... without the ORDER BY, so
    // that the engine sorts the keys itself.
    QString scanSql;
    bool scanDescending = false;
};
