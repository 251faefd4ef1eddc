#include "menus/menutables.h"

#include "platform/fonts.h"

namespace menus {

namespace {

const QColor navy(0, 0, 128);
const QColor white(255, 255, 255);
const QColor black(0, 0, 0);
const QColor brown(128, 64, 0);

ButtonEntry onWindow(const char *name, int left, int top, std::optional<QColor> frameColour,
                    QStringList hover)
{
    return {QString::fromLatin1(name), false, left, top, frameColour, std::move(hover)};
}

ButtonEntry inFrame(const char *name, int left, int top, std::optional<QColor> frameColour,
                   QStringList hover)
{
    return {QString::fromLatin1(name), true, left, top, frameColour, std::move(hover)};
}

const std::optional<QColor> unchanged;

// The hover texts keep every blank and spelling the children have always seen.
MenuTable additionMenu()
{
    const QColor peach(255, 224, 192);
    const QColor red(192, 0, 0);
    MenuTable t;
    t.name = QStringLiteral("frmbasis");
    t.caption = QStringLiteral("KIES OM DE OPTELLING TE OEFENEN");
    t.client = QSize(9930, 6960);
    t.colour = QColor(255, 192, 128);

    t.shptel = {120, 0, 9735, 6495};
    t.shptelBorder = QColor(128, 0, 0);
    t.Lblinfo = {{360, 240, 9375, 495}, QStringLiteral("HOOFDREKENEN : OPTELLINGEN MAKEN"),
                 {fonts::baskerville, 18}, white, red};
    t.txtdoel = {{360, 840, 9375, 285},
                 QStringLiteral("In 1 minuut zoveel mogelijk oefeningen maken van 1 bepaalde soort optellingen. "),
                 {fonts::sansSerif, 9.75}, white, red};

    t.frameTE = {480, 1200, 9255, 3615};
    t.frameCaption = QStringLiteral("vierde leerjaar");
    t.frameColour = QColor(192, 64, 0);
    t.imgvoet = {{{120, 240}, {600, 480}, {120, 930}, {600, 1200}, {120, 1620}, {600, 1920},
                  {120, 2310}, {600, 2640}, {120, 3000}, {7800, 120}, {8520, 480}, {7920, 960},
                  {8520, 1320}, {7920, 1680}, {8520, 2040}, {7920, 2400}, {8520, 2640}, {8040, 3000}}};

    t.buttonSize = QSize(1935, 615);
    const QColor darkGreen(0, 64, 0);
    const QColor maroon(128, 0, 0);
    t.buttons = {{
        onWindow("Cmd40", 1800, 1560, QColor(128, 128, 0),
                 {" Duizendtallen ", "plus ", "duizendtallen en honderdtallen ", "is gelijk aan D "}),
        onWindow("Cmd70", 1800, 2360, QColor(128, 128, 128),
                 {" Duizendtallen", "  plus", " honderdtallen ", "is gelijk aan DH "}),
        onWindow("Cmd30", 1800, 3160, QColor(255, 192, 128),
                 {" Duizendtallen ", "plus ", "tientallen", " is gelijk aan DT"}),
        onWindow("Cmd100", 1800, 3960, QColor(224, 224, 224),
                 {" Duizendtallen", " plus", " eenheden", " is gelijk aan DE"}),
        onWindow("Cmd50", 4080, 1560, QColor(0, 192, 0),
                 {" Duizendtallen ", "plus ", "duizendtallen ", "is gelijk aan DHTE "}),
        onWindow("Cmd60", 4080, 2340, darkGreen,
                 {" Duizendtallen ", "plus ", "duizendtallen en tientalllen  ", "is gelijk aan DHTE "}),
        onWindow("Cmd20", 4080, 3120, maroon,
                 {" Duizendtallen ", "plus ", "duizendtallen en hondertallen en tientallen en eenheden ",
                  "is gelijk aan DHTE "}),
        inFrame("cmd60b", 3600, 2760, unchanged,
                {" Duizendtallen en honderdtallen", "plus ", "duizendtallen en honderdtallen ",
                 "is gelijk aan DHTE "}),
        onWindow("Cmd90", 6240, 1560, darkGreen,
                 {" Duizendtallen en honderdtallen", "plus ", "duizendtallen en honderdtallen en tientallen",
                  "is gelijk aan DHTE "}),
        onWindow("Cmd80", 6240, 2360, darkGreen,
                 {" Duizendtallen en honderdtallen", "plus ",
                  "duizendtallen en honderdtallen en tientallen en eenheden", "is gelijk aan DHTE "}),
        inFrame("cmd90b", 5760, 1920, darkGreen,
                {" Duizendtallen en honderdtallen en tientallen", "plus ",
                 "duizendtallen en honderdtallen en tientallen", "is gelijk aan DHTE "}),
        inFrame("cmd100b", 5760, 2760, maroon,
                {"Duizendtallen en honderdtallen en tientallen en eenheden", "plus ",
                 "duizendtallen en honderdtallen en tientallen en eenheden", "is gelijk aan DHTE ", "",
                 "oefeningen zonder brug"}),
    }};

    t.shpinfo = {{1680, 4920, 5175, 1455}, peach, navy};
    t.txtinfo = {1800, 5040, 4935, 1215};
    t.infoText = brown;
    t.infoBackground = peach;
    t.shprozazoda = {{8040, 4920, 1455, 1455}, peach, navy};
    t.Cmdeinde = {8280, 5040, 975, 855};
    t.eindeTooltip = QStringLiteral("Einde");
    t.shpkwop = {{480, 4920, 1095, 1455}, peach, navy};
    t.imgkwop = {720, 5160, 615, 750};
    t.shptamu = {{6960, 4920, 975, 1455}, peach, navy};
    t.imgtamu = {7200, 5160, 480, 480};
    t.Lblidee = {{7080, 5760, 735, 255}, QStringLiteral("tamuidee"), {fonts::sansSerif, 8.25, false, true},
                 black, peach};
    t.Image8 = {9240, 6480, 480, 420};

    t.eindeHover = {QStringLiteral(" Tot de volgende keer. ")};
    t.frameHover = {QStringLiteral(" Optellen in het vierde leerjaar ")};
    return t;
}

MenuTable subtractionMenu()
{
    const QColor mint(192, 255, 192);
    const QColor green(0, 128, 0);
    MenuTable t;
    t.name = QStringLiteral("frmbasis2");
    t.caption = QStringLiteral("KIES OM DE AFTREKKING TE OEFENEN");
    t.client = QSize(9960, 6720);
    t.colour = mint;

    t.shptel = {120, 120, 9735, 6015};
    t.shptelBorder = green;
    t.Lblinfo = {{240, 240, 9495, 495}, QStringLiteral("HOOFDREKENEN : AFTREKKINGEN MAKEN"),
                 {fonts::baskerville, 18, true, true}, white, green};
    t.txtdoel = {{240, 840, 9495, 285},
                 QStringLiteral("In 1 minuut zoveel mogelijk oefeningen maken van 1 bepaalde soort aftrekkingen. "),
                 {fonts::sansSerif, 9.75, false, true}, white, green};

    t.frameTE = {240, 1200, 9495, 3495};
    t.frameCaption = QStringLiteral("vierde leerjaar");
    t.frameColour = green;
    t.imgvoet = {{{120, 120}, {600, 480}, {120, 840}, {600, 1200}, {120, 1560}, {600, 1920},
                  {120, 2280}, {600, 2640}, {120, 3000}, {8280, 120}, {8880, 480}, {8280, 960},
                  {8880, 1320}, {8280, 1680}, {8280, 2280}, {8880, 2640}, {8880, 2040}, {8400, 3000}}};

    t.buttonSize = QSize(2175, 615);
    const QColor rust(192, 64, 0);
    const QColor teal(0, 128, 128);
    const QColor grey(128, 128, 128);
    const QStringList noBridge = {"", "oefeningen zonder brug"};
    const QString allPlaces = QStringLiteral("Duizendtallen en honderdtallen en tientallen en eenheden");
    t.buttons = {{
        onWindow("Cmd30", 1440, 1560, rust,
                 {" Duizendtallen ", "min ", "duizendtallen en honderdtallen ", "is gelijk aan D "}),
        inFrame("cmdminE", 1200, 1080, unchanged,
                {" Duizendtallen", "  plus", " honderdtallen ", "is gelijk aan DH "}),
        onWindow("Cmd40", 1440, 3000, brown, {" Duizendtallen ", "min ", "tientallen", " is gelijk aan DT"}),
        onWindow("Cmd50", 1440, 3720, teal, {" Duizendtallen", " min", " eenheden", " is gelijk aan DE"}),
        onWindow("Cmd60", 3840, 1560, rust,
                 {" Duizendtallen ", "min ", "duizendtallen ", "is gelijk aan DHTE "}),
        onWindow("Cmd100", 3840, 2280, brown,
                 {" Duizendtallen ", "min ", "duizendtallen en tientalllen  ", "is gelijk aan DHTE "}),
        inFrame("Command1", 3600, 1800, teal, {" Allerlei aftrekkingen met getallen groter dan 1000"}),
        onWindow("Cmd70", 3840, 3720, teal,
                 {" Duizendtallenn en honderdtallen ", "min ", "duizendtallen en hondertallen ",
                  "is gelijk aan DHTE "}),
        onWindow("Cmd80", 6240, 1560, QColor(192, 192, 192),
                 QStringList{allPlaces, "min ", "duizendtallen", "is gelijk aan DHTE "} + noBridge),
        onWindow("Cmd90", 6240, 2280, QColor(255, 0, 0),
                 QStringList{allPlaces, "min ", "honderdtallen", "is gelijk aan DHTE "} + noBridge),
        inFrame("Command2", 6000, 1800, grey,
                QStringList{allPlaces, "min ", "tientallen en eenheden", "is gelijk aan DHTE "} + noBridge),
        onWindow("Cmd20", 6240, 3720, grey,
                 QStringList{allPlaces, "min ", "honderdtallen en tientallen en eenheden", "is gelijk aan DHTE "}
                     + noBridge),
    }};

    t.shpinfo = {{1560, 4800, 5295, 1215}, mint, navy};
    t.txtinfo = {1680, 4920, 4935, 975};
    t.infoText = brown;
    t.infoBackground = mint;
    t.shprozazoda = {{8280, 4800, 1455, 1215}, mint, navy};
    t.Cmdeinde = {8520, 4920, 975, 855};
    t.eindeTooltip = QStringLiteral("Einde");
    t.shpkwop = {{240, 4800, 1095, 1215}, mint, navy};
    t.imgkwop = {480, 5040, 615, 750};
    t.shptamu = {{6960, 4800, 1215, 1215}, mint, std::nullopt};
    t.imgtamu = {7320, 5040, 480, 480};
    t.Lblidee = {{7200, 5640, 735, 255}, QStringLiteral("tamuidee"), {fonts::sansSerif, 8.25, false, true},
                 black, mint};
    t.Image8 = {9360, 6240, 480, 420};

    t.eindeHover = {QStringLiteral(" Tot de volgende keer. ")};
    t.frameHover = {QStringLiteral(" Aftrekkingen maken in het vierde leerjaar ")};
    return t;
}

} // namespace

const MenuTable *findMenu(QStringView name)
{
    static const std::array<MenuTable, 2> tables = {additionMenu(), subtractionMenu()};
    for (const MenuTable &table : tables)
        if (table.name == name)
            return &table;
    return nullptr;
}

QString joinLines(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace menus
