// The product table, the list line and the named parameter catalogue.
#include "param_catalog.h"
#include "product_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// row is ProductDisplayName's return value, and kind is what it writes through its third argument.
struct ProductCase {
    const char* name;
    const char* display;  // "" = not listed
    int32_t kind;
    int32_t row;
};

class ProductTable : public ::testing::TestWithParam<ProductCase> { };

TEST_P(ProductTable, DisplayTextKindAndRow)
{
    const ProductCase& c = GetParam();
    // "stale" and -1 prove the function writes both outputs even for a product that is not listed,
    // where it sets "" and 0.
    std::string display = "stale";
    int32_t kind = -1;
    EXPECT_EQ(ProductDisplayName(c.name, &display, &kind), c.row);
    EXPECT_EQ(display, c.display);
    EXPECT_EQ(kind, c.kind);
}

// Listed names are padded to 22 characters, and some are first cut shorter. "Fieldbeacon 3G
// Industrial" is cut to 16, then padded to 22. "Harborline Edge 300 Extended" is cut to 20 and
// then to 18, and short Harborline names are padded only to 18. For ZQ rows the display starts at
// the first "zq" in any case. An unmatched or empty name gives row 10 with "" and kind 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProductTable,
    ::testing::Values(
        // Excluded models lose against every later row.
        ProductCase{"Corvane S200", "", 0, 1}, ProductCase{"mossrail s10", "", 0, 1},
        ProductCase{"Carewell S5", "", 0, 1}, ProductCase{"Fieldbeacon S1", "", 0, 1},
        ProductCase{"Fieldbeacon PC Card", "", 0, 1},
        // 5LW keeps 22 characters; plain Fieldbeacon is cut to 16.
        ProductCase{"Fieldbeacon 5LW-2 Outdoor", "Fieldbeacon 5LW-2 Outd", 4, 2},
        ProductCase{"QX240-LTE Gateway", "QX240-LTE Gat         ", 4, 3},
        ProductCase{"Fieldbeacon 3G Industrial", "Fieldbeacon 3G I      ", 4, 4},
        // Harborline: cut to 20, then to the 18 of its width.
        ProductCase{"Harborline Edge 300 Extended", "Harborline Edge 30", 5, 5},
        ProductCase{"Harborline", "Harborline        ", 5, 5},
        ProductCase{"Corvane 5x", "Corvane 5x            ", 0, 6},
        ProductCase{"Mossrail 2200 Industrial", "Mossrail 2200         ", 0, 6},
        ProductCase{"VEL7K-4G Router", "VEL7K-4G Router       ", 2, 7},
        ProductCase{"vel7k", "vel7k                 ", 2, 7},
        ProductCase{"VEL2 Router", "VEL2 Router           ", 0, 8},
        // ZQ: from its first "ZQ" on (found case-insensitively).
        ProductCase{"Xyz ZQ-12", "ZQ-12                 ", 0, 9},
        ProductCase{"abc zq-7 and ZQ", "zq-7 and ZQ           ", 0, 9},
        ProductCase{"Acme Widget 9", "", 0, 10}, ProductCase{"", "", 0, 10}));

TEST(FixWidth, CutsThenPadsOrCuts)
{
    // FixWidth first cuts to the third argument, then pads with spaces or cuts to the second. For
    // ("abcdef", 10, 3) the cut to 3 gives "abc", which is padded to 10. For ("abc", 0, 3) the
    // text keeps 3 characters and is then cut to 0.
    EXPECT_EQ(FixWidth("abcdef", 4, 10), "abcd");
    EXPECT_EQ(FixWidth("abcdef", 10, 3), "abc       ");
    EXPECT_EQ(FixWidth("", 2, 0), "  ");
    EXPECT_EQ(FixWidth("abc", 0, 3), "");
}

TEST(ListRecordText, ReadsOnlyTheFirst22BytesAndSkipsZeros)
{
    uint8_t rec[100] = {};
    // Zero bytes inside the first 22 are dropped, not treated as an end, so the 12 bytes give
    // "CorvaneS200".
    std::memcpy(rec, "Corvane\0S200", 12);  // a zero inside is skipped, not an end
    EXPECT_EQ(ListRecordText(rec), "CorvaneS200");

    std::memset(rec, 'x', sizeof rec);
    // With every byte 'x', only indices 0 to 21 are read; index 21 is set to 'Z' to show the last
    // byte taken.
    rec[21] = 'Z';
    EXPECT_EQ(ListRecordText(rec), std::string(21, 'x') + "Z");
}

TEST(ListLine, ColumnsArePositional)
{
    const uint8_t mac[6] = {0x02, 0x43, 0x56, 0x00, 0x0a, 0xff};
    // The columns are the upper-case MAC and a space, then the product padded to 22, the device
    // name padded to 42 ("Office" plus 36 spaces), and the firmware padded to 16, followed by "
    // (kind)". Tabs separate the columns.
    const std::string line = ListLine(mac, "Corvane 5x", "4.3.4120", "Office");
    EXPECT_EQ(line,
              "02:43:56:00:0A:FF \tCorvane 5x            \tOffice" + std::string(36, ' ') +
                  "\t4.3.4120         (0)");
    // The wizard reads MAC, product and firmware back by position.
    EXPECT_EQ(line.substr(0, 17), "02:43:56:00:0A:FF");
    EXPECT_EQ(line.substr(line.size() - 20), "4.3.4120         (0)");
}

TEST(ListLine, UnnamedDeviceLongFirmwareAndHarborlineWidth)
{
    const uint8_t mac[6] = {1, 2, 3, 4, 5, 6};
    // A blank device name shows as "[Unnamed Device]". Firmware over 16 characters is cut to 16,
    // and the Harborline column is 18 wide with kind 5.
    const std::string line = ListLine(mac, "Harborline Edge 300", "123456789012345678", "   ");
    EXPECT_EQ(line,
              "01:02:03:04:05:06 \tHarborline Edge 30\t[Unnamed Device]       \t"
              "1234567890123456 (5)");
    // A device name is cut to 20 and padded to 42.
    const std::string named = ListLine(mac, "VEL7K", "1", "A very long device name indeed");
    // A device name is cut to 20 characters, then padded with 22 spaces to fill the 42.
    EXPECT_NE(named.find("\tA very long device n" + std::string(22, ' ') + "\t"),
              std::string::npos);
}

TEST(ListLine, NotListedProductsGiveNoLine)
{
    const uint8_t mac[6] = {};
    // A product in the excluded row or in no row produces an empty line, which callers can skip.
    EXPECT_EQ(ListLine(mac, "Corvane S200", "1", "x"), "");
    EXPECT_EQ(ListLine(mac, "Acme", "1", "x"), "");
}

TEST(ListLineNotice, LooksAtProductAndStartOfDeviceColumn)
{
    const uint8_t mac[6] = {};
    // The notices are recognised only in exact case: "already configured" in lower case gives
    // LIST_NOTICE_NONE.
    EXPECT_EQ(ListLineNotice(ListLine(mac, "VEL7K", "1", "reboot to access")),
              LIST_NOTICE_REBOOT_TO_ACCESS);
    EXPECT_EQ(ListLineNotice(ListLine(mac, "VEL7K", "1", "Already configured")),
              LIST_NOTICE_ALREADY_CONFIGURED);
    // Exact case, and past the 45 characters it is not seen.
    EXPECT_EQ(ListLineNotice(ListLine(mac, "VEL7K", "1", "already configured")), LIST_NOTICE_NONE);
    EXPECT_EQ(
        ListLineNotice(ListLine(mac, "VEL7K", "1", "xxxxxxxxxxxxxxxxxxxxxxxreboot to access")),
        LIST_NOTICE_NONE);
}

TEST(ParamCatalog, CountsAndUniqueNames)
{
    uint32_t n = 0;
    const NamedParam* all = ParamList(&n);
    uint32_t readable = 0, writable = 0;
    std::set<std::string> names;
    // Every entry counts as readable, so readable equals n. With 34 entries and 33 writable,
    // WAN_Mode is the only read-only one.
    for (uint32_t i = 0; i < n; ++i) {
        ++readable;
        writable += all[i].writable ? 1 : 0;
        names.insert(all[i].name);
        // String parameters must read as TYPE_OCTET_STRING with FORM_TEXT, and no other kind may
        // use FORM_TEXT.
        if (all[i].kind == PARAM_STRING) {
            EXPECT_EQ(all[i].readType, TYPE_OCTET_STRING) << all[i].name;
            EXPECT_EQ(all[i].form, FORM_TEXT) << all[i].name;
        } else {
            EXPECT_NE(all[i].form, FORM_TEXT) << all[i].name;
        }
    }
    EXPECT_EQ(readable, 34u);
    EXPECT_EQ(writable, 33u);
    // Equal sizes mean no name appears twice, so ParamFind has one entry for each name.
    EXPECT_EQ(names.size(), n);
    ASSERT_NE(ParamFind("WAN_Mode"), nullptr);
    EXPECT_FALSE(ParamFind("WAN_Mode")->writable);
}

struct ParamCase {
    const char* name;
    uint16_t subject, item;
    ParamKind kind;
    uint8_t readType, writeType;
    ParamForm form;
};

class ParamEntries : public ::testing::TestWithParam<ParamCase> { };

TEST_P(ParamEntries, IdsKindAndTypes)
{
    const ParamCase& c = GetParam();
    const NamedParam* p = ParamFind(c.name);
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->subject, c.subject);
    EXPECT_EQ(p->item, c.item);
    EXPECT_EQ(p->kind, c.kind);
    // Types are checked only for integer parameters, and the write type only when the entry is
    // writable. This is why WAN_Mode's writeType of 0 is never compared.
    if (c.kind == PARAM_INTEGER) {
        EXPECT_EQ(p->readType, c.readType);
        if (p->writable) {
            EXPECT_EQ(p->writeType, c.writeType);
        }
    }
    EXPECT_EQ(p->form, c.form);
}

// The irregular entries, and one of each kind and form.
INSTANTIATE_TEST_SUITE_P(
    Irregular, ParamEntries,
    ::testing::Values(ParamCase{"WAN2APN", 0x9A00, 0x9218, PARAM_STRING, 4, 4, FORM_TEXT},
                      ParamCase{"WAN2UserName", 0x9200, 0x9220, PARAM_STRING, 4, 4, FORM_TEXT},
                      ParamCase{"WAN2PW", 0x9200, 0x9230, PARAM_STRING, 4, 4, FORM_TEXT},
                      ParamCase{"LAN2IPGW", 0x0A60, 0x0A60, PARAM_INTEGER, 64, 64, FORM_ADDRESS},
                      ParamCase{"HLServerPort", 0x0200, 0x02E2, PARAM_INTEGER, 0, 64, FORM_PORT},
                      ParamCase{"WAN2Mode", 0x9A00, 0x9A70, PARAM_INTEGER, 64, 64, FORM_NUMBER},
                      ParamCase{"LAN2Mode", 0x0A60, 0x0A02, PARAM_INTEGER, 1, 1, FORM_FLAG},
                      ParamCase{"DHCPonLAN", 0x8400, 0x8410, PARAM_INTEGER, 10, 10, FORM_NUMBER},
                      ParamCase{"HLHeartBeat", 0x0200, 0x02E3, PARAM_INTEGER, 2, 2, FORM_NUMBER},
                      ParamCase{"MasterDNSIP", 0x8300, 0x8350, PARAM_INTEGER, 64, 64, FORM_ADDRESS},
                      ParamCase{"SecondaryDNSIP", 0x8300, 0x8330, PARAM_INTEGER, 64, 64,
                                FORM_ADDRESS},
                      ParamCase{"DNSProxy", 0x8300, 0x8310, PARAM_INTEGER, 1, 1, FORM_FLAG},
                      ParamCase{"WAN_Mode", 0x8A00, 0x8A70, PARAM_INTEGER, 10, 0, FORM_NUMBER},
                      ParamCase{"DeviceName", 0x0200, 0x02B0, PARAM_STRING, 4, 4, FORM_TEXT},
                      ParamCase{"HLClientNatAddr", 0x0200, 0x02E8, PARAM_STRING, 4, 4, FORM_TEXT}));

TEST(ParamCatalog, NamesAreCaseSensitive)
{
    // The lookup is exact: a case difference, a trailing blank or an empty name finds nothing.
    EXPECT_EQ(ParamFind("lan2ip"), nullptr);
    EXPECT_EQ(ParamFind("LAN2IP "), nullptr);
    EXPECT_EQ(ParamFind(""), nullptr);
}

TEST(ParamCatalog, IdsCrossTheInterfaceAsSigned16Bit)
{
    // Ids pass as signed 16-bit: 0x8300 = 33536 becomes 33536 − 65536 = -32000, 0x9AC1 = 39617
    // becomes -25919, and 0x0A60 is below 0x8000 and unchanged.
    EXPECT_EQ(ParamIdArg(0x8300), -32000);
    EXPECT_EQ(ParamIdArg(0x9AC1), -25919);
    EXPECT_EQ(ParamIdArg(0x0A60), 0x0A60);
}

TEST(ValueTypes, ParseByCodeOrName)
{
    // ParseValueType accepts a code in decimal or hex, where a leading zero is still decimal
    // ("010" → 10), or a name in the spellings listed. Codes with no type (3, 0), out-of-byte
    // values, signs and a trailing blank are refused.
    struct {
        const char* text;
        bool ok;
        uint8_t type;
    } cases[] = {
        {"64", true, 64},         {"0x40", true, 64},   {"IpAddress", true, 64},
        {"ip", true, 64},         {"string", true, 4},  {"OCTET STRING", true, 4},
        {"octetstring", true, 4}, {"Boolean", true, 1}, {"enum", true, 10},
        {"80", true, 80},         {"app16", true, 80},  {"timeticks", true, 67},
        {"3", false, 0},          {"0", false, 0},      {"010", true, 10},
        {"x", false, 0},          {"", false, 0},       {"0x", false, 0},
        {"-1", false, 0},         {"256", false, 0},    {"64 ", false, 0},
    };
    for (const auto& c : cases) {
        // 0xEE is a marker value; t is checked only when parsing succeeded.
        uint8_t t = 0xEE;
        EXPECT_EQ(ParseValueType(c.text, &t), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(t, c.type) << c.text;
        }
    }
    EXPECT_STREQ(ValueTypeName(64), "IpAddress");
    // A code with no known type has no name, and ValueTypeName returns nullptr.
    EXPECT_EQ(ValueTypeName(3), nullptr);
}

}  // namespace
