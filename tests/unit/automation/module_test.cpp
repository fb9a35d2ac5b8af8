// The module: class factory, identity and aggregation, unloading, the shared
// Channel, registration and the version block.
#include "cvcomif_version.h"
#include "object_fixture.h"

#include "../com/temp_registry.h"
#include "comrt.h"

// The two registration entry points are declared here because the fixture header declares only
// DllGetClassObject and DllCanUnloadNow.
extern "C" HRESULT DllRegisterServer();
extern "C" HRESULT DllUnregisterServer();

namespace {

// Returns the module's class object for CCvComIf. A failed call is recorded as a test failure
// without aborting. The caller owns one reference and must Release it, or DllCanUnloadNow keeps
// answering S_FALSE.
IClassFactory* Factory()
{
    IClassFactory* f = nullptr;
    EXPECT_EQ(DllGetClassObject(CLSID_CCvComIf, IID_IClassFactory, reinterpret_cast<void**>(&f)),
              S_OK);
    return f;
}

TEST(Module, ClassObjectOnlyForItsClass)
{
    // p is seeded with a non-null value so the next check can see that a refused request sets the
    // out pointer to null instead of leaving it as it was.
    void* p = reinterpret_cast<void*>(1);
    // IID_IDispatch is passed here as a class id that is not the module's class, so no class
    // object is handed out.
    EXPECT_EQ(DllGetClassObject(IID_IDispatch, IID_IClassFactory, &p), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(DllGetClassObject(CLSID_CCvComIf, IID_IClassFactory, nullptr), E_POINTER);
    IClassFactory* f = Factory();
    // The factory refuses a null out pointer with E_POINTER, and it does not hand out
    // IClassFactory from CreateInstance.
    EXPECT_EQ(f->CreateInstance(nullptr, IID_ICCvComIf, nullptr), E_POINTER);
    EXPECT_EQ(f->CreateInstance(nullptr, IID_IClassFactory, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    f->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK) << "a refused creation leaves no object behind";
}

TEST(Module, CanUnloadOnlyWithoutObjectsAndFactoryReferences)
{
    // Starts from the fake's reset state. The first check shows that nothing from earlier tests
    // still holds the module.
    FakeReset();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    IClassFactory* f = Factory();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE) << "the factory is held";
    ICCvComIf* obj = nullptr;
    ASSERT_EQ(f->CreateInstance(nullptr, IID_ICCvComIf, reinterpret_cast<void**>(&obj)), S_OK);
    // The lock is taken while the factory reference is still held, so something keeps the module
    // loaded across the Release that follows.
    EXPECT_EQ(f->LockServer(TRUE), S_OK);
    f->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    // Once unlocked, only the live object keeps the module loaded.
    EXPECT_EQ(f->LockServer(FALSE), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE) << "an object lives";
    obj->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST(Module, InterfacesShareOneIdentity)
{
    FakeReset();
    // The object is created through the factory, as a client would create it.
    ICCvComIf* obj = CreateCvCom();
    ASSERT_NE(obj, nullptr);
    IUnknown* u1 = nullptr;
    IUnknown* u2 = nullptr;
    ISupportErrorInfo* sei = nullptr;
    IDispatch* disp = nullptr;
    // By the COM identity rule, asking any interface of the object for IUnknown must give the same
    // pointer; u1 and u2 come from two different interfaces.
    ASSERT_EQ(obj->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u1)), S_OK);
    ASSERT_EQ(obj->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&sei)), S_OK);
    ASSERT_EQ(sei->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u2)), S_OK);
    ASSERT_EQ(sei->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp)), S_OK);
    EXPECT_EQ(u1, u2);
    // IDispatch comes back as the same pointer as ICCvComIf, so ICCvComIf itself serves as the
    // object's IDispatch.
    EXPECT_EQ(static_cast<IUnknown*>(disp), static_cast<IUnknown*>(obj));
    // Error info is declared only for the object's own interface; IDispatch answers S_FALSE.
    EXPECT_EQ(sei->InterfaceSupportsErrorInfo(IID_ICCvComIf), S_OK);
    EXPECT_EQ(sei->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
    // Seeded non-null so the check below sees that E_NOINTERFACE also clears the out pointer.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(obj->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    for (IUnknown* i : {static_cast<IUnknown*>(u1), static_cast<IUnknown*>(u2),
                        static_cast<IUnknown*>(sei), static_cast<IUnknown*>(disp)})
        i->Release();
    // After the four releases only the creation reference is left. Reaching 0 here shows that
    // every interface counted on this one object.
    EXPECT_EQ(obj->Release(), 0u);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

// An outer object that aggregates CCvComIf and hands out its interfaces.
class Outer final : public IUnknown {
public:
    // IUnknown is answered by the outer object itself. Every other interface comes from the inner
    // object, whose interfaces count on the outer object and return it as their identity.
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        return inner->QueryInterface(riid, ppv);
    }
    // Only counts: Outer lives on the stack, so Release never deletes it.
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    // The inner object's own IUnknown, filled in by the aggregated creation; the outer object
    // holds that reference.
    IUnknown* inner = nullptr;
    // Starts at 1 for the stack object's own reference.
    ULONG refs = 1;
};

TEST(Module, LiveObjectsAreCountedInTheRuntimeUntilTheirLastRelease)
{
    FakeReset();
    // CoLiveObjectCount is the runtime's count of live objects, so this test checks the objects
    // through the runtime and not through DllCanUnloadNow.
    ASSERT_EQ(CoLiveObjectCount(), 0);
    IClassFactory* f = Factory();
    EXPECT_EQ(CoLiveObjectCount(), 0) << "a class object is no object";
    ICCvComIf* a = nullptr;
    ICCvComIf* b = nullptr;
    ASSERT_EQ(f->CreateInstance(nullptr, IID_ICCvComIf, reinterpret_cast<void**>(&a)), S_OK);
    // An object created for IID_IDispatch counts as a live object just like one created for
    // ICCvComIf.
    ASSERT_EQ(f->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&b)), S_OK);
    f->Release();
    EXPECT_EQ(CoLiveObjectCount(), 2);
    // A matching AddRef and Release leave the count at 2, because only the last release ends an
    // object.
    a->AddRef();
    a->Release();
    EXPECT_EQ(CoLiveObjectCount(), 2) << "only the last release ends an object";
    a->Release();
    EXPECT_EQ(CoLiveObjectCount(), 1);
    b->Release();
    EXPECT_EQ(CoLiveObjectCount(), 0);
}

TEST(Module, AggregationDelegatesToTheOuterObject)
{
    FakeReset();
    IClassFactory* f = Factory();
    Outer outer;
    void* p = reinterpret_cast<void*>(1);
    // When an outer unknown is given, only IID_IUnknown may be asked for. Any other interface is
    // refused with CLASS_E_NOAGGREGATION, and the out pointer is cleared.
    EXPECT_EQ(f->CreateInstance(&outer, IID_ICCvComIf, &p), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(p, nullptr);
    // The inner object's own IUnknown is stored in outer.inner, where Outer::QueryInterface
    // forwards to it.
    ASSERT_EQ(f->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)),
              S_OK);
    f->Release();

    ICCvComIf* com = nullptr;
    // The request goes through Outer to the inner object, whose AddRef forwards to the outer one,
    // so refs goes from 1 to 2.
    ASSERT_EQ(outer.QueryInterface(IID_ICCvComIf, reinterpret_cast<void**>(&com)), S_OK);
    EXPECT_EQ(outer.refs, 2u) << "the interface counts on the outer object";
    IUnknown* identity = nullptr;
    ASSERT_EQ(com->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    // The inner object's interface gives the outer object as its identity. Releasing that identity
    // runs Outer::Release, which takes refs back to 2.
    EXPECT_EQ(identity, &outer);
    identity->Release();
    int32_t rc = -1;
    uint8_t mac[6] = {1, 2, 3, 4, 5, 6};
    // The aggregated object still does device work: selecting a MAC returns rc 0.
    EXPECT_EQ(com->CvComSelectDevice(mac, &rc), S_OK);
    EXPECT_EQ(rc, 0);
    com->Release();
    EXPECT_EQ(outer.refs, 1u);
    // Releases on the outer object never reach the inner one, so the inner object still keeps the
    // module loaded.
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    // Only the inner object's own Release ends it, and the 0 it returns shows that no other
    // reference was left counted on it.
    EXPECT_EQ(outer.inner->Release(), 0u);  // the outer object lets go of the inner one
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST(Module, EachObjectWorksThroughItsOwnChannelClosedWithIt)
{
    FakeReset();
    // The counts are read before creation, so the checks below count only this test's Channels.
    const int32_t opens = Fake().channelOpens, closes = Fake().channelCloses;
    ICCvComIf* a = CreateCvCom();
    ICCvComIf* b = CreateCvCom();
    EXPECT_EQ(Fake().channelOpens, opens + 2);
    int32_t rc = -1;
    // Three calls are recorded in order: a's reboot, b's reboot, then b's device list. count 2
    // with a 12-byte buffer leaves room for two six-byte MACs.
    EXPECT_EQ(a->CvComReboot(&rc), S_OK);
    EXPECT_EQ(b->CvComReboot(&rc), S_OK);
    int32_t count = 2;
    uint8_t macs[2 * 6];
    EXPECT_EQ(b->CvComGetDeviceList(&count, macs, &rc), S_OK);
    ASSERT_EQ(Fake().calls.size(), 3u);
    EXPECT_NE(Fake().calls[0].channel, nullptr);
    EXPECT_NE(Fake().calls[0].channel, Fake().calls[1].channel) << "a and b share a Channel";
    EXPECT_EQ(Fake().calls[2].channel, Fake().calls[1].channel)
        << "discovery goes through the object's own Channel";

    a->Release();
    EXPECT_EQ(Fake().channelCloses, closes + 1) << "a's Channel closes with a";
    // After a's Channel has closed, b still issues its calls through its own Channel.
    EXPECT_EQ(b->CvComReboot(&rc), S_OK);
    EXPECT_EQ(Fake().calls.back().channel, Fake().calls[1].channel) << "b keeps its own";
    b->Release();
    EXPECT_EQ(Fake().channelCloses, closes + 2);
}

TEST(Module, ObjectWithoutAChannelAnswersWithoutOneAndTheNextGetsOne)
{
    FakeReset();
    // A nonzero open result makes the fake's Channel open fail for the next object.
    Fake().channelOpenResult = 5;
    ICCvComIf* a = CreateCvCom();
    ASSERT_NE(a, nullptr) << "creation does not report the failed open";
    int32_t rc = -1;
    // The call still succeeds, and it is issued with a null Channel.
    EXPECT_EQ(a->CvComReboot(&rc), S_OK);
    ASSERT_EQ(Fake().calls.size(), 1u);
    EXPECT_EQ(Fake().calls[0].channel, nullptr);
    // Set back to 0 so that b's open succeeds.
    Fake().channelOpenResult = 0;
    ICCvComIf* b = CreateCvCom();
    EXPECT_EQ(b->CvComReboot(&rc), S_OK);
    ASSERT_EQ(Fake().calls.size(), 2u);
    EXPECT_NE(Fake().calls[1].channel, nullptr);
    const int32_t closes = Fake().channelCloses;
    a->Release();
    EXPECT_EQ(Fake().channelCloses, closes) << "a had none to close";
    b->Release();
    EXPECT_EQ(Fake().channelCloses, closes + 1);
}

// Reads a value under path; name defaults to the empty name, the key's own value. A missing key or
// value gives "<absent>", so the EXPECTs show it as a distinct mismatch.
std::string Value(const RegKey& root, const std::string& path, const char* name = "")
{
    std::string v;
    return RegGetValue(root, path, name, &v) ? v : "<absent>";
}

TEST(Registration, RegisterWritesTheScriptAndTypeLibrary)
{
    // Each registration test builds its own TempRegistry. The second test's check that only the
    // CLSID key remains relies on starting from it.
    TempRegistry tmp;
    ASSERT_EQ(DllRegisterServer(), S_OK);
    RegKey root;
    ASSERT_EQ(RegistryLoad(&root), S_OK);
    // Every class key is named by the string form of the class id.
    const std::string clsid = GuidToString(CLSID_CCvComIf);
    const std::string key = "CLSID\\" + clsid;
    // The versioned ProgID and the version-independent ProgID both point to the class id, and
    // CurVer links the latter to the former.
    EXPECT_EQ(Value(root, "CvComIf.CCvComIf.1"), "CCvComIf Class");
    EXPECT_EQ(Value(root, "CvComIf.CCvComIf.1\\CLSID"), clsid);
    EXPECT_EQ(Value(root, "CvComIf.CCvComIf"), "CCvComIf Class");
    EXPECT_EQ(Value(root, "CvComIf.CCvComIf\\CLSID"), clsid);
    EXPECT_EQ(Value(root, "CvComIf.CCvComIf\\CurVer"), "CvComIf.CCvComIf.1");
    EXPECT_EQ(Value(root, key), "CCvComIf Class");
    EXPECT_EQ(Value(root, key + "\\ProgID"), "CvComIf.CCvComIf.1");
    EXPECT_EQ(Value(root, key + "\\VersionIndependentProgID"), "CvComIf.CCvComIf");
    // The Programmable key is checked only for being present.
    EXPECT_NE(RegFindKey(root, key + "\\Programmable"), nullptr);
    EXPECT_EQ(Value(root, key + "\\InprocServer32", "ThreadingModel"), "Apartment");
    // The module path is the InprocServer32 key's own value. It must be absolute, and it is
    // checked again as the type library's path under 1033\linux.
    std::string module = Value(root, key + "\\InprocServer32");
    EXPECT_EQ(module.front(), '/') << module;
    EXPECT_EQ(Value(root, key + "\\TypeLib"), GuidToString(LIBID_CVCOMIFLib));

    // The type library is registered under its LIBID at version 1.1.
    const std::string lib = "TypeLib\\" + GuidToString(LIBID_CVCOMIFLib) + "\\1.1";
    EXPECT_EQ(Value(root, lib), "CvComIf 1.1 Type Library");
    EXPECT_EQ(Value(root, lib, "Name"), "CVCOMIFLib");
    EXPECT_EQ(Value(root, lib + "\\1033\\linux"), module);
    EXPECT_EQ(Value(root, lib + "\\CCvComIf"), "CCvComIf Class");
    const std::string itf = "Interface\\" + GuidToString(IID_ICCvComIf);
    EXPECT_EQ(Value(root, itf), "ICCvComIf");
    EXPECT_EQ(Value(root, itf, "HelpString"), "ICCvComIf Interface");
    // Methods are keyed by dispatch id, from 1 (CvComSelectDevice) to 20 (CvComSetStringParm), and
    // there are exactly 20 of them.
    EXPECT_EQ(Value(root, itf + "\\Methods\\1"), "CvComSelectDevice");
    EXPECT_EQ(Value(root, itf + "\\Methods\\1", "HelpString"), "method CvComSelectDevice");
    EXPECT_EQ(Value(root, itf + "\\Methods\\1", "Params"),
              "[in] unsigned char* pMacAddr, [out, retval] int* pRc");
    EXPECT_EQ(Value(root, itf + "\\Methods\\20"), "CvComSetStringParm");
    EXPECT_EQ(RegFindKey(root, itf + "\\Methods")->subkeys.size(), 20u);

    // The registry's own lookup finds the class by either ProgID.
    CLSID found{};
    // The runtime's own ProgID lookup resolves the version-independent name to the class id.
    EXPECT_EQ(CLSIDFromProgIDA("CvComIf.CCvComIf", &found), S_OK);
    EXPECT_EQ(found, CLSID_CCvComIf);
}

TEST(Registration, UnregisterLeavesOnlyTheSharedClsidKey)
{
    TempRegistry tmp;
    ASSERT_EQ(DllRegisterServer(), S_OK);
    // Registering a second time must not add duplicate keys; the unregistration below removes
    // everything just the same.
    ASSERT_EQ(DllRegisterServer(), S_OK);  // twice is the same as once
    ASSERT_EQ(DllUnregisterServer(), S_OK);
    RegKey root;
    ASSERT_EQ(RegistryLoad(&root), S_OK);
    // After unregistration only the CLSID key is left, and it is empty, so every other key that
    // registration wrote was removed.
    ASSERT_EQ(root.subkeys.size(), 1u);
    EXPECT_EQ(root.subkeys.begin()->first, "CLSID");
    EXPECT_TRUE(root.subkeys.begin()->second.subkeys.empty());

    // Other servers' entries survive.
    ASSERT_EQ(RegistryUpdate([](RegKey& r) {
                  RegCreateKey(r, "CLSID\\{OTHER}\\InprocServer32");
                  RegCreateKey(r, "Interface\\{OTHER}");
                  return S_OK;
              }),
              S_OK);
    ASSERT_EQ(DllRegisterServer(), S_OK);
    ASSERT_EQ(DllUnregisterServer(), S_OK);
    ASSERT_EQ(RegistryLoad(&root), S_OK);
    EXPECT_NE(RegFindKey(root, "CLSID\\{OTHER}\\InprocServer32"), nullptr);
    EXPECT_NE(RegFindKey(root, "Interface\\{OTHER}"), nullptr);
    // TypeLib held only this module's entry and is removed whole, while the root keeps exactly
    // CLSID and Interface for the other server.
    EXPECT_EQ(RegFindKey(root, "TypeLib"), nullptr);
    EXPECT_EQ(root.subkeys.size(), 2u);
}

TEST(Version, BlockFigures)
{
    // The numeric and text forms of both version fields must give the same four figures.
    const CvComIfVersion* v = CvComIfVersionInfo();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::vector<uint16_t>(v->fileVersion, v->fileVersion + 4),
              (std::vector<uint16_t>{9, 6, 0, 21403}));
    EXPECT_EQ(std::vector<uint16_t>(v->productVersion, v->productVersion + 4),
              (std::vector<uint16_t>{9, 6, 0, 21403}));
    EXPECT_STREQ(v->fileVersionText, "9.6.0.21403");
    EXPECT_STREQ(v->productVersionText, "9.6.0.21403");
    EXPECT_STREQ(v->fileDescription, "CvComIf Module");
    EXPECT_STREQ(v->internalName, "CvComIf");
    EXPECT_STREQ(v->originalFilename, "CvComIf.DLL");
    EXPECT_STREQ(v->productName, "CvComIf Module");
    EXPECT_STREQ(v->projectName, "CvComIf");
}

}  // namespace
