// GUID texts and COM's data layouts, which clients built against COM's own
// headers depend on.
#include "comrt.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

// Checks GUID text forms and the COM data shapes clients compile against. GUIDs round-trip through
// braced hex text read in any case, and malformed text is rejected without touching the output.
// Sizes and offsets of the basic types, VARIANT, DISPPARAMS and SAFEARRAY must match fixed values.
// The BSTR, VARIANT and SAFEARRAY tests follow ownership: a BSTR keeps a byte-length prefix and
// terminator, VariantClear frees what a variant owns unless it holds a reference, and an array
// with outstanding data accesses is neither destroyed nor cleared.
TEST(Guid, RoundTripsThroughText)
{
    const GUID g{0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    // Output is upper-case hex in groups of 8-4-4-4-12 digits, the last two groups being Data4's
    // eight bytes.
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
        // Seeded with a known value so each failed parse can be shown to leave the output
        // unchanged.
        GUID g = IID_IDispatch;
        EXPECT_FALSE(GuidFromString(text, &g)) << text;
        EXPECT_EQ(g, IID_IDispatch) << "untouched on failure: " << text;
    }
}

TEST(Guid, OleCharForms)
{
    OLECHAR buf[39];
    // The text takes 38 characters plus a terminator, so a 38-slot buffer yields 0 while 39 slots
    // succeed and return 39, the terminator included.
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
    // The value union starts at offset 8 and spans two pointers, so the size is 24 bytes on 64-bit
    // and 16 on 32-bit.
    EXPECT_EQ(offsetof(VARIANT, lVal), 8u);
    EXPECT_EQ(sizeof(VARIANT), 8 + 2 * sizeof(void*));
    // cArgs and one more 4-byte field follow two pointer fields, giving 2 pointers + 8: 24 bytes
    // on 64-bit.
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
    // The four bytes before the returned pointer hold the length in bytes, not characters: 3
    // UTF-16 units give 6.
    std::memcpy(&bytes, reinterpret_cast<char*>(s) - 4, 4);
    EXPECT_EQ(bytes, 6u);
    EXPECT_EQ(s[3], 0);
    SysFreeString(s);

    const OLECHAR withZero[] = {u'a', 0, u'b'};
    // The length is passed explicitly, so the zero at index 1 does not cut the string short.
    BSTR z = SysAllocStringLen(withZero, 3);
    EXPECT_EQ(SysStringLen(z), 3u);
    EXPECT_EQ(z[2], u'b');
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = z;
    EXPECT_EQ(VariantClear(&v), S_OK);  // frees z (leak checkers would see it otherwise)
    EXPECT_EQ(v.vt, VT_EMPTY);
    // A null BSTR counts as empty, and freeing null is accepted.
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
}

TEST(SafeArray, DescriptorHasComLayout)
{
    // 64-bit: cDims 0, fFeatures 2, cbElements 4, cLocks 8, pvData 16,
    // rgsabound 24 (cElements, then lLbound).
    EXPECT_EQ(offsetof(SAFEARRAY, fFeatures), 2u);
    EXPECT_EQ(offsetof(SAFEARRAY, cbElements), 4u);
    EXPECT_EQ(offsetof(SAFEARRAY, cLocks), 8u);
    // On 32-bit the pointer follows the 4-byte cLocks at 12; on 64-bit it is aligned up to 16.
    EXPECT_EQ(offsetof(SAFEARRAY, pvData), sizeof(void*) == 8 ? 16u : 12u);
    EXPECT_EQ(offsetof(SAFEARRAY, rgsabound), sizeof(void*) == 8 ? 24u : 16u);
    EXPECT_EQ(sizeof(SAFEARRAYBOUND), 8u);
    EXPECT_EQ(offsetof(SAFEARRAYBOUND, lLbound), 4u);
    EXPECT_EQ(offsetof(VARIANT, parray), 8u);
    EXPECT_EQ(VT_ARRAY, 0x2000);
    EXPECT_EQ(static_cast<uint32_t>(DISP_E_ARRAYISLOCKED), 0x8002000Du);
}

struct VectorCase {
    VARTYPE vt;
    LONG lower;
    ULONG count;
    UINT elemSize;
    USHORT feature;  // besides FADF_HAVEVARTYPE (0x80)
};

TEST(SafeArray, VectorsKeepTypeBoundsAndZeroedElements)
{
    // elemSize is each element's byte width, pointer-sized for BSTR and a whole VARIANT for
    // VT_VARIANT; feature is the extra flag those two owning types add.
    const VectorCase cases[] = {
        {VT_UI1, 0, 6, 1, 0},
        {VT_UI1, 0, 0, 1, 0},  // empty: upper bound -1
        {VT_I4, 5, 3, 4, 0},
        {VT_I2, -2, 4, 2, 0},
        {VT_R8, 1, 2, 8, 0},
        {VT_BSTR, 0, 2, sizeof(void*), 0x100},
        {VT_VARIANT, 0, 3, 8 + 2 * sizeof(void*), 0x800},
    };
    for (const VectorCase& c : cases) {
        SAFEARRAY* psa = SafeArrayCreateVector(c.vt, c.lower, c.count);
        ASSERT_NE(psa, nullptr) << c.vt;
        EXPECT_EQ(SafeArrayGetDim(psa), 1u);
        EXPECT_EQ(SafeArrayGetElemsize(psa), c.elemSize) << c.vt;
        EXPECT_EQ(psa->cbElements, c.elemSize);
        EXPECT_EQ(psa->fFeatures, 0x80 | c.feature) << c.vt;
        EXPECT_EQ(psa->rgsabound[0].cElements, c.count);
        LONG lower = 99, upper = 99;
        ASSERT_EQ(SafeArrayGetLBound(psa, 1, &lower), S_OK);
        ASSERT_EQ(SafeArrayGetUBound(psa, 1, &upper), S_OK);
        EXPECT_EQ(lower, c.lower);
        // The upper bound is lower + count - 1, so {VT_I4, 5, 3} gives 7 and an empty vector at 0
        // gives -1.
        EXPECT_EQ(upper, c.lower + static_cast<LONG>(c.count) - 1);
        // Dimensions are numbered from 1, so 0 and 2 are both out of range for a vector.
        EXPECT_EQ(SafeArrayGetLBound(psa, 2, &lower), DISP_E_BADINDEX);
        EXPECT_EQ(SafeArrayGetUBound(psa, 0, &upper), DISP_E_BADINDEX);
        VARTYPE vt = 0;
        ASSERT_EQ(SafeArrayGetVartype(psa, &vt), S_OK);
        EXPECT_EQ(vt, c.vt);
        void* data = nullptr;
        ASSERT_EQ(SafeArrayAccessData(psa, &data), S_OK);
        const auto* bytes = static_cast<const uint8_t*>(data);
        // All count * elemSize bytes must start as zero.
        for (size_t i = 0; i < c.count * c.elemSize; ++i)
            ASSERT_EQ(bytes[i], 0) << c.vt << " byte " << i;
        EXPECT_EQ(SafeArrayUnaccessData(psa), S_OK);
        EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
    }
    // An empty element type and an array element type are refused with null.
    EXPECT_EQ(SafeArrayCreateVector(VT_EMPTY, 0, 1), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(static_cast<VARTYPE>(VT_ARRAY | VT_UI1), 0, 1), nullptr);
    EXPECT_EQ(SafeArrayGetDim(nullptr), 0u);
    EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
}

TEST(SafeArray, LockedArrayIsNotDestroyed)
{
    SAFEARRAY* psa = SafeArrayCreateVector(VT_UI1, 0, 4);
    ASSERT_NE(psa, nullptr);
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(SafeArrayAccessData(psa, &first), S_OK);
    // Each access takes a lock and returns the same data pointer; each unaccess drops one, so a
    // third unaccess after two accesses gives E_UNEXPECTED.
    ASSERT_EQ(SafeArrayAccessData(psa, &second), S_OK);  // accesses nest
    EXPECT_EQ(first, second);
    EXPECT_EQ(psa->cLocks, 2u);
    static_cast<uint8_t*>(first)[3] = 0xAB;

    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_UI1;
    v.parray = psa;
    EXPECT_EQ(SafeArrayDestroy(psa), DISP_E_ARRAYISLOCKED);
    // The clear passes the destroy failure through and leaves vt set, so the same variant can be
    // cleared again once the array is unlocked.
    EXPECT_EQ(VariantClear(&v), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(v.vt, VT_ARRAY | VT_UI1) << "a failed clear keeps the variant";
    EXPECT_EQ(SafeArrayUnaccessData(psa), S_OK);
    EXPECT_EQ(SafeArrayUnaccessData(psa), S_OK);
    EXPECT_EQ(SafeArrayUnaccessData(psa), E_UNEXPECTED);
    // The byte written through the first access survives the lock changes.
    EXPECT_EQ(static_cast<uint8_t*>(psa->pvData)[3], 0xAB);
    // With no locks left, the clear that failed before now destroys the array.
    EXPECT_EQ(VariantClear(&v), S_OK);
    EXPECT_EQ(v.vt, VT_EMPTY);
}

TEST(SafeArray, DestroyFreesWhatElementsOwn)
{
    // A script array holding a text and a nested byte array: clearing the
    // variant frees all three blocks (the sanitizer build sees a leak).
    SAFEARRAY* inner = SafeArrayCreateVector(VT_UI1, 0, 2);
    SAFEARRAY* outer = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(outer, nullptr);
    // A new VT_VARIANT vector's elements are zeroed, that is VT_EMPTY, so only the two set here
    // own anything.
    auto* elements = static_cast<VARIANT*>(outer->pvData);
    elements[0].vt = VT_BSTR;
    elements[0].bstrVal = SysAllocString(u"02:43:56:00:00:01");
    elements[1].vt = VT_ARRAY | VT_UI1;
    elements[1].parray = inner;
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_VARIANT;
    v.parray = outer;
    // Destroying outer clears each element, so the text and the inner array are freed along with
    // it.
    EXPECT_EQ(VariantClear(&v), S_OK);
    EXPECT_EQ(v.vt, VT_EMPTY);

    // By reference the array stays the referrer's.
    SAFEARRAY* kept = SafeArrayCreateVector(VT_UI1, 0, 1);
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_BYREF | VT_ARRAY | VT_UI1;
    ref.pparray = &kept;
    // A by-reference clear leaves the array alone, so kept still has to be destroyed here.
    EXPECT_EQ(VariantClear(&ref), S_OK);
    EXPECT_EQ(SafeArrayDestroy(kept), S_OK);

    // A descriptor built by hand names its type by its owning flag only.
    SAFEARRAY byHand{};
    byHand.cDims = 1;
    byHand.fFeatures = 0x800;  // FADF_VARIANT
    VARTYPE vt = 0;
    // With no stored vartype the type is read from FADF_VARIANT alone; with no flag at all the
    // call returns E_INVALIDARG.
    EXPECT_EQ(SafeArrayGetVartype(&byHand, &vt), S_OK);
    EXPECT_EQ(vt, VT_VARIANT);
    byHand.fFeatures = 0;
    EXPECT_EQ(SafeArrayGetVartype(&byHand, &vt), E_INVALIDARG);
}

}  // namespace
