// The clipboard summary; see summary.h.
#include "logic/summary.h"

#include "logic/tr.h"

namespace {

// An unknown field gives an empty value, so its line keeps the label but shows nothing left from
// load time or from another appliance.
std::string Address(const AddressField& field)
{
    return field.known ? AddressText(field.boxes) : std::string();
}

std::string Pair(const AddressField& addr, const AddressField& mask)
{
    // Both halves must be known. If either is unknown, the whole pair is empty rather than an
    // address with a blank mask after the "/".
    return addr.known && mask.known ? AddressText(addr.boxes) + "/" + AddressText(mask.boxes)
                                    : std::string();
}

std::string Text(const TextField& field) { return field.known ? field.text : std::string(); }

std::string Server(const ServerField& field, bool byName)
{
    if (!field.known)
        return std::string();
    // The known flag decides first. Only then does byName choose the host name over the address
    // boxes, so an unknown server is empty either way.
    return byName ? field.hostName : AddressText(field.boxes);
}

}  // namespace

std::string SettingsSummary(const WizardState& s, std::string_view selectedAppliance)
{
    const SettingsPages& p = s.pages;
    const ProductKind kind = s.productKind;
    // Every kind other than Standard gets the two WAN2 lines; the FL-Server line is kept for
    // Standard and Vel7k alone.
    const bool wan2Lines = kind != ProductKind::Standard;
    const bool flLine = kind == ProductKind::Standard || kind == ProductKind::Vel7k;
    // The three WAN lines also depend on the WAN page's own known flag, so a page that was never
    // read empties them even when single fields claim to be known.
    const bool wanKnown = p.wan.known;

    std::string text;
    // Each call appends label, TAB, value, LF; for example "MAC:" with "00:11:22:33:44:55" gives
    // "MAC:\t00:11:22:33:44:55\n".
    auto line = [&text](const std::string& label, const std::string& value) {
        text += label + "\t" + value + "\n";
    };
    line(Setwright::tr("Device Name:"), Text(p.lan.deviceName));
    line("MAC:", std::string(selectedAppliance));
    line(Setwright::tr("%1 Address:", s.LanIfName), Pair(p.lan.ip, p.lan.netmask));
    line(Setwright::tr("%1 Mode:", s.WanIfName), wanKnown ? p.wan.mode.Text() : std::string());
    line(Setwright::tr("%1 Address:", s.WanIfName),
         wanKnown ? Pair(p.wan.ip, p.wan.netmask) : std::string());
    line(Setwright::tr("%1 Gateway:", s.WanIfName),
         wanKnown ? Address(p.wan.gateway) : std::string());
    if (wan2Lines) {
        // The PIN is a secret: the line stays, its characters do not.
        line(Setwright::tr("%1 SIM PIN Code:", s.Wan2IfName),
             std::string(Text(p.wan2.pin).size(), '*'));
        line(Setwright::tr("%1 APN:", s.Wan2IfName), Text(p.wan2.apn));
    }
    if (flLine)
        line("FL-Server:", Server(p.fl.server, s.FlByName));
    line("HL-Addr:", Server(p.hl.server, s.HlByName));
    line("HL-Token:", Text(p.hl.token));
    line("HL-App.Name:", Text(p.hl.clientId));
    // A single CR after the final LF closes the text.
    text += '\r';
    return text;
}
