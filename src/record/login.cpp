#include "record/login.h"

#include <QByteArray>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace record {

QString currentLogin()
{
    // The account itself first: the environment is easy to change from a terminal.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name
        && *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    for (const char *variable : {"USER", "LOGNAME"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

namespace {

// Long enough for any login, short enough that "<name>.csv.lock" fits every file system.
constexpr qsizetype maxNameBytes = 200;

bool needsEscape(char32_t c, bool first)
{
    if (c < 0x20 || c == 0x7f)
        return true;
    if (first && c == U'.')
        return true;
    switch (c) {
    case U'/': case U'\\': case U'%': case U':': case U'*': case U'?': case U'"': case U'<': case U'>':
    case U'|':
        return true;
    default:
        return false;
    }
}

} // namespace

QString safeFileName(const QString &login)
{
    QByteArray name;
    bool first = true;
    for (const char32_t c : login.toUcs4()) {
        QByteArray piece;
        if (needsEscape(c, first))
            piece = QStringLiteral("%%1").arg(uint(c), 2, 16, QLatin1Char('0')).toUpper().toUtf8();
        else
            piece = QString::fromUcs4(&c, 1).toUtf8();
        if (name.size() + piece.size() > maxNameBytes)
            break;
        name += piece;
        first = false;
    }
    if (name.isEmpty())
        return QStringLiteral("onbekend");
    return QString::fromUtf8(name);
}

QString loginFromFileName(const QString &baseName)
{
    return QUrl::fromPercentEncoding(baseName.toUtf8());
}

} // namespace record
