// Request handling: what one virtual appliance answers, read back with the
// PC's own decoder so that every reply is one the PC accepts.
#include "catalog.h"
#include "handler.h"
#include "sim_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes the next value from the reply as the given type; successive calls walk the reply's items
// in order. The sentinel -12345 makes a failed take also show up as a wrong value.
int32_t TakeInt(Message* reply, uint8_t type)
{
    int32_t v = -12345;
    EXPECT_EQ(MsgTakeValue(reply, type, &v, nullptr), RC_OK);
    return v;
}

// Takes the next value as text into a zeroed buffer, so an empty value reads back as an empty
// string.
std::string TakeText(Message* reply)
{
    char text[400] = {};
    EXPECT_EQ(MsgTakeValue(reply, VALUE_OCTET_STRING, text, nullptr), RC_OK);
    return text;
}

TEST(ApplianceHandler, DiscoveryIsAnsweredByEveryApplianceWithTheThreeStrings)
{
    Simulator* sim = SimulatorCreate();
    const char* presets[] = {"vel7k", "harborline", "corvane-s"};
    for (uint32_t i = 0; i < 3; ++i) {
        Appliance* a = ApplianceCreate();
        EXPECT_EQ(ApplianceApplyPreset(a, presets[i]), RC_OK);
        SimulatorAutoMac(i, a->mac);
        a->store[KEY_DEVICE_NAME].bytes = "dev" + std::to_string(i);
        ASSERT_EQ(SimulatorAdd(sim, &a), 0);
    }
    // Sent without an address, the discovery reaches all three appliances.
    MsgPtr cmd(MsgCreate());
    MsgSetFlags(cmd.get(), FRAME_DISCOVERY);
    const std::vector<uint8_t> bytes = EncodeCommand(cmd.get());
    ASSERT_EQ(bytes.size(), 14u);  // announces strings it does not carry

    DatagramResult r;
    // SimulatorHandle gives one handled entry per appliance that took the datagram, in the order
    // the appliances were added, so entry i belongs to dev i.
    SimulatorHandle(sim, bytes.data(), int32_t(bytes.size()), 0, 0, &r);
    ASSERT_EQ(r.handled.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        ASSERT_EQ(r.handled[i].outcome.out.size(), 1u);
        MsgPtr reply = DecodeReply(r.handled[i].outcome.out[0].bytes);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->direction, 0);
        // Only the bits in FRAME_COMPARED_BITS are compared. The reply must carry the discovery
        // flag there, together with the appliance's product name, firmware, device name and mac.
        EXPECT_EQ(reply->flags & FRAME_COMPARED_BITS, FRAME_DISCOVERY);
        EXPECT_EQ(std::string(reply->productName), r.handled[i].appliance->productName);
        EXPECT_EQ(std::string(reply->firmwareRevision), r.handled[i].appliance->firmware);
        EXPECT_EQ(std::string(reply->deviceName), "dev" + std::to_string(i));
        EXPECT_EQ(0, std::memcmp(reply->address, r.handled[i].appliance->mac, 6));
        EXPECT_EQ(r.handled[i].outcome.log.kind, "discovery");
    }
    SimulatorFree(&sim);
}

TEST(ApplianceHandler, OnlyTheAddressedApplianceAnswers)
{
    OneAppliance one;
    const uint8_t other[6] = {0x02, 0x43, 0x56, 0, 0, 9};
    MsgPtr cmd(MsgCreate());
    MsgSetFlags(cmd.get(), FRAME_DISCOVERY);
    MsgSetAddress(cmd.get(), other);
    // An address naming another appliance produces no handled entry at all, so there is neither a
    // reply nor a log entry.
    EXPECT_TRUE(one.Send(cmd.get()).handled.empty());
    MsgSetAddress(cmd.get(), one.a->mac);
    EXPECT_EQ(one.Send(cmd.get()).handled.size(), 1u);
}

TEST(ApplianceHandler, ReadAnswersGetResponseWithRequestIdAndStoreTypes)
{
    OneAppliance one;
    MsgPtr req = Request(one.a->mac, PDU_GET, "admin", "tulip", 41);
    EXPECT_EQ(MsgAddItem(req.get(), 0x0A60, 0x0A30, VALUE_NULL, nullptr, 0), RC_OK);
    EXPECT_EQ(MsgAddItem(req.get(), 0x0A60, 0x0A40, VALUE_NULL, nullptr, 0), RC_OK);
    EXPECT_EQ(MsgAddItem(req.get(), 0x8A00, 0x8A70, VALUE_NULL, nullptr, 0), RC_OK);
    EXPECT_EQ(MsgAddItem(req.get(), 0x0200, 0x02B0, VALUE_NULL, nullptr, 0), RC_OK);
    MsgPtr reply = one.Ask(req.get());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->flags & FRAME_COMPARED_BITS, FRAME_PDU);
    EXPECT_EQ(reply->pdu->type, PDU_RESPONSE);
    EXPECT_EQ(reply->pdu->requestId, 41);
    EXPECT_EQ(reply->pdu->errorStatus, 0);
    EXPECT_EQ(uint32_t(TakeInt(reply.get(), VALUE_IPADDRESS)), IpValue("10.0.0.1"));
    EXPECT_EQ(uint32_t(TakeInt(reply.get(), VALUE_IPADDRESS)), IpValue("255.255.255.0"));
    EXPECT_EQ(TakeInt(reply.get(), VALUE_ENUMERATED), 1);
    EXPECT_EQ(TakeText(reply.get()), "");
}

// One row of the error table: a request of type pdu whose first item is valid and whose second
// item is described here, plus the errorStatus and errorIndex the reply must carry.
struct ErrorCase {
    const char* what;
    uint8_t pdu;
    const char* password;
    uint16_t subject, item;  // second item of the request
    uint8_t type;
    const char* text;  // OCTET STRING value, or null
    // The 4-byte value sent when text is null and type is not VALUE_NULL.
    uint32_t number;
    int32_t status, index;
};

class ApplianceErrors : public ::testing::TestWithParam<ErrorCase> { };

TEST_P(ApplianceErrors, ErrorStatusAndIndexEchoTheRequest)
{
    const ErrorCase& c = GetParam();
    OneAppliance one;
    // The password is recorded first so the end of the test can show that a refused request left
    // it unchanged.
    const std::string before = AppliancePassword(one.a);
    MsgPtr req = Request(one.a->mac, c.pdu, "admin", c.password);
    // First item always valid for both reads and writes.
    const uint32_t lan = IpValue("10.0.0.9");
    EXPECT_EQ(MsgAddItem(req.get(), 0x0A60, 0x0A30, c.pdu == PDU_SET ? VALUE_IPADDRESS : VALUE_NULL,
                         c.pdu == PDU_SET ? &lan : nullptr, 4),
              RC_OK);
    if (c.text)
        EXPECT_EQ(MsgAddItem(req.get(), c.subject, c.item, c.type, c.text, -1), RC_OK);
    else
        EXPECT_EQ(MsgAddItem(req.get(), c.subject, c.item, c.type,
                             c.type == VALUE_NULL ? nullptr : &c.number, 4),
                  RC_OK);
    MsgPtr reply = one.Ask(req.get());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->pdu->type, PDU_RESPONSE);
    // errorIndex counts items from 1, so 2 points at the second item. It is 0 when the request is
    // refused as a whole, as for a wrong password or GetNext.
    EXPECT_EQ(reply->pdu->errorStatus, c.status) << c.what;
    EXPECT_EQ(reply->pdu->errorIndex, c.index) << c.what;
    // The request's items come back as they were sent.
    ASSERT_NE(reply->items, nullptr);
    ASSERT_NE(reply->items->next, nullptr);
    EXPECT_EQ(reply->items->type, c.pdu == PDU_SET ? VALUE_IPADDRESS : VALUE_NULL);
    if (c.pdu == PDU_SET) {
        EXPECT_EQ(reply->items->value.number, lan);
    }
    EXPECT_EQ(reply->items->next->type, c.type);
    // Nothing was stored: a refused request leaves the store alone.
    EXPECT_EQ(one.a->store.at(KEY_LAN_IP).number, IpValue("10.0.0.1")) << c.what;
    EXPECT_EQ(AppliancePassword(one.a), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ApplianceErrors,
    ::testing::Values(ErrorCase{"wrong password", PDU_GET, "tulips", 0x0A60, 0x0A40, VALUE_NULL,
                                nullptr, 0, 6, 0},
                      ErrorCase{"wrong password on write", PDU_SET, "", 0x0A60, 0x0A40,
                                VALUE_IPADDRESS, nullptr, 0, 6, 0},
                      ErrorCase{"unknown item", PDU_GET, "tulip", 0x1234, 0x5678, VALUE_NULL,
                                nullptr, 0, 2, 2},
                      ErrorCase{"unknown item on write", PDU_SET, "tulip", 0x0A60, 0x0A31,
                                VALUE_IPADDRESS, nullptr, 0, 2, 2},
                      ErrorCase{"write-only password read", PDU_GET, "tulip", 0x0400, 0x0011,
                                VALUE_NULL, nullptr, 0, 2, 2},
                      ErrorCase{"integer into an address", PDU_SET, "tulip", 0x0A60, 0x0A40,
                                VALUE_INTEGER, nullptr, 5, 3, 2},
                      ErrorCase{"text into an enumeration", PDU_SET, "tulip", 0x8A00, 0x8A70,
                                VALUE_OCTET_STRING, "1", 0, 3, 2},
                      ErrorCase{"NULL on a write", PDU_SET, "tulip", 0x8A00, 0x8A70, VALUE_NULL,
                                nullptr, 0, 3, 2},
                      ErrorCase{"password too short", PDU_SET, "tulip", 0x0400, 0x0011,
                                VALUE_OCTET_STRING, "abc1", 0, 3, 2},
                      ErrorCase{"password all letters", PDU_SET, "tulip", 0x0400, 0x0011,
                                VALUE_OCTET_STRING, "abcdefghij", 0, 3, 2},
                      ErrorCase{"read-only capable modes", PDU_SET, "tulip", 0x8500, 0x85C3,
                                VALUE_ENUMERATED, nullptr, 1, 4, 2},
                      ErrorCase{"GetNext unsupported", PDU_GET_NEXT, "tulip", 0x0A60, 0x0A40,
                                VALUE_NULL, nullptr, 0, 5, 0}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes an underscore; for example, wrong password becomes wrong_password.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(ApplianceHandler, SetStoresEveryValueAndAReadReturnsThem)
{
    OneAppliance one;
    MsgPtr req = Request(one.a->mac, PDU_SET, "admin", "tulip");
    const uint32_t ip = IpValue("192.168.0.10");
    const int32_t mode = 2;
    EXPECT_EQ(MsgAddItem(req.get(), 0x8A00, 0x8A70, VALUE_ENUMERATED, &mode, 4), RC_OK);
    EXPECT_EQ(MsgAddItem(req.get(), 0x8200, 0x8220, VALUE_OCTET_STRING, "ppp-user", -1), RC_OK);
    EXPECT_EQ(MsgAddItem(req.get(), 0x8A00, 0x8A30, VALUE_IPADDRESS, &ip, 4), RC_OK);
    DatagramResult r = one.Send(req.get());
    ASSERT_EQ(r.handled.size(), 1u);
    EXPECT_TRUE(r.handled[0].outcome.stateChanged);
    MsgPtr reply = DecodeReply(r.handled[0].outcome.out.at(0).bytes);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->pdu->errorStatus, 0);

    // Reading the three items back returns each value with the type it was written as.
    MsgPtr get = Request(one.a->mac, PDU_GET, "admin", "tulip", 8);
    EXPECT_EQ(MsgAddItem(get.get(), 0x8A00, 0x8A70, VALUE_NULL, nullptr, 0), RC_OK);
    EXPECT_EQ(MsgAddItem(get.get(), 0x8200, 0x8220, VALUE_NULL, nullptr, 0), RC_OK);
    EXPECT_EQ(MsgAddItem(get.get(), 0x8A00, 0x8A30, VALUE_NULL, nullptr, 0), RC_OK);
    MsgPtr back = one.Ask(get.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(TakeInt(back.get(), VALUE_ENUMERATED), 2);
    EXPECT_EQ(TakeText(back.get()), "ppp-user");
    EXPECT_EQ(uint32_t(TakeInt(back.get(), VALUE_IPADDRESS)), ip);
}

// The password rule: at least 8 characters, at least one of them not a
// letter. A refused password answers badValue (3) and changes nothing.
TEST(ApplianceHandler, PasswordRule)
{
    const struct {
        const char* password;
        int32_t status;
    } rows[] = {
        {"abcdef1", 3},     // 7 characters
        {"abcdefg1", 0},    // 8 characters
        {"abcdefgh", 3},    // 8 letters
        {"ABCDEFGHIJ", 3},  // letters of either case
        {"12345678", 0},    // no letter at all
        {"abcdefg-", 0},    // a sign counts as not a letter
    };
    // Each row runs on a fresh appliance, so every change starts from the factory password tulip,
    // and a refused password leaves tulip in place.
    for (const auto& row : rows) {
        OneAppliance one;
        MsgPtr change = Request(one.a->mac, PDU_SET, "admin", "tulip");
        EXPECT_EQ(MsgAddItem(change.get(), 0x0400, 0x0011, 4, row.password, -1), RC_OK);
        MsgPtr reply = one.Ask(change.get());
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->pdu->errorStatus, row.status) << row.password;
        EXPECT_EQ(AppliancePassword(one.a), row.status == 0 ? row.password : "tulip")
            << row.password;
    }
}

TEST(ApplianceHandler, PasswordChangeTakesEffectForTheNextRequest)
{
    OneAppliance one;
    MsgPtr change = Request(one.a->mac, PDU_SET, "admin", "tulip");
    EXPECT_EQ(MsgAddItem(change.get(), 0x0400, 0x0011, VALUE_OCTET_STRING, "s3cret-pw", -1), RC_OK);
    MsgPtr ok = one.Ask(change.get());
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->pdu->errorStatus, 0);

    // After the change, the old password gets status 6 and the new one gets 0, so the change
    // applies from the very next request.
    for (auto [pw, status] : {std::pair{"tulip", 6}, std::pair{"s3cret-pw", 0}}) {
        MsgPtr get = Request(one.a->mac, PDU_GET, "admin", pw);
        EXPECT_EQ(MsgAddItem(get.get(), 0x0A60, 0x0A30, VALUE_NULL, nullptr, 0), RC_OK);
        MsgPtr reply = one.Ask(get.get());
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->pdu->errorStatus, status) << pw;
    }
    // The user name is checked too.
    MsgPtr wrongUser = Request(one.a->mac, PDU_GET, "root", "s3cret-pw");
    EXPECT_EQ(MsgAddItem(wrongUser.get(), 0x0A60, 0x0A30, VALUE_NULL, nullptr, 0), RC_OK);
    EXPECT_EQ(one.Ask(wrongUser.get())->pdu->errorStatus, 6);
}

TEST(ApplianceHandler, ResetOnTheRootRestoresFactoryConfiguration)
{
    OneAppliance one;
    one.a->store[KEY_LAN_IP].number = IpValue("192.168.7.1");
    one.a->store[KEY_DEVICE_NAME].bytes = "lab-gw";
    ApplianceSetPassword(one.a, "changed-1");
    // The reset authenticates with the changed password, the one in force before the reset.
    MsgPtr reset = Request(one.a->mac, PDU_RESET, "admin", "changed-1");
    EXPECT_EQ(MsgAddItemOid(reset.get(), kParamRoot, kParamRootLength, VALUE_NULL, nullptr, 0),
              RC_OK);
    DatagramResult r = one.Send(reset.get());
    ASSERT_EQ(r.handled.size(), 1u);
    MsgPtr reply = DecodeReply(r.handled[0].outcome.out.at(0).bytes);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->pdu->errorStatus, 0);
    EXPECT_TRUE(r.handled[0].outcome.stateChanged);
    EXPECT_EQ(one.a->store.at(KEY_LAN_IP).number, IpValue("10.0.0.1"));
    EXPECT_EQ(AppliancePassword(one.a), "tulip");
    EXPECT_EQ(ApplianceDeviceName(one.a), "");

    // A reset naming anything but the root is refused with its position.
    MsgPtr bad = Request(one.a->mac, PDU_RESET, "admin", "tulip");
    EXPECT_EQ(MsgAddItem(bad.get(), 0x0A60, 0x0A30, VALUE_NULL, nullptr, 0), RC_OK);
    MsgPtr refused = one.Ask(bad.get());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->pdu->errorStatus, 2);
    EXPECT_EQ(refused->pdu->errorIndex, 1);
}

TEST(ApplianceHandler, RebootAnswersThenStaysSilentThenComesBack)
{
    OneAppliance one;
    one.a->caps.rebootSilenceMs = 4000;
    MsgPtr reboot(MsgCreate());
    MsgSetAddress(reboot.get(), one.a->mac);
    // A frame carrying only an address and FRAME_WRITE is handled as a reboot, as
    // outcome.rebooting shows.
    MsgSetFlags(reboot.get(), FRAME_WRITE);
    DatagramResult r = one.Send(reboot.get());
    ASSERT_EQ(r.handled.size(), 1u);
    EXPECT_TRUE(r.handled[0].outcome.rebooting);
    ASSERT_EQ(r.handled[0].outcome.out.size(), 1u);
    MsgPtr reply = DecodeReply(r.handled[0].outcome.out[0].bytes);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->flags, 0u);  // FRAME_WRITE is never repeated

    MsgPtr disc(MsgCreate());
    MsgSetFlags(disc.get(), FRAME_DISCOVERY);
    // With rebootSilenceMs at 4000, the appliance is still offline 3999 ms after the reboot: it
    // logs offline and sends nothing. At 4000 ms it answers discovery again.
    one.now += 3999;
    r = one.Send(disc.get());
    EXPECT_TRUE(r.handled.at(0).outcome.out.empty());
    EXPECT_EQ(r.handled[0].outcome.log.outcome, "offline");
    one.now += 1;
    EXPECT_EQ(one.Send(disc.get()).handled.at(0).outcome.out.size(), 1u);

    // Configured not to answer: silent from the start.
    one.a->caps.answerReboot = false;
    r = one.Send(reboot.get());
    EXPECT_TRUE(r.handled.at(0).outcome.out.empty());
    // Even without an answer, the reboot starts the same 4000 ms of silence.
    EXPECT_TRUE(ApplianceOffline(one.a, one.now + 3999));
}

TEST(ApplianceHandler, TextCommandGetsTextAndBlockTheDecoderExpects)
{
    OneAppliance one;
    MsgPtr cmd(MsgCreate());
    MsgSetAddress(cmd.get(), one.a->mac);
    MsgSetFlags(cmd.get(), FRAME_TEXT | FRAME_INFO1 | FRAME_INFO2 | FRAME_WORD1 | FRAME_TIME);
    cmd->text = strdup("ping");
    MsgPtr reply = one.Ask(cmd.get());
    ASSERT_TRUE(reply);
    // The reply must echo every requested block flag as well as the text.
    EXPECT_EQ(reply->flags & FRAME_COMPARED_BITS,
              uint32_t(FRAME_TEXT | FRAME_INFO1 | FRAME_INFO2 | FRAME_WORD1 | FRAME_TIME));
    EXPECT_STREQ(reply->text, "ping");
}

TEST(ApplianceHandler, FerrylinkHostNameMissingAnswersNoSuchNameAtItsPosition)
{
    OneAppliance one;
    one.a->caps.noFlHostName = true;
    // The factory reset rebuilds the store after the capability change, and the host-name item
    // 0x8500.0x85C5 is then missing.
    ApplianceFactoryReset(one.a);
    MsgPtr get = Request(one.a->mac, PDU_GET, "admin", "tulip");
    EXPECT_EQ(MsgAddItem(get.get(), 0x8500, 0x85C5, VALUE_NULL, nullptr, 0), RC_OK);
    MsgPtr reply = one.Ask(get.get());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->pdu->errorStatus, 2);
    EXPECT_EQ(reply->pdu->errorIndex, 1);
    // The address item the PC falls back to is there.
    MsgPtr ip = Request(one.a->mac, PDU_GET, "admin", "tulip");
    EXPECT_EQ(MsgAddItem(ip.get(), 0x8500, 0x85C2, VALUE_NULL, nullptr, 0), RC_OK);
    EXPECT_EQ(one.Ask(ip.get())->pdu->errorStatus, 0);
}

TEST(ApplianceHandler, SwitchesShapeFerrylinkModesAndRemoveGroups)
{
    OneAppliance one;
    // Capabilities is filled in field order. The store rebuilt by the reset then has capable modes
    // 0 and current mode 2 and lacks the Harborline and DNS items, while the device name item
    // remains.
    one.a->caps = Capabilities{false, true, true, true, true, 0, false, true, 3000};
    ApplianceFactoryReset(one.a);
    EXPECT_EQ(one.a->store.at(KEY_FL_CAPABLE_MODES).number, 0u);
    EXPECT_EQ(one.a->store.at(KEY_FL_CURRENT_MODE).number, 2u);
    EXPECT_EQ(one.a->store.count(ItemKey(0x0200, 0x02E1)), 0u);  // Harborline
    EXPECT_EQ(one.a->store.count(ItemKey(0x8300, 0x8350)), 0u);  // DNS
    EXPECT_EQ(one.a->store.count(KEY_DEVICE_NAME), 1u);
}

TEST(ApplianceHandler, RebootToAccessWindowMarksDiscoveryAndRefusesConfiguration)
{
    OneAppliance one;
    one.a->caps.rebootToAccessSec = 600;
    one.a->store[KEY_DEVICE_NAME].bytes = "gw";
    MsgPtr disc(MsgCreate());
    MsgSetFlags(disc.get(), FRAME_DISCOVERY);
    MsgPtr get = Request(one.a->mac, PDU_GET, "admin", "tulip");
    EXPECT_EQ(MsgAddItem(get.get(), 0x0A60, 0x0A30, VALUE_NULL, nullptr, 0), RC_OK);

    // The limit is rebootToAccessSec in milliseconds after bootMs, so 600 s gives 600000 ms. At
    // 599999 the appliance still answers normally; at 600000 discovery shows the marker text
    // instead of the device name and requests get status 6.
    one.now = one.a->bootMs + 599999;
    EXPECT_STREQ(one.Ask(disc.get())->deviceName, "gw");
    EXPECT_EQ(one.Ask(get.get())->pdu->errorStatus, 0);
    one.now = one.a->bootMs + 600000;
    EXPECT_STREQ(one.Ask(disc.get())->deviceName, "reboot to access");
    EXPECT_EQ(one.Ask(get.get())->pdu->errorStatus, 6);

    // alreadyConfigured refuses the same way already at bootMs, with its own text.
    one.a->caps.alreadyConfigured = true;
    one.now = one.a->bootMs;
    EXPECT_STREQ(one.Ask(disc.get())->deviceName, "Already configured");
    EXPECT_EQ(one.Ask(get.get())->pdu->errorStatus, 6);
}

TEST(ApplianceHandler, RequestLogHasItemsAndMasksSecrets)
{
    OneAppliance one;
    MsgPtr req = Request(one.a->mac, PDU_SET, "admin", "tulip", 99);
    // The new password's value is logged as ***, while an ordinary text value is logged as sent.
    // Items are named in hex subject.item form.
    EXPECT_EQ(MsgAddItem(req.get(), 0x0400, 0x0011, VALUE_OCTET_STRING, "n3w-passw0rd", -1), RC_OK);
    EXPECT_EQ(MsgAddItem(req.get(), 0x0200, 0x02B0, VALUE_OCTET_STRING, "edge-1", -1), RC_OK);
    DatagramResult r = one.Send(req.get());
    const LogEntry& log = r.handled.at(0).outcome.log;
    EXPECT_EQ(log.kind, "request");
    EXPECT_EQ(log.requestId, 99);
    EXPECT_EQ(log.user, "admin");
    ASSERT_EQ(log.items.size(), 2u);
    EXPECT_EQ(log.items[0].name, "0x0400.0x0011");
    EXPECT_EQ(log.items[0].value, "***");
    EXPECT_EQ(log.items[1].value, "edge-1");
}

TEST(ApplianceHandler, UnreadableDatagramsAreLoggedAndOtherRepliesPassedOver)
{
    OneAppliance one;
    // These six bytes are not a readable frame: the datagram is flagged unparsed and no appliance
    // handles it.
    DatagramResult r = one.Send(std::vector<uint8_t>{'O', 'B', 'C', 'C', 0, 0});
    EXPECT_TRUE(r.unparsed);
    EXPECT_TRUE(r.handled.empty());

    // Another appliance's response coming back: no answer, no log entry.
    std::vector<uint8_t> response = {'O', 'B', 'C', 'R', 0, 0, 0, 0, 2, 0x43, 0x56, 0, 0, 1};
    r = one.Send(response);
    EXPECT_FALSE(r.unparsed);
    EXPECT_TRUE(r.handled.empty());

    // A discovery with a truncated payload announcement is malformed.
    std::vector<uint8_t> cut = {'O',  'B',  'C',  'C',  0x80, 0,    0,    0,
                                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x30, 0x05};
    r = one.Send(cut);
    EXPECT_TRUE(r.unparsed);
}

TEST(ApplianceHandler, WrittenFieldsOfACommandAreReadAsThePcEncodesThem)
{
    OneAppliance one;
    MsgPtr cmd(MsgCreate());
    MsgSetAddress(cmd.get(), one.a->mac);
    // The command sets the write flag together with a word block and a device name. The reply
    // still echoes word1 and answers the item for the factory credentials.
    MsgSetFlags(cmd.get(), FRAME_WRITE | FRAME_WORD1 | FRAME_DEVICE_NAME);
    const uint8_t w[4] = {1, 2, 3, 4};
    std::memcpy(cmd->word1, w, 4);
    cmd->deviceName = strdup("ignored");
    EXPECT_EQ(MsgAddItem(cmd.get(), 0x0A60, 0x0A30, VALUE_NULL, nullptr, 0), RC_OK);
    EXPECT_EQ(MsgSetCredentials(cmd.get(), "admin", "tulip"), RC_OK);
    MsgPtr reply = one.Ask(cmd.get());
    ASSERT_TRUE(reply);
    EXPECT_EQ(0, std::memcmp(reply->word1, w, 4));
    EXPECT_EQ(reply->pdu->errorStatus, 0);
    EXPECT_EQ(uint32_t(TakeInt(reply.get(), VALUE_IPADDRESS)), IpValue("10.0.0.1"));
}

}  // namespace

namespace {

TEST(ApplianceHandler, ValuesTooLargeForOneFrameAnswerTooBig)
{
    OneAppliance one;
    // Two 1500-character values cannot fit together in one reply frame, so the GET answers status
    // 1, tooBig, while keeping request id 12.
    one.a->store[ItemKey(0x0200, 0x02E1)].bytes = std::string(1500, 'h');
    one.a->store[ItemKey(0x0200, 0x02E7)].bytes = std::string(1500, 't');
    MsgPtr get = Request(one.a->mac, PDU_GET, "admin", "tulip", 12);
    EXPECT_EQ(MsgAddItem(get.get(), 0x0200, 0x02E1, VALUE_NULL, nullptr, 0), RC_OK);
    EXPECT_EQ(MsgAddItem(get.get(), 0x0200, 0x02E7, VALUE_NULL, nullptr, 0), RC_OK);
    MsgPtr reply = one.Ask(get.get());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->pdu->errorStatus, 1);
    EXPECT_EQ(reply->pdu->requestId, 12);
}

}  // namespace
