// One CCvComIf object made through the module's own class factory, over the
// fake device operations.
#pragma once

#include "cvcomif.h"
#include "fake_device.h"

#include <gtest/gtest.h>

extern "C" HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
extern "C" HRESULT DllCanUnloadNow();

// Returns nullptr on any failure. The factory reference is released in both cases, so afterwards
// only the object holds the module.
inline ICCvComIf* CreateCvCom()
{
    IClassFactory* factory = nullptr;
    if (DllGetClassObject(CLSID_CCvComIf, IID_IClassFactory, reinterpret_cast<void**>(&factory)) !=
        S_OK)
        return nullptr;
    ICCvComIf* obj = nullptr;
    HRESULT hr = factory->CreateInstance(nullptr, IID_ICCvComIf, reinterpret_cast<void**>(&obj));
    factory->Release();
    return hr == S_OK ? obj : nullptr;
}

class CvComTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeReset();
        obj_ = CreateCvCom();
        ASSERT_NE(obj_, nullptr);
        // Calls recorded while the object was being created are cleared, so each test sees only
        // the calls it makes itself.
        Fake().calls.clear();
    }
    void TearDown() override
    {
        // obj_ is null if SetUp's assertion failed.
        if (obj_)
            obj_->Release();
    }
    ICCvComIf* obj_ = nullptr;
};
