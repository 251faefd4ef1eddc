#pragma once

#include "forms/formnames.h"
#include "kinds/catalogue.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>

// Everything in which the two exercise menus differ; the buttons come from the kinds table. Positions and sizes are twips relative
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

// One exercise button: its row's button and the window it opens.
struct ButtonEntry : kinds::MenuButton
{
    forms::FormId opens;
};

struct MenuTable
{
    forms::FormId name;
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
    QList<ButtonEntry> buttons; // the twelve rows of this menu in the kinds table, in tab order

    PanelLook shpinfo;
    Area txtinfo;
    QColor infoText;
    QColor infoBackground;
    PanelLook shprozazoda;
    Area Cmdeinde;
    QString exitTooltip;
    PanelLook shpkwop;
    Area imgkwop;
    PanelLook shptamu;
    Area imgtamu;
    TextControl Lblidee;
    Area Image8;

    QStringList exitHover;
    QStringList frameHover; // over frameTE where no control covers it
};

// Both menus, addition first.
const std::array<MenuTable, 2> &menuTables();

// The table of the menu window with this name, or nullptr.
const MenuTable *findMenu(QStringView name);

// The lines as one text for the information box: CR LF between lines, none after the last.
QString joinLines(const QStringList &lines);

} // namespace menus
