#pragma once

#include "overview/overview.h"

#include <QDate>
#include <QString>

namespace overview {

// The overview as text for the terminal and the window without a browser: who needs help
// first and why, the class in one table, then a table per child.
QString overviewText(const Overview &overview, const QDate &today);

} // namespace overview
