/*
 * Gives a class's members and their full names from the system's account databases, and picks the
 * class group from an option or the school's settings. systemAccounts bundles the two lookups into
 * an Accounts value that callers use by group and by login.
 */
#include "school/classgroup.h"

#include <QSettings>

#include <vector>

#include <grp.h>
#include <pwd.h>

namespace school {

namespace {

std::optional<QStringList> systemMembers(const QString &group)
{
    std::vector<char> buffer(65536);
    ::group entry{};
    ::group *found = nullptr;
    // A lookup error, such as a group too large for the 64 KiB buffer, is answered like a missing
    // group.
    if (getgrnam_r(group.toLocal8Bit().constData(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    QStringList logins;
    for (char **member = found->gr_mem; member && *member; ++member)
        logins << QString::fromLocal8Bit(*member);
    const gid_t gid = found->gr_gid;
    // Those whose own group it is are members too, without being listed.
    setpwent();
    // Walks the whole password database; a login that is listed and also has the group as its own
    // appears only once after removeDuplicates.
    while (const passwd *user = getpwent())
        if (user->pw_gid == gid)
            logins << QString::fromLocal8Bit(user->pw_name);
    endpwent();
    logins.removeDuplicates();
    return logins;
}

QString systemFullName(const QString &login)
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwnam_r(login.toLocal8Bit().constData(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found
        || !found->pw_gecos)
        return QString();
    // A GECOS of "A. Name,Room 4" gives "A. Name".
    return QString::fromLocal8Bit(found->pw_gecos).section(u',', 0, 0).trimmed();
}

} // namespace

Accounts systemAccounts()
{
    return Accounts{systemMembers, systemFullName};
}

QString classGroupFor(const QString &option, const QSettings *school)
{
    // A non-empty option wins even when the school names a class; with neither, the result is
    // empty.
    if (!option.isEmpty() || !school)
        return option;
    return school->value(QLatin1String(classKey)).toString().trimmed();
}

} // namespace school
