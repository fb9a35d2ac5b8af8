// The runtime's C entry points (comrt_c.h): the registry reads a foreign
// client relies on, sizes included, and creation through the C call.
#include "comrt.h"
#include "comrt_c.h"
#include "temp_registry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Exercises the C entry points against a temporary registry that WriteKeys fills with one key
// holding a default and a named value and one key holding neither. Reads must report the size they
// need including the terminator, return E_OUTOFMEMORY for a short buffer and REGDB_E_KEYMISSING
// for absent keys, defaults or indices, and creation of an unregistered class must fail and null
// its output.
void WriteKeys()
{
    ASSERT_EQ(RegistryUpdate([](RegKey& r) {
                  RegKey* k = RegCreateKey(r, "Interface\\{B}\\Methods\\7");
                  k->hasDefault = true;
                  k->defaultValue = "CvComGetLanIpAddr";
                  k->values["Params"] = "[out] int* pLanIpAddr";
                  RegCreateKey(r, "Interface\\{A}");
                  return S_OK;
              }),
              S_OK);
}

TEST(CEntries, RegistryValuesWithTheirSizes)
{
    TempRegistry tmp;
    WriteKeys();
    char buffer[64];
    uint32_t needed = 0;
    EXPECT_EQ(comrt_RegGetValue("interface\\{b}\\methods\\7", "", buffer, sizeof buffer, &needed),
              S_OK);  // names in any case, as the registry compares them
    EXPECT_STREQ(buffer, "CvComGetLanIpAddr");
    // 18 is the 17 characters of the default value plus its terminator, reported even on success.
    EXPECT_EQ(needed, 18u);
    EXPECT_EQ(comrt_RegGetValue("Interface\\{B}\\Methods\\7", "Params", buffer, 10, &needed),
              E_OUTOFMEMORY);
    // 22 is the 21 characters of the Params text plus the terminator.
    EXPECT_EQ(needed, 22u) << "the text and its terminator";
    EXPECT_EQ(comrt_RegGetValue("Interface\\{B}\\Methods\\7", "Params", buffer, 22, &needed), S_OK);
    EXPECT_STREQ(buffer, "[out] int* pLanIpAddr");
    EXPECT_EQ(comrt_RegGetValue("Interface\\{B}\\Methods\\8", "", buffer, sizeof buffer, &needed),
              REGDB_E_KEYMISSING);
    EXPECT_EQ(comrt_RegGetValue("Interface\\{A}", "", buffer, sizeof buffer, &needed),
              REGDB_E_KEYMISSING)
        << "a key without a default value";
}

TEST(CEntries, SubkeysByIndexUntilKeyMissing)
{
    TempRegistry tmp;
    WriteKeys();
    char buffer[16];
    std::string names;
    uint32_t i = 0;
    // Indices count up from zero until the call stops returning S_OK; here the names come back in
    // name order although {B} was created first.
    for (; comrt_RegEnumKey("Interface", i, buffer, sizeof buffer, nullptr) == S_OK; ++i)
        names += std::string(buffer) + ";";
    EXPECT_EQ(names, "{A};{B};");
    EXPECT_EQ(comrt_RegEnumKey("Interface", 2, buffer, sizeof buffer, nullptr), REGDB_E_KEYMISSING);
    EXPECT_EQ(comrt_RegEnumKey("NoSuchKey", 0, buffer, sizeof buffer, nullptr), REGDB_E_KEYMISSING);
    uint32_t needed = 0;
    EXPECT_EQ(comrt_RegEnumKey("Interface", 0, buffer, 3, &needed), E_OUTOFMEMORY);
    // 4 is the three characters of {A} plus its terminator, one more than the buffer allows.
    EXPECT_EQ(needed, 4u);
}

TEST(CEntries, UnknownProgIdAndUnregisteredClass)
{
    TempRegistry tmp;
    ComrtGuid clsid{};
    const uint16_t progId[] = {'N', 'o', '.', 'S', 'u', 'c', 'h', 0};
    EXPECT_EQ(comrt_CLSIDFromProgID(progId, &clsid), CO_E_CLASSSTRING);
    // Seeded with a non-null value so the test shows the failed call writes null.
    void* object = reinterpret_cast<void*>(1);
    const ComrtGuid iid{0x00020400, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    EXPECT_EQ(comrt_CoCreateInstance(&clsid, nullptr, 1, &iid, &object), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
}

}  // namespace
