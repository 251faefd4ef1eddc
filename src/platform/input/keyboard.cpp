#include "platform/input/keyboard.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace keyboard {

namespace {

// The X core modifier bits of a key event's native state.
constexpr quint32 controlBit = 0x04;
constexpr quint32 altBit = 0x08;      // Mod1
constexpr quint32 superBit = 0x40;    // Mod4
constexpr quint32 level3Bit = 0x80;   // Mod5: AltGr
constexpr int groupShift = 13;

bool isDigit(const QString &text)
{
    return text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 128;
}

struct ContextDeleter
{
    void operator()(xkb_context *context) const { xkb_context_unref(context); }
};
struct KeymapDeleter
{
    void operator()(xkb_keymap *keymap) const { xkb_keymap_unref(keymap); }
};

class XkbKeymap : public Keymap
{
public:
    explicit XkbKeymap(xkb_keymap *keymap) : m_keymap(keymap) {}

    KeyLevels levels(quint32 nativeCode, int group) const override
    {
        const xkb_keycode_t code = nativeCode;
        const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(m_keymap.get(), code);
        if (layouts == 0)
            return {};
        // A key with fewer groups than the keyboard wraps around, as the server does.
        const xkb_layout_index_t layout = xkb_layout_index_t(group) % layouts;
        const xkb_keysym_t plain = symbol(code, layout, 0);
        const xkb_keysym_t shifted = symbol(code, layout, 1);
        return {text(plain), text(shifted), plain, shifted};
    }

private:
    xkb_keysym_t symbol(xkb_keycode_t code, xkb_layout_index_t layout, xkb_level_index_t index) const
    {
        const xkb_keysym_t *syms = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(m_keymap.get(), code, layout, index, &syms);
        return count == 1 ? syms[0] : XKB_KEY_NoSymbol;
    }

    static QString text(xkb_keysym_t symbol)
    {
        const char32_t c = symbol == XKB_KEY_NoSymbol ? 0 : xkb_keysym_to_utf32(symbol);
        return c ? QString::fromUcs4(&c, 1) : QString();
    }

    std::unique_ptr<xkb_keymap, KeymapDeleter> m_keymap;
};

std::unique_ptr<xkb_context, ContextDeleter> newContext()
{
    return std::unique_ptr<xkb_context, ContextDeleter>(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
}

std::shared_ptr<Keymap> &testKeymap()
{
    static std::shared_ptr<Keymap> keymap;
    return keymap;
}

// The window system's keymap, read once and again only when a key shows it has changed.
std::shared_ptr<Keymap> &systemKeymap()
{
    static std::shared_ptr<Keymap> keymap;
    return keymap;
}

bool combined(quint32 nativeModifiers)
{
    return nativeModifiers & (controlBit | altBit | superBit | level3Bit);
}

} // namespace

std::unique_ptr<Keymap> Keymap::fromWindowSystem()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return nullptr;
    const auto context = newContext();
    if (!context)
        return nullptr;
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0)
        return nullptr;
    xkb_keymap *keymap = xkb_x11_keymap_new_from_device(context.get(), connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    return keymap ? std::make_unique<XkbKeymap>(keymap) : nullptr;
}

std::unique_ptr<Keymap> Keymap::fromNames(const QString &layout, const QString &variant)
{
    const auto context = newContext();
    if (!context)
        return nullptr;
    const QByteArray layoutName = layout.toLatin1();
    const QByteArray variantName = variant.toLatin1();
    xkb_rule_names names{};
    names.rules = "evdev";
    names.model = "pc105";
    names.layout = layoutName.constData();
    names.variant = variantName.isEmpty() ? nullptr : variantName.constData();
    xkb_keymap *keymap = xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    return keymap ? std::make_unique<XkbKeymap>(keymap) : nullptr;
}

std::optional<QChar> digitOf(const QString &typed, quint32 nativeModifiers, const KeyLevels &levels)
{
    if (isDigit(typed))
        return std::nullopt;
    if (combined(nativeModifiers))
        return std::nullopt;
    // Only a key whose digit sits on the shifted level: where the unshifted level is the
    // digit, a shifted press means the other symbol.
    if (isDigit(levels.shifted) && !isDigit(levels.plain))
        return levels.shifted.at(0);
    return std::nullopt;
}

std::optional<QChar> digitOfKey(const QKeyEvent &event)
{
    const quint32 modifiers = event.nativeModifiers();
    if (event.nativeScanCode() == 0 || isDigit(event.text()) || combined(modifiers))
        return std::nullopt;
    const int group = int((modifiers >> groupShift) & 0x3);
    if (const std::shared_ptr<Keymap> &keymap = testKeymap())
        return digitOf(event.text(), modifiers, keymap->levels(event.nativeScanCode(), group));

    // The keymap read before still holds while the key's symbol sits on one of its levels
    // there; a layout switched since (setxkbmap) shows as a symbol it does not know.
    std::shared_ptr<Keymap> &keymap = systemKeymap();
    KeyLevels levels = keymap ? keymap->levels(event.nativeScanCode(), group) : KeyLevels();
    const quint32 symbol = event.nativeVirtualKey();
    if (!keymap || (symbol != 0 && symbol != levels.plainSymbol && symbol != levels.shiftedSymbol)) {
        keymap = Keymap::fromWindowSystem();
        if (!keymap)
            return std::nullopt;
        levels = keymap->levels(event.nativeScanCode(), group);
    }
    return digitOf(event.text(), modifiers, levels);
}

void setKeymapForTesting(std::shared_ptr<Keymap> keymap)
{
    testKeymap() = std::move(keymap);
}

} // namespace keyboard
