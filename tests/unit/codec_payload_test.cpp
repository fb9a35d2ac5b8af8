#include "ber_priv.h"
#include "codec_test_util.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::vector<uint8_t> PutInt(int32_t v)
{
    ByteBuffer* buf = BufCreate(16);
    buf->position = 16;
    EXPECT_EQ(BerPutInteger(buf, 0x02, v), RC_OK);
    std::vector<uint8_t> out(BufUnread(buf), BufUnread(buf) + BufRemaining(buf));
    BufFree(&buf);
    return out;
}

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
    const Case cases[] = {
        {"80", RC_OK, 0},  // n = 0 gives 0
        {"81 02 AA BB", RC_OK, 2},
        {"84 00 00 00 01 AA", RC_OK, 1},        // redundant length octets are fine
        {"82 01 00 AA", RC_BAD_DATA, 0},        // runs past the datagram
        {"85 FF FF FF FF FF", RC_BAD_DATA, 0},  // no wrap-around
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
std::vector<uint8_t> Reply(const std::string& payload)
{
    auto frame = Hex("4F 42 43 52 80 00 00 00 00 11 22 33 44 55");
    const auto tail = Hex(payload);
    frame.insert(frame.end(), tail.begin(), tail.end());
    return frame;
}

// GetResponse, community ":", request id 5, one item (0x0200, 0x02B0) whose
// value is given; lengths computed here.
std::string ReplyWithValue(const std::string& value)
{
    const auto v = Hex(value);
    const auto name = Hex("06 0F 2B 06 01 04 01 9D 4E C5 38 01 84 00 85 30 00");
    auto hex2 = [](size_t n) {
        char b[4];
        snprintf(b, sizeof b, "%02zX", n);
        return std::string(b);
    };
    const size_t item = name.size() + v.size();
    const size_t list = item + 2;
    const size_t pdu = 9 + list + 2;
    const size_t msg = 3 + 3 + pdu + 2;
    return "30 " + hex2(msg) + " 02 01 00 04 01 3A A2 " + hex2(pdu) +
        " 02 01 05 02 01 00 02 01 00 30 " + hex2(list) + " 30 " + hex2(item) +
        " 06 0F 2B 06 01 04 01 9D 4E C5 38 01 84 00 85 30 00 " + value;
}

TEST(Payload, DecodeRejections)
{
    const std::string good = ReplyWithValue("02 01 07");
    EXPECT_EQ(DecodeRc(Reply(good)), RC_OK);

    std::vector<std::pair<const char*, std::string>> bad = {
        {"IpAddress of length 3", ReplyWithValue("40 03 01 02 03")},
        {"NULL with content", ReplyWithValue("05 01 00")},
        {"unsupported type", ReplyWithValue("03 01 00")},
        {"empty item list", "30 14 02 01 00 04 01 3A A2 0C 02 01 05 02 01 00 02 01 00 30 00"},
        {"version 1", "30 14 02 01 01 04 01 3A A2 0C 02 01 05 02 01 00 02 01 00 30 00"},
        {"unknown PDU type", "30 14 02 01 00 04 01 3A A4 0C 02 01 05 02 01 00 02 01 00 30 00"},
        {"fewer than 4 bytes", "30 01 00"},
    };
    // Outer SEQUENCE one short of the bytes left.
    std::string shortSeq = good;
    shortSeq.replace(3, 2, "26");
    bad.emplace_back("outer length one short", shortSeq);
    for (const auto& [what, payload] : bad)
        EXPECT_EQ(DecodeRc(Reply(payload)), RC_BAD_DATA) << what;
}

TEST(Payload, DecodedValuesOfEveryType)
{
    struct Case {
        const char* value;
        uint8_t type;
        uint32_t number;
    };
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
        ASSERT_EQ(Decode(Reply(ReplyWithValue(c.value)), &msg), RC_OK) << c.value;
        EXPECT_EQ(msg->pdu->type, PDU_RESPONSE);
        EXPECT_EQ(msg->pdu->requestId, 5);
        uint32_t v = 0;
        EXPECT_EQ(MsgTakeValue(msg, c.type, &v, nullptr), RC_OK) << c.value;
        uint32_t expected = c.number;
        EXPECT_EQ(v, expected) << c.value;
        MsgFree(&msg);
    }
}

TEST(Payload, ObjectIdentifierValues)
{
    Message* msg = nullptr;
    ASSERT_EQ(Decode(Reply(ReplyWithValue("06 03 2B 06 01")), &msg), RC_OK);
    uint32_t ids[4] = {};
    int32_t n = 2;
    Message* copy = nullptr;
    ASSERT_EQ(Decode(Reply(ReplyWithValue("06 03 2B 06 01")), &copy), RC_OK);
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

    // 33 sub-identifiers in a name are too many; 32 fit.
    std::string name32 = "2B";
    for (int i = 0; i < 30; ++i)
        name32 += " 01";
    EXPECT_EQ(DecodeRc(Reply(ReplyWithValue("06 1F " + name32))), RC_OK);
    EXPECT_EQ(DecodeRc(Reply(ReplyWithValue("06 20 " + name32 + " 01"))), RC_BAD_DATA);
    EXPECT_EQ(DecodeRc(Reply(ReplyWithValue("06 00"))), RC_BAD_DATA) << "empty OID";
    EXPECT_EQ(DecodeRc(Reply(ReplyWithValue("06 02 2B 86"))), RC_BAD_DATA) << "unfinished group";
}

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
