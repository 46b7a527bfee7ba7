#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class EngineDatabase;
class Recordset;
class ValueConverter;

// The one connection to the open database. Every statement of the program is sent
// through it or through a Recordset made on it.
class CDBConnection {
public:
    CDBConnection();
    virtual ~CDBConnection();
    CDBConnection(const CDBConnection &) = delete;
    CDBConnection &operator=(const CDBConnection &) = delete;

    // "Error # %X\n" followed by the message of a known code; for a general failure
    // (80004005) also the engine's account of what failed.
    virtual QString interpretError(int32_t code) const;
    // The same text without a connection object.
    static QString errorMessage(int32_t code);
    bool isCreated() const { return true; }
    // Makes everything written so far reach the file (after bulk changes).
    virtual bool flushVolume();
    // Runs one statement; 0 on success, else the engine's code.
    virtual int32_t execute(const QString &sql);
    // As execute, and shows "Error!" with the error text on failure when reporting is on.
    virtual int32_t executeAndReport(const QString &sql);
    virtual void close();
    virtual bool isOpen() const;
    // Opens an existing database file (closing the open one first, with every
    // recordset made on this connection).
    virtual bool open(const QString &path);

    QString path() const;
    QString title() const;

    // The texts shown and accepted for Boolean values (TrueString/FalseString).
    QString trueText() const;
    QString falseText() const;
    void setBooleanTexts(const QString &trueText, const QString &falseText);

    // Whether failures are reported in message boxes (the parent window exists); on
    // unless switched off.
    void setReporting(bool on);
    bool reporting() const;

    // The passwords remembered for this session; forgotten when a database opens.
    QString rememberedFormPassword() const;
    QString rememberedQueryPassword() const;
    void setRememberedFormPassword(const QString &password);
    void setRememberedQueryPassword(const QString &password);

    EngineDatabase *engine() const;
    // The value conversions with this connection's Boolean texts.
    const ValueConverter &converter() const;

private:
    friend class Recordset;
    // Recordsets made on this connection; closed before the database closes, so that
    // none keeps a cursor into a closed database.
    void attach(Recordset *recordset);
    void detach(Recordset *recordset);

    struct Impl;
    std::unique_ptr<Impl> d;
};
