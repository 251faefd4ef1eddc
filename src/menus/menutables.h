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
// to the control's parent; a button's caption, tooltip and the window it opens come from the
// catalogue of kinds.
namespace menus {

struct Area
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct FontSpec
{
    QString family;
    double points = 8.25;
    bool bold = false;
    bool italic = false;
};

// A label or a one-line text box.
struct TextSpec
{
    Area area;
    QString text;
    FontSpec font;
    QColor textColour;
    QColor background;
};

// A filled rounded rectangle behind other controls.
struct PanelSpec
{
    Area area;
    QColor fill;
    std::optional<QColor> border; // none: the system's window-text colour
};

struct ButtonSpec
{
    QString name;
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
    TextSpec Lblinfo;
    TextSpec txtdoel;

    Area frameTE;
    QString frameCaption;
    QColor frameColour; // until the first exercise button is clicked
    std::array<QPoint, 18> imgvoet;

    QSize buttonSize;
    std::array<ButtonSpec, 12> buttons; // also the tab order

    PanelSpec shpinfo;
    Area txtinfo;
    QColor infoText;
    QColor infoBackground;
    PanelSpec shprozazoda;
    Area Cmdeinde;
    QString eindeTooltip;
    PanelSpec shpkwop;
    Area imgkwop;
    PanelSpec shptamu;
    Area imgtamu;
    TextSpec Lblidee;
    Area Image8;

    QStringList eindeHover;
    QStringList frameHover; // over frameTE where no control covers it
};

// The table of the menu window with this name, or nullptr.
const MenuTable *findMenu(QStringView name);

// The lines as one text for the information box: CR LF between lines, none after the last.
QString joinLines(const QStringList &lines);

} // namespace menus
