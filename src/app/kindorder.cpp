#include "app/kindorder.h"

#include "menus/menutables.h"

QStringList kindCaptionsInMenuOrder()
{
    QStringList captions;
    for (const menus::MenuTable &menu : menus::menuTables())
        for (const menus::ButtonEntry &button : menu.buttons)
            if (!button.opens.isEmpty())
                captions << button.caption.trimmed();
    return captions;
}
