// Reading the settings once per login; see prepare.h.
#include "logic/prepare.h"

#include "logic/advanced_settings.h"
#include "logic/network_pages.h"
#include "logic/remote_pages.h"

// Every plan starts with WAN and ends with the device name, and Ferrylink precedes Harborline.
// Kind Harborline has no LAN read, so its preparation can never end with backToPage1; the default
// branch covers Standard and any kind not listed.
std::vector<PrepareRead> PreparePlan(ProductKind productKind)
{
    using R = PrepareRead;
    switch (productKind) {
    case ProductKind::Vel7k:
    case ProductKind::Fieldbeacon:
        return {R::Wan, R::Wan2, R::Ferrylink, R::Harborline, R::Lan, R::DeviceName};
    case ProductKind::Harborline:
        return {R::Wan, R::Ferrylink, R::Harborline, R::DeviceName};
    default:
        return {R::Wan, R::Ferrylink, R::Harborline, R::Lan, R::DeviceName};
    }
}

PreparedPages PrepareConfigPages(ICCvComIf* com, const WizardState& s, const SettingsContext& ctx)
{
    // The reads fill a copy of the pages, so the window's state stays untouched until
    // ApplyPreparedPages takes the result on the window's own thread.
    PreparedPages p;
    p.pages = s.pages;
    // Flags a read does not reach stay as they were, except those the reads
    // decide afresh.
    static_cast<ReadBackFlags&>(p) = s;
    // These three start false so that only the Ferrylink and Harborline reads of this run can set
    // them; every plan holds both reads.
    p.FlRejected = p.FlConfigRead = p.HlAvailable = false;
    for (PrepareRead read : PreparePlan(s.productKind)) {
        switch (read) {
        case PrepareRead::Wan:
            (void)LoadWanSettings(com, s, ctx, &p.pages.wan, &p.messages);
            break;
        case PrepareRead::Wan2:
            LoadWan2Settings(com, ctx, &p.pages.wan2);
            break;
        case PrepareRead::Ferrylink: {
            const int32_t rc = LoadFlSettings(com, ctx, &p.pages.fl, &p.FlByName);
            const FlAvailability a = DecideFlAvailability(rc, p.pages.fl, s.productKind);
            p.FlRejected = a.rejected;
            p.FlConfigRead = a.configRead;
            p.pages.fl.status = a.status;
            // The DHCP-on-LAN list gets its third entry only when the Ferrylink configuration was
            // read and usable.
            FillDhcpOnLanList(com, ctx, a.dhcpThreeEntries, &p.pages.advanced.dhcpOnLan);
            break;
        }
        case PrepareRead::Harborline:
            p.HlAvailable = LoadHlSettings(com, ctx, &p.pages.hl, &p.HlByName, &p.ProxyByName) == 0;
            break;
        case PrepareRead::Lan:
            // A failed LAN read returns at once, skipping the device name; the pages read so far
            // still travel in p, and ApplyPreparedPages keeps bLoadPages set.
            if (LoadLanAddress(com, ctx, &p.pages.lan, &p.messages) != 0) {
                p.backToPage1 = true;
                return p;
            }
            // The flags copy of the LAN address and mask is updated only after a successful read.
            p.LanIpAddr = p.pages.lan.addr;
            p.LanIpMask = p.pages.lan.mask;
            break;
        case PrepareRead::DeviceName:
            (void)LoadDeviceName(com, ctx, &p.pages.lan, &p.messages);
            break;
        }
    }
    return p;
}

void ApplyPreparedPages(WizardState& s, PreparedPages prepared)
{
    s.pages = std::move(prepared.pages);
    static_cast<ReadBackFlags&>(s) = prepared;
    // bLoadPages stays set after a LAN failure, so the next showing of page 3 or 4 runs the whole
    // plan again.
    if (!prepared.backToPage1)
        s.bLoadPages = false;
}
