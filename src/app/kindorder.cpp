#include "app/kindorder.h"

#include "kinds/catalogue.h"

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
    QStringList examples;
    for (const kinds::ExerciseKind &kind : kinds::catalogue())
        examples << kind.button.tooltip.trimmed();
    return examples;
}
