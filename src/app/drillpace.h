#pragma once

#include "school/accommodation.h"

#include <QStringList>

#include <functional>
#include <optional>

class QSettings;

// The pace of this child's drills: the school's accommodation for the login or one of its
// groups, else a teacher's own --extra-tijd and --valsnelheid, else the design's.
namespace drillpace {

struct Account
{
    QString login;
    QStringList groups;
    std::function<bool(const QString &)> groupExists;
};

struct Choice
{
    school::Pace pace;
    QStringList messages; // one line each for standard error
};

Choice choose(std::optional<int> optionSeconds, std::optional<int> optionFallPercent, const QSettings *school,
              const Account &account);

// The account running the program, with the system's own group lookups.
Account currentAccount();

} // namespace drillpace
