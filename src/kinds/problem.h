#pragma once

#include <QString>
#include <QtGlobal>

namespace kinds {

enum class Operation { Addition, Subtraction };
enum class Variant { Full, Plain };

// One problem of a drill, replaced as a whole by every draw.
struct Problem
{
    qint16 first = 0;
    qint16 second = 0;
    Operation operation = Operation::Addition;
    qint16 answer = 0;
    QString displayText;
};

} // namespace kinds
