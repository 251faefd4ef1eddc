/*
 * Picks the pace of this child's drills. When a school settings object is given, its
 * accommodations are read and matched against the login and its groups, and a match wins over the
 * command-line options. Otherwise each option falls back to the design's value on its own.
 * currentAccount gathers the login, its groups and a group-existence lookup, which choose needs.
 */
#include "app/drillpace.h"

#include "drill/drillmodel.h"
#include "record/login.h"

#include <QSettings>

namespace drillpace {

// The drill and the record each know the design's drill; they must agree.
static_assert(school::Pace::designSeconds == DrillModel::designSeconds);
static_assert(school::Pace::designFallPercent == DrillModel::designFallPercent);

Choice choose(std::optional<int> optionSeconds, std::optional<int> optionFallPercent, const QSettings *school,
              const Account &account)
{
    Choice choice;
    school::Governed governed;
    if (school) {
        // Each line the accommodations set aside becomes one standard-error message naming the
        // settings file.
        const school::Accommodations accommodations = school::readAccommodations(*school, account.groupExists);
        for (const QString &line : accommodations.setAside)
            choice.messages << QStringLiteral("rekenregen: %1: %2 genegeerd").arg(school->fileName(), line);
        governed = school::paceFor(accommodations, account.login, account.groups);
    }
    const bool optionGiven = optionSeconds || optionFallPercent;
    // governed is only assigned when a school is given, so without one it keeps its default and
    // the options decide.
    if (governed.governed) {
        choice.pace = governed.pace;
        if (optionGiven)
            choice.messages << QStringLiteral("rekenregen: de school regelt de tijd voor %1 (%2 in %3); "
                                              "'--extra-tijd' en '--valsnelheid' genegeerd")
                                   .arg(account.login, governed.source, school->fileName());
        return choice;
    }
    // The two options fall back separately: with only --extra-tijd given, the fall speed stays the
    // design's.
    choice.pace.seconds = optionSeconds.value_or(school::Pace::designSeconds);
    choice.pace.fallPercent = optionFallPercent.value_or(school::Pace::designFallPercent);
    return choice;
}

Account currentAccount()
{
    Account account;
    account.login = record::currentLogin();
    account.groups = school::groupsOfAccount(account.login);
    account.groupExists = school::groupExists;
    return account;
}

} // namespace drillpace
