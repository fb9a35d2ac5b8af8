// The product table and the list line; see product_table.h.
#include "product_table.h"

#include "address_text.h"

#include <algorithm>

namespace {

// CUT_FROM_ZQ rows show the name from where their pattern was found onward. CUT_PLAIN rows show it
// from its start.
enum Cut { CUT_PLAIN, CUT_FROM_ZQ };

// One row of the product table. A listed row keeps maxLength characters of the name, then pads or
// cuts them to width. Unlisted rows return before either is used.
struct ProductRow {
    const char* patterns[5];  // any one of them, null-terminated list
    bool listed;
    Cut cut;
    size_t maxLength;
    size_t width;
    int32_t kind;
};

// Tested in order; the first row with a matching pattern decides.
const ProductRow kRows[] = {
    {{"CORVANE S", "MOSSRAIL S", "CAREWELL S", "FIELDBEACON S", "FIELDBEACON PC"},
     false,
     CUT_PLAIN,
     0,
     0,
     0},
    {{"FIELDBEACON 5LW"}, true, CUT_PLAIN, 22, 22, 4},
    {{"QX240-"}, true, CUT_PLAIN, 13, 22, 4},
    {{"FIELDBEACON"}, true, CUT_PLAIN, 16, 22, 4},
    {{"HARBORLINE"}, true, CUT_PLAIN, 20, 18, 5},
    {{"MOSSRAIL", "CAREWELL", "CORVANE"}, true, CUT_PLAIN, 14, 22, 0},
    {{"VEL7K"}, true, CUT_PLAIN, 18, 22, 2},
    {{"VEL"}, true, CUT_PLAIN, 18, 22, 0},
    {{"ZQ"}, true, CUT_FROM_ZQ, 20, 22, 0},
};

// Only ASCII letters change, so Latin-1 letters and other bytes stay as they are. The result has
// the input's length, so an offset found in it is valid in the input.
std::string Upper(std::string_view s)
{
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return u;
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

}  // namespace

// Rows are tried top-down, and patterns within a row left to right. So "FIELDBEACON S" (row 1)
// wins over "FIELDBEACON" (row 4), and "VEL7K" wins over "VEL". The row count starts at 1 and
// grows only past rows that failed, giving 10 when all nine fail.
int32_t ProductDisplayName(std::string_view productName, std::string* display, int32_t* kind)
{
    const std::string upper = Upper(productName);
    int32_t row = 1;
    for (const ProductRow& r : kRows) {
        for (const char* p : r.patterns) {
            if (!p)
                break;
            const size_t at = upper.find(p);
            if (at == std::string::npos)
                continue;
            *kind = r.kind;
            if (!r.listed) {
                display->clear();
                return row;
            }
            // The match offset comes from the upper-case copy but cuts the original name:
            // "ab-zq12" matches "ZQ" at 3 and shows "zq12" padded to 22.
            const std::string_view from =
                r.cut == CUT_FROM_ZQ ? productName.substr(at) : productName;
            *display = FixWidth(from, r.width, r.maxLength);
            return row;
        }
        ++row;
    }
    display->clear();
    *kind = 0;
    return kProductRowUnknown;
}

// "V1.2" with width 16 and maxLength 20 gives "V1.2" plus 12 blanks. Harborline's row (maxLength
// 20, width 18) keeps 20 characters, then cuts to 18.
std::string FixWidth(std::string_view text, size_t width, size_t maxLength)
{
    std::string s(text.substr(0, maxLength));
    s.resize(width, ' ');
    return s;
}

// The record must hold at least 22 bytes. Zero bytes anywhere in them are dropped, not only at the
// end, so A,B,0,C,D reads "ABCD".
std::string ListRecordText(const uint8_t* record)
{
    std::string s;
    for (size_t i = 0; i < kListRecordBytes; ++i)
        if (record[i] != 0)
            s.push_back(char(record[i]));
    return s;
}

std::string ListLine(const uint8_t mac[6], std::string_view product, std::string_view firmware,
                     std::string_view device, std::string_view unnamed)
{
    std::string display;
    int32_t kind = 0;
    ProductDisplayName(product, &display, &kind);
    if (display.empty())
        return {};

    const std::string suffix = " (" + std::to_string(kind) + ")";
    // Kind 4 gives " (4)", four characters, so the firmware is padded to 16 and the column stays
    // 20 wide.
    const size_t fwWidth = suffix.size() < 20 ? 20 - suffix.size() : 0;
    const std::string fw = FixWidth(firmware, fwWidth, 20) + suffix;

    std::string dev = FixWidth(device, 42, 20);
    // A device name made only of blanks counts as no name. Tabs are not trimmed.
    if (TrimBlanks(dev).empty())
        dev = FixWidth(unnamed, 23, 20);

    return FormatMac(mac) + " \t" + display + "\t" + dev + "\t" + fw;
}

// The product column starts at 19: FormatMac's 17 characters, then the blank and the TAB.
ListNotice ListLineNotice(std::string_view line)
{
    // 45 characters from the product column: product, TAB, start of device.
    const std::string_view product = line.size() > 19 ? line.substr(19, 45) : std::string_view{};
    if (product.find("reboot to access") != std::string_view::npos)
        return LIST_NOTICE_REBOOT_TO_ACCESS;
    if (product.find("Already configured") != std::string_view::npos)
        return LIST_NOTICE_ALREADY_CONFIGURED;
    return LIST_NOTICE_NONE;
}
