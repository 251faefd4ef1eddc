/*
 * Defines the 24 exercise kinds as one static table and draws a problem for a kind. Each row ties
 * a window to its menu button, its operation, the digit places drawn and their order, a rule the
 * drawn digits must meet, the places redrawn when the rule fails, and the window's settings row.
 * drawProblem fills the places from the random source, redraws until the rule holds, composes the
 * two operands and the answer, and then takes one more value for the placement. findByWindow and
 * the place strings read the same table, and the pointers they hand out stay valid for the
 * program's life.
 */
#include "kinds/catalogue.h"

#include "platform/widgets/colours.h"
#include "platform/system/randomsource.h"

#include <initializer_list>
#include <utility>

namespace kinds {

namespace {

using enum Digit;
// These file-local aliases, with the Digit enumerators brought in by the using-enum line, keep
// each row close to its caption.
constexpr Operation Add = Operation::Addition;
constexpr Operation Sub = Operation::Subtraction;
constexpr Variant Full = Variant::Full;
constexpr Variant Plain = Variant::Plain;

// The place pair sums to at most 9, so the addition does not carry there.
Condition noCarry(Digit first, Digit second)
{
    // With the limit 9, thousands of 5 and 4 (sum 9) meet the condition, while 5 and 5 (sum 10) do
    // not and send the pair back for a redraw.
    return {Condition::Test::SumAtMost, first, second, 9};
}

// The first operand's digit exceeds the second's by at least `by`; 1 means no borrow.
Condition exceeds(Digit first, Digit second, int by)
{
    // With by 2, thousands of 7 and 5 pass and 6 and 5 fail; with by 1 the top digit only has to
    // be larger, so 6 over 5 passes and 5 over 5 fails.
    return {Condition::Test::ExceedsByAtLeast, first, second, by};
}

// The same conditions before and after a redraw.
RedrawRule always(std::initializer_list<Condition> conditions)
{
    // Copies the list into both slots of RedrawRule. Writing RedrawRule{first, later} out, as
    // mintrain80 does, lets the checks after a redraw differ from the first check.
    return {QList<Condition>(conditions), QList<Condition>(conditions)};
}

// A rule with no conditions. Every row that uses it also has an empty redrawnSet, since a redraw
// would change nothing.
RedrawRule none() { return {}; }

// Builds one operand from four places of the digits array, where places a kind never draws are 0.
// Example: D1=4, H1=2, T1=7, E1=0 gives 4270. With digits from 0 to 9 the value is at most 9999,
// which fits qint16.
qint16 compose(const Digits &digits, Digit thousands, Digit hundreds, Digit tens, Digit units)
{
    return qint16(1000 * at(digits, thousands) + 100 * at(digits, hundreds)
                  + 10 * at(digits, tens) + at(digits, units));
}

} // namespace

// Built on the first call and kept until exit; the addition rows come first, then the subtraction
// rows. In each row, drawOrder lists the places drawn, in the order they take values from the
// source, and redrawnSet names the places a redraw replaces while the others keep their first
// values. Places missing from drawOrder stay 0, so teleen, which draws only the two thousands,
// gives problems like 5000 + 3000. Only train40, mintrain90 and mintrain100 set
// switchesFallTimerOn to false.
const QList<ExerciseKind> &catalogue()
{
    using namespace forms;
    using L = WindowSettings::Layout;
    using namespace colours;
    // These are row-local names for the three rating kinds; the 24 and 21 tables appear only in
    // subtraction rows.
    const RatingKind t20 = RatingKind::Table20;
    const RatingKind t24 = RatingKind::Table24;
    const RatingKind t21 = RatingKind::Table21;
    // The hover texts keep every blank and spelling the children have always seen; so do the
    // captions and tooltips, mintrain40's plus sign included.
    const QStringList noBridge = {"", "oefeningen zonder brug"};
    // allPlaces is the first hover line of train100 and of mintrain70 to mintrain100. train100
    // also uses it lower-cased for the second operand, and all five of these rows end with the two
    // noBridge lines: an empty one, then the text.
    const QString allPlaces = QStringLiteral("Duizendtallen en honderdtallen en tientallen en eenheden");

    // One row per exercise window. This is data, not logic: it stays one long list.
    static const QList<ExerciseKind> kinds = {
        // The addition menu.
        {.window = teleen,
         .button = {.name = "Cmd40", .caption = "D + D", .tooltip = "5000 + 3000", .left = 1800, .top = 1560,
                    .frameColour = QColor(128, 128, 0),
                    .hover = {" Duizendtallen ", "plus ", "duizendtallen en honderdtallen ", "is gelijk aan D "}},
         .operation = Add, .variant = Plain,
         .drawOrder = {D1, D2}, .rule = always({noCarry(D1, D2)}), .redrawnSet = {D1, D2},
         .settings = {.menu = additionMenu, .rating = t20, .fallStep = 20, .labelWidth = 3135, .layout = L::D,
                      .height = 6270, .answerTop = 4980, .answerHeight = 795, .startLeft = 4920}},
        {.window = frmsom10,
         .button = {.name = "Cmd70", .caption = "D + H ", .tooltip = "3000 + 500", .left = 1800, .top = 2360,
                    .frameColour = grey,
                    .hover = {" Duizendtallen", "  plus", " honderdtallen ", "is gelijk aan DH "}},
         .operation = Add, .variant = Plain,
         .drawOrder = {D1, H2}, .rule = none(), .redrawnSet = {},
         .settings = {.menu = additionMenu, .rating = t20, .fallStep = 30, .labelWidth = 3975, .layout = L::D,
                      .height = 6180, .answerTop = 4980, .answerHeight = 795, .emptiesAnswerOnOpen = true}},
        {.window = frmde,
         .button = {.name = "Cmd30", .caption = "D + T", .tooltip = "6000 + 80", .left = 1800, .top = 3160,
                    .frameColour = colours::apricot,
                    .hover = {" Duizendtallen ", "plus ", "tientallen", " is gelijk aan DT"}},
         .operation = Add, .variant = Plain,
         .drawOrder = {D1, T2}, .rule = none(), .redrawnSet = {},
         .settings = {.menu = additionMenu, .rating = t20, .fallStep = 20, .labelWidth = 3255, .layout = L::D,
                      .height = 6270, .answerTop = 4920, .answerHeight = 795}},
        {.window = frmtene,
         .button = {.name = "Cmd100", .caption = "D + E", .tooltip = "4000 + 9", .left = 1800, .top = 3960,
                    .frameColour = colours::silver,
                    .hover = {" Duizendtallen", " plus", " eenheden", " is gelijk aan DE"}},
         .operation = Add, .variant = Plain,
         .drawOrder = {D1, E2}, .rule = none(), .redrawnSet = {},
         .settings = {.menu = additionMenu, .rating = t20, .fallStep = 20, .labelWidth = 3375, .layout = L::D,
                      .height = 6270, .answerTop = 4920, .answerHeight = 795, .activateShowsStart = true}},
        {.window = train30,
         .button = {.name = "Cmd50", .caption = "D + DH ", .tooltip = "6000 + 2500", .left = 4080, .top = 1560,
                    .frameColour = QColor(0, 192, 0),
                    .hover = {" Duizendtallen ", "plus ", "duizendtallen ", "is gelijk aan DHTE "}},
         .operation = Add, .variant = Full,
         .drawOrder = {D1, D2, H2}, .rule = always({noCarry(D1, D2)}), .redrawnSet = {D1, D2},
         .settings = {.menu = additionMenu, .rating = t20, .fallStep = 20, .labelWidth = 3135, .layout = L::A,
                      .height = 6255, .answerTop = 4920, .answerHeight = 795}},
        {.window = train40,
         .button = {.name = "Cmd60", .caption = "D + DHT ", .tooltip = "4000 + 2640", .left = 4080, .top = 2340,
                    .frameColour = darkGreen,
                    .hover = {" Duizendtallen ", "plus ", "duizendtallen en tientalllen  ", "is gelijk aan DHTE "}},
         .operation = Add, .variant = Full,
         .drawOrder = {D1, D2, H2, T2}, .rule = always({noCarry(D1, D2)}), .redrawnSet = {D1, D2},
         .switchesFallTimerOn = false,
         .settings = {.menu = additionMenu, .rating = t20, .fallStep = 20, .labelWidth = 3135, .layout = L::A,
                      .height = 6255, .answerTop = 4920, .answerHeight = 795}},
        {.window = train50,
         .button = {.name = "Cmd20", .caption = "D + DHTE", .tooltip = "3000 + 5842", .left = 4080, .top = 3120,
                    .frameColour = maroon,
                    .hover = {" Duizendtallen ", "plus ", "duizendtallen en hondertallen en tientallen en eenheden ",
                              "is gelijk aan DHTE "}},
         .operation = Add, .variant = Full,
         .drawOrder = {D1, D2, H2, T2, E2}, .rule = always({noCarry(D1, D2)}), .redrawnSet = {D1, D2},
         .settings = {.menu = additionMenu, .rating = t20, .fallStep = 20, .labelWidth = 3135, .layout = L::A,
                      .height = 6255, .answerTop = 4920, .answerHeight = 795}},
        {.window = train60,
         .button = {.name = "cmd60b", .caption = "DH + DH", .tooltip = "4500 + 2100", .insideFrame = true,
                    .left = 3600, .top = 2760,
                    .hover = {" Duizendtallen en honderdtallen", "plus ", "duizendtallen en honderdtallen ",
                              "is gelijk aan DHTE "}},
         .operation = Add, .variant = Full,
         .drawOrder = {D1, D2, H1, H2}, .rule = always({noCarry(H1, H2), noCarry(D1, D2)}),
         .redrawnSet = {D1, D2, H1, H2},
         .settings = {.menu = additionMenu, .rating = t20, .fallStep = 20, .labelWidth = 3135, .layout = L::A,
                      .height = 6255, .answerTop = 4920, .answerHeight = 795}},
        {.window = train70,
         .button = {.name = "Cmd90", .caption = "DH + DHT", .tooltip = "2400 + 4350", .left = 6240, .top = 1560,
                    .frameColour = darkGreen,
                    .hover = {" Duizendtallen en honderdtallen", "plus ", "duizendtallen en honderdtallen en tientallen",
                              "is gelijk aan DHTE "}},
         .operation = Add, .variant = Full,
         .drawOrder = {D1, D2, H1, H2, T2}, .rule = always({noCarry(H1, H2), noCarry(D1, D2)}),
         .redrawnSet = {D1, D2, H1, H2},
         .settings = {.menu = additionMenu, .rating = t20, .fallStep = 20, .labelWidth = 3135, .layout = L::A,
                      .height = 6255, .answerTop = 4920, .answerHeight = 795}},
        {.window = train80,
         .button = {.name = "Cmd80", .caption = "DH +DHTE", .tooltip = "2400 + 4569", .left = 6240, .top = 2360,
                    .frameColour = darkGreen,
                    .hover = {" Duizendtallen en honderdtallen", "plus ",
                              "duizendtallen en honderdtallen en tientallen en eenheden", "is gelijk aan DHTE "}},
         .operation = Add, .variant = Full,
         .drawOrder = {D1, D2, H1, H2, T2, E2}, .rule = always({noCarry(H1, H2), noCarry(D1, D2)}),
         .redrawnSet = {D1, D2, H1, H2},
         .settings = {.menu = additionMenu, .rating = t20, .fallStep = 20, .labelWidth = 3135, .layout = L::A,
                      .height = 6255, .answerTop = 4920, .answerHeight = 795}},
        {.window = train90,
         .button = {.name = "cmd90b", .caption = "DHT + DHT", .tooltip = "4270 + 5120", .insideFrame = true,
                    .left = 5760, .top = 1920, .frameColour = darkGreen,
                    .hover = {" Duizendtallen en honderdtallen en tientallen", "plus ",
                              "duizendtallen en honderdtallen en tientallen", "is gelijk aan DHTE "}},
         .operation = Add, .variant = Full,
         .drawOrder = {D1, D2, H1, H2, T1, T2}, .rule = always({noCarry(H1, H2), noCarry(D1, D2), noCarry(T1, T2)}),
         .redrawnSet = {D1, D2, H1, H2, T1, T2},
         .settings = {.menu = additionMenu, .rating = t20, .fallStep = 20, .labelWidth = 3135, .layout = L::A,
                      .height = 6255, .answerTop = 4920, .answerHeight = 795}},
        {.window = train100,
         .button = {.name = "cmd100b", .caption = "DHTE + DHTE", .tooltip = "2415 + 3261", .insideFrame = true,
                    .left = 5760, .top = 2760, .frameColour = maroon,
                    .hover = QStringList{allPlaces, "plus ", allPlaces.toLower(), "is gelijk aan DHTE "} + noBridge},
         .operation = Add, .variant = Full,
         .drawOrder = {D1, D2, H1, H2, T1, T2, E1, E2},
         .rule = always({noCarry(D1, D2), noCarry(H1, H2), noCarry(T1, T2), noCarry(E1, E2)}),
         .redrawnSet = {D1, D2, H1, H2, T1, T2, E1, E2},
         .settings = {.menu = additionMenu, .rating = t20, .fallStep = 20, .labelWidth = 3015, .layout = L::B,
                      .height = 6270, .answerTop = 4980, .answerHeight = 795, .oopsHoverTip = true}},

        // The subtraction menu.
        {.window = frmminde,
         .button = {.name = "Cmd30", .caption = "D - D ", .tooltip = "7000 - 5000", .left = 1440, .top = 1560,
                    .frameColour = rust,
                    .hover = {" Duizendtallen ", "min ", "duizendtallen en honderdtallen ", "is gelijk aan D "}},
         .operation = Sub, .variant = Plain,
         .drawOrder = {D1, D2}, .rule = always({exceeds(D1, D2, 1)}), .redrawnSet = {D1, D2},
         .settings = {.menu = subtractionMenu, .rating = t24, .superAtThreshold = "Dat is SUPER", .fallStep = 20,
                      .labelWidth = 2775, .layout = L::C, .height = 6270, .answerTop = 4980, .answerHeight = 795,
                      .startPictureWidth = 5655}},
        {.window = frmminsom100,
         .button = {.name = "cmdminE", .caption = "D - H", .tooltip = "8000 - 600", .insideFrame = true,
                    .left = 1200, .top = 1080,
                    .hover = {" Duizendtallen", "  plus", " honderdtallen ", "is gelijk aan DH "}},
         .operation = Sub, .variant = Plain,
         .drawOrder = {D1, H2}, .rule = none(), .redrawnSet = {},
         .settings = {.menu = subtractionMenu, .rating = t21, .superAtThreshold = "dat is SUPER", .fallStep = 20,
                      .labelWidth = 3975, .layout = L::C, .height = 6300, .answerTop = 4980, .answerHeight = 795}},
        {.window = frmminsom10,
         .button = {.name = "Cmd40", .caption = "D - T", .tooltip = "4000 - 30", .left = 1440, .top = 3000,
                    .frameColour = brown,
                    .hover = {" Duizendtallen ", "min ", "tientallen", " is gelijk aan DT"}},
         .operation = Sub, .variant = Plain,
         .drawOrder = {D1, T2}, .rule = none(), .redrawnSet = {},
         .settings = {.menu = subtractionMenu, .rating = t24, .superAtThreshold = "dat is SUPER", .fallStep = 20,
                      .labelWidth = 3975, .layout = L::C, .height = 6270, .answerTop = 4980, .answerHeight = 795,
                      .emptiesAnswerOnOpen = true}},
        {.window = frmmindt,
         .button = {.name = "Cmd50", .caption = "D - E", .tooltip = "6000 - 8", .left = 1440, .top = 3720,
                    .frameColour = teal,
                    .hover = {" Duizendtallen", " min", " eenheden", " is gelijk aan DE"}},
         .operation = Sub, .variant = Plain,
         .drawOrder = {D1, E2}, .rule = none(), .redrawnSet = {},
         .settings = {.menu = subtractionMenu, .rating = t24, .superAtThreshold = "dat is SUPER", .fallStep = 20,
                      .labelWidth = 3135, .layout = L::C, .height = 6270, .answerTop = 4980, .answerHeight = 795}},
        // The thousands differ by at least 2, so borrowing from them still leaves a
        // thousands digit in the answer.
        {.window = mintrain30,
         .button = {.name = "Cmd60", .caption = "D - DH", .tooltip = "5000 - 2400", .left = 3840, .top = 1560,
                    .frameColour = rust,
                    .hover = {" Duizendtallen ", "min ", "duizendtallen ", "is gelijk aan DHTE "}},
         .operation = Sub, .variant = Full,
         .drawOrder = {D1, D2, H2}, .rule = always({exceeds(D1, D2, 2)}), .redrawnSet = {D1, D2},
         .settings = {.menu = subtractionMenu, .rating = t20, .fallStep = 20, .labelWidth = 3015, .layout = L::C,
                      .height = 6270, .answerTop = 4920, .answerHeight = 855}},
        {.window = mintrain40,
         .button = {.name = "Cmd100", .caption = "D - DT", .tooltip = "8000 + 3050", .left = 3840, .top = 2280,
                    .frameColour = brown,
                    .hover = {" Duizendtallen ", "min ", "duizendtallen en tientalllen  ", "is gelijk aan DHTE "}},
         .operation = Sub, .variant = Full,
         .drawOrder = {D1, D2, T2}, .rule = always({exceeds(D1, D2, 2)}), .redrawnSet = {D1, D2},
         .settings = {.menu = subtractionMenu, .rating = t20, .fallStep = 20, .labelWidth = 3255, .layout = L::C,
                      .height = 6255, .answerTop = 4920, .answerHeight = 855}},
        {.window = mintrain50,
         .button = {.name = "Command1", .caption = "D - DE", .tooltip = "6000 - 2007", .insideFrame = true,
                    .left = 3600, .top = 1800, .frameColour = teal,
                    .hover = {" Allerlei aftrekkingen met getallen groter dan 1000"}},
         .operation = Sub, .variant = Full,
         .drawOrder = {D1, D2, E2}, .rule = always({exceeds(D1, D2, 2)}), .redrawnSet = {D1, D2},
         .settings = {.menu = subtractionMenu, .rating = t20, .fallStep = 20, .labelWidth = 3015, .layout = L::C,
                      .height = 6285, .answerTop = 4920, .answerHeight = 855}},
        {.window = mintrain60,
         .button = {.name = "Cmd70", .caption = "DH -DH", .tooltip = "6400 - 2100", .left = 3840, .top = 3720,
                    .frameColour = teal,
                    .hover = {" Duizendtallenn en honderdtallen ", "min ", "duizendtallen en hondertallen ",
                              "is gelijk aan DHTE "}},
         .operation = Sub, .variant = Full,
         .drawOrder = {D1, D2, H1, H2}, .rule = always({exceeds(D1, D2, 2), exceeds(H1, H2, 1)}),
         .redrawnSet = {D1, D2, H1, H2},
         .settings = {.menu = subtractionMenu, .rating = t20, .fallStep = 20, .labelWidth = 2895, .layout = L::C,
                      .height = 6285, .answerTop = 4920, .answerHeight = 855,
                      .startBackground = QColor(255, 0, 255)}},
        {.window = mintrain70,
         .button = {.name = "Cmd80", .caption = "DHTE - D", .tooltip = "8452 - 3000", .left = 6240, .top = 1560,
                    .frameColour = QColor(192, 192, 192),
                    .hover = QStringList{allPlaces, "min ", "duizendtallen", "is gelijk aan DHTE "} + noBridge},
         .operation = Sub, .variant = Full,
         .drawOrder = {D1, D2, H1, T1, E1}, .rule = always({exceeds(D1, D2, 2)}), .redrawnSet = {D1, D2},
         .settings = {.menu = subtractionMenu, .rating = t20, .fallStep = 20, .labelWidth = 3015, .layout = L::C,
                      .height = 6270, .answerTop = 4920, .answerHeight = 855}},
        // A first draw one hundred apart is kept, but a redrawn pair must be two apart.
        {.window = mintrain80,
         .button = {.name = "Cmd90", .caption = "DHTE - H", .tooltip = "6489 - 200", .left = 6240, .top = 2280,
                    .frameColour = colours::red,
                    .hover = QStringList{allPlaces, "min ", "honderdtallen", "is gelijk aan DHTE "} + noBridge},
         .operation = Sub, .variant = Full,
         .drawOrder = {D1, H2, H1, T1, E1}, .rule = RedrawRule{{exceeds(H1, H2, 1)}, {exceeds(H1, H2, 2)}},
         .redrawnSet = {H1, H2},
         .settings = {.menu = subtractionMenu, .rating = t20, .fallStep = 20, .labelWidth = 2775, .layout = L::A,
                      .height = 6285, .answerTop = 4920, .answerHeight = 855}},
        {.window = mintrain90,
         .button = {.name = "Command2", .caption = "DHTE - TE", .tooltip = "7895 - 22", .insideFrame = true,
                    .left = 6000, .top = 1800, .frameColour = grey,
                    .hover = QStringList{allPlaces, "min ", "tientallen en eenheden", "is gelijk aan DHTE "} + noBridge},
         .operation = Sub, .variant = Full,
         .drawOrder = {D1, H1, T1, T2, E1, E2}, .rule = always({exceeds(T1, T2, 1), exceeds(E1, E2, 1)}),
         .redrawnSet = {T1, T2, E1, E2}, .switchesFallTimerOn = false,
         .settings = {.menu = subtractionMenu, .rating = t20, .fallStep = 20, .labelWidth = 2775, .layout = L::A,
                      .height = 6285, .answerTop = 4920, .answerHeight = 855, .oopsPosition = QPoint(3840, 5280)}},
        {.window = mintrain100,
         .button = {.name = "Cmd20", .caption = "DHTE - HTE", .tooltip = "6984 - 231", .left = 6240, .top = 3720,
                    .frameColour = grey,
                    .hover = QStringList{allPlaces, "min ", "honderdtallen en tientallen en eenheden",
                                         "is gelijk aan DHTE "} + noBridge},
         .operation = Sub, .variant = Full,
         .drawOrder = {D1, H1, H2, T1, T2, E1, E2},
         .rule = always({exceeds(H1, H2, 1), exceeds(T1, T2, 1), exceeds(E1, E2, 1)}),
         .redrawnSet = {H1, H2, T1, T2, E1, E2}, .switchesFallTimerOn = false,
         .settings = {.menu = subtractionMenu, .rating = t20, .fallStep = 20, .labelWidth = 2775, .layout = L::A,
                      .height = 6285, .answerTop = 4920, .answerHeight = 855}},
    };
    // The reference stays valid for the program's life, which is what lets findByWindow and the
    // drill's findWindowSettings hand out pointers to rows and their settings.
    return kinds;
}

namespace {

// Walks the fixed thousands-to-units list, not drawOrder, so the letters come out in place order
// whatever order the digits are drawn in.
QString placesOf(const QList<Digit> &drawOrder, std::initializer_list<std::pair<Digit, char16_t>> places)
{
    QString result;
    for (const auto &[digit, letter] : places)
        if (drawOrder.contains(digit))
            result += QChar(letter);
    // Empty only if no place of that operand is drawn, which no row of the table does, since every
    // drawOrder holds D1 and at least one place ending in 2.
    return result;
}

} // namespace

QString ExerciseKind::firstPlaces() const
{
    // Example: mintrain80's drawOrder {D1, H2, H1, T1, E1} gives DHTE here and H for the second
    // operand, matching its caption.
    return placesOf(drawOrder, {{D1, u'D'}, {H1, u'H'}, {T1, u'T'}, {E1, u'E'}});
}

QString ExerciseKind::secondPlaces() const
{
    // Example: train30's drawOrder {D1, D2, H2} gives DH here and D for the first operand.
    return placesOf(drawOrder, {{D2, u'D'}, {H2, u'H'}, {T2, u'T'}, {E2, u'E'}});
}

const ExerciseKind *findByWindow(const forms::FormId &window)
{
    // Forwards the form's name to the string overload, so both overloads search the same way.
    return findByWindow(QStringView(window.name()));
}

// Takes a view so that a plain name can be looked up without building a FormId.
const ExerciseKind *findByWindow(QStringView window)
{
    // A linear scan of the 24 rows with an exact, case-sensitive match: the first match wins, and
    // an unknown or empty name gives nullptr.
    for (const ExerciseKind &kind : catalogue()) {
        if (kind.window.name() == window)
            return &kind;
    }
    // Callers check for nullptr, as the drill's findWindowSettings does before reading the
    // settings.
    return nullptr;
}

// The kind's rule must be reachable by redrawing its redrawnSet, since the loop below has no
// limit. Reseeding means that calls within the same second pass the same seed.
Draw drawProblem(const ExerciseKind &kind, RandomSource &source)
{
    // Reseeding at every call keeps problems independent of how many draws came before.
    source.reseed(secondsSinceMidnight());

    Digits digits{}; // places the kind does not have stay 0
    // Each drawn place takes the next value in drawOrder, so a scripted source's values land on
    // the places in that order; mintrain80 gives its first value to D1 and its second to H2.
    for (Digit d : kind.drawOrder)
        at(digits, d) = drawDigit(source);

    // No attempt limit: every rule passes with a fixed chance per attempt, so it ends.
    bool redrawn = false;
    // redrawn is false only on the first check. A rule with separate first and later lists, like
    // mintrain80's, therefore judges the first draw by one list and every redraw by the other.
    while (!kind.rule.holds(digits, redrawn)) {
        // Walking drawOrder rather than redrawnSet keeps redraws in the same place order as the
        // first draw.
        for (Digit d : kind.drawOrder) {
            // Only places in redrawnSet change. mintrain70, for example, redraws D1 and D2 but
            // keeps its first H1, T1 and E1.
            if (kind.redrawnSet.contains(d))
                at(digits, d) = drawDigit(source);
        }
        redrawn = true;
    }

    Draw draw;
    Problem &p = draw.problem;
    // Example: mintrain60 with D1=6, D2=2, H1=4, H2=1 gives 6400 as first and 2100 as second.
    p.first = compose(digits, D1, H1, T1, E1);
    p.second = compose(digits, D2, H2, T2, E2);
    p.operation = kind.operation;
    // Every operation other than Addition takes the subtraction branch below.
    const bool adds = kind.operation == Operation::Addition;
    // The arithmetic is done in int and then narrowed: 6400 - 2100 gives 4300, and 2415 + 3261
    // gives 5676.
    p.answer = qint16(adds ? p.first + p.second : p.first - p.second);
    const QString sign = adds ? QStringLiteral("+") : QStringLiteral("-");
    // Full kinds end with a question mark and Plain kinds with a full stop, giving for example
    // 2415 + 3261 = ? and 5000 + 3000 = .
    const QString end = kind.variant == Variant::Full ? QStringLiteral("?") : QStringLiteral(".");
    // QString::number writes no leading zeros, so a second operand with only a units place shows
    // as one digit, as in 6000 - 8.
    p.displayText = QStringLiteral("%1 %2 %3 = %4")
                        .arg(QString::number(p.first), sign, QString::number(p.second), end);

    // Taken last, after every digit and redraw, so with a scripted source the placement is the
    // value that follows all the digits.
    draw.placement = source.next();
    return draw;
}

} // namespace kinds
