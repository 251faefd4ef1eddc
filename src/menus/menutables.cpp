#include "menus/menutables.h"

#include "forms/formnames.h"
#include "platform/fonts.h"

namespace menus {

namespace {

const QColor navy(0, 0, 128);
const QColor white(255, 255, 255);
const QColor black(0, 0, 0);
const QColor brown(128, 64, 0);

// The hover texts keep every blank and spelling the children have always seen; so do the
// captions and tooltips, mintrain40's plus sign included. A button without a frame colour
// leaves the frame as it is.
MenuTable additionMenu()
{
    const QColor peach(255, 224, 192);
    const QColor red(192, 0, 0);
    const QColor darkGreen(0, 64, 0);
    const QColor maroon(128, 0, 0);
    return {
        .name = forms::additionMenu,
        .caption = QStringLiteral("KIES OM DE OPTELLING TE OEFENEN"),
        .client = QSize(9930, 6960),
        .colour = QColor(255, 192, 128),

        .shptel = {120, 0, 9735, 6495},
        .shptelBorder = QColor(128, 0, 0),
        .Lblinfo = {{360, 240, 9375, 495}, QStringLiteral("HOOFDREKENEN : OPTELLINGEN MAKEN"),
                    {fonts::baskerville, 18}, white, red},
        .txtdoel = {{360, 840, 9375, 285},
                    QStringLiteral("In 1 minuut zoveel mogelijk oefeningen maken van 1 bepaalde soort optellingen. "),
                    {fonts::sansSerif, 9.75}, white, red},

        .frameTE = {480, 1200, 9255, 3615},
        .frameCaption = QStringLiteral("vierde leerjaar"),
        .frameColour = QColor(192, 64, 0),
        .imgvoet = {{{120, 240}, {600, 480}, {120, 930}, {600, 1200}, {120, 1620}, {600, 1920},
                     {120, 2310}, {600, 2640}, {120, 3000}, {7800, 120}, {8520, 480}, {7920, 960},
                     {8520, 1320}, {7920, 1680}, {8520, 2040}, {7920, 2400}, {8520, 2640}, {8040, 3000}}},

        .buttonSize = QSize(1935, 615),
        .buttons = {{
            {.name = "Cmd40", .caption = "D + D", .tooltip = "5000 + 3000", .opens = "teleen",
             .left = 1800, .top = 1560, .frameColour = QColor(128, 128, 0),
             .hover = {" Duizendtallen ", "plus ", "duizendtallen en honderdtallen ", "is gelijk aan D "}},
            {.name = "Cmd70", .caption = "D + H ", .tooltip = "3000 + 500", .opens = "frmsom10",
             .left = 1800, .top = 2360, .frameColour = QColor(128, 128, 128),
             .hover = {" Duizendtallen", "  plus", " honderdtallen ", "is gelijk aan DH "}},
            {.name = "Cmd30", .caption = "D + T", .tooltip = "6000 + 80", .opens = "frmde",
             .left = 1800, .top = 3160, .frameColour = QColor(255, 192, 128),
             .hover = {" Duizendtallen ", "plus ", "tientallen", " is gelijk aan DT"}},
            {.name = "Cmd100", .caption = "D + E", .tooltip = "4000 + 9", .opens = "frmtene",
             .left = 1800, .top = 3960, .frameColour = QColor(224, 224, 224),
             .hover = {" Duizendtallen", " plus", " eenheden", " is gelijk aan DE"}},
            {.name = "Cmd50", .caption = "D + DH ", .tooltip = "6000 + 2500", .opens = "train30",
             .left = 4080, .top = 1560, .frameColour = QColor(0, 192, 0),
             .hover = {" Duizendtallen ", "plus ", "duizendtallen ", "is gelijk aan DHTE "}},
            {.name = "Cmd60", .caption = "D + DHT ", .tooltip = "4000 + 2640", .opens = "train40",
             .left = 4080, .top = 2340, .frameColour = darkGreen,
             .hover = {" Duizendtallen ", "plus ", "duizendtallen en tientalllen  ", "is gelijk aan DHTE "}},
            {.name = "Cmd20", .caption = "D + DHTE", .tooltip = "3000 + 5842", .opens = "train50",
             .left = 4080, .top = 3120, .frameColour = maroon,
             .hover = {" Duizendtallen ", "plus ", "duizendtallen en hondertallen en tientallen en eenheden ",
                       "is gelijk aan DHTE "}},
            {.name = "cmd60b", .caption = "DH + DH", .tooltip = "4500 + 2100", .opens = "train60",
             .insideFrame = true, .left = 3600, .top = 2760,
             .hover = {" Duizendtallen en honderdtallen", "plus ", "duizendtallen en honderdtallen ",
                       "is gelijk aan DHTE "}},
            {.name = "Cmd90", .caption = "DH + DHT", .tooltip = "2400 + 4350", .opens = "train70",
             .left = 6240, .top = 1560, .frameColour = darkGreen,
             .hover = {" Duizendtallen en honderdtallen", "plus ", "duizendtallen en honderdtallen en tientallen",
                       "is gelijk aan DHTE "}},
            {.name = "Cmd80", .caption = "DH +DHTE", .tooltip = "2400 + 4569", .opens = "train80",
             .left = 6240, .top = 2360, .frameColour = darkGreen,
             .hover = {" Duizendtallen en honderdtallen", "plus ",
                       "duizendtallen en honderdtallen en tientallen en eenheden", "is gelijk aan DHTE "}},
            {.name = "cmd90b", .caption = "DHT + DHT", .tooltip = "4270 + 5120", .opens = "train90",
             .insideFrame = true, .left = 5760, .top = 1920, .frameColour = darkGreen,
             .hover = {" Duizendtallen en honderdtallen en tientallen", "plus ",
                       "duizendtallen en honderdtallen en tientallen", "is gelijk aan DHTE "}},
            {.name = "cmd100b", .caption = "DHTE + DHTE", .tooltip = "2415 + 3261", .opens = "train100",
             .insideFrame = true, .left = 5760, .top = 2760, .frameColour = maroon,
             .hover = {"Duizendtallen en honderdtallen en tientallen en eenheden", "plus ",
                       "duizendtallen en honderdtallen en tientallen en eenheden", "is gelijk aan DHTE ", "",
                       "oefeningen zonder brug"}},
        }},

        .shpinfo = {{1680, 4920, 5175, 1455}, peach, navy},
        .txtinfo = {1800, 5040, 4935, 1215},
        .infoText = brown,
        .infoBackground = peach,
        .shprozazoda = {{8040, 4920, 1455, 1455}, peach, navy},
        .Cmdeinde = {8280, 5040, 975, 855},
        .eindeTooltip = QStringLiteral("Einde"),
        .shpkwop = {{480, 4920, 1095, 1455}, peach, navy},
        .imgkwop = {720, 5160, 615, 750},
        .shptamu = {{6960, 4920, 975, 1455}, peach, navy},
        .imgtamu = {7200, 5160, 480, 480},
        .Lblidee = {{7080, 5760, 735, 255}, QStringLiteral("tamuidee"), {fonts::sansSerif, 8.25, false, true},
                    black, peach},
        .Image8 = {9240, 6480, 480, 420},

        .eindeHover = {QStringLiteral(" Tot de volgende keer. ")},
        .frameHover = {QStringLiteral(" Optellen in het vierde leerjaar ")},
    };
}

MenuTable subtractionMenu()
{
    const QColor mint(192, 255, 192);
    const QColor green(0, 128, 0);
    const QColor rust(192, 64, 0);
    const QColor teal(0, 128, 128);
    const QColor grey(128, 128, 128);
    const QStringList noBridge = {"", "oefeningen zonder brug"};
    const QString allPlaces = QStringLiteral("Duizendtallen en honderdtallen en tientallen en eenheden");
    return {
        .name = forms::subtractionMenu,
        .caption = QStringLiteral("KIES OM DE AFTREKKING TE OEFENEN"),
        .client = QSize(9960, 6720),
        .colour = mint,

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
        .buttons = {{
            {.name = "Cmd30", .caption = "D - D ", .tooltip = "7000 - 5000", .opens = "frmminde",
             .left = 1440, .top = 1560, .frameColour = rust,
             .hover = {" Duizendtallen ", "min ", "duizendtallen en honderdtallen ", "is gelijk aan D "}},
            {.name = "cmdminE", .caption = "D - H", .tooltip = "8000 - 600", .opens = "frmminsom100",
             .insideFrame = true, .left = 1200, .top = 1080,
             .hover = {" Duizendtallen", "  plus", " honderdtallen ", "is gelijk aan DH "}},
            {.name = "Cmd40", .caption = "D - T", .tooltip = "4000 - 30", .opens = "frmminsom10",
             .left = 1440, .top = 3000, .frameColour = brown,
             .hover = {" Duizendtallen ", "min ", "tientallen", " is gelijk aan DT"}},
            {.name = "Cmd50", .caption = "D - E", .tooltip = "6000 - 8", .opens = "frmmindt",
             .left = 1440, .top = 3720, .frameColour = teal,
             .hover = {" Duizendtallen", " min", " eenheden", " is gelijk aan DE"}},
            {.name = "Cmd60", .caption = "D - DH", .tooltip = "5000 - 2400", .opens = "mintrain30",
             .left = 3840, .top = 1560, .frameColour = rust,
             .hover = {" Duizendtallen ", "min ", "duizendtallen ", "is gelijk aan DHTE "}},
            {.name = "Cmd100", .caption = "D - DT", .tooltip = "8000 + 3050", .opens = "mintrain40",
             .left = 3840, .top = 2280, .frameColour = brown,
             .hover = {" Duizendtallen ", "min ", "duizendtallen en tientalllen  ", "is gelijk aan DHTE "}},
            {.name = "Command1", .caption = "D - DE", .tooltip = "6000 - 2007", .opens = "mintrain50",
             .insideFrame = true, .left = 3600, .top = 1800, .frameColour = teal,
             .hover = {" Allerlei aftrekkingen met getallen groter dan 1000"}},
            {.name = "Cmd70", .caption = "DH -DH", .tooltip = "6400 - 2100", .opens = "mintrain60",
             .left = 3840, .top = 3720, .frameColour = teal,
             .hover = {" Duizendtallenn en honderdtallen ", "min ", "duizendtallen en hondertallen ",
                       "is gelijk aan DHTE "}},
            {.name = "Cmd80", .caption = "DHTE - D", .tooltip = "8452 - 3000", .opens = "mintrain70",
             .left = 6240, .top = 1560, .frameColour = QColor(192, 192, 192),
             .hover = QStringList{allPlaces, "min ", "duizendtallen", "is gelijk aan DHTE "} + noBridge},
            {.name = "Cmd90", .caption = "DHTE - H", .tooltip = "6489 - 200", .opens = "mintrain80",
             .left = 6240, .top = 2280, .frameColour = QColor(255, 0, 0),
             .hover = QStringList{allPlaces, "min ", "honderdtallen", "is gelijk aan DHTE "} + noBridge},
            {.name = "Command2", .caption = "DHTE - TE", .tooltip = "7895 - 22", .opens = "mintrain90",
             .insideFrame = true, .left = 6000, .top = 1800, .frameColour = grey,
             .hover = QStringList{allPlaces, "min ", "tientallen en eenheden", "is gelijk aan DHTE "} + noBridge},
            {.name = "Cmd20", .caption = "DHTE - HTE", .tooltip = "6984 - 231", .opens = "mintrain100",
             .left = 6240, .top = 3720, .frameColour = grey,
             .hover = QStringList{allPlaces, "min ", "honderdtallen en tientallen en eenheden",
                                  "is gelijk aan DHTE "} + noBridge},
        }},

        .shpinfo = {{1560, 4800, 5295, 1215}, mint, navy},
        .txtinfo = {1680, 4920, 4935, 975},
        .infoText = brown,
        .infoBackground = mint,
        .shprozazoda = {{8280, 4800, 1455, 1215}, mint, navy},
        .Cmdeinde = {8520, 4920, 975, 855},
        .eindeTooltip = QStringLiteral("Einde"),
        .shpkwop = {{240, 4800, 1095, 1215}, mint, navy},
        .imgkwop = {480, 5040, 615, 750},
        .shptamu = {{6960, 4800, 1215, 1215}, mint, std::nullopt},
        .imgtamu = {7320, 5040, 480, 480},
        .Lblidee = {{7200, 5640, 735, 255}, QStringLiteral("tamuidee"), {fonts::sansSerif, 8.25, false, true},
                    black, mint},
        .Image8 = {9360, 6240, 480, 420},

        .eindeHover = {QStringLiteral(" Tot de volgende keer. ")},
        .frameHover = {QStringLiteral(" Aftrekkingen maken in het vierde leerjaar ")},
    };
}

} // namespace

const std::array<MenuTable, 2> &menuTables()
{
    static const std::array<MenuTable, 2> tables = {additionMenu(), subtractionMenu()};
    return tables;
}

const MenuTable *findMenu(QStringView name)
{
    for (const MenuTable &table : menuTables())
        if (table.name == name)
            return &table;
    return nullptr;
}

const ButtonEntry *buttonOpening(QStringView window)
{
    for (const MenuTable &table : menuTables())
        for (const ButtonEntry &button : table.buttons)
            if (button.opens == window)
                return &button;
    return nullptr;
}

QString joinLines(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace menus
