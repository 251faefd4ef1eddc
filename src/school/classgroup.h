#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QSettings;

// The class: a group of the computer's accounts, named by the school's settings or an option.
namespace school {

// The accounts of the computer, as getent gives them; tests hand in their own.
struct Accounts
{
    // The logins of a group's members (its member list and those whose own group it is);
    // nothing when there is no such group.
    std::function<std::optional<QStringList>(const QString &group)> members;
    // The account's full name (the first field of GECOS); empty when it has none.
    std::function<QString(const QString &login)> fullName;
};

// The system's accounts (getgrnam, getpwnam, the password database).
Accounts systemAccounts();

// The school's file may name the class of a computer (a teacher's own, a classroom's):
// [verslag] klas="4a".
inline constexpr char classKey[] = "verslag/klas";

// The class's group: the option's, or else the one the school's settings name (may be none).
QString classGroupFor(const QString &option, const QSettings *school);

} // namespace school
