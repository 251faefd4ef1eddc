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

qint16 compose(const Digits &digits, Digit thousands, Digit hundreds, Digit tens, Digit units)
{
    return qint16(1000 * at(digits, thousands) + 100 * at(digits, hundreds)
                  + 10 * at(digits, tens) + at(digits, units));
}

} // namespace

const QList<ExerciseKind> &catalogue()
{
    // Each row is one exercise window, named as the registry knows it.
    static const QList<ExerciseKind> kinds = {
        {.window = "teleen", .operation = Add, .variant = Plain, .firstPlaces = "D", .secondPlaces = "D",
         .drawOrder = {D1, D2}, .rule = always({noCarry(D1, D2)}), .redrawnSet = {D1, D2}},
        {.window = "frmsom10", .operation = Add, .variant = Plain, .firstPlaces = "D", .secondPlaces = "H",
         .drawOrder = {D1, H2}, .rule = none(), .redrawnSet = {}},
        {.window = "frmde", .operation = Add, .variant = Plain, .firstPlaces = "D", .secondPlaces = "T",
         .drawOrder = {D1, T2}, .rule = none(), .redrawnSet = {}},
        {.window = "frmtene", .operation = Add, .variant = Plain, .firstPlaces = "D", .secondPlaces = "E",
         .drawOrder = {D1, E2}, .rule = none(), .redrawnSet = {}},
        {.window = "train30", .operation = Add, .variant = Full, .firstPlaces = "D", .secondPlaces = "DH",
         .drawOrder = {D1, D2, H2}, .rule = always({noCarry(D1, D2)}), .redrawnSet = {D1, D2}},
        {.window = "train40", .operation = Add, .variant = Full, .firstPlaces = "D", .secondPlaces = "DHT",
         .drawOrder = {D1, D2, H2, T2}, .rule = always({noCarry(D1, D2)}),
         .redrawnSet = {D1, D2}, .switchesFallTimerOn = false},
        {.window = "train50", .operation = Add, .variant = Full, .firstPlaces = "D", .secondPlaces = "DHTE",
         .drawOrder = {D1, D2, H2, T2, E2}, .rule = always({noCarry(D1, D2)}), .redrawnSet = {D1, D2}},
        {.window = "train60", .operation = Add, .variant = Full, .firstPlaces = "DH", .secondPlaces = "DH",
         .drawOrder = {D1, D2, H1, H2}, .rule = always({noCarry(H1, H2), noCarry(D1, D2)}),
         .redrawnSet = {D1, D2, H1, H2}},
        {.window = "train70", .operation = Add, .variant = Full, .firstPlaces = "DH", .secondPlaces = "DHT",
         .drawOrder = {D1, D2, H1, H2, T2}, .rule = always({noCarry(H1, H2), noCarry(D1, D2)}),
         .redrawnSet = {D1, D2, H1, H2}},
        {.window = "train80", .operation = Add, .variant = Full, .firstPlaces = "DH", .secondPlaces = "DHTE",
         .drawOrder = {D1, D2, H1, H2, T2, E2}, .rule = always({noCarry(H1, H2), noCarry(D1, D2)}),
         .redrawnSet = {D1, D2, H1, H2}},
        {.window = "train90", .operation = Add, .variant = Full, .firstPlaces = "DHT", .secondPlaces = "DHT",
         .drawOrder = {D1, D2, H1, H2, T1, T2}, .rule = always({noCarry(H1, H2), noCarry(D1, D2), noCarry(T1, T2)}),
         .redrawnSet = {D1, D2, H1, H2, T1, T2}},
        {.window = "train100", .operation = Add, .variant = Full, .firstPlaces = "DHTE", .secondPlaces = "DHTE",
         .drawOrder = {D1, D2, H1, H2, T1, T2, E1, E2},
         .rule = always({noCarry(D1, D2), noCarry(H1, H2), noCarry(T1, T2), noCarry(E1, E2)}),
         .redrawnSet = {D1, D2, H1, H2, T1, T2, E1, E2}},

        {.window = "frmminde", .operation = Sub, .variant = Plain, .firstPlaces = "D", .secondPlaces = "D",
         .drawOrder = {D1, D2}, .rule = always({exceeds(D1, D2, 1)}), .redrawnSet = {D1, D2}},
        {.window = "frmminsom10", .operation = Sub, .variant = Plain, .firstPlaces = "D", .secondPlaces = "T",
         .drawOrder = {D1, T2}, .rule = none(), .redrawnSet = {}},
        {.window = "frmmindt", .operation = Sub, .variant = Plain, .firstPlaces = "D", .secondPlaces = "E",
         .drawOrder = {D1, E2}, .rule = none(), .redrawnSet = {}},
        {.window = "frmminsom100", .operation = Sub, .variant = Plain, .firstPlaces = "D", .secondPlaces = "H",
         .drawOrder = {D1, H2}, .rule = none(), .redrawnSet = {}},
        // The thousands differ by at least 2, so borrowing from them still leaves a
        // thousands digit in the answer.
        {.window = "mintrain30", .operation = Sub, .variant = Full, .firstPlaces = "D", .secondPlaces = "DH",
         .drawOrder = {D1, D2, H2}, .rule = always({exceeds(D1, D2, 2)}), .redrawnSet = {D1, D2}},
        {.window = "mintrain40", .operation = Sub, .variant = Full, .firstPlaces = "D", .secondPlaces = "DT",
         .drawOrder = {D1, D2, T2}, .rule = always({exceeds(D1, D2, 2)}), .redrawnSet = {D1, D2}},
        {.window = "mintrain50", .operation = Sub, .variant = Full, .firstPlaces = "D", .secondPlaces = "DE",
         .drawOrder = {D1, D2, E2}, .rule = always({exceeds(D1, D2, 2)}), .redrawnSet = {D1, D2}},
        {.window = "mintrain60", .operation = Sub, .variant = Full, .firstPlaces = "DH", .secondPlaces = "DH",
         .drawOrder = {D1, D2, H1, H2}, .rule = always({exceeds(D1, D2, 2), exceeds(H1, H2, 1)}),
         .redrawnSet = {D1, D2, H1, H2}},
        {.window = "mintrain70", .operation = Sub, .variant = Full, .firstPlaces = "DHTE", .secondPlaces = "D",
         .drawOrder = {D1, D2, H1, T1, E1}, .rule = always({exceeds(D1, D2, 2)}), .redrawnSet = {D1, D2}},
        // A first draw one hundred apart is kept, but a redrawn pair must be two apart.
        {.window = "mintrain80", .operation = Sub, .variant = Full, .firstPlaces = "DHTE", .secondPlaces = "H",
         .drawOrder = {D1, H2, H1, T1, E1}, .rule = RedrawRule{{exceeds(H1, H2, 1)}, {exceeds(H1, H2, 2)}},
         .redrawnSet = {H1, H2}},
        {.window = "mintrain90", .operation = Sub, .variant = Full, .firstPlaces = "DHTE", .secondPlaces = "TE",
         .drawOrder = {D1, H1, T1, T2, E1, E2}, .rule = always({exceeds(T1, T2, 1), exceeds(E1, E2, 1)}),
         .redrawnSet = {T1, T2, E1, E2}, .switchesFallTimerOn = false},
        {.window = "mintrain100", .operation = Sub, .variant = Full, .firstPlaces = "DHTE", .secondPlaces = "HTE",
         .drawOrder = {D1, H1, H2, T1, T2, E1, E2},
         .rule = always({exceeds(H1, H2, 1), exceeds(T1, T2, 1), exceeds(E1, E2, 1)}),
         .redrawnSet = {H1, H2, T1, T2, E1, E2}, .switchesFallTimerOn = false},
    };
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
