/*
 * Implements the script language's built-in functions, all with one signature: the interpreter,
 * the arguments, a result string and an error string, both written by the function. A function
 * reports failure by setting error; on bad input many simply leave result empty. table maps each
 * script name to its function once, in a function-local static, and find looks names up there.
 * Numbers are passed as text, read and written through ScriptNumber, and dates go through
 * ScriptDate. isTextResult names the four functions whose results count as text.
 */
#include "CoreFunctions.h"

#include "Interpreter.h"
#include "ScriptDate.h"
#include "ScriptHost.h"
#include "ScriptNumber.h"

#include "DialogService.h"
#include "FormDispatch.h"

#include <QHash>
#include <QRandomGenerator>

#include <cmath>

namespace {
using Function = CoreFunctions::Function;

const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");

int intArg(const ScriptArgs &args, int index)
{
    // The argument's text is read as a number by ScriptNumber and then turned into an int.
    return ScriptNumber::toInt(ScriptNumber::valueOf(args.at(index)));
}

// Text ----------------------------------------------------------------------------------

void fnLen(Interpreter &, const ScriptArgs &a, QString &result, QString &)
{
    // The count is in UTF-16 code units, QString's size.
    result = QString::number(a.at(0).size());
}

void fnMid(Interpreter &, const ScriptArgs &a, QString &result, QString &)
{
    const QString &text = a.at(0);
    const int start = intArg(a, 1);
    const int length = intArg(a, 2);
    // Positions are 1-based: _mid("abcdef",2,3) reads mid(1,3) and gives "bcd". A start outside
    // the text or a length below 1 leaves the result empty, and a length past the end is cut off
    // by mid.
    if (text.isEmpty() || start < 1 || start > text.size() || length < 1)
        return;
    result = text.mid(start - 1, length);
}

void fnLeft(Interpreter &, const ScriptArgs &a, QString &result, QString &)
{
    const int n = intArg(a, 1);
    // A count larger than the text gives an empty result, not the whole text: _left("abc",5) is
    // empty.
    if (n >= 1 && n <= a.at(0).size())
        result = a.at(0).left(n);
}

void fnRight(Interpreter &, const ScriptArgs &a, QString &result, QString &)
{
    const int n = intArg(a, 1);
    if (n >= 1 && n <= a.at(0).size())
        result = a.at(0).right(n);
}

void fnInstr(Interpreter &, const ScriptArgs &a, QString &result, QString &)
{
    int start = intArg(a, 0);
    const QString &text = a.at(1);
    const QString &search = a.at(2);
    // The start comes first; a negative start or one past the end leaves the result empty, and 0
    // means from the beginning.
    if (start < 0 || start > text.size())
        return;
    if (start == 0)
        start = 1;
    const int found = search.isEmpty() ? -1 : int(text.indexOf(search, start - 1));
    // Gives a 1-based position, or 0 when nothing is found: _instr(1,"hello","l") finds index 2
    // and gives "3". An empty search always gives "0".
    result = QString::number(found + 1);
}

void fnTrim(Interpreter &, const ScriptArgs &a, QString &result, QString &)
{
    // "L" and "R" must be upper case; any other side text trims both ends.
    const QString side = a.at(1).trimmed();
    const QString &text = a.at(0);
    if (side == QLatin1String("L")) {
        int i = 0;
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        result = text.mid(i);
    } else if (side == QLatin1String("R")) {
        int n = text.size();
        while (n > 0 && text.at(n - 1).isSpace())
            --n;
        result = text.left(n);
    } else {
        result = text.trimmed();
    }
}

void fnReplace(Interpreter &, const ScriptArgs &a, QString &result, QString &error)
{
    result = a.at(0);
    // Replacing nothing would put the new text between every character.
    if (a.at(1).isEmpty())
        return;
    const qint64 grows = qint64(a.at(2).size()) - a.at(1).size();
    // The final size is checked before replacing. With a 10-character text holding three "a" and
    // "a" replaced by "abc", the size is 10 + 2*3 = 16, which is then compared with kMaxText.
    if (grows > 0 && a.at(0).size() + grows * a.at(0).count(a.at(1)) > Interpreter::kMaxText) {
        result.clear();
        error = Interpreter::tooLong();
        return;
    }
    result.replace(a.at(1), a.at(2));
}

void fnChr(Interpreter &, const ScriptArgs &a, QString &result, QString &error)
{
    double code = 0;
    if (!ScriptNumber::read(a.at(0), code)) {
        error = QStringLiteral("Parameter must be numeric!");
        return;
    }
    const int value = ScriptNumber::toInt(code);
    // -1 stands for a line break, CR LF. Negative values other than -1, surrogate codes and values
    // past 0x10FFFF leave the result empty with no error.
    if (value == -1) {
        result = QStringLiteral("\r\n");
    } else if (value >= 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF)) {
        const char32_t c = char32_t(value);
        result = QString::fromUcs4(&c, 1);
    }
}

void fnIsNumeric(Interpreter &, const ScriptArgs &a, QString &result, QString &)
{
    // An empty text counts as numeric and gives "1".
    result = a.at(0).isEmpty() || ScriptNumber::isNumeric(a.at(0)) ? kOne : kZero;
}

void fnStr(Interpreter &, const ScriptArgs &a, QString &result, QString &)
{
    result = a.at(0);
}

void fnParams(Interpreter &, const ScriptArgs &a, QString &result, QString &error)
{
    qint64 total = 0;
    // The size is counted as each argument plus a comma, over all but the last slot, the same
    // range that the join below uses.
    for (int i = 0; i < a.count && i < ScriptArgs::kSlots - 1; ++i)
        total += a.at(i).size() + 1;
    if (total > Interpreter::kMaxText) {
        error = Interpreter::tooLong();
        return;
    }
    for (int i = 0; i < a.count && i < ScriptArgs::kSlots - 1; ++i) {
        if (i > 0)
            result += QLatin1Char(',');
        result += a.at(i);
    }
}

void fnTest(Interpreter &, const ScriptArgs &a, QString &result, QString &)
{
    result = a.at(0);
}

// Numbers -------------------------------------------------------------------------------

void fnFloor(Interpreter &, const ScriptArgs &a, QString &result, QString &)
{
    // Floors first, then converts through toInt, so the text holds a whole number.
    result = QString::number(ScriptNumber::toInt(std::floor(ScriptNumber::valueOf(a.at(0)))));
}

void fnCeil(Interpreter &, const ScriptArgs &a, QString &result, QString &)
{
    result = QString::number(ScriptNumber::toInt(std::ceil(ScriptNumber::valueOf(a.at(0)))));
}

void fnRound(Interpreter &, const ScriptArgs &a, QString &result, QString &)
{
    const double value = ScriptNumber::valueOf(a.at(0));
    const int places = intArg(a, 1);
    // Places above 15 or a non-finite value return the value as it is. Negative places round to
    // tens, hundreds and so on, and they are clamped at -15.
    if (places > 15 || !std::isfinite(value)) {
        result = ScriptNumber::toText(value);
        return;
    }
    const double factor = std::pow(10.0, qMax(places, -15));
    const double scaled = value * factor;
    double whole = std::trunc(scaled);
    // Halves go away from zero, also when the binary value lies a hair below the half.
    const double fraction = std::fabs(scaled - whole);
    // The tolerance scales with the size: _round(2.345,2) scales to about 234.4999999, the
    // fraction clears 0.5 - 2.345e-7, and the result is 2.35. _round(1250,-2) scales to 12.5 and
    // gives 1300.
    if (fraction >= 0.5 - 1e-9 * qMax(1.0, std::fabs(scaled)))
        whole += scaled < 0 ? -1 : 1;
    result = ScriptNumber::toText(whole / factor);
}

void fnRandInt(Interpreter &, const ScriptArgs &a, QString &result, QString &error)
{
    double low = 0;
    double high = 0;
    if (!ScriptNumber::read(a.at(0), low)) {
        error = QStringLiteral("Parameter 1 must be numeric");
        return;
    }
    if (!ScriptNumber::read(a.at(1), high)) {
        error = QStringLiteral("Parameter 2 must be numeric");
        return;
    }
    if (low > high) {
        error = QStringLiteral("Parameter 1 must be less than parameter 2");
        return;
    }
    // A whole number from low to high, each equally likely.
    const double r = QRandomGenerator::global()->bounded(32768);
    // r runs from 0 to 32767. With low 1 and high 6, 6*r/32768 floors to 0..5, so results run from
    // 1 to 6. Fractional bounds are floored first.
    result = ScriptNumber::toText(std::floor(low) + std::floor((std::floor(high) - std::floor(low) + 1) * (r / 32768.0)));
}

// Dates ---------------------------------------------------------------------------------

void fnDate(Interpreter &, const ScriptArgs &, QString &result, QString &)
{
    result = ScriptDate::formatDate(QDate::currentDate());
}

void fnTime(Interpreter &, const ScriptArgs &, QString &result, QString &)
{
    const QTime now = QTime::currentTime();
    // Milliseconds are dropped so the formatted time has whole seconds.
    result = ScriptDate::formatTime(QTime(now.hour(), now.minute(), now.second()));
}

void fnDateTime(Interpreter &, const ScriptArgs &, QString &result, QString &)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QTime t = now.time();
    // The local date and time, without milliseconds, are labelled UTC, so the wall-clock values
    // are formatted unchanged.
    result = ScriptDate::formatDefault(QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second()), Qt::UTC));
}

template<int Part>
void fnDatePart(Interpreter &, const ScriptArgs &a, QString &result, QString &)
{
    QDateTime value;
    // An unreadable date leaves the result empty and sets no error.
    if (!ScriptDate::read(a.at(0), value))
        return;
    const QDate d = value.date();
    const QTime t = value.time();
    int part = 0;
    switch (Part) {
    case 0: part = d.year(); break;
    case 1: part = d.month(); break;
    case 2: part = d.day(); break;
    // Qt numbers Monday as 1 and Sunday as 7; % 7 + 1 makes Sunday 1, Monday 2 and Saturday 7.
    case 3: part = d.dayOfWeek() % 7 + 1; break;
    case 4: part = d.dayOfYear(); break;
    case 5: part = t.hour(); break;
    case 6: part = t.minute(); break;
    default: part = t.second(); break;
    }
    result = QString::number(part);
}

void fnDateAdd(Interpreter &, const ScriptArgs &a, QString &result, QString &error)
{
    const QString interval = a.at(1).trimmed();
    const QChar unit = interval.isEmpty() ? QChar() : interval.back().toLower();
    // Only a trailing d, in either case, is accepted; the number in front of it is the day count,
    // as in "-5d".
    if (unit != QLatin1Char('d')) {
        error = QStringLiteral("Only date interval is currenlty supported. Use an interval such as \"1d\" or \"-5d\"");
        return;
    }
    QDateTime value;
    if (!ScriptDate::read(a.at(0), value))
        return;
    const double count = ScriptNumber::valueOf(QStringView(interval).chopped(1));
    // The count is truncated and clamped to about ±4 million days before addDays; a date that
    // comes out invalid leaves the result empty.
    const QDate date = value.date().addDays(qint64(qBound(-4e6, std::trunc(count), 4e6)));
    if (date.isValid())
        result = ScriptDate::formatDate(date);
}

void fnDateDiff(Interpreter &, const ScriptArgs &a, QString &result, QString &error)
{
    QDateTime first;
    QDateTime second;
    if (!ScriptDate::read(a.at(0), first)) {
        error = QStringLiteral("Format of date1 is invalid");
        return;
    }
    if (!ScriptDate::read(a.at(1), second)) {
        error = QStringLiteral("Format of date2 is invalid");
        return;
    }
    // The format text is limited to a 32nd of kMaxText, as in _dateformat.
    if (a.at(2).size() > Interpreter::kMaxText / 32) {
        error = Interpreter::tooLong();
        return;
    }
    // The span is date2 minus date1, positive when date2 is later, formatted by the third
    // argument.
    result = ScriptDate::formatSpan(ScriptDate::toSerial(second) - ScriptDate::toSerial(first), a.at(2));
}

void fnDateFormat(Interpreter &, const ScriptArgs &a, QString &result, QString &error)
{
    QDateTime value;
    if (!ScriptDate::read(a.at(0), value)) {
        error = QStringLiteral("Format of date is invalid");
        return;
    }
    if (a.at(1).size() > Interpreter::kMaxText / 32) {
        error = Interpreter::tooLong();
        return;
    }
    result = ScriptDate::format(value, a.at(1));
}

// Dialogs, sounds, code, programs, files --------------------------------------------------

// While a box is open, focus changes it causes run no code.
MsgAnswer showBox(Interpreter &interpreter, const QString &text, const QString &caption, MsgButtons buttons)
{
    // The previous flags are restored afterwards rather than cleared, so a box opened while
    // suppression is already on leaves it on.
    const bool getFocus = interpreter.onGetFocusSuppressed();
    const bool lostFocus = interpreter.onLostFocusSuppressed();
    interpreter.setOnGetFocusSuppressed(true);
    interpreter.setOnLostFocusSuppressed(true);
    const MsgAnswer answer = DialogService::instance().messageBox(text, caption, MsgIcon::None, buttons);
    interpreter.setOnGetFocusSuppressed(getFocus);
    interpreter.setOnLostFocusSuppressed(lostFocus);
    return answer;
}

void fnMsgBox(Interpreter &interpreter, const ScriptArgs &a, QString &, QString &)
{
    showBox(interpreter, a.at(0), a.at(1), MsgButtons::Ok);
}

void fnMsgBoxYesNo(Interpreter &interpreter, const ScriptArgs &a, QString &result, QString &)
{
    // "1" only for Yes; any other answer gives "0".
    result = showBox(interpreter, a.at(0), a.at(1), MsgButtons::YesNo) == MsgAnswer::Yes ? kOne : kZero;
}

void fnMsgBeep(Interpreter &, const ScriptArgs &a, QString &, QString &)
{
    // The sound name is trimmed and lowered before it is passed to the host.
    ScriptHost::instance().beep(a.at(0).trimmed().toLower());
}

void fnEval(Interpreter &interpreter, const ScriptArgs &a, QString &result, QString &)
{
    const RunContext *run = interpreter.currentRun();
    // The code runs in the current run's form, event and object. With no current run there is no
    // form and it counts as a form event. The result is runCode's return code as text.
    const int code = interpreter.runCode(run ? run->form : nullptr, a.at(0),
                                         QStringLiteral("eval in ") + (run ? run->displayName : QString()),
                                         run ? run->eventName : QString(), run ? run->isFormEvent : true,
                                         run ? run->objectName : QString());
    result = QString::number(code);
}

QString databaseOf(const Interpreter &interpreter)
{
    const RunContext *run = interpreter.currentRun();
    // Empty when the code runs without a form.
    return run && run->form ? run->form->databasePath() : QString();
}

void fnExec(Interpreter &interpreter, const ScriptArgs &a, QString &, QString &error)
{
    // A non-empty error means the host already reported the failure, so the box appears only when
    // starting fails with no error.
    if (ScriptHost::instance().startProgramFor(databaseOf(interpreter), a.at(0), a.at(1), error) || !error.isEmpty())
        return;
    DialogService::instance().messageBox(a.at(0) + QStringLiteral(" could not be started!"), QStringLiteral("Error!"),
                                         MsgIcon::Stop, MsgButtons::Ok);
}

void fnDelFile(Interpreter &interpreter, const ScriptArgs &a, QString &result, QString &error)
{
    // "1" on success and "0" after the failure box; when the host set an error, the result stays
    // empty.
    if (ScriptHost::instance().deleteFileFor(databaseOf(interpreter), a.at(0), error)) {
        result = kOne;
        return;
    }
    if (!error.isEmpty())
        return;
    DialogService::instance().messageBox(QStringLiteral("File could not be deleted!"), QStringLiteral("Error!"),
                                         MsgIcon::Stop, MsgButtons::Ok);
    result = kZero;
}

const QHash<QString, Function> &table()
{
    // Built on the first call. Names are matched exactly, case included; "_tst" and "_tstc" both
    // echo their first argument.
    static const QHash<QString, Function> functions = {
        {QStringLiteral("_len"), fnLen},
        {QStringLiteral("_mid"), fnMid},
        {QStringLiteral("_left"), fnLeft},
        {QStringLiteral("_right"), fnRight},
        {QStringLiteral("_instr"), fnInstr},
        {QStringLiteral("_trim"), fnTrim},
        {QStringLiteral("_replace"), fnReplace},
        {QStringLiteral("_chr"), fnChr},
        {QStringLiteral("_isnumeric"), fnIsNumeric},
        {QStringLiteral("str"), fnStr},
        {QStringLiteral("_params"), fnParams},
        {QStringLiteral("_tst"), fnTest},
        {QStringLiteral("_tstc"), fnTest},
        {QStringLiteral("_floor"), fnFloor},
        {QStringLiteral("_ceil"), fnCeil},
        {QStringLiteral("_round"), fnRound},
        {QStringLiteral("_randint"), fnRandInt},
        {QStringLiteral("_date"), fnDate},
        {QStringLiteral("_time"), fnTime},
        {QStringLiteral("_datetime"), fnDateTime},
        {QStringLiteral("_year"), fnDatePart<0>},
        {QStringLiteral("_month"), fnDatePart<1>},
        {QStringLiteral("_day"), fnDatePart<2>},
        {QStringLiteral("_dayofweek"), fnDatePart<3>},
        {QStringLiteral("_dayofyear"), fnDatePart<4>},
        {QStringLiteral("_hour"), fnDatePart<5>},
        {QStringLiteral("_minute"), fnDatePart<6>},
        {QStringLiteral("_second"), fnDatePart<7>},
        {QStringLiteral("_dateadd"), fnDateAdd},
        {QStringLiteral("_datediff"), fnDateDiff},
        {QStringLiteral("_dateformat"), fnDateFormat},
        {QStringLiteral("msgbox"), fnMsgBox},
        {QStringLiteral("_msgbox"), fnMsgBoxYesNo},
        {QStringLiteral("msgbeep"), fnMsgBeep},
        {QStringLiteral("_eval"), fnEval},
        {QStringLiteral("exec"), fnExec},
        {QStringLiteral("_delfile"), fnDelFile},
    };
    return functions;
}
}

CoreFunctions::Function CoreFunctions::find(const QString &name)
{
    // Unknown names give nullptr.
    return table().value(name, nullptr);
}

bool CoreFunctions::isTextResult(const QString &name)
{
    // Exactly these four names report a text result; every other name, listed or not, gives false.
    return name == QLatin1String("str") || name == QLatin1String("_dateadd")
           || name == QLatin1String("_datediff") || name == QLatin1String("_dateformat");
}
