// The twenty methods over the fake device: argument checks, what reaches the
// device operations, and what comes back into the caller's memory.
#include "object_fixture.h"

#include <array>
#include <atomic>
#include <cstring>
#include <functional>

namespace {

// Fill byte for every output buffer: any byte still equal to it after a call was not written.
constexpr uint8_t kSentinel = 0xAB;

// Every buffer a method may touch, pre-filled so that any write shows.
struct Buffers {
    std::array<uint8_t, 8> mac;
    // Room for 301 six-byte entries, one beyond the cap of 300 that DeviceListCounts expects, so
    // an entry past the cap would show.
    std::array<uint8_t, 301 * 6> macList;
    // The same 301 slots at 100 bytes per record.
    std::array<uint8_t, 301 * 100> products, firmware, names;
    // Larger than the 301 bytes the methods hand on, so any write past that bound changes a fill
    // byte.
    std::array<uint8_t, 1000> text1, text2, text3;
    // The bytes on either side of the output catch a write wider than one byte.
    std::array<uint8_t, 3> byte1, byte2, byte3;  // middle byte is the output
    int32_t int1, int2, int3, size1, size2, size3, count;
    int16_t port;
    Buffers()
    {
        std::memset(mac.data(), kSentinel, mac.size());
        std::memset(macList.data(), kSentinel, macList.size());
        for (auto* a : {&products, &firmware, &names})
            std::memset(a->data(), kSentinel, a->size());
        for (auto* a : {&text1, &text2, &text3})
            std::memset(a->data(), kSentinel, a->size());
        for (auto* a : {&byte1, &byte2, &byte3})
            std::memset(a->data(), kSentinel, a->size());
        // A repeating pattern that no zero or small written value matches, so any write to these
        // shows.
        int1 = int2 = int3 = size1 = size2 = size3 = 0x5A5A5A5A;
        // count is left out of Untouched; the tests check it on its own.
        count = 2;
        port = 0x5A5A;
    }
    // Compares every field except count with a freshly built Buffers, that is, with the fill
    // values.
    bool Untouched() const
    {
        Buffers f;
        return mac == f.mac && macList == f.macList && products == f.products &&
            firmware == f.firmware && names == f.names && text1 == f.text1 && text2 == f.text2 &&
            text3 == f.text3 && byte1 == f.byte1 && byte2 == f.byte2 && byte3 == f.byte3 &&
            int1 == f.int1 && int2 == f.int2 && int3 == f.int3 && size1 == f.size1 &&
            size2 == f.size2 && size3 == f.size3 && port == f.port;
    }
};

// Calls one method with pointer number `n` null (-1: none null).
using Call = std::function<HRESULT(ICCvComIf*, Buffers&, int n, int32_t* rc)>;
struct NullCase {
    const char* method;
    int pointers;  // how many of the method's pointers are NULL -> 1
    Call call;
};

// Returns null for the argument whose index equals n, otherwise p; with n = -1 no index matches
// and every pointer is given.
template <typename T> T* P(int n, int i, T* p) { return n == i ? nullptr : p; }

// In each case the pointer arguments wrapped in P are numbered from 0 and nulled one at a time up
// to `pointers`; arguments outside P keep the same value in every run.
const NullCase kNullCases[] = {
    {"CvComSelectDevice", 1,
     [](ICCvComIf* o, Buffers& b, int n, int32_t* rc) {
         return o->CvComSelectDevice(P(n, 0, b.mac.data()), rc);
     }},
    {"CvComGetDeviceList", 2,
     [](ICCvComIf* o, Buffers& b, int n, int32_t* rc) {
         return o->CvComGetDeviceList(P(n, 0, &b.count), P(n, 1, b.macList.data()), rc);
     }},
    {"CvComLoginToDevice", 2,
     [](ICCvComIf* o, Buffers&, int n, int32_t* rc) {
         // The third text is null in every run; PassesTextsAndValuesThrough shows a null there is
         // forwarded, not refused.
         return o->CvComLoginToDevice(P(n, 0, "user"), P(n, 1, "pw"), nullptr, rc);
     }},
    {"CvComGetWanConfig", 8,
     [](ICCvComIf* o, Buffers& b, int n, int32_t* rc) {
         return o->CvComGetWanConfig(
             P(n, 0, &b.byte1[1]), P(n, 1, &b.size1), P(n, 2, b.text1.data()), P(n, 3, &b.size2),
             P(n, 4, b.text2.data()), P(n, 5, &b.int1), P(n, 6, &b.int2), P(n, 7, &b.int3), rc);
     }},
    {"CvComSetWanConfig", 2,
     [](ICCvComIf* o, Buffers&, int n, int32_t* rc) {
         return o->CvComSetWanConfig(1, P(n, 0, "u"), P(n, 1, "p"), 1, 2, 3, rc);
     }},
    {"CvComGetLanIpAddr", 2,
     [](ICCvComIf* o, Buffers& b, int n, int32_t* rc) {
         return o->CvComGetLanIpAddr(P(n, 0, &b.int1), P(n, 1, &b.int2), rc);
     }},
    {"CvComGetFlConfig", 5,
     [](ICCvComIf* o, Buffers& b, int n, int32_t* rc) {
         return o->CvComGetFlConfig(P(n, 0, &b.byte1[1]), P(n, 1, &b.byte2[1]),
                                    P(n, 2, &b.byte3[1]), P(n, 3, &b.size1),
                                    P(n, 4, b.text1.data()), rc);
     }},
    {"CvComGetDeviceListExt", 5,
     [](ICCvComIf* o, Buffers& b, int n, int32_t* rc) {
         return o->CvComGetDeviceListExt(P(n, 0, &b.count), P(n, 1, b.macList.data()),
                                         P(n, 2, b.products.data()), P(n, 3, b.firmware.data()),
                                         P(n, 4, b.names.data()), rc);
     }},
    // Pointers outside the NULL -> 1 column get the same answer rather than a crash.
    {"CvComSetFlConfig", 1,
     [](ICCvComIf* o, Buffers&, int n, int32_t* rc) {
         return o->CvComSetFlConfig(1, 2, P(n, 0, "s"), rc);
     }},
    {"CvComGetHlConfig", 3,
     [](ICCvComIf* o, Buffers& b, int n, int32_t* rc) {
         // Only the three text buffers are nulled; the size, port, byte and heartbeat pointers
         // stay given, and the test further below shows the latter three are never written.
         return o->CvComGetHlConfig(&b.size1, P(n, 0, b.text1.data()), &b.port, &b.byte1[1],
                                    &b.size2, P(n, 1, b.text2.data()), &b.size3,
                                    P(n, 2, b.text3.data()), &b.int1, rc);
     }},
    {"CvComSetHlConfig", 3,
     [](ICCvComIf* o, Buffers&, int n, int32_t* rc) {
         return o->CvComSetHlConfig(P(n, 0, "s"), 1, 2, P(n, 1, "d"), P(n, 2, "c"), 3, rc);
     }},
    {"CvComGetDnsConfig", 7,
     [](ICCvComIf* o, Buffers& b, int n, int32_t* rc) {
         // The two size pointers are never nulled here.
         return o->CvComGetDnsConfig(P(n, 0, &b.int1), &b.size1, P(n, 1, b.text1.data()), &b.size2,
                                     P(n, 2, b.text2.data()), P(n, 3, &b.byte1[1]),
                                     P(n, 4, &b.int2), P(n, 5, &b.int3), P(n, 6, &b.byte2[1]), rc);
     }},
    {"CvComSetDnsConfig", 2,
     [](ICCvComIf* o, Buffers&, int n, int32_t* rc) {
         return o->CvComSetDnsConfig(1, P(n, 0, "d"), P(n, 1, "s"), 1, 2, 3, 4, rc);
     }},
    {"CvComGetIntParm", 1,
     [](ICCvComIf* o, Buffers& b, int n, int32_t* rc) {
         return o->CvComGetIntParm(1, 2, 2, P(n, 0, &b.int1), rc);
     }},
    {"CvComGetStringParm", 2,
     [](ICCvComIf* o, Buffers& b, int n, int32_t* rc) {
         return o->CvComGetStringParm(1, 2, P(n, 0, &b.size1), P(n, 1, b.text1.data()), rc);
     }},
    {"CvComSetStringParm", 1,
     [](ICCvComIf* o, Buffers& b, int n, int32_t* rc) {
         return o->CvComSetStringParm(1, 2, 3, P(n, 0, b.mac.data()), rc);
     }},
};

using Methods = CvComTest;

TEST_F(Methods, NullPointerGivesOneWithoutTrafficAndOutputsUntouched)
{
    // For each case and each nullable pointer in turn, rc starts at -7 so a missing write shows;
    // the method must return S_OK, set rc to 1, send nothing and write no output.
    for (const NullCase& c : kNullCases) {
        for (int n = 0; n < c.pointers; ++n) {
            Fake().calls.clear();
            Buffers b;
            int32_t rc = -7;
            EXPECT_EQ(c.call(obj_, b, n, &rc), S_OK) << c.method << " null #" << n;
            EXPECT_EQ(rc, 1) << c.method << " null #" << n;
            EXPECT_TRUE(Fake().calls.empty()) << c.method << " null #" << n;
            EXPECT_TRUE(b.Untouched()) << c.method << " null #" << n;
            EXPECT_EQ(b.count, 2) << c.method << " leaves the count as it was";
        }
        // And with every pointer given, the device operation runs.
        Fake().calls.clear();
        Buffers b;
        int32_t rc = -7;
        EXPECT_EQ(c.call(obj_, b, -1, &rc), S_OK) << c.method;
        EXPECT_EQ(Fake().calls.size(), 1u) << c.method;
    }
}

TEST_F(Methods, NullResultPointerIsRefusedWithoutTraffic)
{
    for (const NullCase& c : kNullCases) {
        Buffers b;
        // A null result pointer is refused with E_POINTER, even when every other pointer is valid.
        EXPECT_EQ(c.call(obj_, b, -1, nullptr), E_POINTER) << c.method;
    }
    EXPECT_EQ(obj_->CvComReboot(nullptr), E_POINTER);
    // Checked once after all calls: neither the table's methods nor Reboot reached the fake.
    EXPECT_TRUE(Fake().calls.empty());
}

TEST_F(Methods, EveryFailureStillReturnsSOk)
{
    // Each nonzero fake result must come back unchanged in rc while the HRESULT stays S_OK, so
    // callers see device failures only through rc.
    for (int32_t result : {1, 2, 3, 5}) {
        Fake().result = result;
        for (const NullCase& c : kNullCases) {
            if (std::strcmp(c.method, "CvComSelectDevice") == 0)
                continue;  // no device traffic
            Buffers b;
            // A huge count makes the list methods ask for the capped 300 entries; a count of 0
            // would give rc 1 without traffic, as DeviceListCounts shows.
            b.count = 0x7FFFFFFF;
            int32_t rc = -7;
            EXPECT_EQ(c.call(obj_, b, -1, &rc), S_OK) << c.method;
            EXPECT_EQ(rc, result) << c.method;
        }
        int32_t rc = -7;
        EXPECT_EQ(obj_->CvComReboot(&rc), S_OK);
        EXPECT_EQ(rc, result);
        EXPECT_EQ(obj_->CvComResetConfig(&rc), S_OK);
        EXPECT_EQ(rc, result);
        EXPECT_EQ(obj_->CvComSetLanIpAddr(1, 2, &rc), S_OK);
        EXPECT_EQ(rc, result);
        EXPECT_EQ(obj_->CvComSetIntParm(1, 2, 3, 4, &rc), S_OK);
        EXPECT_EQ(rc, result);
    }
}

TEST_F(Methods, ByteOutputsWriteExactlyOneByteAndOnlyOnSuccess)
{
    // Only the low byte 0xA5 may reach each byte output, and the fill bytes on either side must
    // survive, proving exactly one byte was written.
    Fake().smallValue = 0x1234A5;
    Buffers b;
    int32_t rc = -1;
    obj_->CvComGetWanConfig(&b.byte1[1], &b.size1, b.text1.data(), &b.size2, b.text2.data(),
                            &b.int1, &b.int2, &b.int3, &rc);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(b.byte1, (std::array<uint8_t, 3>{kSentinel, 0xA5, kSentinel}));

    Buffers f;
    obj_->CvComGetFlConfig(&f.byte1[1], &f.byte2[1], &f.byte3[1], &f.size1, f.text1.data(), &rc);
    ASSERT_EQ(rc, 0);
    for (auto* a : {&f.byte1, &f.byte2, &f.byte3})
        EXPECT_EQ(*a, (std::array<uint8_t, 3>{kSentinel, 0xA5, kSentinel}));

    Buffers d;
    obj_->CvComGetDnsConfig(&d.int1, &d.size1, d.text1.data(), &d.size2, d.text2.data(),
                            &d.byte1[1], &d.int2, &d.int3, &d.byte2[1], &rc);
    ASSERT_EQ(rc, 0);
    for (auto* a : {&d.byte1, &d.byte2})
        EXPECT_EQ(*a, (std::array<uint8_t, 3>{kSentinel, 0xA5, kSentinel}));

    // With the fake failing, no output is written, byte outputs included.
    Fake().result = 3;
    Buffers g;
    obj_->CvComGetFlConfig(&g.byte1[1], &g.byte2[1], &g.byte3[1], &g.size1, g.text1.data(), &rc);
    EXPECT_EQ(rc, 3);
    EXPECT_TRUE(g.Untouched());
}

TEST_F(Methods, ByteInputsArriveZeroExtended)
{
    int32_t rc = -1;
    // 0xFF given for a byte parameter must reach the device as 255, not as -1.
    obj_->CvComSetWanConfig(0xFF, "u", "p", 1, 2, 3, &rc);
    obj_->CvComSetFlConfig(0x80, 0xFE, "srv", &rc);
    obj_->CvComSetHlConfig("s", -1, 0xC8, "d", "c", -1, &rc);
    obj_->CvComSetDnsConfig(1, "d", "s", 0x81, 2, 3, 0xF0, &rc);
    obj_->CvComSetIntParm(1, 2, 0xC2, 4, &rc);
    const auto& calls = Fake().calls;
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].ints[0], 255);
    EXPECT_EQ(calls[1].ints, (std::vector<int64_t>{0x80, 0xFE}));
    // Only 0xC8 is recorded for SetHlConfig: its two -1 arguments are not forwarded.
    EXPECT_EQ(calls[2].ints, (std::vector<int64_t>{0xC8}));
    EXPECT_EQ(calls[3].ints, (std::vector<int64_t>{1, 0x81, 2, 3, 0xF0}));
    EXPECT_EQ(calls[4].ints[2], 0xC2);
}

TEST_F(Methods, ConfigurationTextsAreBoundedTo301BytesAndSizesUntouched)
{
    // A 1000-character text is far longer than the 301-byte bound, so any truncation failure
    // shows.
    Fake().text = std::string(1000, 'x');
    struct Read {
        const char* name;
        std::function<void(Buffers&, int32_t*)> call;
        int texts;
    } reads[] = {
        {"CvComGetWanConfig",
         [&](Buffers& b, int32_t* rc) {
             obj_->CvComGetWanConfig(&b.byte1[1], &b.size1, b.text1.data(), &b.size2,
                                     b.text2.data(), &b.int1, &b.int2, &b.int3, rc);
         },
         2},
        {"CvComGetFlConfig",
         [&](Buffers& b, int32_t* rc) {
             obj_->CvComGetFlConfig(&b.byte1[1], &b.byte2[1], &b.byte3[1], &b.size1, b.text1.data(),
                                    rc);
         },
         1},
        {"CvComGetHlConfig",
         [&](Buffers& b, int32_t* rc) {
             obj_->CvComGetHlConfig(&b.size1, b.text1.data(), &b.port, &b.byte1[1], &b.size2,
                                    b.text2.data(), &b.size3, b.text3.data(), &b.int1, rc);
         },
         3},
        {"CvComGetDnsConfig",
         [&](Buffers& b, int32_t* rc) {
             obj_->CvComGetDnsConfig(&b.int1, &b.size1, b.text1.data(), &b.size2, b.text2.data(),
                                     &b.byte1[1], &b.int2, &b.int3, &b.byte2[1], rc);
         },
         2},
    };
    for (const Read& r : reads) {
        Fake().calls.clear();
        Buffers b;
        int32_t rc = -1;
        r.call(b, &rc);
        ASSERT_EQ(rc, 0) << r.name;
        ASSERT_EQ(Fake().calls.size(), 1u);
        // Every text buffer is handed on with size 301, whatever the caller's size arguments hold.
        for (int32_t size : Fake().calls[0].sizes)
            EXPECT_EQ(size, 301) << r.name;
        std::array<uint8_t, 1000>* texts[] = {&b.text1, &b.text2, &b.text3};
        for (int t = 0; t < r.texts; ++t) {
            const auto& text = *texts[t];
            // The first zero is at index 300: 300 characters plus the terminator fill exactly 301
            // bytes.
            EXPECT_EQ(std::memchr(text.data(), 0, text.size()), &text[300]) << r.name;
            // Nothing past those 301 bytes may change.
            for (size_t i = 301; i < text.size(); ++i)
                ASSERT_EQ(text[i], kSentinel) << r.name << " byte " << i;
        }
        // The size arguments are read-only here and keep their fill value.
        EXPECT_EQ(b.size1, 0x5A5A5A5A) << r.name;
        EXPECT_EQ(b.size2, 0x5A5A5A5A) << r.name;
        EXPECT_EQ(b.size3, 0x5A5A5A5A) << r.name;
    }
}

TEST_F(Methods, HarborlinePortAccessAndHeartbeatAreNeitherReadNorSent)
{
    Buffers b;
    int32_t rc = -1;
    obj_->CvComGetHlConfig(&b.size1, b.text1.data(), &b.port, &b.byte1[1], &b.size2, b.text2.data(),
                           &b.size3, b.text3.data(), &b.int1, &rc);
    ASSERT_EQ(rc, 0);
    // The port, the byte output and the heartbeat keep their fill values, so the method writes
    // none of them.
    EXPECT_EQ(b.port, 0x5A5A);
    EXPECT_EQ(b.byte1[1], kSentinel);
    EXPECT_EQ(b.int1, 0x5A5A5A5A);
    // Null for the three is harmless: they are never touched.
    obj_->CvComGetHlConfig(nullptr, b.text1.data(), nullptr, nullptr, nullptr, b.text2.data(),
                           nullptr, b.text3.data(), nullptr, &rc);
    // Nulls for those outputs still give rc 0, since they are never dereferenced.
    EXPECT_EQ(rc, 0);
}

TEST_F(Methods, DeviceListCounts)
{
    // Each case is the caller's count, the devices the fake reports, the capacity the method must
    // ask for, and the expected rc and count; for example, count 1000 with 400 present asks for
    // 300, returns 300 entries and rc 4, and count -1, read as unsigned, is capped at 300 too.
    struct Case {
        int32_t count;
        uint32_t present;
        int64_t capacityAsked;
        int32_t rc;
        int32_t countAfter;
    } cases[] = {
        {0, 2, 0, 1, 0},                            // nothing asked: 1 and the count stays 0
        {2, 2, 2, 0, 2},          {1, 2, 1, 4, 1},  // more devices than room
        {1000, 400, 300, 4, 300},                   // capped at 300
        {-1, 1, 300, 0, 1},                         // negative = unsigned huge = 300
    };
    for (const Case& c : cases) {
        for (bool ext : {false, true}) {
            Fake().calls.clear();
            Fake().devicesPresent = c.present;
            Buffers b;
            b.count = c.count;
            int32_t rc = -1;
            if (ext)
                obj_->CvComGetDeviceListExt(&b.count, b.macList.data(), b.products.data(),
                                            b.firmware.data(), b.names.data(), &rc);
            else
                obj_->CvComGetDeviceList(&b.count, b.macList.data(), &rc);
            ASSERT_EQ(Fake().calls.size(), 1u);
            EXPECT_EQ(Fake().calls[0].ints[0], c.capacityAsked) << c.count;
            EXPECT_EQ(Fake().calls[0].texts[0], "names") << "names are always asked for";
            EXPECT_EQ(rc, c.rc) << c.count;
            EXPECT_EQ(b.count, c.countAfter) << c.count;
            size_t macs = size_t(c.countAfter) * 6;
            // Bytes after the returned entries keep the fill, so no more than count entries are
            // copied back.
            for (size_t i = macs; i < b.macList.size(); ++i)
                ASSERT_EQ(b.macList[i], kSentinel) << i;
            if (c.countAfter > 0) {
                // The fake gives each entry a distinct final byte, so checking the final byte of
                // the last returned entry shows that entry was copied.
                EXPECT_EQ(b.macList[macs - 1], 0x50 + (c.countAfter - 1) % 16);
            }
            size_t records = size_t(c.countAfter) * 100;
            for (auto* list : {&b.products, &b.firmware, &b.names}) {
                // The plain list never writes the three record tables; the extended list writes
                // only the returned records.
                for (size_t i = ext ? records : 0; i < list->size(); ++i)
                    ASSERT_EQ((*list)[i], kSentinel) << "name byte " << i;
            }
            if (ext && c.countAfter > 0) {
                // Whole zero-padded 100-byte records.
                EXPECT_STREQ(reinterpret_cast<char*>(b.products.data()), "product 0");
                // Each record is zero-padded through its last, 100th byte.
                EXPECT_EQ(b.products[99], 0);
                EXPECT_STREQ(reinterpret_cast<char*>(b.names.data()), "device 0");
            }
        }
    }
}

// The discovery tables come from calloc; this test executable wraps it, so
// they can be refused.
std::atomic<bool> g_refuseCalloc{false};

TEST_F(Methods, DeviceListWithoutItsTablesListsNothing)
{
    for (bool ext : {false, true}) {
        Fake().calls.clear();
        Fake().devicesPresent = 2;
        Buffers b;
        b.count = 5;
        int32_t rc = -1;
        // The refusal is switched off straight after the call, so later allocations, gtest's
        // included, succeed.
        g_refuseCalloc = true;
        if (ext)
            obj_->CvComGetDeviceListExt(&b.count, b.macList.data(), b.products.data(),
                                        b.firmware.data(), b.names.data(), &rc);
        else
            obj_->CvComGetDeviceList(&b.count, b.macList.data(), &rc);
        g_refuseCalloc = false;
        EXPECT_EQ(rc, 5) << "CV_RESOURCE_LACK";
        // The caller's count of 5 must drop to 0.
        EXPECT_EQ(b.count, 0) << "no entry may be taken from the caller's tables";
        EXPECT_TRUE(Fake().calls.empty()) << "nothing is sent without the tables";
        EXPECT_EQ(b.macList[0], kSentinel);
    }
}

TEST_F(Methods, GetStringParmHonoursItsSize)
{
    struct Case {
        int32_t size;
        int64_t asked;
        int32_t after;
        size_t copied;
    } cases[] = {{4, 4, 4, 4}, {50, 50, 6, 6}, {0, 0, 0, 0}, {-5, 0, 0, 0}};
    for (const Case& c : cases) {
        Fake().calls.clear();
        Buffers b;
        b.size1 = c.size;
        int32_t rc = -1;
        obj_->CvComGetStringParm(1, 2, &b.size1, b.text1.data(), &rc);
        ASSERT_EQ(rc, 0);
        EXPECT_EQ(Fake().calls[0].ints[2], c.asked);
        EXPECT_EQ(b.size1, c.after);
        for (size_t i = 0; i < c.copied; ++i)
            EXPECT_EQ(b.text1[i], i + 1);
        EXPECT_EQ(b.text1[c.copied], kSentinel) << "no terminator";
    }
    Fake().result = 3;
    Buffers b;
    b.size1 = 4;
    int32_t rc = -1;
    // On failure the size keeps its input value of 4.
    obj_->CvComGetStringParm(1, 2, &b.size1, b.text1.data(), &rc);
    EXPECT_EQ(rc, 3);
    EXPECT_EQ(b.size1, 4);
}

TEST_F(Methods, IdsCountByTheirSixteenBits)
{
    int32_t rc = -1, value = 0;
    uint8_t buf[8] = {'a', 'b', 0};
    int32_t size = 8;
    // Ids go to the device as their low 16 bits, unsigned: -32000 becomes 0x8300, -1 becomes
    // 0xFFFF, -32768 becomes 0x8000 and -2 becomes 0xFFFE; SetStringParm's third argument is not
    // an id and stays -1.
    obj_->CvComSetIntParm(-32000, -1, 2, 7, &rc);
    obj_->CvComGetIntParm(-32000, -32768, 0, &value, &rc);
    obj_->CvComGetStringParm(-32000, 0x7FFF, &size, buf, &rc);
    obj_->CvComSetStringParm(-32000, -2, -1, buf, &rc);
    const auto& calls = Fake().calls;
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].ints, (std::vector<int64_t>{0x8300, 0xFFFF, 2, 7}));
    EXPECT_EQ(calls[1].ints[0], 0x8300);
    EXPECT_EQ(calls[1].ints[1], 0x8000);
    EXPECT_EQ(calls[2].ints[0], 0x8300);
    EXPECT_EQ(calls[3].ints, (std::vector<int64_t>{0x8300, 0xFFFE, -1}));
}

TEST_F(Methods, PassesTextsAndValuesThrough)
{
    int32_t rc = -1;
    obj_->CvComLoginToDevice("admin", "secret", nullptr, &rc);
    obj_->CvComLoginToDevice("admin", "secret", "new", &rc);
    // The mask -256 must arrive as its 32-bit pattern 0xFFFFFF00.
    obj_->CvComSetLanIpAddr(0x0100A8C0, -256, &rc);
    uint8_t mac[6] = {0, 1, 2, 3, 4, 5};
    obj_->CvComSelectDevice(mac, &rc);
    EXPECT_EQ(rc, 0);
    const auto& calls = Fake().calls;
    ASSERT_EQ(calls.size(), 4u);
    // A null third text is recorded as "<null>", so it is forwarded rather than refused.
    EXPECT_EQ(calls[0].texts, (std::vector<std::string>{"admin", "secret", "<null>"}));
    EXPECT_EQ(calls[1].texts[2], "new");
    EXPECT_EQ(calls[2].ints, (std::vector<int64_t>{0x0100A8C0, 0xFFFFFF00}));
    EXPECT_EQ(calls[3].op, "DevSelect");
}

}  // namespace

extern "C" void* __real_calloc(size_t n, size_t size);
// Calls to calloc in this executable come here under the linker's wrap convention; it answers null
// while g_refuseCalloc is set and otherwise passes the call to the real calloc.
extern "C" void* __wrap_calloc(size_t n, size_t size)
{
    return g_refuseCalloc ? nullptr : __real_calloc(n, size);
}
