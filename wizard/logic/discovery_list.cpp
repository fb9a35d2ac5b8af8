// Page 1 without device calls: list lines and the choice of a line; see
// discovery.h.
#include "logic/discovery.h"

#include "logic/tr.h"

#include "address_text.h"
#include "logic/navigation.h"
#include "logic/text.h"

#include "product_table.h"
#include <algorithm>
#include <utility>

namespace {

// Columns of a list line (0-based): the MAC's six bytes, the product column
// with the start of the device column, the product column alone, and the
// firmware column at the end.
constexpr size_t kMacChars = 17;
constexpr size_t kProductAt = 19;
constexpr size_t kProductChars = 20;
constexpr size_t kFirmwareChars = 20;

// A column that is not hex reads as 0, as the list line's reader always did.
int HexDigit(char c) { return std::max(HexDigitValue(c), 0); }

std::string_view Cut(std::string_view line, size_t at, size_t n)
{
    return at < line.size() ? line.substr(at, n) : std::string_view{};
}

}  // namespace

std::string ShownText(std::string_view applianceText)
{
    std::string shown(applianceText);
    for (char& c : shown) {
        const auto b = uint8_t(c);
        if ((b >= 0x01 && b <= 0x1F) || (b >= 0x7F && b <= 0x9F))
            c = kControlPlaceholder;
    }
    return shown;
}

std::string DeviceListLine(const uint8_t mac[6], const uint8_t* productRecord,
                           const uint8_t* firmwareRecord, const uint8_t* deviceRecord)
{
    return ListLine(mac, ShownText(ListRecordText(productRecord)),
                    ShownText(ListRecordText(firmwareRecord)),
                    ShownText(ListRecordText(deviceRecord)), Setwright::tr("[Unnamed Device]"));
}

std::string SelectedApplianceText(std::string_view line)
{
    return std::string(TrimBlanks(line.substr(0, kMacChars)));
}

ApplianceChoice ChooseAppliance(WizardState& s, std::string_view line)
{
    ApplianceChoice choice;
    if (line.empty()) {
        choice.message = InfoBox(Setwright::tr("Select a Device to configure"));
        return choice;
    }
    switch (ListLineNotice(line)) {
    case LIST_NOTICE_REBOOT_TO_ACCESS:
        choice.verdict = ChoiceVerdict::RebootToAccess;
        return choice;
    case LIST_NOTICE_ALREADY_CONFIGURED:
        choice.verdict = ChoiceVerdict::AlreadyConfigured;
        choice.message = InfoBox(
            Setwright::tr("This appliance has blocked access because it is already configured"));
        return choice;
    default:
        break;
    }

    // Nothing of the appliance chosen before may survive into this one.
    WizardState fresh;  // swapped in: GCC 12 misreads `s = WizardState{}` as uninitialised
    std::swap(s, fresh);
    (void)ShowStepState(s, kPageSelect, false);

    const size_t fwAt = line.size() > kFirmwareChars ? line.size() - kFirmwareChars : 0;
    s.sFirmware = std::string(TrimBlanks(line.substr(fwAt)));
    s.sProduct = std::string(TrimBlanks(Cut(line, kProductAt, kProductChars)));
    SetProductKind(s);
    for (size_t i = 0; i < 6; ++i) {
        const std::string_view hex = Cut(line, 3 * i, 2);
        s.abSelectedMac[i] =
            uint8_t(hex.size() == 2 ? HexDigit(hex[0]) * 16 + HexDigit(hex[1]) : 0);
    }
    choice.verdict = ChoiceVerdict::Chosen;
    return choice;
}

void SetProductKind(WizardState& s)
{
    const std::string_view fw = s.sFirmware;
    s.productKind = ProductKind::Standard;
    if (fw.size() >= 3) {
        const std::string_view end = fw.substr(fw.size() - 3);
        if (end[0] == '(' && end[1] >= '1' && end[1] <= '5' && end[2] == ')')
            s.productKind = ProductKind(end[1] - '0');
    }
    s.sProduct = "Appliance";
}

WizMessage SelectFailedMessage(std::string_view line)
{
    return InfoBox(Setwright::tr("Failed to select device: %1", line));
}
