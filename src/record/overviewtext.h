#pragma once

#include "record/overview.h"

#include <QString>

namespace record {

// The overview as text tables for the terminal, one per child.
QString overviewText(const Overview &overview);

} // namespace record
