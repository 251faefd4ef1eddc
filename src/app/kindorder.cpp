#include "app/kindorder.h"

#include "kinds/catalogue.h"

#include <QRegularExpression>

QStringList kindCaptionsInMenuOrder()
{
    // The kinds table lists each menu's buttons in the menu's order, addition first.
    QStringList captions;
    for (const kinds::ExerciseKind &kind : kinds::catalogue())
        captions << kind.button.caption.trimmed();
    return captions;
}

QStringList kindExamplesInMenuOrder()
{
    // The tooltip's two numbers with the kind's own sign: the children's tooltip stays as it
    // is, even where it shows the other sign ("D - DT" says "8000 + 3050").
    static const QRegularExpression sum(QStringLiteral("^\\s*(\\d+)\\s*[-+]\\s*(\\d+)\\s*$"));
    QStringList examples;
    for (const kinds::ExerciseKind &kind : kinds::catalogue()) {
        const QRegularExpressionMatch numbers = sum.match(kind.button.tooltip);
        const QChar sign = kind.operation == kinds::Operation::Addition ? u'+' : u'-';
        examples << (numbers.hasMatch() ? QStringLiteral("%1 %2 %3").arg(numbers.captured(1), sign, numbers.captured(2))
                                        : kind.button.tooltip.trimmed());
    }
    return examples;
}
