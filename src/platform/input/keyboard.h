#pragma once

#include <QChar>
#include <QString>
#include <memory>
#include <optional>

class QKeyEvent;

// Digits by key position. On the AZERTY layouts of Belgian and French schools the digit row
// gives & é " ' ( § è ! ç à without Shift and the digits with it; a child typing an answer
// means the digit either way. The keypad's digit keys with Num Lock off are the same case:
// their second level carries the digit. What a key carries is read from the keyboard's own
// mapping (xkbcommon), never from a table of one layout's symbols.
namespace keyboard {

// The characters on a key's first two shift levels in its current layout, empty if none.
struct KeyLevels
{
    QString plain;
    QString shifted;
    quint32 plainSymbol = 0;   // the keysyms behind them
    quint32 shiftedSymbol = 0;
};

// The layouts of the keyboard, as the window system (or a test) describes them.
class Keymap
{
public:
    virtual ~Keymap() = default;
    // What the key with this native code carries in the given layout group.
    virtual KeyLevels levels(quint32 nativeCode, int group) const = 0;

    // The X server's current keymap, or nullptr without an X11 connection.
    static std::unique_ptr<Keymap> fromWindowSystem();
    // A keymap compiled from layout names, e.g. "be" or "fr"; nullptr if it cannot be built.
    static std::unique_ptr<Keymap> fromNames(const QString &layout, const QString &variant = {});
};

// The rule itself: the digit that a key press stands for although it typed none, or nothing
// (a digit typed as such, a letter, a combination with Ctrl, Alt or AltGr, a layout that
// carries the digit on the unshifted level and was shifted on purpose).
std::optional<QChar> digitOf(const QString &typed, quint32 nativeModifiers, const KeyLevels &levels);

// digitOf() for a key event of the window system, read through the current keymap.
std::optional<QChar> digitOfKey(const QKeyEvent &event);

// Tests replace the window system's keymap; nullptr goes back to it.
void setKeymapForTesting(std::shared_ptr<Keymap> keymap);

} // namespace keyboard
