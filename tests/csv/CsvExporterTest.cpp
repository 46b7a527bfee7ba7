/*
 * Tests the CSV export of a recordset: how values are formatted, the header and file-exists
 * questions, progress and result messages, failures, non-interactive behaviour, and other
 * separator and quote characters. Each test fills table t with addRow, exports it with exportTable
 * and reads the file back. The scripted dialog service hands out queued answers in the order the
 * export asks and records every prompt. Tests therefore queue answers before the call and check
 * the prompts afterwards.
 */
#include "CsvExporter.h"

#include "CsvFixture.h"
#include "EngineDatabase.h"

#include <QFileDevice>

namespace {

class CsvExporterTest : public CsvFixture {
protected:
    void SetUp() override
    {
        // Seven columns, one of each type the export formats differently. addRow fills them in
        // this order.
        run({QStringLiteral("CREATE TABLE [t] ('c' varchar(20),'m' text,'b' bit,'i' int,"
                            "'s' smallint,'f' float,'d' datetime)")});
    }

    // A null string leaves its field unset, so it stays NULL, because the || skips setField. An
    // empty string is stored as empty text.
    void addRow(const QStringList &texts)
    {
        Recordset rs(&m_connection);
        ASSERT_TRUE(rs.openQuietly(QStringLiteral("SELECT * FROM [t]")));
        ASSERT_TRUE(rs.addNew());
        for (int i = 0; i < texts.size(); ++i)
            ASSERT_TRUE(texts.at(i).isNull() || rs.setField(i, texts.at(i), false)) << i;
        ASSERT_TRUE(rs.update());
    }

    bool exportTable(const QString &file, const CsvExporter::Options &options,
                     const QString &sql = QStringLiteral("SELECT * FROM [t]"))
    {
        Recordset rs(&m_connection);
        EXPECT_TRUE(rs.openQuietly(sql));
        return CsvExporter(options).run(file, rs);
    }

    // Builds non-interactive options. The defaults write no header and overwrite an existing file.
    static CsvExporter::Options quiet(CsvExporter::HeaderChoice header = CsvExporter::NoHeader,
                                      CsvExporter::ExistsChoice exists = CsvExporter::Overwrite)
    {
        CsvExporter::Options options;
        options.interactive = false;
        options.header = header;
        options.ifExists = exists;
        return options;
    }
};

TEST_F(CsvExporterTest, ValueFormats)
{
    // The input 2,5 is read in the German form. The file must still use a point for decimals and 1
    // or 0 for bits, while the date uses the locale's short form shown below.
    LocaleScope locale("de_DE"); // comma as decimal symbol
    addRow({QStringLiteral("say \"hi\", you"), QStringLiteral("line1\nline2"),
            QStringLiteral("True"), QStringLiteral("-42"), QStringLiteral("7"),
            QStringLiteral("2,5"), QStringLiteral("2024-03-01 14:05:00")});
    // An empty text and a NULL both come out as empty fields, without quotes.
    addRow({QStringLiteral(""), QString(), QStringLiteral("False"), QString(), QString(),
            QStringLiteral("-0,125"), QString()});
    addRow({QString(), QString(), QString(), QString(), QString(), QStringLiteral("3"), QString()});
    ASSERT_TRUE(exportTable(path(QStringLiteral("out.csv")), quiet(CsvExporter::WriteHeader)));
    const QString date = QStringLiteral("01.03.2024 14:05");
    EXPECT_EQ(unicodeText(path(QStringLiteral("out.csv"))),
              QStringLiteral("c,m,b,i,s,f,d\n"
                             "\"say \"\"hi\"\", you\",\"line1\nline2\",1,-42,7,2.5,%1\n"
                             ",,0,,,-0.125,\n"
                             ",,,,,3,\n")
                  .arg(date));
}

TEST_F(CsvExporterTest, AsksForHeaderShowsProgressAndReportsSuccess)
{
    // Bulk mode groups the 45 inserts under one commit.
    m_connection.engine()->beginBulk();
    for (int i = 0; i < 45; ++i)
        addRow({QStringLiteral("r%1").arg(i)});
    m_connection.engine()->commitBulk();
    const QString file = path(QStringLiteral("new.csv"));
    // Answers are taken in order: No to the field-names question, then Ok for the success message.
    m_dialogs.answerMessage(MsgAnswer::No); // no field names
    m_dialogs.answerMessage(MsgAnswer::Ok);
    CsvExporter::Options options;
    ASSERT_TRUE(exportTable(file, options));

    const auto &prompts = m_dialogs.prompts();
    ASSERT_EQ(prompts.size(), 3);
    EXPECT_EQ(prompts[0].title, QStringLiteral("Export Field Names?"));
    EXPECT_EQ(prompts[0].text, CsvExporter::kHeaderQuestion);
    EXPECT_EQ(prompts[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(prompts[1].kind, ScriptedDialogService::Kind::Wait);
    EXPECT_EQ(prompts[1].title, QStringLiteral("Please wait..."));
    // The progress texts match 20 and 40 of the 45 records: 20/45 is 44.4% and 40/45 is 88.9%.
    EXPECT_EQ(prompts[1].waitTexts,
              QStringList({QStringLiteral("Exporting data"),
                           QStringLiteral("Exporting data\n44.4% complete."),
                           QStringLiteral("Exporting data\n88.9% complete.")}));
    EXPECT_EQ(m_dialogs.messages().last(),
              QStringLiteral("Success!|Data successfuly saved to CSV file ") + file);
    // Without a header line the file starts directly with the first record.
    EXPECT_TRUE(unicodeText(file).startsWith(QStringLiteral("\"r0\",,,,,,\n\"r1\",")));
}

TEST_F(CsvExporterTest, ExistingFileOverwriteAppendOrCancel)
{
    addRow({QStringLiteral("x")});
    const QString file = path(QStringLiteral("exists.csv"));
    // The expected first message is the title and text joined by |, with the file path inside the
    // text.
    const QString question = QStringLiteral("Overwrite or Append?|The file ") + file
        + QStringLiteral(" already exists. ")
        + CsvExporter::kExistsQuestion;
    struct Case {
        MsgAnswer answer;
        bool result;
        QByteArray after;
    };
    const QByteArray before("old line\n");
    // Yes overwrites the file, No appends after the old line, and Cancel returns false and leaves
    // the bytes as they were.
    const QList<Case> cases = {
        {MsgAnswer::Yes, true, unicode(QStringLiteral("\"x\",,,,,,\n"))},
        {MsgAnswer::No, true, QByteArray("old line\n\"x\",,,,,,\n")},
        {MsgAnswer::Cancel, false, before},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.answer));
        writeBytes(file, before);
        m_dialogs.clear();
        m_dialogs.answerMessage(c.answer);
        // Ok is queued only where the export runs, because a cancelled export shows no success
        // message.
        if (c.result)
            m_dialogs.answerMessage(MsgAnswer::Ok); // success
        CsvExporter::Options options;
        options.header = CsvExporter::NoHeader;
        EXPECT_EQ(exportTable(file, options), c.result);
        EXPECT_EQ(m_dialogs.messages().first(), question);
        EXPECT_EQ(readBytes(file), c.after);
    }
}

TEST_F(CsvExporterTest, FailuresStopWithTheirMessage)
{
    addRow({QStringLiteral("x")});
    const QString readOnly = path(QStringLiteral("ro.csv"));
    writeBytes(readOnly, "keep\n");
    // Only read permission is left, so the export must refuse to write. The keep content is
    // checked after the loop.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadUser);

    struct Case {
        QString file;
        QString message;
    };
    QList<Case> cases = {
        {readOnly, QStringLiteral("Read-only file|File is read-only")},
        {path(QStringLiteral("no/such/dir/out.csv")),
         QStringLiteral("Error!|Path invalid, or error creating or opening file.")},
    };
    // /dev/full opens but fails every write. It is used only where the system provides it.
    if (QFile::exists(QStringLiteral("/dev/full")))
        cases << Case{QStringLiteral("/dev/full"),
                      QStringLiteral("Error!|An error has occured while writing to file.")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        m_dialogs.clear();
        m_dialogs.answerMessage(MsgAnswer::Ok);
        CsvExporter::Options options;
        options.header = CsvExporter::WriteHeader;
        options.ifExists = CsvExporter::Overwrite;
        // Each failure returns false and shows exactly one message.
        EXPECT_FALSE(exportTable(c.file, options));
        EXPECT_EQ(m_dialogs.messages(), QStringList({c.message}));
    }
    EXPECT_EQ(readBytes(readOnly), QByteArray("keep\n"));
}

TEST_F(CsvExporterTest, WithoutAWindowNothingIsAskedAndExistingFilesAreKept)
{
    addRow({QStringLiteral("x")});
    const QString file = path(QStringLiteral("quiet.csv"));
    writeBytes(file, "first\n");
    // With interactive off, the Ask choices are not asked. No header is written, and the existing
    // file is appended to rather than replaced.
    ASSERT_TRUE(exportTable(file, quiet(CsvExporter::AskHeader, CsvExporter::AskIfExists)));
    EXPECT_EQ(readBytes(file), QByteArray("first\n\"x\",,,,,,\n"));
    EXPECT_TRUE(m_dialogs.prompts().isEmpty());
}

TEST_F(CsvExporterTest, OtherSeparatorAndQuote)
{
    // Only four fields are set. The other three stay NULL and give empty fields.
    addRow({QStringLiteral("it's;here"), QString(), QStringLiteral("True"), QStringLiteral("5")});
    CsvExporter::Options options = quiet();
    options.separator = QLatin1Char(';');
    options.quote = QLatin1Char('\'');
    ASSERT_TRUE(exportTable(path(QStringLiteral("semi.csv")), options));
    // The value that holds the separator is wrapped in the chosen quote, and its apostrophe is
    // doubled.
    EXPECT_EQ(unicodeText(path(QStringLiteral("semi.csv"))),
              QStringLiteral("'it''s;here';;1;5;;;\n"));
}

} // namespace
