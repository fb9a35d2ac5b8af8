// The Ferrylink and Harborline pages; see remote_pages.h.
#include "logic/remote_pages.h"

#include "logic/tr.h"

#include "cvclient/results.h"
#include "logic/settings_priv.h"
#include "logic/text.h"
#include "settings/device_settings.h"

using namespace settings_detail;

namespace {

constexpr const char* kFlUsable =
    SETWRIGHT_TRANSLATE_NOOP("Setwright",
                             "Ferrylink is only used when you connect to an Ferrylink Server.\r\r"
                             "To disable the Ferrylink functionality - clear the FL Server field.");
constexpr const char* kFlServer =
    SETWRIGHT_TRANSLATE_NOOP("Setwright", "The appliance is an Ferrylink Server.");
constexpr const char* kFlUnsupported = SETWRIGHT_TRANSLATE_NOOP(
    "Setwright",
    "The firmware on the appliance does not support Ferrylink.\r\r"
    "Please contact your point of purchase if Ferrylink functionality is required.");
constexpr const char* kFlNoCertificate = SETWRIGHT_TRANSLATE_NOOP(
    "Setwright",
    "The \"Factory Certificate\" on the appliance is not installed.\r\r"
    "This certificate is needed for the Ferrylink functionality to work, but will not affect "
    "standard VPN tunneling features.\r"
    "The certificate must be installed. Please contact your local representative for "
    "instructions on how to proceed if Ferrylink functionality is required.");

// An rc of 0 reaches here only when the read succeeded but the server text may have been cut, so
// the reason given is its length; any other rc is shown by its result name.
std::string FlUnreadText(int32_t rc)
{
    return Setwright::tr("The Ferrylink settings could not be read from the appliance (%1).\r\r"
                         "They are left as they are on the appliance.",
                         rc == 0 ? Setwright::tr("the server name is too long")
                                 : std::string(ResultName(rc)));
}

// One Harborline text: known when read, or when a preset stands in.
void LoadHlText(ICCvComIf* com, const SettingsContext& ctx, const char* name, TextField* field,
                const std::string& preset = std::string())
{
    // The preset is applied after the read and marks the field known even when the read failed, so
    // StoreHlSettings will write it.
    ParmValue v;
    const int32_t rc = ReadParm(com, ctx, name, &v, true);
    SetText(field, rc, v);
    if (!preset.empty())
        *field = {preset, true};
}

// The button caption and tag are opposites: in host-name mode the button offers "IP", and in box
// mode it offers "DNS".
AddressEntryView EntryView(bool byName, const std::string& hostLabel, const std::string& ipLabel)
{
    AddressEntryView v;
    v.byName = byName;
    v.hostNameVisible = byName;
    v.boxesVisible = !byName;
    v.toggleTag = byName ? "DNS" : "IP";
    v.buttonCaption = byName ? "IP" : "DNS";
    v.buttonShadow = byName;
    v.label = byName ? hostLabel : ipLabel;
    return v;
}

}  // namespace

// The mode bytes are copied only on success; after a failure the page keeps its earlier values and
// page->rc carries the result to DecideFlAvailability.
int32_t LoadFlSettings(ICCvComIf* com, const SettingsContext& ctx, FerrylinkValues* page,
                       bool* byName)
{
    FerrylinkGroup fl;
    const int32_t rc = WithRepeat(ctx, Setwright::tr("Reading the Ferrylink settings"), true,
                                  [&] { return ReadFerrylink(com, &fl); });
    page->rc = rc;
    if (rc == 0) {
        page->currentMode = uint8_t(fl.mode);
        page->capableMode = uint8_t(fl.capable);
        page->state = uint8_t(fl.state);
    }
    std::string text = rc == 0 ? fl.server : std::string();
    // A text that may be cut counts as not read, which later blocks both the write and the server
    // field.
    const bool known = rc == 0 && !GroupTextMayBeCut(text);
    const std::string& preset = ctx.options.sFlServer;
    if (!preset.empty())
        text = preset;
    // A non-empty preset is passed as set, so the store treats it as typed rather than as loaded.
    FillServerField(&page->server, text, known, !preset.empty(), byName);
    return rc;
}

// The checks run in a fixed order and the first match wins. For example,
// CV_SYNTAX_OR_SEMANTIC_ERROR on kind Harborline gives the unsupported text but rejected stays
// false. currentMode 2 means a Ferrylink server, and capableMode 0 means a missing certificate.
// Only the last branch sets configRead, which then replaces the status with the usable text.
FlAvailability DecideFlAvailability(int32_t rc, const FerrylinkValues& page,
                                    ProductKind productKind)
{
    FlAvailability a;
    a.rejected = rc == CV_SYNTAX_OR_SEMANTIC_ERROR &&
        (productKind == ProductKind::Standard || productKind == ProductKind::Vel7k);
    if (rc == CV_SYNTAX_OR_SEMANTIC_ERROR)
        a.status =
            Setwright::trMarked(kFlUnsupported);  // the appliance refuses the Ferrylink request
    else if (rc != 0 || !page.server.known)
        a.status = FlUnreadText(rc);
    else if (page.currentMode == 2)
        a.status = Setwright::trMarked(kFlServer);
    else if (page.capableMode == 0)
        a.status = Setwright::trMarked(kFlNoCertificate);
    else
        a.configRead = true;
    if (a.configRead)
        a.status = Setwright::trMarked(kFlUsable);
    a.dhcpThreeEntries = a.configRead;
    return a;
}

// A step that is skipped returns rc 0 with no writes, so the save sequence goes on without listing
// Ferrylink as written.
StoreResult StoreFlSettings(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx,
                            std::vector<WizMessage>* messages)
{
    StoreResult r;
    const FerrylinkValues& page = s.pages.fl;
    if (!s.FlConfigRead || page.currentMode == 2 || !page.server.known)
        return r;
    std::string text = ServerTextToWrite(page.server, s.FlByName);
    uint8_t mode = 1;
    // Mode choice: if the entry is unchanged, the mode read goes back. If the trimmed text is
    // empty, for example "   ", mode 0 is sent with an empty text. Any other text is sent with
    // mode 1.
    if (ServerFieldAsLoaded(page.server, s.FlByName))
        mode = page.currentMode;  // untouched: back as read
    else if (TrimBlanks(text).empty())
        mode = 0, text.clear();
    Report(ctx, Setwright::tr("Writing the Ferrylink settings..."));
    FerrylinkGroup fl;
    fl.mode = mode;
    fl.server = text;
    r.rc = WriteFerrylink(com, fl);
    // A single write is made, so a failure leaves writes at 0 and the step is never reported as
    // partly written.
    if (r.rc != 0) {
        messages->push_back(InfoBox(Setwright::tr("Failed to set Ferrylink Settings...")));
        return r;
    }
    r.writes = 1;
    return r;
}

int32_t LoadHlSettings(ICCvComIf* com, const SettingsContext& ctx, HarborlineValues* page,
                       bool* hlByName, bool* proxyByName)
{
    LoadHlText(com, ctx, "HLDomainToken", &page->token, ctx.options.sHlToken);
    LoadHlText(com, ctx, "HLClientID", &page->clientId);
    LoadHlText(com, ctx, "HLWebProxyAccount", &page->proxyAccount);
    LoadHlText(com, ctx, "HLWebProxyPassword", &page->proxyPassword);

    ParmValue v;
    // std::get on the string alternative is reached only when rc is 0; these entries are read as
    // text.
    int32_t rc = ReadParm(com, ctx, "HLWebProxyAddr", &v, true);
    FillServerField(&page->proxy, rc == 0 ? std::get<std::string>(v) : std::string(), rc == 0,
                    false, proxyByName);

    rc = ReadParm(com, ctx, "HLServerAddr", &v, true);
    const std::string& preset = ctx.options.sHlServer;
    std::string text = rc == 0 ? std::get<std::string>(v) : std::string();
    // The server preset is used only when the read succeeded; after a failed read the field stays
    // unknown and HlAvailable becomes false.
    const bool usePreset = rc == 0 && !preset.empty();
    if (usePreset)
        text = preset;
    FillServerField(&page->server, text, rc == 0, usePreset, hlByName);
    return rc;
}

StoreResult StoreHlSettings(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx,
                            std::vector<WizMessage>* messages)
{
    StoreResult r;
    if (!s.HlAvailable)
        return r;
    const HarborlineValues& page = s.pages.hl;
    struct Write {
        const char* name;
        bool known;
        std::string text;
    };
    // The writes follow the order of the reads, and each carries the known flag its own read set.
    const Write writes[] = {
        {"HLDomainToken", page.token.known, page.token.text},
        {"HLClientID", page.clientId.known, page.clientId.text},
        {"HLWebProxyAccount", page.proxyAccount.known, page.proxyAccount.text},
        {"HLWebProxyPassword", page.proxyPassword.known, page.proxyPassword.text},
        {"HLWebProxyAddr", page.proxy.known, ServerTextToWrite(page.proxy, s.ProxyByName)},
        {"HLServerAddr", page.server.known, ServerTextToWrite(page.server, s.HlByName)},
    };
    // Fields whose read failed are skipped. For example, if the token and client ID are written
    // and the proxy-account write fails, the result is writes 2 and failedItem
    // "HLWebProxyAccount", which RunSteps reports as partly written.
    for (const Write& w : writes) {
        if (!w.known)
            continue;
        r.rc = WriteParm(com, ctx, w.name, w.text, true);
        if (r.rc != 0) {
            r.failedItem = w.name;
            messages->push_back(InfoBox(Setwright::tr("Failed to set Harborline Settings...")));
            return r;
        }
        ++r.writes;
    }
    return r;
}

FlFrame FlFrameControls(const WizardState& s)
{
    // The server field is enabled only when the configuration was read and its text is complete.
    return {s.FlConfigRead, s.FlConfigRead && s.pages.fl.server.known};
}

HlFrame HlFrameControls(const WizardState& s)
{
    // Each field needs both the frame to be available and its own successful read.
    const HarborlineValues& p = s.pages.hl;
    const bool on = s.HlAvailable;
    HlFrame f;
    f.frame = on;
    f.server = on && p.server.known;
    f.token = on && p.token.known;
    f.clientId = on && p.clientId.known;
    f.proxy = on && p.proxy.known;
    f.proxyAccount = on && p.proxyAccount.known;
    f.proxyPassword = on && p.proxyPassword.known;
    return f;
}

AddressEntryView ShowFlAddressAs(WizardState& s, bool byName)
{
    // The flag is stored in the state because the store passes it to ServerTextToWrite when
    // choosing the text to send.
    s.FlByName = byName;
    return EntryView(byName, Setwright::tr("Ferrylink Server Hostname:"),
                     Setwright::tr("Ferrylink Server IP address:"));
}

AddressEntryView ShowHlAddressAs(WizardState& s, bool byName)
{
    s.HlByName = byName;
    return EntryView(byName, Setwright::tr("Harborline Hostname:"),
                     Setwright::tr("Harborline IP address:"));
}

AddressEntryView ShowProxyAddressAs(WizardState& s, bool byName)
{
    s.ProxyByName = byName;
    return EntryView(byName, Setwright::tr("Web-Proxy Hostname:"),
                     Setwright::tr("Web-Proxy IP address:"));
}

AddressEntryView ToggleAddressEntry(WizardState& s, AddressEntry which)
{
    // The WebProxy case, and any value that is neither Ferrylink nor Harborline, falls out of the
    // switch and toggles the proxy entry.
    switch (which) {
    case AddressEntry::Ferrylink:
        return ShowFlAddressAs(s, !s.FlByName);
    case AddressEntry::Harborline:
        return ShowHlAddressAs(s, !s.HlByName);
    case AddressEntry::WebProxy:
        break;
    }
    return ShowProxyAddressAs(s, !s.ProxyByName);
}
