/*
 * Holds the sizing and layout row of each of the 24 exercise windows in a fixed table, built once,
 * and finds a row by window name. Each row gives the menu that leads to the window, its rating
 * kind, fall step, problem label width, layout, height and answer box position, plus the few
 * extras that only one or two windows set. rightColumnOffset turns a row's layout into a shift.
 */
#include "drill/windowsettings.h"

#include "forms/formnames.h"

QPoint WindowSettings::rightColumnOffset() const
{
    // A leaves the column in place, B moves it down 120, C moves it right 120 and D moves it left
    // 360, in the units of the rows' widths.
    switch (layout) {
    case Layout::A: return {0, 0};
    case Layout::B: return {0, 120};
    case Layout::C: return {120, 0};
    case Layout::D: return {-360, 0};
    }
    // Only for a layout value outside the four named, and it gives no shift.
    return {};
}

const QList<WindowSettings> &windowSettings()
{
    using L = WindowSettings::Layout;
    const auto t20 = RatingKind::Table20;
    const auto t24 = RatingKind::Table24;
    const auto t21 = RatingKind::Table21;
    // A function-local static: built on the first call, with thread-safe initialisation, and alive
    // until exit, so references and pointers into it stay valid. Designated initialisers must
    // follow the members' declaration order, and any member a row omits keeps its default. Every
    // addition row uses Table20, and frmsom10 alone has a fall step of 30. On the subtraction side
    // frmminde, frmminsom10 and frmmindt use Table24, frmminsom100 uses Table21, and only these
    // four set superAtThreshold.
    static const QList<WindowSettings> table = {
        {.window = "train30", .menu = forms::additionMenu, .rating = t20,
         .fallStep = 20, .labelWidth = 3135, .layout = L::A, .height = 6255, .answerTop = 4920, .answerHeight = 795},
        {.window = "train40", .menu = forms::additionMenu, .rating = t20,
         .fallStep = 20, .labelWidth = 3135, .layout = L::A, .height = 6255, .answerTop = 4920, .answerHeight = 795},
        {.window = "train50", .menu = forms::additionMenu, .rating = t20,
         .fallStep = 20, .labelWidth = 3135, .layout = L::A, .height = 6255, .answerTop = 4920, .answerHeight = 795},
        {.window = "train60", .menu = forms::additionMenu, .rating = t20,
         .fallStep = 20, .labelWidth = 3135, .layout = L::A, .height = 6255, .answerTop = 4920, .answerHeight = 795},
        {.window = "train70", .menu = forms::additionMenu, .rating = t20,
         .fallStep = 20, .labelWidth = 3135, .layout = L::A, .height = 6255, .answerTop = 4920, .answerHeight = 795},
        {.window = "train80", .menu = forms::additionMenu, .rating = t20,
         .fallStep = 20, .labelWidth = 3135, .layout = L::A, .height = 6255, .answerTop = 4920, .answerHeight = 795},
        {.window = "train90", .menu = forms::additionMenu, .rating = t20,
         .fallStep = 20, .labelWidth = 3135, .layout = L::A, .height = 6255, .answerTop = 4920, .answerHeight = 795},
        {.window = "train100", .menu = forms::additionMenu, .rating = t20,
         .fallStep = 20, .labelWidth = 3015, .layout = L::B, .height = 6270, .answerTop = 4980, .answerHeight = 795,
         .oopsHoverTip = true},
        {.window = "teleen", .menu = forms::additionMenu, .rating = t20,
         .fallStep = 20, .labelWidth = 3135, .layout = L::D, .height = 6270, .answerTop = 4980, .answerHeight = 795,
         .startLeft = 4920},
        {.window = "frmsom10", .menu = forms::additionMenu, .rating = t20,
         .fallStep = 30, .labelWidth = 3975, .layout = L::D, .height = 6180, .answerTop = 4980, .answerHeight = 795,
         .emptiesAnswerOnOpen = true},
        {.window = "frmde", .menu = forms::additionMenu, .rating = t20,
         .fallStep = 20, .labelWidth = 3255, .layout = L::D, .height = 6270, .answerTop = 4920, .answerHeight = 795},
        {.window = "frmtene", .menu = forms::additionMenu, .rating = t20,
         .fallStep = 20, .labelWidth = 3375, .layout = L::D, .height = 6270, .answerTop = 4920, .answerHeight = 795,
         .activateShowsStart = true},
        {.window = "mintrain30", .menu = forms::subtractionMenu, .rating = t20,
         .fallStep = 20, .labelWidth = 3015, .layout = L::C, .height = 6270, .answerTop = 4920, .answerHeight = 855},
        {.window = "mintrain40", .menu = forms::subtractionMenu, .rating = t20,
         .fallStep = 20, .labelWidth = 3255, .layout = L::C, .height = 6255, .answerTop = 4920, .answerHeight = 855},
        {.window = "mintrain50", .menu = forms::subtractionMenu, .rating = t20,
         .fallStep = 20, .labelWidth = 3015, .layout = L::C, .height = 6285, .answerTop = 4920, .answerHeight = 855},
        {.window = "mintrain60", .menu = forms::subtractionMenu, .rating = t20,
         .fallStep = 20, .labelWidth = 2895, .layout = L::C, .height = 6285, .answerTop = 4920, .answerHeight = 855,
         .startBackground = QColor(255, 0, 255)},
        {.window = "mintrain70", .menu = forms::subtractionMenu, .rating = t20,
         .fallStep = 20, .labelWidth = 3015, .layout = L::C, .height = 6270, .answerTop = 4920, .answerHeight = 855},
        {.window = "mintrain80", .menu = forms::subtractionMenu, .rating = t20,
         .fallStep = 20, .labelWidth = 2775, .layout = L::A, .height = 6285, .answerTop = 4920, .answerHeight = 855},
        {.window = "mintrain90", .menu = forms::subtractionMenu, .rating = t20,
         .fallStep = 20, .labelWidth = 2775, .layout = L::A, .height = 6285, .answerTop = 4920, .answerHeight = 855,
         .oopsPosition = QPoint(3840, 5280)},
        {.window = "mintrain100", .menu = forms::subtractionMenu, .rating = t20,
         .fallStep = 20, .labelWidth = 2775, .layout = L::A, .height = 6285, .answerTop = 4920, .answerHeight = 855},
        {.window = "frmminde", .menu = forms::subtractionMenu, .rating = t24, .superAtThreshold = "Dat is SUPER",
         .fallStep = 20, .labelWidth = 2775, .layout = L::C, .height = 6270, .answerTop = 4980, .answerHeight = 795,
         .startPictureWidth = 5655},
        {.window = "frmminsom10", .menu = forms::subtractionMenu, .rating = t24, .superAtThreshold = "dat is SUPER",
         .fallStep = 20, .labelWidth = 3975, .layout = L::C, .height = 6270, .answerTop = 4980, .answerHeight = 795,
         .emptiesAnswerOnOpen = true},
        {.window = "frmmindt", .menu = forms::subtractionMenu, .rating = t24, .superAtThreshold = "dat is SUPER",
         .fallStep = 20, .labelWidth = 3135, .layout = L::C, .height = 6270, .answerTop = 4980, .answerHeight = 795},
        {.window = "frmminsom100", .menu = forms::subtractionMenu, .rating = t21, .superAtThreshold = "dat is SUPER",
         .fallStep = 20, .labelWidth = 3975, .layout = L::C, .height = 6300, .answerTop = 4980, .answerHeight = 795},
    };
    // Returns the static itself, not a copy; its row order is the order findWindowSettings
    // searches in.
    return table;
}

const WindowSettings *findWindowSettings(const QString &window)
{
    // A linear scan over the 24 rows with an exact name comparison. With a duplicated name the
    // first row wins, and an unknown or empty name gives nullptr.
    for (const WindowSettings &settings : windowSettings())
        if (settings.window == window)
            return &settings;
    // No row matched, so callers must check the result before using it.
    return nullptr;
}
