// The registrar both ways, on trees in memory and on the registry file.
#include "registrar.h"

#include "temp_registry.h"

#include <gtest/gtest.h>

namespace {

// The script the tests below run both ways. NoRemove on CLSID keeps that key on unregistration,
// ForceRemove on the class key clears its old subkeys on registration, 'Programmable' is a key
// with no value, and %MODULE% is filled in from the variables.
constexpr const char* kScript = R"(HKCR
{
    Demo.Thing.1 = s 'Demo Thing'
    {
        CLSID = s '{11111111-2222-3333-4444-555555555555}'
    }
    NoRemove CLSID
    {
        ForceRemove {11111111-2222-3333-4444-555555555555} = s 'Demo Thing'
        {
            ProgID = s 'Demo.Thing.1'
            ForceRemove 'Programmable'
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
        }
    }
}
)";
constexpr const char* kClassKey = "CLSID\\{11111111-2222-3333-4444-555555555555}";
// The path holds a space and a quote, and the first test expects it back unchanged, so a quote
// inside a substituted value does not end the script's quoted text.
const RgsVariable kVars[] = {{"MODULE", "/opt/lib/it's here.so"}};

// An empty name reads the key's default value; "<absent>" stands for a failed read, so a missing
// value never compares equal to an empty one.
std::string Value(const RegKey& root, std::string_view path, std::string_view name = "")
{
    std::string v;
    return RegGetValue(root, path, name, &v) ? v : "<absent>";
}

TEST(Registrar, RegisterCreatesKeysValuesAndSubstitutesModule)
{
    RegKey root;
    std::string err;
    // The error text goes into the failure message, so a parse error shows its line.
    ASSERT_EQ(RegistrarApply(&root, kScript, kVars, true, &err), S_OK) << err;
    EXPECT_EQ(Value(root, "Demo.Thing.1"), "Demo Thing");
    EXPECT_EQ(Value(root, "Demo.Thing.1\\CLSID"), "{11111111-2222-3333-4444-555555555555}");
    EXPECT_EQ(Value(root, std::string(kClassKey) + "\\InprocServer32"), "/opt/lib/it's here.so");
    EXPECT_EQ(Value(root, std::string(kClassKey) + "\\InprocServer32", "ThreadingModel"),
              "Apartment");
    // The key exists, but the script gives it no value, so it has no default.
    const RegKey* programmable = RegFindKey(root, std::string(kClassKey) + "\\Programmable");
    ASSERT_NE(programmable, nullptr);
    EXPECT_FALSE(programmable->hasDefault);
}

// Foreign keys are made before the script runs, so unregistration must tell them apart from the
// script's own.
TEST(Registrar, UnregisterLeavesOnlyNoRemoveKeysAndForeignEntries)
{
    RegKey root;
    RegCreateKey(root, "CLSID\\{OTHER}\\InprocServer32");
    RegCreateKey(root, "Demo.Thing.1\\Foreign");  // not the script's: keeps its parent
    ASSERT_EQ(RegistrarApply(&root, kScript, kVars, true, nullptr), S_OK);
    // A stale entry below a ForceRemove key disappears on registration.
    RegCreateKey(root, std::string(kClassKey) + "\\Stale");
    // Registering again over the same tree: ForceRemove clears the class key first, which removes
    // the Stale key made between the two runs.
    ASSERT_EQ(RegistrarApply(&root, kScript, kVars, true, nullptr), S_OK);
    EXPECT_EQ(RegFindKey(root, std::string(kClassKey) + "\\Stale"), nullptr);

    // Unregistration removes the class key but leaves the other class and the Foreign key.
    // Demo.Thing.1 stays as Foreign's parent, yet its CLSID subkey, which the script names, goes.
    ASSERT_EQ(RegistrarApply(&root, kScript, kVars, false, nullptr), S_OK);
    EXPECT_EQ(RegFindKey(root, kClassKey), nullptr);
    EXPECT_NE(RegFindKey(root, "CLSID\\{OTHER}\\InprocServer32"), nullptr);
    EXPECT_NE(RegFindKey(root, "Demo.Thing.1\\Foreign"), nullptr);
    EXPECT_EQ(RegFindKey(root, "Demo.Thing.1\\CLSID"), nullptr);

    // Into an empty tree and out again: only the NoRemove key stays.
    RegKey fresh;
    ASSERT_EQ(RegistrarApply(&fresh, kScript, kVars, true, nullptr), S_OK);
    ASSERT_EQ(RegistrarApply(&fresh, kScript, kVars, false, nullptr), S_OK);
    // After a round trip from an empty tree, only the NoRemove key CLSID is left, and it has no
    // subkeys.
    ASSERT_EQ(fresh.subkeys.size(), 1u);
    EXPECT_EQ(fresh.subkeys.begin()->first, "CLSID");
    EXPECT_TRUE(fresh.subkeys.begin()->second.subkeys.empty());
}

TEST(Registrar, UnregisterRemovesNamedValuesOfKeptKeys)
{
    RegKey root;
    // NoRemove keeps the key itself, but unregistration still removes the named value that the
    // script sets.
    const char* script = "HKCR { NoRemove Keep { val Mine = s 'x' } }";
    // This value exists before the script runs and the script never names it, so it outlives
    // unregistration.
    RegCreateKey(root, "Keep")->values["Theirs"] = "y";
    ASSERT_EQ(RegistrarApply(&root, script, {}, true, nullptr), S_OK);
    EXPECT_EQ(Value(root, "Keep", "Mine"), "x");
    ASSERT_EQ(RegistrarApply(&root, script, {}, false, nullptr), S_OK);
    EXPECT_EQ(Value(root, "Keep", "Mine"), "<absent>");
    EXPECT_EQ(Value(root, "Keep", "Theirs"), "y");
}

TEST(Registrar, QuotesPercentNumbersAndDelete)
{
    RegKey root;
    RegCreateKey(root, "Old\\Inner");
    // A doubled quote inside quotes stands for one quote, %% stands for a percent sign, d gives a
    // number, and Delete removes Old together with Old\Inner.
    const char* script = "HKEY_CLASSES_ROOT {\n"
                         "  'Two Words' = s 'it''s 100%% %MODULE%'\n"
                         "  Count = d '42'\n"
                         "  Delete Old\n"
                         "}\n";
    const RgsVariable vars[] = {{"module", "M"}};  // variable names ignore case
    std::string err;
    ASSERT_EQ(RegistrarApply(&root, script, vars, true, &err), S_OK) << err;
    EXPECT_EQ(Value(root, "Two Words"), "it's 100% M");
    EXPECT_EQ(Value(root, "Count"), "42");
    EXPECT_EQ(RegFindKey(root, "Old"), nullptr);
}

// Each script fails to parse; the error must begin with "line N:", and the tree must still hold
// only Untouched.
TEST(Registrar, ErrorsNameTheLineAndChangeNothing)
{
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"HKLM { A }", "line 1: expected HKCR"},
        {"HKCR {\n A = x 'v'\n}", "line 2: unsupported value type 'x'"},
        {"HKCR {\n\n A = s v\n}", "line 3: expected a quoted value"},
        {"HKCR {\n A = s 'v", "line 2: unterminated quoted text"},
        {"HKCR {\n A\n", "line 3: missing '}'"},
        {"HKCR A", "line 1: expected '{'"},
        {"HKCR {\n val V s 'x'\n}", "line 2: expected '=' after value name"},
        {"HKCR {\n A = s '%NOPE%'\n}", "line 2: unknown variable %NOPE%"},
        {"HKCR {\n A = d '4x'\n}", "line 2: invalid number '4x'"},
        {"HKCR {\n 'a\\b'\n}", "line 2: invalid key or value name"},
        {"HKCR { First = s 'ok' }\nHKCR {\n = s 'v'\n}", "line 3: expected a name"},
    };
    for (const Case& c : cases) {
        RegKey root;
        RegCreateKey(root, "Untouched");
        std::string err;
        EXPECT_EQ(RegistrarApply(&root, c.script, kVars, true, &err), DISP_E_EXCEPTION) << c.script;
        // rfind at position 0 returns 0 only when err begins with the expected text.
        EXPECT_EQ(err.rfind(c.error, 0), 0u) << "script: " << c.script << "\nerror: " << err;
        // This also holds for the last case, whose first HKCR block is valid: a failure anywhere
        // means nothing is applied.
        EXPECT_EQ(root.subkeys.size(), 1u) << c.script;
    }
}

TEST(Registrar, RunAppliesToTheRegistryFile)
{
    // TempRegistry points both registry variables at a fresh folder, so RegistrarRun writes there.
    TempRegistry tmp;
    std::string err;
    // Unlike RegistrarApply, RegistrarRun changes the registry file, so the result is read back
    // with RegistryLoad.
    ASSERT_EQ(RegistrarRun(kScript, kVars, true, &err), S_OK) << err;
    RegKey root;
    ASSERT_EQ(RegistryLoad(&root), S_OK);
    EXPECT_EQ(Value(root, "Demo.Thing.1"), "Demo Thing");
    ASSERT_EQ(RegistrarRun(kScript, kVars, false, &err), S_OK) << err;
    ASSERT_EQ(RegistryLoad(&root), S_OK);
    EXPECT_EQ(RegFindKey(root, "Demo.Thing.1"), nullptr);
    // A script that fails to parse gives the same DISP_E_EXCEPTION through the file as it does on
    // a tree in memory.
    EXPECT_EQ(RegistrarRun("HKCR {", kVars, true, &err), DISP_E_EXCEPTION);
}

}  // namespace
