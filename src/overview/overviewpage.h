#pragma once

#include "overview/overview.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace overview {

// The overview as one self-contained HTML page for screen and A4: who needs help first and
// why, the whole class in one table, then per child a table with a chart of every kind's
// counts over time on that kind's scale.
QString overviewHtml(const Overview &overview, const QDate &madeOn);
// The same page as UTF-8, as it is written to a file.
QByteArray overviewPage(const Overview &overview, const QDate &madeOn);

} // namespace overview
