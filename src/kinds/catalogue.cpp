#include "kinds/catalogue.h"

#include "platform/randomsource.h"

#include <initializer_list>

namespace kinds {

namespace {

using enum Digit;
constexpr Operation Add = Operation::Addition;
constexpr Operation Sub = Operation::Subtraction;
constexpr Variant Full = Variant::Full;
constexpr Variant Plain = Variant::Plain;

// The place pair sums to at most 9, so the addition does not carry there.
Condition noCarry(Digit first, Digit second)
{
    return {Condition::Test::SumAtMost, first, second, 9};
}

// The first operand's digit exceeds the second's by at least `by`; 1 means no borrow.
Condition exceeds(Digit first, Digit second, int by)
{
    return {Condition::Test::ExceedsByAtLeast, first, second, by};
}

// The same conditions before and after a redraw.
RedrawRule always(std::initializer_list<Condition> conditions)
{
    return {QList<Condition>(conditions), QList<Condition>(conditions)};
}

RedrawRule none() { return {}; }

struct Row
{
    const char *window;
    Operation operation;
    Variant variant;
    const char *menuWindow;
    const char *button;
    const char *caption;
    const char *tooltip;
    const char *firstPlaces;
    const char *secondPlaces;
    std::initializer_list<Digit> drawOrder;
    RedrawRule rule;
    std::initializer_list<Digit> redrawnSet;
    bool switchesFallTimerOn;
};

// Captions and tooltips are the menus' texts as the children know them, odd blanks and
// mintrain40's plus sign included.
QList<ExerciseKind> buildCatalogue()
{
    const Row rows[] = {
        {"teleen", Add, Plain, "frmbasis", "Cmd40", "D + D", "5000 + 3000", "D", "D",
         {D1, D2}, always({noCarry(D1, D2)}), {D1, D2}, true},
        {"frmsom10", Add, Plain, "frmbasis", "Cmd70", "D + H ", "3000 + 500", "D", "H",
         {D1, H2}, none(), {}, true},
        {"frmde", Add, Plain, "frmbasis", "Cmd30", "D + T", "6000 + 80", "D", "T",
         {D1, T2}, none(), {}, true},
        {"frmtene", Add, Plain, "frmbasis", "Cmd100", "D + E", "4000 + 9", "D", "E",
         {D1, E2}, none(), {}, true},
        {"train30", Add, Full, "frmbasis", "Cmd50", "D + DH ", "6000 + 2500", "D", "DH",
         {D1, D2, H2}, always({noCarry(D1, D2)}), {D1, D2}, true},
        {"train40", Add, Full, "frmbasis", "Cmd60", "D + DHT ", "4000 + 2640", "D", "DHT",
         {D1, D2, H2, T2}, always({noCarry(D1, D2)}), {D1, D2}, false},
        {"train50", Add, Full, "frmbasis", "Cmd20", "D + DHTE", "3000 + 5842", "D", "DHTE",
         {D1, D2, H2, T2, E2}, always({noCarry(D1, D2)}), {D1, D2}, true},
        {"train60", Add, Full, "frmbasis", "cmd60b", "DH + DH", "4500 + 2100", "DH", "DH",
         {D1, D2, H1, H2}, always({noCarry(H1, H2), noCarry(D1, D2)}), {D1, D2, H1, H2}, true},
        {"train70", Add, Full, "frmbasis", "Cmd90", "DH + DHT", "2400 + 4350", "DH", "DHT",
         {D1, D2, H1, H2, T2}, always({noCarry(H1, H2), noCarry(D1, D2)}), {D1, D2, H1, H2},
         true},
        {"train80", Add, Full, "frmbasis", "Cmd80", "DH +DHTE", "2400 + 4569", "DH", "DHTE",
         {D1, D2, H1, H2, T2, E2}, always({noCarry(H1, H2), noCarry(D1, D2)}),
         {D1, D2, H1, H2}, true},
        {"train90", Add, Full, "frmbasis", "cmd90b", "DHT + DHT", "4270 + 5120", "DHT", "DHT",
         {D1, D2, H1, H2, T1, T2},
         always({noCarry(H1, H2), noCarry(D1, D2), noCarry(T1, T2)}),
         {D1, D2, H1, H2, T1, T2}, true},
        {"train100", Add, Full, "frmbasis", "cmd100b", "DHTE + DHTE", "2415 + 3261", "DHTE",
         "DHTE", {D1, D2, H1, H2, T1, T2, E1, E2},
         always({noCarry(D1, D2), noCarry(H1, H2), noCarry(T1, T2), noCarry(E1, E2)}),
         {D1, D2, H1, H2, T1, T2, E1, E2}, true},

        {"frmminde", Sub, Plain, "frmbasis2", "Cmd30", "D - D ", "7000 - 5000", "D", "D",
         {D1, D2}, always({exceeds(D1, D2, 1)}), {D1, D2}, true},
        {"frmminsom10", Sub, Plain, "frmbasis2", "Cmd40", "D - T", "4000 - 30", "D", "T",
         {D1, T2}, none(), {}, true},
        {"frmmindt", Sub, Plain, "frmbasis2", "Cmd50", "D - E", "6000 - 8", "D", "E",
         {D1, E2}, none(), {}, true},
        {"frmminsom100", Sub, Plain, "frmbasis2", "cmdminE", "D - H", "8000 - 600", "D", "H",
         {D1, H2}, none(), {}, true},
        // The thousands differ by at least 2, so borrowing from them still leaves a
        // thousands digit in the answer.
        {"mintrain30", Sub, Full, "frmbasis2", "Cmd60", "D - DH", "5000 - 2400", "D", "DH",
         {D1, D2, H2}, always({exceeds(D1, D2, 2)}), {D1, D2}, true},
        {"mintrain40", Sub, Full, "frmbasis2", "Cmd100", "D - DT", "8000 + 3050", "D", "DT",
         {D1, D2, T2}, always({exceeds(D1, D2, 2)}), {D1, D2}, true},
        {"mintrain50", Sub, Full, "frmbasis2", "Command1", "D - DE", "6000 - 2007", "D", "DE",
         {D1, D2, E2}, always({exceeds(D1, D2, 2)}), {D1, D2}, true},
        {"mintrain60", Sub, Full, "frmbasis2", "Cmd70", "DH -DH", "6400 - 2100", "DH", "DH",
         {D1, D2, H1, H2}, always({exceeds(D1, D2, 2), exceeds(H1, H2, 1)}),
         {D1, D2, H1, H2}, true},
        {"mintrain70", Sub, Full, "frmbasis2", "Cmd80", "DHTE - D", "8452 - 3000", "DHTE", "D",
         {D1, D2, H1, T1, E1}, always({exceeds(D1, D2, 2)}), {D1, D2}, true},
        // A first draw one hundred apart is kept, but a redrawn pair must be two apart.
        {"mintrain80", Sub, Full, "frmbasis2", "Cmd90", "DHTE - H", "6489 - 200", "DHTE", "H",
         {D1, H2, H1, T1, E1}, RedrawRule{{exceeds(H1, H2, 1)}, {exceeds(H1, H2, 2)}},
         {H1, H2}, true},
        {"mintrain90", Sub, Full, "frmbasis2", "Command2", "DHTE - TE", "7895 - 22", "DHTE", "TE",
         {D1, H1, T1, T2, E1, E2}, always({exceeds(T1, T2, 1), exceeds(E1, E2, 1)}),
         {T1, T2, E1, E2}, false},
        {"mintrain100", Sub, Full, "frmbasis2", "Cmd20", "DHTE - HTE", "6984 - 231", "DHTE",
         "HTE", {D1, H1, H2, T1, T2, E1, E2},
         always({exceeds(H1, H2, 1), exceeds(T1, T2, 1), exceeds(E1, E2, 1)}),
         {H1, H2, T1, T2, E1, E2}, false},
    };

    QList<ExerciseKind> kinds;
    kinds.reserve(std::size(rows));
    for (const Row &row : rows) {
        ExerciseKind kind;
        kind.window = QString::fromLatin1(row.window);
        kind.operation = row.operation;
        kind.variant = row.variant;
        kind.menuWindow = QString::fromLatin1(row.menuWindow);
        kind.button = QString::fromLatin1(row.button);
        kind.caption = QString::fromLatin1(row.caption);
        kind.tooltip = QString::fromLatin1(row.tooltip);
        kind.switchesFallTimerOn = row.switchesFallTimerOn;
        kind.firstPlaces = QString::fromLatin1(row.firstPlaces);
        kind.secondPlaces = QString::fromLatin1(row.secondPlaces);
        kind.drawOrder = QList<Digit>(row.drawOrder);
        kind.rule = row.rule;
        kind.redrawnSet = QList<Digit>(row.redrawnSet);
        kinds.append(kind);
    }
    return kinds;
}

qint16 compose(const Digits &digits, Digit thousands, Digit hundreds, Digit tens, Digit units)
{
    return qint16(1000 * at(digits, thousands) + 100 * at(digits, hundreds)
                  + 10 * at(digits, tens) + at(digits, units));
}

} // namespace

const QList<ExerciseKind> &catalogue()
{
    static const QList<ExerciseKind> kinds = buildCatalogue();
    return kinds;
}

const ExerciseKind *findByWindow(QStringView window)
{
    for (const ExerciseKind &kind : catalogue()) {
        if (kind.window == window)
            return &kind;
    }
    return nullptr;
}

const ExerciseKind *findByButton(QStringView menuWindow, QStringView button)
{
    for (const ExerciseKind &kind : catalogue()) {
        if (kind.menuWindow == menuWindow && kind.button == button)
            return &kind;
    }
    return nullptr;
}

Draw drawProblem(const ExerciseKind &kind, RandomSource &source)
{
    // Reseeding at every call keeps problems independent of how many draws came before.
    source.reseed(secondsSinceMidnight());

    Digits digits{}; // places the kind does not have stay 0
    for (Digit d : kind.drawOrder)
        at(digits, d) = drawDigit(source);

    // No attempt limit: every rule passes with a fixed chance per attempt, so it ends.
    bool redrawn = false;
    while (!kind.rule.holds(digits, redrawn)) {
        for (Digit d : kind.drawOrder) {
            if (kind.redrawnSet.contains(d))
                at(digits, d) = drawDigit(source);
        }
        redrawn = true;
    }

    Draw draw;
    Problem &p = draw.problem;
    p.first = compose(digits, D1, H1, T1, E1);
    p.second = compose(digits, D2, H2, T2, E2);
    p.operation = kind.operation;
    const bool adds = kind.operation == Operation::Addition;
    p.answer = qint16(adds ? p.first + p.second : p.first - p.second);
    const QString sign = adds ? QStringLiteral("+") : QStringLiteral("-");
    const QString end = kind.variant == Variant::Full ? QStringLiteral("?") : QStringLiteral(".");
    p.displayText = QStringLiteral("%1 %2 %3 = %4")
                        .arg(QString::number(p.first), sign, QString::number(p.second), end);

    draw.placement = source.next();
    return draw;
}

} // namespace kinds
