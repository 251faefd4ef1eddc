#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>

// Everything in which the two exercise menus differ. Positions and sizes are twips relative
// to the control's parent.
namespace menus {

struct Area
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct FontStyle
{
    QString family;
    double points = 8.25;
    bool bold = false;
    bool italic = false;
};

// A label or a one-line text box.
struct TextControl
{
    Area area;
    QString text;
    FontStyle font;
    QColor textColour;
    QColor background;
};

// A filled rounded rectangle behind other controls.
struct PanelLook
{
    Area area;
    QColor fill;
    std::optional<QColor> border; // none: the system's window-text colour
};

// One exercise button. Caption and tooltip are exactly what the children see, odd blanks
// included; the trimmed caption is also the title of the window the button opens.
struct ButtonEntry
{
    QString name;
    QString caption;
    QString tooltip;
    QString opens;            // the exercise window
    bool insideFrame = false; // true: left and top are frame coordinates inside frameTE
    int left = 0;
    int top = 0;
    std::optional<QColor> frameColour; // none: the click leaves frameTE as it is
    QStringList hover;
};

struct MenuTable
{
    QString name;
    QString caption;
    QSize client;
    QColor colour;

    Area shptel;
    QColor shptelBorder;
    TextControl Lblinfo;
    TextControl txtdoel;

    Area frameTE;
    QString frameCaption;
    QColor frameColour; // until the first exercise button is clicked
    std::array<QPoint, 18> imgvoet;

    QSize buttonSize;
    std::array<ButtonEntry, 12> buttons; // also the tab order

    PanelLook shpinfo;
    Area txtinfo;
    QColor infoText;
    QColor infoBackground;
    PanelLook shprozazoda;
    Area Cmdeinde;
    QString eindeTooltip;
    PanelLook shpkwop;
    Area imgkwop;
    PanelLook shptamu;
    Area imgtamu;
    TextControl Lblidee;
    Area Image8;

    QStringList eindeHover;
    QStringList frameHover; // over frameTE where no control covers it
};

// Both menus, addition first.
const std::array<MenuTable, 2> &menuTables();

// The table of the menu window with this name, or nullptr.
const MenuTable *findMenu(QStringView name);

// The button that opens this exercise window, or nullptr.
const ButtonEntry *buttonOpening(QStringView window);

// The lines as one text for the information box: CR LF between lines, none after the last.
QString joinLines(const QStringList &lines);

} // namespace menus
