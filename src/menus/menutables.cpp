/*
 * Builds the two menu tables, addition first and then subtraction, each a fixed set of geometry,
 * colours, fonts and texts, and attaches their buttons from the kinds catalogue. menuTables builds
 * both once, on its first call, and hands out a reference to that static array, so pointers
 * returned by findMenu stay valid. withButtons picks the catalogue's kinds whose settings name the
 * menu and keeps catalogue order. joinLines turns a list of lines into one text with carriage
 * return and line feed between them.
 */
#include "menus/menutables.h"

#include "forms/formnames.h"
#include "platform/widgets/colours.h"
#include "platform/widgets/fonts.h"

namespace menus {

namespace {

using namespace colours;

MenuTable additionMenu()
{
    const QColor peach(255, 224, 192);
    const QColor red(192, 0, 0);
    // Designated initialisers must follow the declaration order of MenuTable's members; members
    // left out, such as buttons, keep their defaults until withButtons fills them.
    return {
        .name = forms::additionMenu,
        .caption = QStringLiteral("KIES OM DE OPTELLING TE OEFENEN"),
        .client = QSize(9930, 6960),
        .colour = colours::apricot,

        .shptel = {120, 0, 9735, 6495},
        .shptelBorder = maroon,
        .Lblinfo = {{360, 240, 9375, 495}, QStringLiteral("HOOFDREKENEN : OPTELLINGEN MAKEN"),
                    {fonts::baskerville, 18}, white, red},
        .txtdoel = {{360, 840, 9375, 285},
                    QStringLiteral("In 1 minuut zoveel mogelijk oefeningen maken van 1 bepaalde soort optellingen. "),
                    {fonts::sansSerif, 9.75}, white, red},

        .frameTE = {480, 1200, 9255, 3615},
        .frameCaption = QStringLiteral("vierde leerjaar"),
        .frameColour = colours::rust,
        .imgvoet = {{{120, 240}, {600, 480}, {120, 930}, {600, 1200}, {120, 1620}, {600, 1920},
                     {120, 2310}, {600, 2640}, {120, 3000}, {7800, 120}, {8520, 480}, {7920, 960},
                     {8520, 1320}, {7920, 1680}, {8520, 2040}, {7920, 2400}, {8520, 2640}, {8040, 3000}}},

        .buttonSize = QSize(1935, 615),

        .shpinfo = {{1680, 4920, 5175, 1455}, peach, navy},
        .txtinfo = {1800, 5040, 4935, 1215},
        .infoText = brown,
        .infoBackground = peach,
        .shprozazoda = {{8040, 4920, 1455, 1455}, peach, navy},
        .Cmdeinde = {8280, 5040, 975, 855},
        .exitTooltip = QStringLiteral("Einde"),
        .shpkwop = {{480, 4920, 1095, 1455}, peach, navy},
        .imgkwop = {720, 5160, 615, 750},
        .shptamu = {{6960, 4920, 975, 1455}, peach, navy},
        .imgtamu = {7200, 5160, 480, 480},
        .Lblidee = {{7080, 5760, 735, 255}, QStringLiteral("tamuidee"), {fonts::sansSerif, 8.25, false, true},
                    black, peach},
        .Image8 = {9240, 6480, 480, 420},

        .exitHover = {QStringLiteral(" Tot de volgende keer. ")},
        .frameHover = {QStringLiteral(" Optellen in het vierde leerjaar ")},
    };
}

MenuTable subtractionMenu()
{
    const QColor green(0, 128, 0);
    // Same arrangement as the addition menu in the mint scheme, but its shptamu has no border
    // colour (nullopt) where the addition menu's is navy.
    return {
        .name = forms::subtractionMenu,
        .caption = QStringLiteral("KIES OM DE AFTREKKING TE OEFENEN"),
        .client = QSize(9960, 6720),
        .colour = colours::mint,

        .shptel = {120, 120, 9735, 6015},
        .shptelBorder = green,
        .Lblinfo = {{240, 240, 9495, 495}, QStringLiteral("HOOFDREKENEN : AFTREKKINGEN MAKEN"),
                    {fonts::baskerville, 18, true, true}, white, green},
        .txtdoel = {{240, 840, 9495, 285},
                    QStringLiteral("In 1 minuut zoveel mogelijk oefeningen maken van 1 bepaalde soort aftrekkingen. "),
                    {fonts::sansSerif, 9.75, false, true}, white, green},

        .frameTE = {240, 1200, 9495, 3495},
        .frameCaption = QStringLiteral("vierde leerjaar"),
        .frameColour = green,
        .imgvoet = {{{120, 120}, {600, 480}, {120, 840}, {600, 1200}, {120, 1560}, {600, 1920},
                     {120, 2280}, {600, 2640}, {120, 3000}, {8280, 120}, {8880, 480}, {8280, 960},
                     {8880, 1320}, {8280, 1680}, {8280, 2280}, {8880, 2640}, {8880, 2040}, {8400, 3000}}},

        .buttonSize = QSize(2175, 615),

        .shpinfo = {{1560, 4800, 5295, 1215}, colours::mint, navy},
        .txtinfo = {1680, 4920, 4935, 975},
        .infoText = brown,
        .infoBackground = colours::mint,
        .shprozazoda = {{8280, 4800, 1455, 1215}, colours::mint, navy},
        .Cmdeinde = {8520, 4920, 975, 855},
        .exitTooltip = QStringLiteral("Einde"),
        .shpkwop = {{240, 4800, 1095, 1215}, colours::mint, navy},
        .imgkwop = {480, 5040, 615, 750},
        .shptamu = {{6960, 4800, 1215, 1215}, colours::mint, std::nullopt},
        .imgtamu = {7320, 5040, 480, 480},
        .Lblidee = {{7200, 5640, 735, 255}, QStringLiteral("tamuidee"), {fonts::sansSerif, 8.25, false, true},
                    black, colours::mint},
        .Image8 = {9360, 6240, 480, 420},

        .exitHover = {QStringLiteral(" Tot de volgende keer. ")},
        .frameHover = {QStringLiteral(" Aftrekkingen maken in het vierde leerjaar ")},
    };
}

// The menu's buttons are the rows of the kinds table that return to it, in table order.
MenuTable withButtons(MenuTable table)
{
    // Walks the whole catalogue, so a menu's buttons come in catalogue order, which the catalogue
    // keeps as each menu's tab order.
    for (const kinds::ExerciseKind &kind : kinds::catalogue())
        if (kind.settings.menu == table.name)
            table.buttons.append(ButtonEntry{kind.button, kind.window});
    // Each menu must own exactly twelve of the 24 kinds; another count stops a debug build, while
    // a release build keeps whatever was found.
    Q_ASSERT(table.buttons.size() == 12);
    return table;
}

} // namespace

const std::array<MenuTable, 2> &menuTables()
{
    // A function-local static is initialised once, thread-safely, on the first call; the catalogue
    // is read at that moment and never again.
    static const std::array<MenuTable, 2> tables = {withButtons(additionMenu()), withButtons(subtractionMenu())};
    return tables;
}

const MenuTable *findMenu(QStringView name)
{
    // Compares the text against each FormId's name, returning a pointer into the static array, or
    // nullptr when no menu has that name.
    for (const MenuTable &table : menuTables())
        if (table.name.name() == name)
            return &table;
    return nullptr;
}

QString joinLines(const QStringList &lines)
{
    // Puts carriage return and line feed between lines and none after the last: {"a", "b"} gives
    // "a\r\nb", and an empty list gives an empty string.
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace menus
