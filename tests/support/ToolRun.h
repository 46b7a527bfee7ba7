#pragma once

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

// One run of a command-line tool of the program: its standard output cut into lines (empty
// lines left out) and its exit status.
struct ToolRun {
    QStringList lines;
    int exitCode = -1;

    static ToolRun start(const QString &program, const QStringList &arguments, const QByteArray &input,
                         const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForStarted());
        process.write(input);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60000));
        ToolRun run;
        run.exitCode = process.exitCode();
        run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return run;
    }
};
