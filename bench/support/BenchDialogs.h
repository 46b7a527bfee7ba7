#pragma once

#include "DialogService.h"
#include "WaitWindow.h"

#include <memory>

// The dialog service of the benchmarks: nothing is shown. Message boxes take their first
// button, input boxes, file choosers and selections are cancelled, wait windows do
// nothing. A benchmark overrides what it must answer otherwise.
class BenchDialogs : public DialogService {
public:
    class NoWait : public WaitWindow {
    public:
        void setCaption(const QString &) override {}
        void setText(const QString &) override {}
        QString text() const override { return QString(); }
    };

    MsgAnswer messageBox(const QString &, const QString &, MsgIcon, MsgButtons buttons, int) override
    {
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
    bool inputBox(const QString &, const QString &, QString &) override { return false; }
    QString openFileName(const QString &, const QString &, const QString &, bool) override { return QString(); }
    QString saveFileName(const QString &, const QString &, const QString &) override { return QString(); }
    std::unique_ptr<WaitWindow> showWait(const QString &, const QString &) override
    {
        return std::make_unique<NoWait>();
    }
    bool selectItems(const QString &, const QStringList &, QStringList &) override { return false; }
};
