#include "record/login.h"

#include <QByteArray>
#include <QCryptographicHash>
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

// Long enough for any login, short enough that "<login>@<computer>~<tag>.csv" fits in the 255
// bytes of a file name.
constexpr qsizetype maxNameBytes = 160;
// What a longer name keeps of itself before '~' and the start of its hash.
constexpr qsizetype keptBytes = maxNameBytes - 17;

bool needsEscape(char32_t c, bool first)
{
    if (c < 0x20 || c == 0x7f)
        return true;
    if (first && c == U'.')
        return true;
    switch (c) {
    // '@' parts the login from the computer and '~' starts a tag, in the record's file names.
    case U'/': case U'\\': case U'%': case U':': case U'*': case U'?': case U'"': case U'<': case U'>':
    case U'|': case U'@': case U'~':
        return true;
    default:
        return false;
    }
}

} // namespace

QString safeFileName(const QString &login)
{
    QByteArray name;
    qsizetype kept = 0; // how much of the name fits before a hash
    bool first = true;
    for (const char32_t c : login.toUcs4()) {
        if (needsEscape(c, first))
            name += QStringLiteral("%%1").arg(uint(c), 2, 16, QLatin1Char('0')).toUpper().toUtf8();
        else
            name += QString::fromUcs4(&c, 1).toUtf8();
        if (name.size() <= keptBytes)
            kept = name.size();
        first = false;
    }
    if (name.isEmpty())
        return QStringLiteral("onbekend");
    // Cut short, two long logins could share a file: the cut name ends in a hash of the whole
    // login, after a '~' that no escaped name contains.
    if (name.size() > maxNameBytes)
        name = name.left(kept) + '~'
            + QCryptographicHash::hash(login.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QString::fromUtf8(name);
}

QString loginFromFileName(const QString &baseName)
{
    return QUrl::fromPercentEncoding(baseName.toUtf8());
}

} // namespace record
