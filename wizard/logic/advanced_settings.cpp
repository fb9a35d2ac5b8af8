// The Advanced page; see advanced_settings.h.
#include "logic/advanced_settings.h"

#include "logic/tr.h"

#include "cvclient/results.h"
#include "logic/navigation.h"
#include "logic/settings_priv.h"
#include "logic/text.h"

#include <algorithm>
#include <string>

using namespace settings_detail;

namespace {

// A list after a read: the value shown when it is an entry, else kept; an
// unread list shows nothing.
void SetChoice(ChoiceField* field, int32_t rc, const ParmValue& value)
{
    // A failed read gives value 0 and index -1, so the list shows no entry, and known stays false,
    // so the store steps skip the field.
    field->known = rc == 0;
    field->value = rc == 0 ? std::get<int32_t>(value) : 0;
    if (rc == 0)
        field->Show(field->value);
    else
        field->index = -1;
}

int32_t ReadChoice(ICCvComIf* com, const SettingsContext& ctx, const char* name, ChoiceField* field,
                   bool repeat)
{
    ParmValue v;
    // repeat is handed to ReadParm unchanged: the DHCPonLAN reads ask for it, and the DNS reads do
    // not.
    const int32_t rc = ReadParm(com, ctx, name, &v, repeat);
    SetChoice(field, rc, v);
    return rc;
}

int32_t ReadAddress(ICCvComIf* com, const SettingsContext& ctx, const char* name,
                    AddressField* field)
{
    ParmValue v;
    const int32_t rc = ReadParm(com, ctx, name, &v, false);
    SetAddress(field, rc, v);
    return rc;
}

void ReadText(ICCvComIf* com, const SettingsContext& ctx, const char* name, TextField* field)
{
    ParmValue v;
    SetText(field, ReadParm(com, ctx, name, &v, false), v);
}

int32_t BoxValue(const std::string& box)
{
    // Reads digits after trimming, up to the first other character, capped like the address
    // parser: "192" gives 192, "1x" gives 1, and "" gives 0; DnsValuesOf uses these numbers to
    // compare snapshots.
    const std::string_view t = TrimBlanks(box);
    int32_t v = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            break;
        v = v > 100000 ? v : v * 10 + (c - '0');
    }
    return v;
}

std::array<int32_t, 4> BoxValues(const AddressField& field)
{
    return {BoxValue(field.boxes[0]), BoxValue(field.boxes[1]), BoxValue(field.boxes[2]),
            BoxValue(field.boxes[3])};
}

}  // namespace

void FillDhcpOnLanList(ICCvComIf* com, const SettingsContext& ctx, bool threeEntries,
                       ChoiceField* list)
{
    *list = LoadTimeDhcpOnLanList();
    // With two entries, the last entry is dropped and nothing is read, so the list keeps the known
    // flag and index it had at load time.
    if (threeEntries)
        (void)ReadChoice(com, ctx, "DHCPonLAN", list, true);
    else
        list->entries.pop_back();
}

void EnterAdvancedPage(ICCvComIf* com, const SettingsContext& ctx, AdvancedValues* page)
{
    (void)ReadChoice(com, ctx, "DHCPonLAN", &page->dhcpOnLan, true);
    LoadDnsSettings(com, ctx, page);
}

void LoadDnsSettings(ICCvComIf* com, const SettingsContext& ctx, AdvancedValues* page)
{
    // Domain and subnet are read only when the master address was read; otherwise they are reset
    // to default fields, so values from an earlier visit do not linger.
    if (ReadAddress(com, ctx, "MasterDNSIP", &page->masterDns) == 0) {
        ReadText(com, ctx, "MasterDNSDomain", &page->domain);
        ReadText(com, ctx, "MasterDNSSubnet", &page->subnet);
    } else {
        page->domain = {};
        page->subnet = {};
    }
    (void)ReadChoice(com, ctx, "DNSUseISPAssigned", &page->useIsp, false);
    (void)ReadAddress(com, ctx, "PrimaryDNSIP", &page->primaryDns);
    (void)ReadAddress(com, ctx, "SecondaryDNSIP", &page->secondaryDns);
    (void)ReadChoice(com, ctx, "DNSServerAccess", &page->access, false);
    (void)ReadChoice(com, ctx, "DNSProxy", &page->proxy, false);
}

StoreResult StoreDnsSettings(ICCvComIf* com, const SettingsContext& ctx, const AdvancedValues& page)
{
    StoreResult r;
    // A success adds to writes; only the first failure sets rc and failedItem, and later fields
    // are still tried, so if MasterDNSDomain and DNSProxy both fail, failedItem names
    // MasterDNSDomain.
    auto write = [&](const char* name, bool known, auto value) {
        if (!known)
            return;
        const int32_t rc = WriteParm(com, ctx, name, ParmValue(value), false);
        if (rc == 0) {
            ++r.writes;
        } else if (r.rc == 0) {
            r.rc = rc;
            r.failedItem = name;
        }
    };
    auto writeAddress = [&](const char* name, const AddressField& field) {
        if (!field.known)
            return;
        int32_t v = 0;
        // Boxes that do not convert are never sent; the item is still reported when it is the
        // first failure.
        if (OctetsToLong(field.boxes, &v)) {
            write(name, true, v);
        } else if (r.rc == 0) {
            r.rc = CV_SYNTAX_OR_SEMANTIC_ERROR;  // refused before any call
            r.failedItem = name;
        }
    };
    writeAddress("MasterDNSIP", page.masterDns);
    write("MasterDNSDomain", page.domain.known, page.domain.text);
    write("MasterDNSSubnet", page.subnet.known, page.subnet.text);
    write("DNSUseISPAssigned", page.useIsp.known, page.useIsp.ValueToWrite());
    write("DNSServerAccess", page.access.known, page.access.ValueToWrite());
    write("DNSProxy", page.proxy.known, page.proxy.ValueToWrite());
    writeAddress("PrimaryDNSIP", page.primaryDns);
    writeAddress("SecondaryDNSIP", page.secondaryDns);
    return r;
}

AdvancedWrite WriteAdvancedPage(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx)
{
    AdvancedWrite w;
    const AdvancedValues& page = s.pages.advanced;
    w.dns = StoreDnsSettings(com, ctx, page);
    // A DNS failure ends here, before DHCPonLAN, so the DHCP setting stays untouched and ok stays
    // false.
    if (w.dns.rc != 0) {
        w.messages.push_back(DnsApplyFailedMessage());
        return w;
    }
    if (page.dhcpOnLan.known) {
        w.dhcp.rc = WriteParm(com, ctx, "DHCPonLAN", page.dhcpOnLan.ValueToWrite(), false);
        if (w.dhcp.rc != 0) {
            w.dhcp.failedItem = "DHCPonLAN";
            w.messages.push_back(InfoBox(
                Setwright::tr("Failed to set DHCP on %1: %2", s.LanIfName, ResultName(w.dhcp.rc))));
            return w;
        }
        // writes becomes 1 only after a successful DHCP write; an unknown DHCP field leaves it at
        // 0, and the whole write still counts as ok.
        w.dhcp.writes = 1;
    }
    w.ok = true;
    return w;
}

DnsValues DnsValuesOf(const AdvancedValues& page)
{
    DnsValues v;
    v.masterDns = BoxValues(page.masterDns);
    v.domain = page.domain.text;
    v.subnet = page.subnet.text;
    v.useIsp = page.useIsp.index;
    v.primaryDns = BoxValues(page.primaryDns);
    v.secondaryDns = BoxValues(page.secondaryDns);
    v.access = page.access.index;
    v.proxy = page.proxy.index;
    v.dhcpOnLan = page.dhcpOnLan.index;
    return v;
}

bool DnsSettingsChanged(DnsSnapshot* snapshot, const AdvancedValues& page)
{
    const DnsValues now = DnsValuesOf(page);
    // With no snapshot yet, the values are compared against default-constructed DnsValues.
    const bool changed = now != snapshot->previous.value_or(DnsValues{});
    // The snapshot is replaced even when nothing changed, so the next call compares against these
    // values.
    snapshot->previous = now;
    return changed;
}

AdvancedCaptions AdvancedPageCaptions(const WizardState& s)
{
    return {Setwright::tr("Click here to reset the appliance to Factory Default."),
            Setwright::tr("DNS on %1", s.LanIfName), Setwright::tr("DHCP on %1", s.LanIfName)};
}

WizMessage FactoryResetQuestion()
{
    WizMessage m;
    m.text = Setwright::tr("Are You sure you want to reset the configuration ?\n\n"
                           "All certificates, tunnels, firewall rules, etc. will be erased,\n"
                           "and the IP address and password will be set to default:\n"
                           "[10.0.0.1 and tulip]\n\n"
                           "Note: reset is only supported for firmware 4081 and later");
    m.caption = Setwright::tr("Reset the configuration");
    m.icon = MsgIcon::Warning;  // it erases the appliance's configuration
    m.buttons = MsgButtons::OkCancel;
    // Cancel is the default, so OK must be chosen deliberately before the configuration is erased.
    m.defaultButton = MsgAnswer::Cancel;
    return m;
}

FactoryResetResult FactoryReset(ICCvComIf* com, const SettingsContext& ctx)
{
    FactoryResetResult r;
    // r.calls counts attempts: success on the second attempt breaks with calls 2, while three
    // failures leave the loop with calls 4, which the clamp below brings back to 3.
    for (r.calls = 1; r.calls <= 3; ++r.calls) {
        Report(ctx,
               Setwright::tr("Resetting the configuration (attempt %1 of 3)...",
                             std::to_string(r.calls)));
        // rc keeps the last attempt's result, so the failure message names the third call's code.
        r.rc = CallCvCom(com, &ICCvComIf::CvComResetConfig);
        if (r.rc == 0)
            break;
    }
    r.calls = std::min(r.calls, 3);
    r.reset = r.rc == 0;
    if (r.reset) {
        r.message.text = Setwright::tr("Configuration is reset");
    } else {
        r.message = InfoBox(Setwright::tr("Reset failed... %1", ResultName(r.rc)));
    }
    return r;
}
