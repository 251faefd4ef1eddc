#include "app/kindorder.h"

#include "kinds/catalogue.h"
#include "menus/menutables.h"

QStringList kindCaptionsInMenuOrder()
{
    QStringList captions;
    for (const QString &menuName : {QStringLiteral("frmbasis"), QStringLiteral("frmbasis2")}) {
        const menus::MenuTable *menu = menus::findMenu(menuName);
        if (!menu)
            continue;
        for (const menus::ButtonEntry &button : menu->buttons)
            if (const kinds::ExerciseKind *kind = kinds::findByButton(menuName, button.name))
                captions << kind->title();
    }
    return captions;
}
