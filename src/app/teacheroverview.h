#pragma once

#include "record/overview.h"

#include <QString>
#include <QStringList>

// The teacher's overview from the desktop's menu: the page of the school's configured folder
// opened in the desktop's own browser, or a small Dutch message window saying what is wrong.
namespace teacheroverview {

// What the launcher does, decided without any window: the page to write and open, or the
// message to show.
struct Plan
{
    QString html;    // the page; empty when there is a message
    QString message; // Dutch, for the message window
};

// The plan for the configured folder (empty: none configured), counting the period given or
// else the school year of today.
Plan plan(const QString &folder, const QStringList &kindsInMenuOrder, const record::Period &period,
          const QDate &today);

// Writes the page to the user's cache folder (only the user may read it) and opens it in the
// browser, or shows the message window. Needs a QApplication. Returns the exit status.
int show(const Plan &plan);

} // namespace teacheroverview
