/*
 * Tests the BER layer and the payload that follows the frame header. The writer tests set a
 * buffer's position to its end and read the result as its unread bytes, so the BER writers fill a
 * buffer from the back. The readers take a buffer filled from the front. Payload builds a
 * GetResponse from parts whose lengths are computed, so each row of kPayloadCases changes one part
 * to check one decoder rule, with control rows showing the rest decodes. Later tests cover running
 * out of memory through AllocFailure, taking each value type with MsgTakeValue, item order, the
 * reset request and the public result table.
 */
#include "alloc_seam.h"
#include "ber_priv.h"
#include "codec_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>

namespace {

// 16 bytes is more than enough: an int32 needs at most six (tag, length, four content bytes).
std::vector<uint8_t> PutInt(int32_t v)
{
    ByteBuffer* buf = BufCreate(16);
    buf->position = 16;
    EXPECT_EQ(BerPutInteger(buf, 0x02, v), RC_OK);
    std::vector<uint8_t> out(BufUnread(buf), BufUnread(buf) + BufRemaining(buf));
    BufFree(&buf);
    return out;
}

// BER integers are two's complement in the fewest bytes that keep the sign. So 128 needs a leading
// 00, or its top bit would read as negative, and -129 needs FF 7F, since a lone 7F would be +127.
TEST(Ber, IntegersUseFewestBytes)
{
    EXPECT_EQ(PutInt(127), Hex("02 01 7F"));
    EXPECT_EQ(PutInt(128), Hex("02 02 00 80"));
    EXPECT_EQ(PutInt(-1), Hex("02 01 FF"));
    EXPECT_EQ(PutInt(-129), Hex("02 02 FF 7F"));
    EXPECT_EQ(PutInt(0), Hex("02 01 00"));
    EXPECT_EQ(PutInt(INT32_MIN), Hex("02 04 80 00 00 00"));
    EXPECT_EQ(PutInt(INT32_MAX), Hex("02 04 7F FF FF FF"));
}

// A length below 128 is one byte. Longer ones start with 0x80 plus the count of the bytes that
// follow: 200 is 81 C8 and 300 is 82 01 2C.
TEST(Ber, LongLengths)
{
    auto put = [](uint32_t n) {
        ByteBuffer* buf = BufCreate(8);
        buf->position = 8;
        EXPECT_EQ(BerPutLength(buf, n), RC_OK);
        std::vector<uint8_t> out(BufUnread(buf), BufUnread(buf) + BufRemaining(buf));
        BufFree(&buf);
        return out;
    };
    EXPECT_EQ(put(127), Hex("7F"));
    EXPECT_EQ(put(200), Hex("81 C8"));
    EXPECT_EQ(put(300), Hex("82 01 2C"));
}

// v starts at 12345, so the empty case proves the reader sets 0 and does not leave v untouched.
int32_t ReadInt(const std::vector<uint8_t>& content)
{
    ByteBuffer* buf = BufCreate(int32_t(content.size()));
    std::copy(content.begin(), content.end(), buf->data);
    int32_t v = 12345;
    EXPECT_EQ(BerGetIntegerContent(buf, uint32_t(content.size()), &v), RC_OK);
    BufFree(&buf);
    return v;
}

TEST(Ber, IntegerReading)
{
    // The first byte's top bit sets the sign: FF is -1, while 00 80 stays positive at 128.
    EXPECT_EQ(ReadInt({}), 0);
    EXPECT_EQ(ReadInt(Hex("FF")), -1);
    EXPECT_EQ(ReadInt(Hex("00 80")), 128);
    EXPECT_EQ(ReadInt(Hex("FF 7F")), -129);
    EXPECT_EQ(ReadInt(Hex("80 00 00 00")), INT32_MIN);
    EXPECT_EQ(ReadInt(Hex("01 02 03 04 05")), 0x02030405)
        << "bytes beyond four push the oldest out";
}

TEST(Ber, LengthReading)
{
    struct Case {
        const char* hex;
        int32_t rc;
        uint32_t length;
    };
    // Each buffer holds exactly the listed bytes, so a length is checked against the bytes left
    // after its own length octets.
    const Case cases[] = {
        {"80", RC_OK, 0},  // n = 0 gives 0
        {"81 02 AA BB", RC_OK, 2},
        {"84 00 00 00 01 AA", RC_OK, 1},        // redundant length octets are fine
        {"82 01 00 AA", RC_BAD_DATA, 0},        // runs past the datagram
        {"85 FF FF FF FF FF", RC_BAD_DATA, 0},  // beyond 32 bits and past the datagram
        {"85 01 00 00 00 00", RC_BAD_DATA, 0},  // 2^32, which would wrap to 0
        {"84 00 00", RC_BAD_DATA, 0},           // length octets missing
    };
    for (const auto& c : cases) {
        const auto bytes = Hex(c.hex);
        ByteBuffer* buf = BufCreate(int32_t(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), buf->data);
        uint32_t length = 0;
        EXPECT_EQ(BerGetLength(buf, &length), c.rc) << c.hex;
        if (c.rc == RC_OK) {
            EXPECT_EQ(length, c.length) << c.hex;
        }
        BufFree(&buf);
    }
}

// The test only finds the encoded name somewhere in the frame. Subject and item follow the same
// prefix as kName, and numbers of 128 or more take several bytes each.
TEST(Payload, NameOfSubjectAndItem)
{
    Message* msg = MsgCreate();
    EXPECT_EQ(MsgSetCredentials(msg, "", ""), RC_OK);
    ASSERT_EQ(MsgAddItem(msg, 0x8300, 33616, VALUE_NULL, nullptr, 0), RC_OK);
    const auto bytes = Encode(msg);
    const auto name = Hex("06 11 2B 06 01 04 01 9D 4E C5 38 01 82 86 00 82 86 50 00");
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), name.begin(), name.end()), bytes.end());
    MsgFree(&msg);
}

// A response frame header for MAC 00:11:22:33:44:55 followed by a payload.
std::vector<uint8_t> Reply(const std::vector<uint8_t>& payload)
{
    // This header is the one the decode table's "PDU flag without payload" row refuses on its own,
    // so the appended payload decides each verdict.
    auto frame = Hex("4F 42 43 52 80 00 00 00 00 11 22 33 44 55");
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

using Bytes = std::vector<uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A BER length in its shortest form (the payloads here stay below 64 KB).
Bytes Length(size_t n)
{
    if (n < 0x80)
        return {uint8_t(n)};
    if (n < 0x100)
        return {0x81, uint8_t(n)};
    return {0x82, uint8_t(n >> 8), uint8_t(n)};
}

// One TLV: the identifier byte, the content's length in shortest form, then the content.
Bytes Tlv(uint8_t id, const Bytes& content) { return Cat({{id}, Length(content.size()), content}); }

// The name 1.3.6.1.4.1.3790.8888.1.512.688.0 (subject 0x0200, item 0x02B0).
const char* const kName = "06 0F 2B 06 01 04 01 9D 4E C5 38 01 84 00 85 30 00";

// How the outer SEQUENCE writes its length.
enum class OuterLength {
    Shortest,
    FiveOctets,       // 85 00 00 00 00 nn: redundant octets, same length
    FiveOctetsWraps,  // 85 01 00 00 00 nn: 2^32 + nn, which wraps to nn in 32 bits
};

// The parts of a GetResponse payload (community ":", request id 5, one
// INTEGER item); lengths are computed from what they enclose, so a case that
// changes one part fails only on the check of that part. `*Delta` skews a
// computed length.
struct Payload {
    uint8_t outerId = 0x30;
    OuterLength outerForm = OuterLength::Shortest;
    int outerDelta = 0;
    Bytes version = Hex("02 01 00");
    Bytes community = Hex("04 01 3A");
    uint8_t pduType = 0xA2;
    int pduDelta = 0;
    Bytes requestId = Hex("02 01 05");
    Bytes errorStatus = Hex("02 01 00");
    Bytes errorIndex = Hex("02 01 00");
    uint8_t listId = 0x30;
    int listDelta = 0;
    uint8_t itemId = 0x30;
    Bytes name = Hex(kName);
    Bytes value = Hex("02 01 07");
    bool noItems = false;

    // Built from the inside out: items, list, PDU body, PDU, body, outer sequence. Each length
    // comes from the bytes it encloses plus its delta, so a delta of -1 makes a length one short
    // while the bytes stay. With noItems the list header stays and its content is empty.
    Bytes Build() const
    {
        const Bytes items = noItems ? Bytes{} : Tlv(itemId, Cat({name, value}));
        const Bytes list = Cat({{listId}, Length(items.size() + listDelta), items});
        const Bytes pduBody = Cat({requestId, errorStatus, errorIndex, list});
        const Bytes pdu = Cat({{pduType}, Length(pduBody.size() + pduDelta), pduBody});
        const Bytes body = Cat({version, community, pdu});
        const size_t n = body.size() + outerDelta;
        Bytes length = Length(n);
        // The second octet is the bool turned into 0 or 1: 1 sets bit 32, and only the low byte of
        // n is written, which works while the body is under 256 bytes.
        if (outerForm != OuterLength::Shortest)
            length = {0x85,      uint8_t(outerForm == OuterLength::FiveOctetsWraps), 0, 0, 0,
                      uint8_t(n)};
        return Cat({{outerId}, length, body});
    }
};

// The good payload with only the item's value replaced.
Payload WithValue(const std::string& value)
{
    Payload p;
    p.value = Hex(value);
    return p;
}

// Repeat("01", 3) is "01 01 01": a space goes between bytes but not after the last, so Hex gets
// clean input.
std::string Repeat(const char* byte, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += std::string(i ? " " : "") + byte;
    return s;
}

// One row per check of the payload decoder: a good payload with one part
// changed. The decoder answers RC_BAD_DATA for every check alike, so the
// controls show that the unchanged rest decodes.
struct PayloadCase {
    const char* check;
    std::function<void(Payload&)> change;
    int32_t rc;
};

// In BER the first OID byte holds two sub-identifiers. So "06 1F 2B" followed by thirty 01 bytes
// has 31 content bytes and 32 sub-identifiers, just within the limit, while "06 20 2B" with
// thirty-one 01 bytes has 33.
const PayloadCase kPayloadCases[] = {
    {"control: the good payload", [](Payload&) {}, RC_OK},
    {"control: outer length in five octets",
     [](Payload& p) { p.outerForm = OuterLength::FiveOctets; }, RC_OK},
    {"control: an OBJECT IDENTIFIER value of 32 sub-identifiers",
     [](Payload& p) { p.value = Hex("06 1F 2B " + Repeat("01", 30)); }, RC_OK},
    {"outer identifier is a SEQUENCE", [](Payload& p) { p.outerId = 0x31; }, RC_BAD_DATA},
    {"outer length equals the bytes left: one short", [](Payload& p) { p.outerDelta = -1; },
     RC_BAD_DATA},
    {"a length runs no further than the datagram: outer one long",
     [](Payload& p) { p.outerDelta = 1; }, RC_BAD_DATA},
    {"a length fits 32 bits: outer length 2^32 + its value",
     [](Payload& p) { p.outerForm = OuterLength::FiveOctetsWraps; }, RC_BAD_DATA},
    {"version is an INTEGER", [](Payload& p) { p.version = Hex("0A 01 00"); }, RC_BAD_DATA},
    {"version is 0: version 1", [](Payload& p) { p.version = Hex("02 01 01"); }, RC_BAD_DATA},
    {"community is an OCTET STRING", [](Payload& p) { p.community = Hex("02 01 3A"); },
     RC_BAD_DATA},
    {"PDU type is known: unknown PDU type 0xA4", [](Payload& p) { p.pduType = 0xA4; }, RC_BAD_DATA},
    {"PDU length equals the bytes left: one short", [](Payload& p) { p.pduDelta = -1; },
     RC_BAD_DATA},
    {"request id is an INTEGER", [](Payload& p) { p.requestId = Hex("04 01 05"); }, RC_BAD_DATA},
    {"error status is an INTEGER", [](Payload& p) { p.errorStatus = Hex("04 01 00"); },
     RC_BAD_DATA},
    {"error index is an INTEGER", [](Payload& p) { p.errorIndex = Hex("04 01 00"); }, RC_BAD_DATA},
    {"item list is a SEQUENCE", [](Payload& p) { p.listId = 0x31; }, RC_BAD_DATA},
    {"item list length equals the bytes left: one short", [](Payload& p) { p.listDelta = -1; },
     RC_BAD_DATA},
    {"item list holds an item: empty item list", [](Payload& p) { p.noItems = true; }, RC_BAD_DATA},
    {"item is a SEQUENCE", [](Payload& p) { p.itemId = 0x31; }, RC_BAD_DATA},
    {"name is an OBJECT IDENTIFIER", [](Payload& p) { p.name[0] = 0x04; }, RC_BAD_DATA},
    {"name has at most 32 sub-identifiers: 33",
     [](Payload& p) { p.name = Hex("06 20 2B " + Repeat("01", 31)); }, RC_BAD_DATA},
    {"value type is supported: BIT STRING", [](Payload& p) { p.value = Hex("03 01 00"); },
     RC_BAD_DATA},
    {"value runs no further than the item list", [](Payload& p) { p.value = Hex("04 05 61"); },
     RC_BAD_DATA},
    {"IpAddress has 4 bytes: 3", [](Payload& p) { p.value = Hex("40 03 01 02 03"); }, RC_BAD_DATA},
    {"NULL is empty: one byte", [](Payload& p) { p.value = Hex("05 01 00"); }, RC_BAD_DATA},
    {"OBJECT IDENTIFIER is not empty", [](Payload& p) { p.value = Hex("06 00"); }, RC_BAD_DATA},
    {"OBJECT IDENTIFIER has at most 32 sub-identifiers: 33",
     [](Payload& p) { p.value = Hex("06 20 2B " + Repeat("01", 31)); }, RC_BAD_DATA},
    {"OBJECT IDENTIFIER groups end inside the value",
     [](Payload& p) { p.value = Hex("06 02 2B 86"); }, RC_BAD_DATA},
};

TEST(Payload, DecoderChecks)
{
    // Each row starts from a fresh, good Payload, so only the one changed part can cause its
    // verdict.
    for (const PayloadCase& c : kPayloadCases) {
        Payload p;
        c.change(p);
        EXPECT_EQ(DecodeRc(Reply(p.Build())), c.rc) << c.check;
    }
    EXPECT_EQ(DecodeRc(Reply(Hex("30 01 00"))), RC_BAD_DATA) << "fewer than 4 bytes";
}

// Memory running out while decoding: without the message record the result
// is RC_NO_MEMORY; while copying a string or an item out of the frame, the
// frame is rejected like a malformed one (RC_BAD_DATA).
TEST(Payload, DecodingOutOfMemory)
{
    // Three strings follow this header, in the same frame that DiscoveryResponseFields reads.
    const Bytes discovery =
        Hex("4F 42 43 52 00 00 03 80 00 11 22 33 44 55 64 65 76 00 70 00 66 77 00");
    const Bytes withItem = Reply(Payload{}.Build());
    const struct {
        const char* what;
        const Bytes& frame;
        int32_t succeed;  // allocations that still succeed
        int32_t rc;
    } rows[] = {
        {"message record", discovery, 0, RC_NO_MEMORY},
        {"first string", discovery, 1, RC_BAD_DATA},
        {"last string", discovery, 3, RC_BAD_DATA},
        {"item", withItem, 1, RC_BAD_DATA},
    };
    // The message record is taken before any string. So allowing 0 allocations fails the record, 1
    // fails the first string and 3 fails the last. AllocFailure must report exactly one refusal,
    // so decoding stops at the first failed allocation, and msg staying null shows that no partial
    // message is handed out.
    for (const auto& row : rows) {
        Bytes bytes = row.frame;
        // A view over the vector's own bytes with position 0, so MsgDecode reads the frame in
        // place.
        ByteBuffer view{int32_t(bytes.size()), 0, bytes.data()};
        Message* msg = nullptr;
        int32_t rc;
        {
            AllocFailure fail(row.succeed);
            rc = MsgDecode(&msg, &view);
            EXPECT_EQ(fail.refused(), 1) << row.what;
        }
        EXPECT_EQ(rc, row.rc) << row.what;
        EXPECT_EQ(msg, nullptr) << row.what;
        MsgFree(&msg);
    }
}

TEST(Payload, DecodedValuesOfEveryType)
{
    struct Case {
        const char* value;
        uint8_t type;
        uint32_t number;
    };
    // Every value comes out as a 32-bit number. -129 reads as 0xFFFFFF7F, and the COUNTER's
    // leading 00 byte only makes 0xFFFFFFFF positive in BER. The IpAddress keeps its bytes in wire
    // order, so its number depends on host byte order.
    const Case cases[] = {
        {"01 01 01", VALUE_BOOLEAN, 1},
        {"02 02 FF 7F", VALUE_INTEGER, uint32_t(-129)},
        {"0A 01 02", VALUE_ENUMERATED, 2},
        {"40 04 C0 A8 00 0A", VALUE_IPADDRESS, 0x0A00A8C0},  // bytes kept in wire order
        {"41 05 00 FF FF FF FF", VALUE_COUNTER, 0xFFFFFFFF},
        {"42 01 05", VALUE_GAUGE, 5},
        {"43 02 01 00", VALUE_TIMETICKS, 256},
        {"50 01 09", VALUE_APP16, 9},
    };
    for (const auto& c : cases) {
        Message* msg = nullptr;
        ASSERT_EQ(Decode(Reply(WithValue(c.value).Build()), &msg), RC_OK) << c.value;
        EXPECT_EQ(msg->pdu->type, PDU_RESPONSE);
        EXPECT_EQ(msg->pdu->requestId, 5);
        uint32_t v = 0;
        EXPECT_EQ(MsgTakeValue(msg, c.type, &v, nullptr), RC_OK) << c.value;
        uint32_t expected = c.number;
        EXPECT_EQ(v, expected) << c.value;
        MsgFree(&msg);
    }
}

// The first byte 2B holds the first two sub-identifiers, so three bytes give four ids: 1, 3, 6, 1.
// Room for 2 is refused with RC_BAD_ARGUMENT. The successful take uses a separately decoded copy,
// so its result does not depend on what the refused take did to msg's items; on success n holds
// the count.
TEST(Payload, ObjectIdentifierValues)
{
    Message* msg = nullptr;
    ASSERT_EQ(Decode(Reply(WithValue("06 03 2B 06 01").Build()), &msg), RC_OK);
    uint32_t ids[4] = {};
    int32_t n = 2;
    Message* copy = nullptr;
    ASSERT_EQ(Decode(Reply(WithValue("06 03 2B 06 01").Build()), &copy), RC_OK);
    EXPECT_EQ(MsgTakeValue(msg, VALUE_OBJECT_ID, ids, &n), RC_BAD_ARGUMENT)
        << "room for 2 of 4 ids";
    n = 4;
    EXPECT_EQ(MsgTakeValue(copy, VALUE_OBJECT_ID, ids, &n), RC_OK);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(ids[0], 1u);
    EXPECT_EQ(ids[1], 3u);
    EXPECT_EQ(ids[3], 1u);
    MsgFree(&msg);
    MsgFree(&copy);
}

// After encoding and decoding, items come back in the order they were added. A take on the emptied
// list gives RC_BAD_DATA.
TEST(Payload, ItemsKeepTheirOrder)
{
    Message* msg = MsgCreate();
    EXPECT_EQ(MsgSetCredentials(msg, "admin", "secret"), RC_OK);
    const int32_t a = 1, b = 2, c = 3;
    EXPECT_EQ(MsgAddItem(msg, 1, 1, VALUE_INTEGER, &a, 4), RC_OK);
    EXPECT_EQ(MsgAddItem(msg, 1, 2, VALUE_INTEGER, &b, 4), RC_OK);
    EXPECT_EQ(MsgAddItem(msg, 1, 3, VALUE_INTEGER, &c, 4), RC_OK);
    const auto bytes = Encode(msg);
    MsgFree(&msg);
    Message* back = nullptr;
    ASSERT_EQ(Decode(bytes, &back), RC_OK);
    for (int32_t want : {1, 2, 3}) {
        int32_t v = 0;
        EXPECT_EQ(MsgTakeValue(back, VALUE_INTEGER, &v, nullptr), RC_OK);
        EXPECT_EQ(v, want);
    }
    EXPECT_EQ(MsgTakeValue(back, 0, nullptr, nullptr), RC_BAD_DATA) << "list exhausted";
    MsgFree(&back);
}

// On a message that was never encoded, the newest item is at the head. Five items and five takes
// empty the list, so the take refused for its wrong type still removes the INTEGER. With len 4,
// four bytes are copied without a NUL. With no len, the whole text is copied with its NUL. With
// len 50, len comes back as the 10 bytes stored for the size -1 item, so its NUL was not stored.
TEST(Payload, TakeValueRules)
{
    Message* msg = MsgCreate();
    const char ten[] = "0123456789";
    const int32_t seven = 7;
    EXPECT_EQ(MsgAddItem(msg, 1, 1, VALUE_OCTET_STRING, ten, -1), RC_OK);  // NUL-terminated text
    EXPECT_EQ(MsgAddItem(msg, 1, 2, VALUE_OCTET_STRING, ten, 10), RC_OK);
    EXPECT_EQ(MsgAddItem(msg, 1, 3, VALUE_OCTET_STRING, ten, 10), RC_OK);
    EXPECT_EQ(MsgAddItem(msg, 1, 4, VALUE_INTEGER, &seven, 4), RC_OK);
    EXPECT_EQ(MsgAddItem(msg, 1, 5, VALUE_IPADDRESS, nullptr, 4),
              RC_OK);  // null value -> NULL item
    // Added items are taken from the head, i.e. the last added first.
    EXPECT_EQ(msg->items->type, VALUE_NULL);
    EXPECT_EQ(MsgTakeValue(msg, 0, nullptr, nullptr), RC_OK);
    EXPECT_EQ(MsgTakeValue(msg, VALUE_OCTET_STRING, nullptr, nullptr), RC_BAD_DATA) << "wrong type";
    char out[16];
    std::memset(out, 'z', sizeof out);
    int32_t len = 4;
    EXPECT_EQ(MsgTakeValue(msg, VALUE_OCTET_STRING, out, &len), RC_OK);
    EXPECT_EQ(len, 4);
    EXPECT_EQ(std::string(out, 5), "0123z");
    EXPECT_EQ(MsgTakeValue(msg, VALUE_OCTET_STRING, out, nullptr), RC_OK);
    EXPECT_STREQ(out, "0123456789");
    len = 50;
    EXPECT_EQ(MsgTakeValue(msg, 0, out, &len), RC_OK);
    EXPECT_EQ(len, 10);
    EXPECT_EQ(msg->items, nullptr);
    MsgFree(&msg);
}

// The item is named by the root alone. Sub-ids 7 and 8 are 8888 and 1, the same as in kName's
// prefix 1.3.6.1.4.1.3790.8888.1.
TEST(Payload, ResetRequestOnTheRoot)
{
    Message* msg = MsgCreate();
    const uint8_t mac[6] = {0, 0x11, 0x22, 0x33, 0x44, 0x55};
    MsgSetAddress(msg, mac);
    EXPECT_EQ(MsgSetCredentials(msg, "a", "b"), RC_OK);
    EXPECT_EQ(MsgSetPduType(msg, PDU_RESET), RC_OK);
    ASSERT_EQ(MsgAddItemOid(msg, kParamRoot, kParamRootLength, VALUE_NULL, nullptr, 0), RC_OK);
    const auto bytes = Encode(msg);
    MsgFree(&msg);
    Message* back = nullptr;
    ASSERT_EQ(Decode(bytes, &back), RC_OK);
    EXPECT_EQ(back->pdu->type, PDU_RESET);
    ASSERT_NE(back->items, nullptr);
    ASSERT_EQ(back->items->name.count, kParamRootLength);
    EXPECT_EQ(back->items->name.subIds[8], 1u);
    EXPECT_EQ(back->items->name.subIds[7], 8888u);
    MsgFree(&back);
}

// The error status exists only once a PDU header is present. Before MsgSetPduType the call is
// refused. After it, the status reads 0 and the PDU type is the one just set.
TEST(Payload, ErrorStatusNeedsHeader)
{
    Message* msg = MsgCreate();
    int32_t status = 99;
    EXPECT_EQ(MsgGetErrorStatus(msg, &status), RC_BAD_DATA);
    EXPECT_EQ(MsgSetPduType(msg, PDU_SET), RC_OK);
    EXPECT_EQ(MsgGetErrorStatus(msg, &status), RC_OK);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(msg->pdu->type, PDU_SET);
    MsgFree(&msg);
}

// Maps each internal code to a public result numbered as in ResultName, where 0 is success, 1
// CV_SYNTAX_OR_SEMANTIC_ERROR, 2 CV_AUTHENTICATION_FAILED, 3 CV_COMMUNICATION_BROKEN and 5
// CV_RESOURCE_LACK. Codes outside the table, such as -1, 7, 19, 21 and 22, give 3.
TEST(Result, PublicResultTable)
{
    const std::pair<int32_t, int32_t> table[] = {
        {0, 0}, {1, 3},  {2, 1},  {3, 1},  {4, 1},  {5, 3},  {6, 2},
        {7, 3}, {19, 3}, {20, 5}, {21, 3}, {22, 3}, {-1, 3},
    };
    for (auto [code, pub] : table)
        EXPECT_EQ(PublicResult(code), pub) << code;
}

}  // namespace
