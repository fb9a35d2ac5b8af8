// The LAN, WAN and WAN2 pages and the device name; see network_pages.h.
#include "logic/network_pages.h"

#include "logic/tr.h"

#include "cvclient/results.h"
#include "logic/settings_priv.h"
#include "settings/device_settings.h"

using namespace settings_detail;

// The read goes through WithRepeat, so one failed ReadLan is tried once more. Only the final
// result counts. It is returned so the page preparation can fall back to page 1.
int32_t LoadLanAddress(ICCvComIf* com, const SettingsContext& ctx, LanValues* page,
                       std::vector<WizMessage>* messages)
{
    LanGroup lan;
    const int32_t rc = WithRepeat(ctx, Setwright::tr("Reading the LAN address"), true,
                                  [&] { return ReadLan(com, &lan); });
    // One flag drives both the numbers and the boxes' known state. After a failed read, addr and
    // mask are 0 instead of values left over from an earlier appliance.
    const bool known = rc == 0;
    page->addr = known ? lan.ip : 0;
    page->mask = known ? lan.mask : 0;
    page->ip = {known ? OctetsOf(lan.ip) : Octets{}, known};
    page->netmask = {known ? OctetsOf(lan.mask) : Octets{}, known};
    if (!known)
        messages->push_back(ErrorBox(Setwright::tr("Communication broken... ")));
    return rc;
}

// The outputs are set only after WriteLan succeeded. A caller that copies them into LanIpAddr
// therefore follows only an address the appliance accepted.
StoreResult StoreLanAddress(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx,
                            std::vector<WizMessage>* messages, int32_t* writtenAddr,
                            int32_t* writtenMask)
{
    StoreResult r;
    const LanValues& page = s.pages.lan;
    int32_t addr = 0, mask = 0;
    // The conversion short-circuits: when the ip boxes do not convert, the netmask is not tried,
    // and WriteLan is never called.
    if (!OctetsToLong(page.ip.boxes, &addr) || !OctetsToLong(page.netmask.boxes, &mask)) {
        r.rc = CV_SYNTAX_OR_SEMANTIC_ERROR;
    } else {
        Report(ctx, Setwright::tr("Writing the %1 address...", s.LanIfName));
        r.rc = WriteLan(com, LanGroup{addr, mask});
    }
    // One branch covers both a conversion refusal and a failed write, so the user sees the same
    // message for either.
    if (r.rc != 0) {
        messages->push_back(
            InfoBox(Setwright::tr("Error setting %1 IP Configuration in device...", s.LanIfName)));
        return r;
    }
    r.writes = 1;
    if (writtenAddr)
        *writtenAddr = addr;
    if (writtenMask)
        *writtenMask = mask;
    return r;
}

// On failure every known flag is cleared. WanPageControls then greys the whole page, and
// StoreWanSettings returns before writing anything.
int32_t LoadWanSettings(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx,
                        WanValues* page, std::vector<WizMessage>* messages)
{
    WanGroup wan;
    const int32_t rc = WithRepeat(ctx, Setwright::tr("Reading the %1 settings", s.WanIfName), true,
                                  [&] { return ReadWan(com, &wan); });
    if (rc != 0) {
        messages->push_back(
            InfoBox(Setwright::tr("Failed to get %1 Configuration from device...", s.WanIfName)));
        page->known = false;
        page->mode.known = false;
        page->ip.known = page->netmask.known = page->gateway.known = false;
        page->user.known = page->password.known = false;
        return rc;
    }
    const int32_t mode = wan.mode;
    page->known = true;
    page->mode.known = true;
    // mode.value keeps the raw code even when Show finds no matching entry. The store then sees
    // index < 0 and leaves the mode alone.
    page->mode.value = mode;
    page->mode.Show(mode);
    // These raw values are what StoreWanSettings falls back to under DHCP when a group's boxes do
    // not convert.
    page->ipRead = wan.ip;
    page->maskRead = wan.mask;
    page->gatewayRead = wan.gateway;
    page->ip = {OctetsOf(wan.ip), true};
    page->netmask = {OctetsOf(wan.mask), true};
    page->gateway = {OctetsOf(wan.gateway), true};
    // The boxes show the appliance's credentials only in PPPoE mode; other
    // modes start with empty boxes for the user to fill.
    page->user = {mode == 2 ? wan.pppUser : std::string(), !GroupTextMayBeCut(wan.pppUser)};
    page->password = {mode == 2 ? wan.pppPassword : std::string(),
                      !GroupTextMayBeCut(wan.pppPassword)};
    return 0;
}

// The list position (mode.index), not mode.value, is sent as the mode code.
StoreResult StoreWanSettings(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx,
                             std::vector<WizMessage>* messages)
{
    StoreResult r;
    const WanValues& page = s.pages.wan;
    // Skipping returns rc 0 with writes 0, so the save sequence goes on as if nothing failed.
    if (!page.known || page.mode.index < 0)
        return r;
    const int mode = page.mode.index;
    const std::string text = page.mode.Text();
    std::string user, password;
    int32_t addr = 0, mask = 0, gateway = 0;
    // The branch is chosen by the entry's text. PPPoE leaves addr, mask and gateway at 0, as they
    // are sent with the credentials.
    if (text == "PPPoE") {
        if (!page.user.known || !page.password.known)
            return r;
        user = page.user.text;
        password = page.password.text;
    } else {
        const bool ok = OctetsToLong(page.ip.boxes, &addr) &&
            OctetsToLong(page.netmask.boxes, &mask) && OctetsToLong(page.gateway.boxes, &gateway);
        // Each group is converted again on its own. For example, if the ip and mask boxes convert
        // but the gateway boxes are empty, the typed address and mask are sent with gatewayRead.
        if (!ok && text == "DHCP") {
            // Greyed boxes may still hold what was typed under "Static".
            if (!OctetsToLong(page.ip.boxes, &addr))
                addr = page.ipRead;
            if (!OctetsToLong(page.netmask.boxes, &mask))
                mask = page.maskRead;
            if (!OctetsToLong(page.gateway.boxes, &gateway))
                gateway = page.gatewayRead;
        } else if (!ok) {
            r.rc = CV_SYNTAX_OR_SEMANTIC_ERROR;
        }
    }
    if (r.rc == 0) {
        Report(ctx, Setwright::tr("Writing the %1 settings...", s.WanIfName));
        r.rc = WriteWan(com, WanGroup{mode, user, password, addr, mask, gateway});
    }
    if (r.rc != 0) {
        messages->push_back(
            InfoBox(Setwright::tr("Error setting %1 Configuration in device...", s.WanIfName)));
        return r;
    }
    r.writes = 1;
    return r;
}

// The reads are independent: a failure only affects its own field, and later reads still run. No
// message is queued here.
void LoadWan2Settings(ICCvComIf* com, const SettingsContext& ctx, Wan2Values* page)
{
    ParmValue v;
    int32_t rc = ReadParm(com, ctx, "WAN2IP", &v, true);
    SetAddress(&page->ip, rc, v);
    rc = ReadParm(com, ctx, "WAN2MASK", &v, true);
    SetAddress(&page->netmask, rc, v);
    rc = ReadParm(com, ctx, "WAN2GW", &v, true);
    SetAddress(&page->gateway, rc, v);

    // The mode list is replaced by a single "PPP" entry at index 0, so ModeListControls sees "PPP"
    // for this page.
    page->mode.entries = {SETWRIGHT_TRANSLATE_NOOP("Setwright", "PPP")};
    page->mode.index = 0;

    rc = ReadParm(com, ctx, "WAN2MobilePIN", &v, true);
    SetText(&page->pin, rc, v);
    rc = ReadParm(com, ctx, "WAN2APN", &v, true);
    SetText(&page->apn, rc, v);
    rc = ReadParm(com, ctx, "WAN2WIFISSID", &v, true);
    SetText(&page->ssid, rc, v);
    rc = ReadParm(com, ctx, "WAN2WIFIKEY", &v, true);
    SetText(&page->key, rc, v);

    rc = ReadParm(com, ctx, "WAN2Mode", &v, true);
    page->mode.known = rc == 0;
    // A failed read records 0 and not known. The value is kept only for display, since the store
    // ignores it.
    page->mode.value = rc == 0 ? std::get<int32_t>(v) : 0;
    // Whatever the value, the single entry stays selected: the store
    // always writes mode 2.
}

// The WAN2Mode write only adds to writes; r.rc is not set from it. A store where only the mode
// write fails, and no text was read, still returns rc 0.
StoreResult StoreWan2Settings(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx,
                              std::vector<WizMessage>* messages)
{
    StoreResult r;
    const Wan2Values& page = s.pages.wan2;
    // Appliances expect this write before the texts; its result is not theirs to judge.
    if (WriteParm(com, ctx, "WAN2Mode", int32_t(2), false) == 0)
        ++r.writes;
    // The table order is the write order: PIN, APN, SSID, then key. The entries refer to the
    // page's fields rather than copying them.
    const struct {
        const char* name;
        const TextField& field;
    } texts[] = {
        {"WAN2MobilePIN", page.pin},
        {"WAN2APN", page.apn},
        {"WAN2WIFISSID", page.ssid},
        {"WAN2WIFIKEY", page.key},
    };
    for (const auto& t : texts) {
        if (!t.field.known)
            continue;
        r.rc = WriteParm(com, ctx, t.name, t.field.text, true);
        // The stop is immediate, so texts later in the table are not written after a failure.
        // failedItem names the parameter that failed.
        if (r.rc != 0) {
            r.failedItem = t.name;
            messages->push_back(InfoBox(
                Setwright::tr("Error setting %1 Configuration in device...", s.Wan2IfName)));
            return r;
        }
        ++r.writes;
    }
    return r;
}

// The box is editable only when the read succeeded and returned an empty name. A name such as
// "gw1" locks the box with the fixed-name tip, while an empty one opens it with the FQDN tip.
int32_t LoadDeviceName(ICCvComIf* com, const SettingsContext& ctx, LanValues* page,
                       std::vector<WizMessage>* messages)
{
    ParmValue v;
    const int32_t rc = ReadParm(com, ctx, "DeviceName", &v, true);
    SetText(&page->deviceName, rc, v);
    if (rc != 0) {
        page->deviceNameEditable = false;
        page->deviceNameToolTip = kDeviceNameUnreadTip;
        messages->push_back(
            ErrorBox(Setwright::tr("Failed to get Device Name - will continue anyway... ")));
        return rc;
    }
    page->deviceNameEditable = page->deviceName.text.empty();
    page->deviceNameToolTip = page->deviceNameEditable ? kDeviceNameFqdnTip : kDeviceNameFixedTip;
    return rc;
}

// When the read had failed, known is false, so nothing is written and rc stays 0.
StoreResult StoreDeviceName(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx,
                            std::vector<WizMessage>* messages)
{
    StoreResult r;
    const TextField& name = s.pages.lan.deviceName;
    if (!name.known)
        return r;
    r.rc = WriteParm(com, ctx, "DeviceName", name.text, true);
    if (r.rc != 0) {
        r.failedItem = "DeviceName";
        messages->push_back(InfoBox(
            Setwright::tr("Configuration failed - Try again or go back to the main page... ")));
        return r;
    }
    r.writes = 1;
    return r;
}

// The defaults (addresses on, pair off, list on) serve "Static" and any text not listed. "PPP"
// gets the locked list only on list 2 for the two kinds named; elsewhere it takes the defaults.
ModeControls ModeListControls(int i, std::string_view entryText, ProductKind productKind)
{
    ModeControls c;  // step 1 and 2: pair off, boxes and list on
    if (entryText == "DHCP") {
        c.addresses = false;
    } else if (entryText == "PPPoE") {
        c.addresses = false;
        c.pair = true;
    } else if (entryText == "PPP" && i == 2 &&
               (productKind == ProductKind::Vel7k || productKind == ProductKind::Fieldbeacon)) {
        c.addresses = false;
        c.list = false;
        c.pair = true;
    }
    return c;
}

// The page is checked with i = 0 and ProductKind::Standard, so the "PPP" case never applies to
// page 4.
ModeControls WanPageControls(const WanValues& page)
{
    if (!page.known)
        return {false, false, false};
    // While no entry is shown, only the list stays usable, so the user can pick a mode.
    if (page.mode.index < 0)
        return {false, false, true};
    ModeControls c = ModeListControls(0, page.mode.Text(), ProductKind::Standard);
    c.pair = c.pair && page.user.known && page.password.known;
    return c;
}

// PIN and APN need both the mode's pair and their own read. SSID and key depend only on their
// reads, whatever the mode.
Wan2Controls Wan2PageControls(const Wan2Values& page, ProductKind productKind)
{
    Wan2Controls c;
    c.mode = ModeListControls(2, page.mode.Text(), productKind);
    c.pin = c.mode.pair && page.pin.known;
    c.apn = c.mode.pair && page.apn.known;
    c.ssid = page.ssid.known;
    c.key = page.key.known;
    return c;
}
