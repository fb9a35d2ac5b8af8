// Product naming: how an appliance found by discovery is shown in the list
// of appliances, and which appliances are not offered for configuration.
//
// The product name decides everything: the first row of the product table
// whose pattern occurs in the upper-case name gives the display text (cut
// and padded to a fixed width) and the product kind (0, 2, 4 or 5), which
// picks the page and store sequences. Row 1 (excluded "S" and "PC" models)
// and row 10 (no pattern matches) give an empty display text: such
// appliances are not listed. Names are judged by their first 22 bytes, the
// part of a discovery record that the list reads.
//
// The list line is the only record of a listed appliance: the MAC, product
// and firmware columns are read back from it by position, so its layout
// (blanks and TABs included) is fixed here, in one place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The product kind a table row gives; it picks the wizard's page and save
// sequences. The value is the digit the list line's firmware column ends in.
enum class ProductKind : int32_t {
    Standard = 0,     // Corvane, Mossrail, Carewell, "VEL" and "ZQ" models
    Vel7k = 2,        // "VEL7K" models: a second uplink
    Fieldbeacon = 4,  // Fieldbeacon models: a second uplink, no Ferrylink page
    Harborline = 5,   // Harborline appliances: no LAN page
};

// Rows of the product table that are not listed.
inline constexpr int32_t kProductRowExcluded = 1;
inline constexpr int32_t kProductRowUnknown = 10;

// Bytes of a discovery record (product, firmware, device name) that the
// list reads.
inline constexpr size_t kListRecordBytes = 22;

// Display text and product kind of a product name. Returns the table row
// that decided (1..10); display is empty and kind 0 for rows 1 and 10.
int32_t ProductDisplayName(std::string_view productName, std::string* display, int32_t* kind);

// Keeps the first maxLength characters of text, then pads with blanks or
// cuts to exactly width characters.
std::string FixWidth(std::string_view text, size_t width, size_t maxLength);

// The text of a 100-byte discovery record as the list sees it: its first
// 22 bytes with every zero byte left out.
std::string ListRecordText(const uint8_t* record);

// The list line of one appliance:
//   MAC (FormatMac) " " TAB product(22, Harborline 18) TAB device(42) TAB firmware(20)
// where the firmware column ends in " (" kind ")". Texts are taken whole;
// pass ListRecordText() of the records to get the list's own view.
// A device without a name shows `unnamed` (the wizard's in its language).
// Returns an empty line when the product is not listed.
std::string ListLine(const uint8_t mac[6], std::string_view product, std::string_view firmware,
                     std::string_view device, std::string_view unnamed = "[Unnamed Device]");

// Why a listed line cannot be configured: the wizard refuses lines whose
// product column (with the start of the device column) says so.
enum ListNotice : int32_t {
    LIST_NOTICE_NONE = 0,
    LIST_NOTICE_REBOOT_TO_ACCESS = 1,    // "reboot to access": security notice
    LIST_NOTICE_ALREADY_CONFIGURED = 2,  // "Already configured": access blocked
};
ListNotice ListLineNotice(std::string_view line);
