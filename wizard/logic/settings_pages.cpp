// The settings pages' data helpers; see settings_pages.h.
#include "logic/settings_pages.h"

#include "logic/text.h"

std::string ChoiceField::Text() const
{
    return index >= 0 && size_t(index) < entries.size() ? entries[size_t(index)] : std::string();
}

void ChoiceField::Show(int32_t v) { index = v >= 0 && size_t(v) < entries.size() ? int(v) : -1; }

namespace {

ChoiceField List(std::vector<std::string> entries, int index)
{
    ChoiceField c;
    c.entries = std::move(entries);
    c.index = index;
    return c;
}

}  // namespace

WanPage LoadTimeWanPage()
{
    WanPage p;
    p.mode = List({"Static", "DHCP", "PPPoE"}, 1);
    return p;
}

Wan2Page LoadTimeWan2Page()
{
    Wan2Page p;
    p.mode = List({"Static", "DHCP", "PPPoE"}, 1);
    return p;
}

AdvancedPage LoadTimeAdvancedPage()
{
    AdvancedPage p;
    p.useIsp = List({"No", "Yes"}, 0);
    p.access = List(
        {"Auto", "Always Use VPN Tunnel", "Never Use VPN Tunnel", "VPN for Master DNS only"}, 0);
    p.proxy = List({"Disable", "Enable"}, 0);
    return p;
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

std::optional<WizMessage> TextFromUtf8(std::string_view utf8, std::string_view what,
                                       std::string* latin1)
{
    std::string converted;
    if (Utf8ToLatin1(utf8, &converted)) {
        *latin1 = std::move(converted);
        return std::nullopt;
    }
    WizMessage m;
    m.text = NotLatin1Text(what);
    m.icon = MsgIcon::Information;
    return m;
}
