// GUID texts and COM's data layouts, which clients built against COM's own
// headers depend on.
#include "comrt.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

TEST(Guid, RoundTripsThroughText)
{
    const GUID g{0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    EXPECT_EQ(GuidToString(g), "{01234567-89AB-CDEF-0123-456789ABCDEF}");
    GUID back{};
    ASSERT_TRUE(GuidFromString("{01234567-89ab-cdef-0123-456789abcdef}", &back));
    EXPECT_EQ(back, g);
}

TEST(Guid, RejectsMalformedText)
{
    const char* bad[] = {
        "",
        "01234567-89AB-CDEF-0123-456789ABCDEF",     // no braces
        "{01234567-89AB-CDEF-0123-456789ABCDE}",    // short
        "{01234567-89AB-CDEF-0123-456789ABCDEG}",   // not hex
        "{01234567+89AB-CDEF-0123-456789ABCDEF}",   // wrong separator
        "{01234567-89AB-CDEF-0123-456789ABCDEF}x",  // trailing
    };
    for (const char* text : bad) {
        GUID g = IID_IDispatch;
        EXPECT_FALSE(GuidFromString(text, &g)) << text;
        EXPECT_EQ(g, IID_IDispatch) << "untouched on failure: " << text;
    }
}

TEST(Guid, OleCharForms)
{
    OLECHAR buf[39];
    EXPECT_EQ(StringFromGUID2(IID_IUnknown, buf, 38), 0);
    ASSERT_EQ(StringFromGUID2(IID_IUnknown, buf, 39), 39);
    EXPECT_EQ(std::u16string(buf), u"{00000000-0000-0000-C000-000000000046}");
    CLSID c{};
    EXPECT_EQ(CLSIDFromString(buf, &c), S_OK);
    EXPECT_EQ(c, IID_IUnknown);
    EXPECT_EQ(CLSIDFromString(u"{nonsense}", &c), CO_E_CLASSSTRING);
}

TEST(Layout, MatchesComPublishedShapes)
{
    EXPECT_EQ(sizeof(HRESULT), 4u);
    EXPECT_EQ(sizeof(ULONG), 4u);
    EXPECT_EQ(sizeof(BOOL), 4u);
    EXPECT_EQ(sizeof(OLECHAR), 2u);
    EXPECT_EQ(sizeof(GUID), 16u);
    EXPECT_EQ(offsetof(GUID, Data4), 8u);
    EXPECT_EQ(offsetof(VARIANT, vt), 0u);
    EXPECT_EQ(offsetof(VARIANT, lVal), 8u);
    EXPECT_EQ(sizeof(VARIANT), 8 + 2 * sizeof(void*));
    EXPECT_EQ(offsetof(DISPPARAMS, cArgs), 2 * sizeof(void*));
    EXPECT_EQ(sizeof(DISPPARAMS), 2 * sizeof(void*) + 8);
    // The published values of the error codes clients test for.
    EXPECT_EQ(static_cast<uint32_t>(E_NOINTERFACE), 0x80004002u);
    EXPECT_EQ(static_cast<uint32_t>(CLASS_E_CLASSNOTAVAILABLE), 0x80040111u);
    EXPECT_EQ(static_cast<uint32_t>(DISP_E_UNKNOWNNAME), 0x80020006u);
}

TEST(Bstr, KeepsLengthPrefixAndTerminator)
{
    BSTR s = SysAllocString(u"abc");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), 3u);
    uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<char*>(s) - 4, 4);
    EXPECT_EQ(bytes, 6u);
    EXPECT_EQ(s[3], 0);
    SysFreeString(s);

    const OLECHAR withZero[] = {u'a', 0, u'b'};
    BSTR z = SysAllocStringLen(withZero, 3);
    EXPECT_EQ(SysStringLen(z), 3u);
    EXPECT_EQ(z[2], u'b');
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = z;
    EXPECT_EQ(VariantClear(&v), S_OK);  // frees z (leak checkers would see it otherwise)
    EXPECT_EQ(v.vt, VT_EMPTY);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
}

}  // namespace
