// Feeds arbitrary text to the answer check and compares it with an independent reading of
// what a number is: digits with an optional decimal point and exponent, a sign, blanks.

#include "drill/answercheck.h"

#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const qint16 answer = qint16(data[0] | (data[1] << 8));
    const bool running = data[2] & 1;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));

    const AnswerCheck check = checkAnswer(text, answer, running);

    static const QString separator = QRegularExpression::escape(QLocale::system().decimalPoint());
    static const QRegularExpression number(QStringLiteral("^[+-]?(?:[0-9]+(?:%1[0-9]*)?|%1[0-9]+)(?:[eE][+-]?[0-9]+)?$")
                                               .arg(separator));
    const QString trimmed = text.trimmed();
    const bool numeric = number.match(trimmed).hasMatch();

    if (text.isEmpty() && (check.refuse || check.correct))
        std::abort();
    if (!text.isEmpty() && check.refuse == numeric)
        std::abort();
    if (check.correct && (!running || !numeric))
        std::abort();
    if (numeric && running) {
        // The value, read independently, equals the answer exactly when the check says so.
        std::string c = trimmed.toStdString();
        if (separator != QLatin1String("\\."))
            for (char &ch : c)
                if (QString(QChar::fromLatin1(ch)) == QLocale::system().decimalPoint())
                    ch = '.';
        const double value = std::strtod(c.c_str(), nullptr);
        if ((value == double(answer)) != check.correct)
            std::abort();
    }
    return 0;
}
