#pragma once

#include "DialogService.h"
#include "WaitWindow.h"

#include <cstdio>

// The dialog service of the event-code benchmarks: any box the code shows is a failure of
// the benchmark; it answers and counts.
class CountingDialogs : public DialogService {
public:
    MsgAnswer messageBox(const QString &text, const QString &, MsgIcon, MsgButtons, int) override
    {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
        ++shown;
        return MsgAnswer::Ok;
    }
    bool inputBox(const QString &, const QString &, QString &) override { return false; }
    QString openFileName(const QString &, const QString &, const QString &, bool) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    std::unique_ptr<WaitWindow> showWait(const QString &, const QString &) override { return nullptr; }
    bool selectItems(const QString &, const QStringList &, QStringList &) override { return false; }
    int shown = 0;
};
