// The client catalogue against the simulator's item store, name by name.
//
// The two are written independently on purpose: a client mistake (a wrong
// id or type in the catalogue) then shows as an appliance refusing the
// request. This table states what each name must be, and both sides are
// checked against it, so neither can drift alone.
#include "catalog.h"
#include "param_catalog.h"
#include "sim_test_util.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct Expected {
    const char* name;
    uint16_t subject, item;
    uint8_t type;         // value type the appliance stores and answers with
    bool writableByName;  // the client offers to write it by name
    bool writable;        // the appliance accepts a write
};

// Types: 1 BOOLEAN, 4 OCTET STRING, 10 ENUMERATED, 2 INTEGER, 64 IpAddress.
const Expected kExpected[] = {
    {"DeviceName", 0x0200, 0x02B0, 4, true, true},
    {"HLServerAddr", 0x0200, 0x02E1, 4, true, true},
    {"HLServerPort", 0x0200, 0x02E2, 64, true, true},
    {"HLDomainToken", 0x0200, 0x02E7, 4, true, true},
    {"HLClientID", 0x0200, 0x02E5, 4, true, true},
    {"HLHeartBeat", 0x0200, 0x02E3, 2, true, true},
    {"HLWebProxyAddr", 0x0200, 0x02ED, 4, true, true},
    {"HLWebProxyAccount", 0x0200, 0x02EE, 4, true, true},
    {"HLWebProxyPassword", 0x0200, 0x02EF, 4, true, true},
    {"HLClientNatAddr", 0x0200, 0x02E8, 4, true, true},
    {"DHCPonLAN", 0x8400, 0x8410, 10, true, true},
    {"MasterDNSIP", 0x8300, 0x8350, 64, true, true},
    {"MasterDNSDomain", 0x8300, 0x8351, 4, true, true},
    {"MasterDNSSubnet", 0x8300, 0x8353, 4, true, true},
    {"PrimaryDNSIP", 0x8300, 0x8331, 64, true, true},
    {"SecondaryDNSIP", 0x8300, 0x8330, 64, true, true},
    {"DNSServerAccess", 0x8300, 0x8360, 10, true, true},
    {"DNSUseISPAssigned", 0x8300, 0x8320, 1, true, true},
    {"DNSProxy", 0x8300, 0x8310, 1, true, true},
    // Read-only by name, but the WAN write of the PC's operations sets it.
    {"WAN_Mode", 0x8A00, 0x8A70, 10, false, true},
    {"LAN2IP", 0x0A60, 0x0A30, 64, true, true},
    {"LAN2MASK", 0x0A60, 0x0A40, 64, true, true},
    {"LAN2IPGW", 0x0A60, 0x0A60, 64, true, true},
    {"LAN2Mode", 0x0A60, 0x0A02, 1, true, true},
    {"WAN2IP", 0x9A00, 0x9A30, 64, true, true},
    {"WAN2MASK", 0x9A00, 0x9A40, 64, true, true},
    {"WAN2GW", 0x9A00, 0x9A60, 64, true, true},
    {"WAN2Mode", 0x9A00, 0x9A70, 64, true, true},
    {"WAN2MobilePIN", 0x9A00, 0x9AB0, 4, true, true},
    {"WAN2APN", 0x9A00, 0x9218, 4, true, true},
    {"WAN2UserName", 0x9200, 0x9220, 4, true, true},
    {"WAN2PW", 0x9200, 0x9230, 4, true, true},
    {"WAN2WIFISSID", 0x9A00, 0x9AC0, 4, true, true},
    {"WAN2WIFIKEY", 0x9A00, 0x9AC1, 4, true, true},
};

const Expected* FindExpected(const char* name)
{
    for (const Expected& e : kExpected)
        if (std::string(e.name) == name)
            return &e;
    return nullptr;
}

TEST(CatalogMatch, EveryNameOfTheClientCatalogueIsStated)
{
    uint32_t n = 0;
    const NamedParam* list = ParamList(&n);
    std::set<std::string> names;
    for (uint32_t i = 0; i < n; ++i) {
        names.insert(list[i].name);
        EXPECT_NE(FindExpected(list[i].name), nullptr) << list[i].name << " has no row here";
    }
    EXPECT_EQ(names.size(), std::size(kExpected)) << "a row names no catalogue entry";
}

TEST(CatalogMatch, ClientCatalogueSaysWhatTheRowsSay)
{
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.name);
        const NamedParam* p = ParamFind(e.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->subject, e.subject);
        EXPECT_EQ(p->item, e.item);
        EXPECT_EQ(p->kind == PARAM_STRING, e.type == 4);
        EXPECT_EQ(p->writable, e.writableByName);
        // Reads may accept any type (0); writes send exactly the stored type.
        if (p->readType != 0) {
            EXPECT_EQ(p->readType, e.type);
        }
        if (p->writable) {
            EXPECT_EQ(p->writeType, e.type);
        }
    }
}

TEST(CatalogMatch, SimulatorStoreSaysWhatTheRowsSay)
{
    OneAppliance one("corvane");  // every group present
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.name);
        const ItemDef* def = CatalogFindName(e.name);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->subject, e.subject);
        EXPECT_EQ(def->item, e.item);
        EXPECT_EQ(def->type, e.type);
        EXPECT_EQ((def->access & ITEM_READ_ONLY) == 0, e.writable);
        EXPECT_EQ(def->access & ITEM_WRITE_ONLY, 0) << "every catalogue name can be read";
        const auto stored = one.a->store.find(ItemKey(e.subject, e.item));
        ASSERT_NE(stored, one.a->store.end()) << "not in the factory store";
        EXPECT_EQ(stored->second.type, e.type);
    }
}

}  // namespace
