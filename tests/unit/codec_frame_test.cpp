/*
 * Tests the message codec at the frame level. A Message is built with MsgCreate and the
 * MsgSet/MsgAdd calls, then Encode turns it into bytes that are compared with fixed hex; Decode
 * and DecodeRc parse bytes back and give an RC code. The flags passed to MsgSetFlags choose which
 * fixed fields, strings and blocks follow the 14-byte header. Fields a caller writes go out only
 * together with FRAME_WRITE. The decode table covers lengths, addresses and direction rules, and a
 * full round trip checks that every encoded field comes back.
 */
#include "codec_test_util.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The address used for every message built here. The decode table's frames carry the same six
// bytes, so DiscoveryResponseFields can compare the decoded address with it.
const uint8_t kMac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

// Owns one Message for a test. The destructor's MsgFree runs even when an ASSERT returns early,
// and the conversion operator lets it be passed wherever a Message* is taken.
struct MsgPtr {
    Message* m = MsgCreate();
    ~MsgPtr() { MsgFree(&m); }
    Message* operator->() const { return m; }
    operator Message*() const { return m; }
};

// Without MsgSetAddress the last six bytes are FF. This is the same header the decode table calls
// "command to broadcast MAC", which decodes.
TEST(Frame, NewMessageEncodesTo14Bytes)
{
    MsgPtr msg;
    EXPECT_EQ(Encode(msg), Hex("4F 42 43 43 00 00 00 00 FF FF FF FF FF FF"));
}

// With FRAME_DISCOVERY the device name is set but not sent: the frame stays at the 14-byte header.
TEST(Frame, DiscoveryCommandCarriesNoStrings)
{
    MsgPtr msg;
    MsgSetFlags(msg, FRAME_DISCOVERY);
    msg->deviceName = strdup("ignored");
    EXPECT_EQ(Encode(msg), Hex("4F 42 43 43 00 00 03 80 FF FF FF FF FF FF"));
}

// word1's four bytes go out before the device name, whatever order the fields were set in, and the
// name is sent with its terminating NUL.
TEST(Frame, WritableFieldsGoOutInWireOrder)
{
    MsgPtr msg;
    MsgSetAddress(msg, kMac);
    msg->deviceName = strdup("ab");
    std::memcpy(msg->word1, "\x01\x02\x03\x04", 4);
    MsgSetFlags(msg, FRAME_WRITE | FRAME_WORD1 | FRAME_DEVICE_NAME);
    EXPECT_EQ(Encode(msg), Hex("4F 42 43 43 00 00 00 85 00 11 22 33 44 55 01 02 03 04 61 62 00"));
}

// Without FRAME_WRITE the number flag adds nothing and the frame stays at 14 bytes. With it, the
// number follows most significant byte first: 0x01020304 goes out as 01 02 03 04.
TEST(Frame, WritableFieldsNeedWriteFlag)
{
    MsgPtr msg;
    MsgSetAddress(msg, kMac);
    msg->number = 0x01020304;
    MsgSetFlags(msg, FRAME_NUMBER);
    EXPECT_EQ(Encode(msg).size(), 14u);
    MsgSetFlags(msg, FRAME_WRITE | FRAME_NUMBER);
    EXPECT_EQ(Encode(msg), Hex("4F 42 43 43 00 00 00 21 00 11 22 33 44 55 01 02 03 04"));
}

// Empty credentials still yield a header and a community: FullRoundTrip shows that user and
// password are joined by a colon. Encode sets FRAME_PDU on the message itself. A second Encode
// gives identical bytes, so encoding neither uses up the items nor changes the request id.
TEST(Frame, ReadFrameMatchesReferenceBytes)
{
    MsgPtr msg;
    MsgSetAddress(msg, kMac);
    ASSERT_EQ(MsgSetCredentials(msg, "", ""), RC_OK);
    ASSERT_EQ(MsgAddItem(msg, 0x0200, 0x02B0, VALUE_NULL, nullptr, 0), RC_OK);
    msg->pdu->requestId = 5;
    const auto expected = Hex(
        "4F 42 43 43 80 00 00 00 00 11 22 33 44 55 30 28 02 01 00 04 01 3A A0 20 02 01 05 02 01 00"
        " 02 01 00 30 15 30 13 06 0F 2B 06 01 04 01 9D 4E C5 38 01 84 00 85 30 00 05 00");
    ASSERT_EQ(expected.size(), 56u);
    EXPECT_EQ(Encode(msg), expected);
    EXPECT_EQ(MsgGetFlags(msg) & FRAME_PDU, FRAME_PDU);
    EXPECT_EQ(Encode(msg), expected) << "encoding twice gives the same frame";
}

// MsgAddItem accepts an item before any credentials are set, but Encode then gives no bytes and
// RC_BAD_DATA.
TEST(Frame, ItemsWithoutPduHeaderAreRejected)
{
    MsgPtr msg;
    ASSERT_EQ(MsgAddItem(msg, 1, 2, VALUE_NULL, nullptr, 0), RC_OK);
    int32_t rc = 0;
    EXPECT_TRUE(Encode(msg, &rc).empty());
    EXPECT_EQ(rc, RC_BAD_DATA);
}

// MsgAddItem stores an unsupported value type without complaint. The refusal comes only when
// Encode is called.
TEST(Frame, UnsupportedTypeIsRejectedAtEncoding)
{
    MsgPtr msg;
    EXPECT_EQ(MsgSetCredentials(msg, "a", "b"), RC_OK);
    const uint32_t v = 7;
    ASSERT_EQ(MsgAddItem(msg, 1, 2, 3 /* BIT STRING */, &v, 4), RC_OK);
    int32_t rc = 0;
    EXPECT_TRUE(Encode(msg, &rc).empty());
    EXPECT_EQ(rc, RC_BAD_DATA);
}

// A 1950-byte item still encodes. A further 100-byte item pushes the frame past 2048 bytes, and
// Encode then returns no bytes and RC_BAD_ARGUMENT.
TEST(Frame, FrameOver2048BytesIsRefused)
{
    MsgPtr msg;
    EXPECT_EQ(MsgSetCredentials(msg, "admin", "pw"), RC_OK);
    const std::string big(1950, 'x');
    ASSERT_EQ(MsgAddItem(msg, 1, 1, VALUE_OCTET_STRING, big.data(), int32_t(big.size())), RC_OK);
    int32_t rc = 0;
    EXPECT_FALSE(Encode(msg, &rc).empty());
    ASSERT_EQ(MsgAddItem(msg, 1, 2, VALUE_OCTET_STRING, big.data(), 100), RC_OK);
    EXPECT_TRUE(Encode(msg, &rc).empty());
    EXPECT_EQ(rc, RC_BAD_ARGUMENT);
}

// Unlike the writable fields, the time stamp needs no FRAME_WRITE: 14 header bytes plus 4 make 18.
TEST(Frame, TimeStampIsFourBytes)
{
    MsgPtr msg;
    MsgSetFlags(msg, FRAME_TIME);
    EXPECT_EQ(Encode(msg).size(), 18u);
}

// Decoding -------------------------------------------------------------------

struct DecodeCase {
    const char* what;
    const char* hex;
    int32_t rc;
};

class FrameDecode : public testing::TestWithParam<DecodeCase> { };

// Rows are named by index because gtest test names allow only letters, digits and underscores, and
// `what` holds spaces. Responses and notifications from the broadcast address are refused, while a
// command to it is accepted. FRAME_WRITE is allowed only on commands. A text in a reply needs the
// 16-byte block after it. Bytes after the header are ignored when no PDU is flagged.
TEST_P(FrameDecode, Verdict)
{
    EXPECT_EQ(DecodeRc(Hex(GetParam().hex)), GetParam().rc) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameDecode,
    testing::Values(
        DecodeCase{"13 bytes", "4F 42 43 52 00 00 00 00 00 11 22 33 44", RC_BAD_DATA},
        DecodeCase{"bare response", "4F 42 43 52 00 00 00 00 00 11 22 33 44 55", RC_OK},
        DecodeCase{"unknown magic", "4F 42 43 58 00 00 00 00 00 11 22 33 44 55", RC_BAD_DATA},
        DecodeCase{"response to broadcast MAC", "4F 42 43 52 00 00 00 00 FF FF FF FF FF FF",
                   RC_BAD_DATA},
        DecodeCase{"notification from broadcast MAC", "4F 42 43 4E 00 00 00 00 FF FF FF FF FF FF",
                   RC_BAD_DATA},
        DecodeCase{"command to broadcast MAC", "4F 42 43 43 00 00 00 00 FF FF FF FF FF FF", RC_OK},
        DecodeCase{"zero MAC", "4F 42 43 43 00 00 00 00 00 00 00 00 00 00", RC_BAD_DATA},
        DecodeCase{"response with FRAME_WRITE", "4F 42 43 52 00 00 00 01 00 11 22 33 44 55",
                   RC_BAD_DATA},
        DecodeCase{"command with FRAME_WRITE", "4F 42 43 43 00 00 00 01 00 11 22 33 44 55", RC_OK},
        DecodeCase{"string without NUL", "4F 42 43 52 00 00 00 80 00 11 22 33 44 55 61 62",
                   RC_BAD_DATA},
        DecodeCase{"word missing", "4F 42 43 52 00 00 00 04 00 11 22 33 44 55 01 02 03",
                   RC_BAD_DATA},
        DecodeCase{"text without block16 in reply",
                   "4F 42 43 52 00 01 00 00 00 11 22 33 44 55 61 00 01 02 03 04 05 06 07 08 09 0A "
                   "0B 0C 0D 0E 0F",
                   RC_BAD_DATA},
        DecodeCase{"text with block16 in reply",
                   "4F 42 43 52 00 01 00 00 00 11 22 33 44 55 61 00 01 02 03 04 05 06 07 08 09 0A "
                   "0B 0C 0D 0E 0F 10",
                   RC_OK},
        DecodeCase{"text in command needs no block",
                   "4F 42 43 43 00 01 00 00 00 11 22 33 44 55 61 00", RC_OK},
        DecodeCase{"block128 short", "4F 42 43 52 00 04 00 00 00 11 22 33 44 55 00 00",
                   RC_BAD_DATA},
        DecodeCase{"time stamp short", "4F 42 43 52 00 08 00 00 00 11 22 33 44 55 00 00 00",
                   RC_BAD_DATA},
        DecodeCase{"trailing bytes without PDU", "4F 42 43 52 00 00 00 00 00 11 22 33 44 55 99 98",
                   RC_OK},
        DecodeCase{"PDU flag without payload", "4F 42 43 52 80 00 00 00 00 11 22 33 44 55",
                   RC_BAD_DATA}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The string getters copy like strncpy. "dev" is copied with its NUL and the rest of the buffer
// stays untouched. With size 2, the one-byte "p" still gets its NUL, but the two-byte "fw" fills
// both bytes and gets none. A null destination does nothing, and MsgFree sets the pointer to null.
TEST(FrameDecode, DiscoveryResponseFields)
{
    const auto bytes = Hex("4F 42 43 52 00 00 03 80 00 11 22 33 44 55 64 65 76 00 70 00 66 77 00");
    Message* msg = nullptr;
    ASSERT_EQ(Decode(bytes, &msg), RC_OK);
    char name[8] = "zzzzzzz";
    MsgGetDeviceName(msg, name, sizeof name);
    EXPECT_STREQ(name, "dev");
    EXPECT_EQ(name[4], 'z') << "rest of the destination untouched";
    MsgGetProductName(msg, name, 2);
    EXPECT_EQ(std::string(name, 2), std::string("p\0", 2))
        << "shorter than size: copied with its NUL";
    MsgGetFirmwareRevision(msg, name, 2);
    EXPECT_EQ(std::string(name, 2), "fw") << "a string of size bytes keeps no NUL";
    MsgGetFirmwareRevision(msg, nullptr, 2);  // no-op
    uint8_t mac[6];
    MsgGetAddress(msg, mac);
    EXPECT_EQ(0, std::memcmp(mac, kMac, 6));
    EXPECT_EQ(msg->direction, 0);
    EXPECT_EQ(msg->notification, 0);
    MsgFree(&msg);
    EXPECT_EQ(msg, nullptr);
}

// A string the frame did not carry reads as the text "(null)", so the buffer must hold at least 7
// bytes.
TEST(FrameDecode, MissingStringReadsNull)
{
    Message* msg = nullptr;
    ASSERT_EQ(Decode(Hex("4F 42 43 4E 00 00 00 00 00 11 22 33 44 55"), &msg), RC_OK);
    EXPECT_EQ(msg->notification, 1);
    char name[16];
    MsgGetDeviceName(msg, name, sizeof name);
    EXPECT_STREQ(name, "(null)");
    MsgFree(&msg);
}

// The four fields follow in flag order. The number's bytes 00 00 01 02 are read most significant
// first, giving 0x0102.
TEST(FrameDecode, FixedFieldsInWireOrder)
{
    Message* msg = nullptr;
    ASSERT_EQ(
        Decode(Hex("4F 42 43 52 00 00 00 3C 00 11 22 33 44 55 01 01 01 01 02 02 02 02 03 03 03 03 "
                   "00 00 01 02"),
               &msg),
        RC_OK);
    EXPECT_EQ(msg->word1[0], 1);
    EXPECT_EQ(msg->word2[0], 2);
    EXPECT_EQ(msg->word3[0], 3);
    EXPECT_EQ(msg->number, 0x0102u);
    MsgFree(&msg);
}

// Every field at once. block128 is never filled in, yet the decoded message has one, so the flag
// alone makes a block go out. The INTEGER item -129 and the "u:p" community also come back.
TEST(FrameDecode, FullRoundTrip)
{
    MsgPtr msg;
    MsgSetAddress(msg, kMac);
    MsgSetFlags(msg,
                FRAME_WRITE | FRAME_WORD1 | FRAME_WORD2 | FRAME_WORD3 | FRAME_NUMBER |
                    FRAME_DEVICE_NAME | FRAME_TEXT | FRAME_BLOCK16 | FRAME_BLOCK128 | FRAME_TIME);
    msg->deviceName = strdup("name");
    msg->text = strdup("text");
    msg->number = 0xDEADBEEF;
    msg->block16 = static_cast<uint8_t*>(calloc(16, 1));
    msg->block16[15] = 0x42;
    EXPECT_EQ(MsgSetCredentials(msg, "u", "p"), RC_OK);
    const int32_t v = -129;
    EXPECT_EQ(MsgAddItem(msg, 0x8300, 0x8350, VALUE_INTEGER, &v, 4), RC_OK);
    const auto bytes = Encode(msg);
    Message* back = nullptr;
    ASSERT_EQ(Decode(bytes, &back), RC_OK);
    EXPECT_STREQ(back->deviceName, "name");
    EXPECT_STREQ(back->text, "text");
    EXPECT_EQ(back->number, 0xDEADBEEFu);
    ASSERT_NE(back->block16, nullptr);
    EXPECT_EQ(back->block16[15], 0x42);
    ASSERT_NE(back->block128, nullptr);
    EXPECT_STREQ(back->pdu->community, "u:p");
    int32_t got = 0;
    EXPECT_EQ(MsgTakeValue(back, VALUE_INTEGER, &got, nullptr), RC_OK);
    EXPECT_EQ(got, -129);
    MsgFree(&back);
}

}  // namespace
