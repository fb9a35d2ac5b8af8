// Discovery; see discovery.h.
#include "discovery.h"

#include "address_text.h"
#include "cvclient/results.h"
#include "product_table.h"
#include "values.h"

#include <algorithm>
#include <cstring>

namespace {

// Each product, firmware and device record is 100 bytes, and each MAC is 6.
constexpr size_t kRecord = 100;

// Only the space character is removed, not tabs. "  ab " becomes "ab".
std::string Trim(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return s.substr(i);
}

}  // namespace

std::vector<FoundAppliance> FoundFromTables(int32_t count, const uint8_t* macs,
                                            const uint8_t* products, const uint8_t* firmwares,
                                            const uint8_t* devices)
{
    std::vector<FoundAppliance> out;
    for (int32_t i = 0; i < count; ++i) {
        FoundAppliance a;
        // The offsets are computed in size_t, so i * 6 and i * 100 cannot overflow int32_t.
        std::memcpy(a.mac, macs + 6 * size_t(i), 6);
        a.macText = FormatMac(a.mac);
        const uint8_t* p = products + kRecord * size_t(i);
        const uint8_t* f = firmwares + kRecord * size_t(i);
        const uint8_t* d = devices + kRecord * size_t(i);
        // The stored texts come from the whole records, while the verdict below reads only
        // ListRecordText of each record.
        a.product = TextFromBytes(p, kRecord);
        a.firmware = TextFromBytes(f, kRecord);
        a.device = TextFromBytes(d, kRecord);

        // The verdict is the wizard's, from the part of the records it reads.
        std::string display;
        const int32_t row = ProductDisplayName(ListRecordText(p), &display, &a.kind);
        a.display = Trim(display);
        // listed looks at the untrimmed name, so a name made only of spaces is listed yet
        // displayed as empty.
        a.listed = !display.empty();
        // Excluded and unknown rows are decided by the table alone. Only known rows have their
        // list line checked for a notice.
        if (row == kProductRowExcluded) {
            a.skip = "excluded model";
        } else if (row == kProductRowUnknown) {
            a.skip = "unknown product";
        } else {
            const std::string line =
                ListLine(a.mac, ListRecordText(p), ListRecordText(f), ListRecordText(d));
            switch (ListLineNotice(line)) {
            case LIST_NOTICE_REBOOT_TO_ACCESS:
                a.skip = "reboot to access";
                break;
            case LIST_NOTICE_ALREADY_CONFIGURED:
                a.skip = "already configured";
                break;
            // Any other notice leaves skip empty, which means usable.
            default:
                break;
            }
        }
        out.push_back(std::move(a));
    }
    // The sort compares MAC texts as strings. Being stable, it keeps equal texts in table order.
    std::stable_sort(out.begin(), out.end(), [](const FoundAppliance& x, const FoundAppliance& y) {
        return x.macText < y.macText;
    });
    return out;
}

int32_t Discover(ICCvComIf* com, std::vector<FoundAppliance>* found)
{
    // The tables are sized for the most devices the call can report.
    const size_t n = size_t(kCvComMaxDevices);
    std::vector<uint8_t> macs(n * 6), products(n * kRecord), firmwares(n * kRecord),
        devices(n * kRecord);
    // count goes in as the capacity and comes back as the number found.
    int32_t count = kCvComMaxDevices;
    const int32_t rc = CallCvCom(com, &ICCvComIf::CvComGetDeviceListExt, &count, macs.data(),
                                 products.data(), firmwares.data(), devices.data());
    // A refused call leaves the count as it was; never trust one beyond the
    // tables either.
    if (rc == CV_SYNTAX_OR_SEMANTIC_ERROR || count < 0 || count > kCvComMaxDevices)
        count = 0;
    *found = FoundFromTables(count, macs.data(), products.data(), firmwares.data(), devices.data());
    // The call's code is returned even when count was forced to 0, so a refusal yields an empty
    // list with that code.
    return rc;
}
