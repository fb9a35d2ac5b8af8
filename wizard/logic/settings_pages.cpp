// The settings pages' data helpers; see settings_pages.h.
#include "logic/settings_pages.h"

#include "logic/text.h"
#include "logic/tr.h"

// Returns the entry at `index` only when it is a valid position; -1, or a position past the end,
// gives "", so a list whose read value is not an entry shows blank text.
std::string ChoiceField::Text() const
{
    return index >= 0 && size_t(index) < entries.size() ? entries[size_t(index)] : std::string();
}

// Does not clamp: with the three mode entries, Show(3) sets -1 and leaves `value` alone, so
// ValueToWrite falls back to `value` until the user picks an entry.
void ChoiceField::Show(int32_t v) { index = v >= 0 && size_t(v) < entries.size() ? int(v) : -1; }

namespace {

// `known` stays false and `value` 0, so a list built here is greyed and never written until a read
// fills it.
ChoiceField List(std::vector<std::string> entries, int index)
{
    ChoiceField c;
    c.entries = std::move(entries);
    c.index = index;
    return c;
}

// The lists' entries are the appliance's names for its values; the window
// shows them translated (Setwright::trMarked).
ChoiceField ModeList()
{
    return List({SETWRIGHT_TRANSLATE_NOOP("Setwright", "Static"),
                 SETWRIGHT_TRANSLATE_NOOP("Setwright", "DHCP"),
                 SETWRIGHT_TRANSLATE_NOOP("Setwright", "PPPoE")},
                1);
}

}  // namespace

WanValues LoadTimeWanPage()
{
    WanValues p;
    p.mode = ModeList();
    return p;
}

Wan2Values LoadTimeWan2Page()
{
    Wan2Values p;
    p.mode = ModeList();
    return p;
}

AdvancedValues LoadTimeAdvancedPage()
{
    AdvancedValues p;
    p.useIsp = List(
        {SETWRIGHT_TRANSLATE_NOOP("Setwright", "No"), SETWRIGHT_TRANSLATE_NOOP("Setwright", "Yes")},
        0);
    p.access = List({SETWRIGHT_TRANSLATE_NOOP("Setwright", "Auto"),
                     SETWRIGHT_TRANSLATE_NOOP("Setwright", "Always Use VPN Tunnel"),
                     SETWRIGHT_TRANSLATE_NOOP("Setwright", "Never Use VPN Tunnel"),
                     SETWRIGHT_TRANSLATE_NOOP("Setwright", "VPN for Master DNS only")},
                    0);
    p.proxy = List({SETWRIGHT_TRANSLATE_NOOP("Setwright", "Disable"),
                    SETWRIGHT_TRANSLATE_NOOP("Setwright", "Enable")},
                   0);
    return p;
}

ChoiceField LoadTimeDhcpOnLanList()
{
    // Position 1 ("Manual or Auto") is the load-time selection whether FillDhcpOnLanList later
    // keeps two entries or all three.
    return List({SETWRIGHT_TRANSLATE_NOOP("Setwright", "Off"),
                 SETWRIGHT_TRANSLATE_NOOP("Setwright", "Manual or Auto"),
                 SETWRIGHT_TRANSLATE_NOOP("Setwright", "FL- Controlled")},
                1);
}

std::string AddressText(const Octets& boxes)
{
    std::string text;
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (i > 0)
            text += '.';
        text += TrimBlanks(boxes[i]);
    }
    return text;
}

// On success the converted text replaces *latin1 and no message is returned. On failure *latin1 is
// left untouched, so the field keeps its old text, and an information message naming the
// translated field is returned.
std::optional<WizMessage> TextFromUtf8(std::string_view utf8, std::string_view what,
                                       std::string* latin1)
{
    std::string converted;
    if (Utf8ToLatin1(utf8, &converted)) {
        *latin1 = std::move(converted);
        return std::nullopt;
    }
    WizMessage m;
    // The field names come marked for the catalogue (SETWRIGHT_TRANSLATE_NOOP).
    m.text = NotLatin1Text(Setwright::trMarked(std::string(what).c_str()));
    m.icon = MsgIcon::Information;
    return m;
}
