#include "drill/windowsettings.h"

QPoint WindowSettings::rightColumnOffset() const
{
    switch (layout) {
    case Layout::A: return {0, 0};
    case Layout::B: return {0, 120};
    case Layout::C: return {120, 0};
    case Layout::D: return {-360, 0};
    }
    return {};
}

const QList<WindowSettings> &windowSettings()
{
    using L = WindowSettings::Layout;
    const auto t20 = RatingKind::Table20;
    const auto t24 = RatingKind::Table24;
    const auto t21 = RatingKind::Table21;
    static const QList<WindowSettings> table = [&] {
        QList<WindowSettings> rows = {
            // window, rating, super at threshold, fall step, label width, layout, height, answer top, answer height
            {"train30", t20, {}, 20, 3135, L::A, 6255, 4920, 795},
            {"train40", t20, {}, 20, 3135, L::A, 6255, 4920, 795},
            {"train50", t20, {}, 20, 3135, L::A, 6255, 4920, 795},
            {"train60", t20, {}, 20, 3135, L::A, 6255, 4920, 795},
            {"train70", t20, {}, 20, 3135, L::A, 6255, 4920, 795},
            {"train80", t20, {}, 20, 3135, L::A, 6255, 4920, 795},
            {"train90", t20, {}, 20, 3135, L::A, 6255, 4920, 795},
            {"train100", t20, {}, 20, 3015, L::B, 6270, 4980, 795},
            {"teleen", t20, {}, 20, 3135, L::D, 6270, 4980, 795},
            {"frmsom10", t20, {}, 30, 3975, L::D, 6180, 4980, 795},
            {"frmde", t20, {}, 20, 3255, L::D, 6270, 4920, 795},
            {"frmtene", t20, {}, 20, 3375, L::D, 6270, 4920, 795},
            {"mintrain30", t20, {}, 20, 3015, L::C, 6270, 4920, 855},
            {"mintrain40", t20, {}, 20, 3255, L::C, 6255, 4920, 855},
            {"mintrain50", t20, {}, 20, 3015, L::C, 6285, 4920, 855},
            {"mintrain60", t20, {}, 20, 2895, L::C, 6285, 4920, 855},
            {"mintrain70", t20, {}, 20, 3015, L::C, 6270, 4920, 855},
            {"mintrain80", t20, {}, 20, 2775, L::A, 6285, 4920, 855},
            {"mintrain90", t20, {}, 20, 2775, L::A, 6285, 4920, 855},
            {"mintrain100", t20, {}, 20, 2775, L::A, 6285, 4920, 855},
            {"frmminde", t24, "Dat is SUPER", 20, 2775, L::C, 6270, 4980, 795},
            {"frmminsom10", t24, "dat is SUPER", 20, 3975, L::C, 6270, 4980, 795},
            {"frmmindt", t24, "dat is SUPER", 20, 3135, L::C, 6270, 4980, 795},
            {"frmminsom100", t21, "dat is SUPER", 20, 3975, L::C, 6300, 4980, 795},
        };
        auto row = [&rows](const char *name) -> WindowSettings & {
            for (WindowSettings &settings : rows)
                if (settings.window == QLatin1String(name))
                    return settings;
            Q_UNREACHABLE();
        };
        row("teleen").startLeft = 4920;
        row("mintrain60").startBackground = QColor(255, 0, 255);
        row("mintrain90").oopsPosition = QPoint(3840, 5280);
        row("frmminde").startPictureWidth = 5655;
        row("frmsom10").emptiesAnswerOnOpen = true;
        row("frmminsom10").emptiesAnswerOnOpen = true;
        row("frmtene").activateShowsStart = true;
        row("train100").oopsHoverTip = true;
        return rows;
    }();
    return table;
}

const WindowSettings *findWindowSettings(const QString &window)
{
    for (const WindowSettings &settings : windowSettings())
        if (settings.window == window)
            return &settings;
    return nullptr;
}
