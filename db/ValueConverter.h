#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// Turns field values into the text users see and typed text back into field values.
// Field values use the engine's types: null is an invalid QVariant, Boolean fields hold
// -1 or 0, numbers are qlonglong or double, dates QDateTime. Texts follow QLocale()
// (the default locale, so tests can pin one).
class ValueConverter {
public:
    // The result of a text that does not fit the field's type; nothing is to be written.
    static const QString kInvalidMarker;   // "_000DBERROR0001TMM62435_"

    static const QString kTooLargeMessage;
    static const QString kAssignMessage;
    static const QString kNumericMessage;
    static const QString kDateMessage;
    static const QString kDateStoreMessage;
    static const QString kMessageTitle;

    explicit ValueConverter(const QString &trueText = QStringLiteral("True"),
                            const QString &falseText = QStringLiteral("False"));

    QString trueText() const { return m_trueText; }
    QString falseText() const { return m_falseText; }
    void setBooleanTexts(const QString &trueText, const QString &falseText);

    // The display text of a value of a field of the given type; "" for null.
    QString displayText(const QVariant &value, int fieldType) const;
    // The value itself, except that a Boolean becomes the true or false text.
    QVariant displayValue(const QVariant &value, int fieldType) const;

    // Text to field value, telling the user why a text does not fit (title
    // "Save Field Error!", stop icon) when showMessages is on. Returns an invalid
    // QVariant for null, kInvalidMarker when the text does not fit; problem, when given,
    // receives the reason (event code reports it as its own error).
    QVariant toValue(int fieldType, int definedSize, const QString &text,
                     bool showMessages, QString *problem = nullptr) const;
    // Text to field value without any message: texts are cut to size, and numeric
    // fields also take "true"/"false". kInvalidMarker when the text does not fit.
    QVariant toValueQuietly(int fieldType, int definedSize, const QString &text) const;

    static bool isInvalid(const QVariant &value);

    // Number to text with the locale's decimal symbol ("%.10f" trimmed, "%.11G" above 1e17).
    static QString numberText(double value);
    // The locale's short date (four-digit year), plus the time unless it is midnight.
    static QString dateText(const QDateTime &value);
    // A decimal number with a "." or the locale's decimal symbol, never grouped; finite only.
    static std::optional<double> parseNumber(const QString &text);
    // A date typed in the locale's short date format (with or without a time) or in ISO
    // form; an invalid QDateTime when the text is none of these.
    static QDateTime parseDate(const QString &text);

private:
    bool isFalseText(const QString &text) const;
    QVariant booleanValue(const QString &text) const;
    static QVariant numberValue(int fieldType, double number, bool *fits);
    static bool canStoreDate(const QDateTime &value);
    static QVariant fail(const QString &message, bool showMessages, QString *problem);

    QString m_trueText;
    QString m_falseText;
};
