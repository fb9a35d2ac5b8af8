// Page navigation; see navigation.h.
#include "logic/navigation.h"

#include "logic/tr.h"

#include "cvcomif.h"
#include "logic/text.h"

namespace {

bool IsKind(const WizardState& s, ProductKind a) { return s.productKind == a; }
// True when the product kind is either of two kinds.
bool IsKind(const WizardState& s, ProductKind a, ProductKind b)
{
    return s.productKind == a || s.productKind == b;
}

constexpr ProductKind kVel7k = ProductKind::Vel7k;
constexpr ProductKind kFieldbeacon = ProductKind::Fieldbeacon;
constexpr ProductKind kHarborline = ProductKind::Harborline;

// `label` is the index of the title label that shows `title` on that page.
void SetTitle(PageSetup* p, int label, std::string title)
{
    p->titleLabel = label;
    p->title = std::move(title);
}

// Stay is a default NavStep, used wherever the page must not change. Go moves to `page` with both
// flags false.
NavStep Stay() { return {}; }
NavStep Go(int page) { return {page, false, false}; }

}  // namespace

std::string NavCaptionText(NavCaption caption)
{
    switch (caption) {
    case NavCaption::Exit:
        return Setwright::tr("&Exit");
    case NavCaption::Back:
        return Setwright::tr("< &Back");
    case NavCaption::Next:
        return Setwright::tr("&Next >");
    case NavCaption::SaveReboot:
        return Setwright::tr("Save/Reboot");
    case NavCaption::Apply:
        return Setwright::tr("Apply");
    }
    // Reached only for a value outside the enum, which gives an empty caption.
    return {};
}

PageSetup ShowStepState(WizardState& s, int page, bool askNewPassword)
{
    PageSetup p;
    p.page = page;
    p.fromPage = s.iStep;
    // A rejected Ferrylink state (FlRejected) suppresses the new-password boxes, even when the
    // caller asks for them.
    p.askNewPassword = askNewPassword && !s.FlRejected;

    // Flags that belong to one page end when that page is left any other
    // way than the one they were set for.
    if (page != kPagePassword || p.fromPage != kPageLan)
        s.bSaveAfterPwChange = false;
    if (page != kPagePassword || p.fromPage != kPageFinish)
        s.bPasswordForFinish = false;
    if (page != kPageAdvanced && !(page == kPagePassword && p.fromPage == kPageAdvanced))
        s.bAdvanced = false;

    p.nextCaption = NavCaptionText(NavCaption::Next);
    // Where the button is disabled it still reads as Save/Reboot, never as
    // page 8's Apply.
    p.saveCaption = NavCaptionText(NavCaption::SaveReboot);
    // Per-page defaults: Save disabled and Next enabled, unless a case below changes them.
    s.bSaveEnabled = false;
    s.bNextEnabled = true;

    switch (page) {
    case kPageSelect:
        // Page 1 starts a new appliance: login flags reset, user "admin", and pages to be loaded
        // again on the next LAN or WAN page.
        s.login = LoginFlags{};
        s.bAdvanced = false;
        s.sUserName = "admin";
        s.bLoadPages = true;
        p.fillDeviceList = true;
        SetTitle(&p, 1, Setwright::tr("Select an Appliance to Configure"));
        break;
    case kPagePassword:
        SetTitle(&p, 2,
                 p.askNewPassword ? Setwright::tr("Enter Passwords")
                                  : Setwright::tr("Enter Password"));
        break;
    case kPageLan:
        s.bSaveEnabled = true;
        // The config pages are prepared only while bLoadPages is set. Page 1 sets it; it is not
        // cleared in this code.
        p.prepareConfigPages = s.bLoadPages;
        SetTitle(&p, 6, Setwright::tr("Enter %1 Parameters", s.LanIfName));
        break;
    case kPageWan:
        p.prepareConfigPages = s.bLoadPages;
        SetTitle(&p, 4, Setwright::tr("Enter %1 Parameters", s.WanIfName));
        break;
    case kPageFerrylink:
        SetTitle(&p, 11, Setwright::tr("Enter Ferrylink Parameter"));
        break;
    case kPageHarborline:
        SetTitle(&p, 14, HarborlinePageTexts(s.productKind).title);
        break;
    case kPageFinish:
        // On Finish, Next becomes Save/Reboot and the separate Save button is hidden.
        p.nextCaption = NavCaptionText(NavCaption::SaveReboot);
        p.saveVisible = false;
        SetTitle(&p, 3, Setwright::tr("Finish"));
        break;
    // The Advanced page ends the path: Next is disabled and Save reads Apply.
    case kPageAdvanced:
        s.bSaveEnabled = true;
        p.saveCaption = NavCaptionText(NavCaption::Apply);
        s.bNextEnabled = false;
        s.bAdvanced = true;
        SetTitle(&p, 12, Setwright::tr("Advanced Options"));
        break;
    case kPageReboot:
        s.bNextEnabled = false;
        SetTitle(&p, 5, Setwright::tr("The Appliance is now rebooting"));
        break;
    case kPageWan2:
        SetTitle(&p, 16, Setwright::tr("Enter %1 Parameters", s.Wan2IfName));
        break;
    default:
        break;
    }

    // SetNavButtons.
    s.iStep = page;
    p.backEnabled = page != kPageSelect;
    // The reboot page never enables Next, even if bNextEnabled were set.
    p.nextEnabled = page != kPageReboot && s.bNextEnabled;
    p.saveEnabled = s.bSaveEnabled;
    // The password page focuses its password box. Other pages focus Next when it is enabled, else
    // Back, so the reboot and Advanced pages focus Back.
    p.focus = page == kPagePassword ? PageFocus::PasswordBox
        : s.bNextEnabled            ? PageFocus::Next
                                    : PageFocus::Back;
    return p;
}

NavStep NextPage(WizardState& s, int from, int32_t workResult)
{
    switch (from) {
    case kPageSelect:
        s.bAdvanced = false;
        // workResult is DefaultLogin's rc: CV_COMMUNICATION_BROKEN stays on page 1, 99 asks for a
        // password, and 0 skips the password page.
        if (workResult == CV_COMMUNICATION_BROKEN)
            return Stay();  // no answer is no refusal: no password would help
        if (workResult != 0)
            return Go(kPagePassword);
        return Go(IsKind(s, kHarborline) ? kPageWan : kPageLan);
    case kPagePassword:
        // Priority after a password is entered: a Finish request, then a Harborline product (WAN,
        // even in advanced mode), then Advanced, then a pending save (reboot, with the step's last
        // flag set), and otherwise LAN.
        s.login.bPasswordEntered = true;
        if (s.bPasswordForFinish)
            return Go(kPageFinish);
        if (IsKind(s, kHarborline))
            return Go(kPageWan);
        if (s.bAdvanced)
            return Go(kPageAdvanced);
        if (s.bSaveAfterPwChange) {
            // Cleared before the move, so the pending save is used only once.
            s.bSaveAfterPwChange = false;
            return {kPageReboot, false, true};
        }
        return Go(kPageLan);
    case kPageLan:
        s.bAdvanced = false;
        return Go(kPageWan);
    case kPageWan:
        // Forward paths by kind: Vel7k goes WAN, WAN2, Ferrylink, Harborline. Fieldbeacon goes
        // WAN, WAN2, Harborline. Harborline goes WAN, Harborline. Other kinds go WAN, Ferrylink,
        // Harborline. Finish follows the Harborline page for every kind.
        if (IsKind(s, kVel7k, kFieldbeacon))
            return Go(kPageWan2);
        return Go(IsKind(s, kHarborline) ? kPageHarborline : kPageFerrylink);
    case kPageFerrylink:
        return Go(kPageHarborline);
    case kPageHarborline:
        return Go(kPageFinish);
    case kPageFinish:
        // Finish moves on only when its work returned 0; any failure keeps the page.
        return workResult == 0 ? Go(kPageReboot) : Stay();
    case kPageWan2:
        return Go(IsKind(s, kVel7k) ? kPageFerrylink : kPageHarborline);
    default:
        return Stay();
    }
}

NavStep BackPage(WizardState& s, int from)
{
    // Back mirrors those paths. Example: from the Harborline page, a Fieldbeacon returns to WAN2,
    // a Harborline product to WAN, and any other kind to Ferrylink.
    switch (from) {
    case kPagePassword:
        // Opened for a password change from page 3, 7 or 8: back there, its
        // edits kept (page 1 would search again and read everything anew).
        if (s.bAdvanced)
            return Go(kPageAdvanced);
        if (s.bSaveAfterPwChange)
            return Go(kPageLan);
        if (s.bPasswordForFinish)
            return Go(kPageFinish);
        return Go(kPageSelect);
    case kPageLan:
        // Back from LAN returns to page 1, which searches again and resets the login state.
        return Go(kPageSelect);
    case kPageWan:
        return Go(IsKind(s, kHarborline) ? kPageSelect : kPageLan);
    case kPageFerrylink:
        return Go(IsKind(s, kVel7k, kFieldbeacon) ? kPageWan2 : kPageWan);
    case kPageHarborline:
        if (IsKind(s, kHarborline))
            return Go(kPageWan);
        return Go(IsKind(s, kFieldbeacon) ? kPageWan2 : kPageFerrylink);
    case kPageFinish:
        return Go(kPageHarborline);
    case kPageAdvanced:
        return Go(kPageLan);
    case kPageReboot:
        return Go(kPageSelect);
    case kPageWan2:
        return Go(kPageWan);
    default:
        return Stay();
    }
}

NavStep SaveOnLanPage(WizardState& s, MsgAnswer answer)
{
    // The answer to AskDefaultPassword. Cancel stays. Yes opens the password page and marks the
    // pending save, so its Next goes to the reboot page. No, or None when nothing was asked, goes
    // straight to the reboot page.
    switch (answer) {
    case MsgAnswer::Cancel:
        return Stay();
    case MsgAnswer::Yes:
        s.bSaveAfterPwChange = true;
        return {kPagePassword, true, false};
    default:
        return {kPageReboot, false, true};
    }
}

namespace {

// One address group (four boxes from `first`) and when a button checks it.
struct AddressGroupRow {
    // The page whose Next, Save or other button runs this check.
    int page;
    AddressGroup group;
    IpBoxRule rule;
    // Decides from the state, the pressed button and the WAN mode box index whether this group is
    // checked.
    bool (*checked)(const WizardState& s, NavButton button, int wanModeIndex);
};

bool LanButtons(const WizardState&, NavButton b, int)
{
    return b == NavButton::Next || b == NavButton::Save || b == NavButton::AdvancedLink;
}
bool StaticWanNext(const WizardState&, NavButton b, int wanMode)
{
    // The WAN addresses are checked only on Next with WAN mode index 0.
    return b == NavButton::Next && wanMode == 0;
}
bool FerrylinkByAddress(const WizardState& s, NavButton b, int)
{
    // The Ferrylink server address is checked only when the Ferrylink config was read and the
    // server is given by address.
    return b == NavButton::Next && s.FlConfigRead && !s.FlByName;
}
bool HarborlineByAddress(const WizardState& s, NavButton b, int)
{
    return b == NavButton::Next && s.HlAvailable && !s.HlByName;
}
bool WebProxyByAddress(const WizardState& s, NavButton b, int)
{
    return b == NavButton::Next && s.HlAvailable && !s.ProxyByName;
}
bool AdvancedButtons(const WizardState&, NavButton b, int)
{
    return b == NavButton::Back || b == NavButton::Save;
}

// Every address group of every page, in the order a page checks them.
constexpr AddressGroupRow kAddressGroups[] = {
    {kPageLan, AddressGroup::LanAddress, IpBoxRule::EnabledMustBeValid, LanButtons},
    {kPageLan, AddressGroup::LanMask, IpBoxRule::EnabledMustBeValid, LanButtons},
    {kPageWan, AddressGroup::WanAddress, IpBoxRule::MustBeValid, StaticWanNext},
    {kPageWan, AddressGroup::WanMask, IpBoxRule::MustBeValid, StaticWanNext},
    {kPageWan, AddressGroup::WanGateway, IpBoxRule::MustBeValid, StaticWanNext},
    {kPageFerrylink, AddressGroup::FerrylinkServer, IpBoxRule::FilledMustBeValid,
     FerrylinkByAddress},
    {kPageHarborline, AddressGroup::HarborlineServer, IpBoxRule::FilledMustBeValid,
     HarborlineByAddress},
    {kPageHarborline, AddressGroup::WebProxy, IpBoxRule::FilledMustBeValid, WebProxyByAddress},
    {kPageAdvanced, AddressGroup::MasterDns, IpBoxRule::EnabledMustBeValid, AdvancedButtons},
    {kPageAdvanced, AddressGroup::PrimaryDns, IpBoxRule::EnabledMustBeValid, AdvancedButtons},
    {kPageAdvanced, AddressGroup::SecondaryDns, IpBoxRule::EnabledMustBeValid, AdvancedButtons},
};

}  // namespace

std::vector<AddressCheck> AddressChecksFor(const WizardState& s, int page, NavButton button,
                                           int wanModeIndex)
{
    // Rows are kept in table order. Example: WAN page, Next, mode index 0 gives WanAddress,
    // WanMask and WanGateway; mode index 1 gives no checks.
    std::vector<AddressCheck> checks;
    for (const AddressGroupRow& row : kAddressGroups)
        if (row.page == page && row.checked(s, button, wanModeIndex))
            checks.push_back({row.group, row.rule});
    return checks;
}

WizMessage InvalidIpMessage() { return InfoBox(Setwright::tr("Invalid IP address!")); }

WizMessage DnsChangedQuestion()
{
    // No icon and Yes/No buttons. The default button is the first one, Yes.
    WizMessage m;
    m.text = Setwright::tr("The settings have changed - Do you want save the changes ?");
    m.buttons = MsgButtons::YesNo;
    return m;
}

WizMessage DnsApplyFailedMessage()
{
    return InfoBox(Setwright::tr("Failed to set the DNS parametre!!"));
}

std::optional<WizMessage> CheckDeviceName(std::string_view deviceNameUtf8)
{
    // Only letters, digits, '-' and '.' pass. The first other character ends the scan, so only
    // that one is reported.
    for (size_t i = 0; i < deviceNameUtf8.size(); ++i) {
        const char c = deviceNameUtf8[i];
        if (c == '-' || c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
            (c >= 'a' && c <= 'z'))
            continue;
        if (c == ' ')
            return InfoBox(Setwright::tr(" <space> in Device Name is not allowed!"));
        std::string one;
        // An ASCII character is shown as it is. A non-ASCII lead byte is converted together with
        // the next byte. A sequence that is cut short, or that does not convert to Latin-1, gets
        // the not-Latin-1 message.
        if (uint8_t(c) < 0x80)
            one = std::string(1, c);
        else if (i + 1 >= deviceNameUtf8.size() || !Utf8ToLatin1(deviceNameUtf8.substr(i, 2), &one))
            return InfoBox(NotLatin1Text(Setwright::tr("The Device Name")));
        return InfoBox(Setwright::tr(" %1  in Device Name is not allowed!", one));
    }
    return std::nullopt;
}

std::optional<WizMessage> CheckSimPin(std::string_view pinUtf8)
{
    // The limit of 8 is measured by Utf8Length on the UTF-8 text.
    if (Utf8Length(pinUtf8) > 8)
        return InfoBox(Setwright::tr("SIM PIN Code value is too long (max 8 character) !"));
    return std::nullopt;
}

std::string LanHintText(const WizardState& s)
{
    return Setwright::tr("To set %1 parameters only, press [Save/Reboot]\r\r"
                         "To continue the Setwright press [Next >]",
                         s.LanIfName);
}

HarborlineTexts HarborlinePageTexts(ProductKind productKind)
{
    HarborlineTexts t;
    // For Harborline products the fields are optional and marked with '*', and the hints
    // explaining this are shown. Other kinds get plain labels and no hints.
    if (productKind == ProductKind::Harborline) {
        t.title = Setwright::tr("OPTIONAL: Your Service Provider's Harborline");
        t.lblHLAddress = Setwright::tr("Service Provider's HL Address*:");
        t.tokenCaption = Setwright::tr("Domain Token*:");
        t.Label13 = Setwright::tr("Name of your Harborline*:");
        t.lblHL2 = Setwright::tr("(Leave fields empty to disable remote service and support)");
        t.lblHL =
            Setwright::tr("* Contents for these fields are provided by your service provider.");
        t.hintsVisible = true;
    } else {
        t.title = Setwright::tr("Enter Harborline Parameters");
        t.lblHLAddress = Setwright::tr("Harborline Address:");
        t.tokenCaption = Setwright::tr("Domain Token:");
        t.Label13 = Setwright::tr("Appliance Name:");
    }
    return t;
}

bool ShowPreservePassword(const WizardState& s)
{
    // The tick box is shown only when the password in force came from the silent login with the
    // factory password, or was never established. A typed password or a master/MAC login hides it.
    return !s.login.bPasswordEntered && !s.login.bMasterOrMacLogin;
}

std::string FirmwareText(const WizardState& s)
{
    // The list line ends the firmware column with the product kind, "(5)":
    // a code of this program, not the appliance's firmware.
    std::string_view fw = TrimBlanks(s.sFirmware);
    // Any single digit passes here, not only 1 to 5. Example: " 2.1.4 (5) " trims to "2.1.4 (5)",
    // loses "(5)" and trims again to "2.1.4".
    if (fw.size() >= 3 && fw[fw.size() - 3] == '(' && fw.back() == ')' &&
        fw[fw.size() - 2] >= '0' && fw[fw.size() - 2] <= '9')
        fw = TrimBlanks(fw.substr(0, fw.size() - 3));
    return Setwright::tr("Firmware: %1", fw);
}

// The LAN address, turned into text by LongToIpText, with an https scheme.
std::string ApplianceWebAddress(int32_t lanIpAddr) { return "https://" + LongToIpText(lanIpAddr); }
