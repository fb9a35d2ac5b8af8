// A scripted ICCvComIf for unit tests: an appliance that knows one
// password, records every login attempt, and answers device lists from a
// table. Methods the tests do not use answer 3.
#pragma once

#include "cvcomif.h"

#include <cstring>
#include <string>
#include <vector>

struct LoginCall {
    std::string user, password, newPassword;
};

struct FakeDevice {
    uint8_t mac[6];
    std::string product, firmware, device;
};

class FakeCvCom : public ICCvComIf {
public:
    std::string password = "secret";
    int32_t refusal = 2;        // result for a wrong password
    int32_t changeResult = 0;   // result of a password change with the right password
    bool changeApplies = true;  // whether that change takes effect
    std::vector<LoginCall> logins;
    std::vector<FakeDevice> devices;
    int32_t listResult = 0;

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    HRESULT CvComSelectDevice(uint8_t*, int32_t* pRc) override { return Rc(pRc, 0); }
    HRESULT CvComGetDeviceList(int32_t*, uint8_t*, int32_t* pRc) override { return Rc(pRc, 3); }
    HRESULT CvComLoginToDevice(const char* user, const char* pw, const char* newPw,
                               int32_t* pRc) override
    {
        logins.push_back({user, pw, newPw ? newPw : ""});
        if (pw != password)
            return Rc(pRc, refusal);
        if (newPw && *newPw) {
            if (changeApplies)
                password = newPw;
            return Rc(pRc, changeResult);
        }
        return Rc(pRc, 0);
    }
    HRESULT CvComGetWanConfig(uint8_t*, int32_t*, uint8_t*, int32_t*, uint8_t*, int32_t*, int32_t*,
                              int32_t*, int32_t* pRc) override
    {
        return Rc(pRc, 3);
    }
    HRESULT CvComSetWanConfig(uint8_t, const char*, const char*, int32_t, int32_t, int32_t,
                              int32_t* pRc) override
    {
        return Rc(pRc, 3);
    }
    HRESULT CvComGetLanIpAddr(int32_t*, int32_t*, int32_t* pRc) override { return Rc(pRc, 3); }
    HRESULT CvComSetLanIpAddr(int32_t, int32_t, int32_t* pRc) override { return Rc(pRc, 3); }
    HRESULT CvComReboot(int32_t* pRc) override { return Rc(pRc, 3); }
    HRESULT CvComGetFlConfig(uint8_t*, uint8_t*, uint8_t*, int32_t*, uint8_t*,
                             int32_t* pRc) override
    {
        return Rc(pRc, 3);
    }
    HRESULT CvComSetFlConfig(uint8_t, uint8_t, const char*, int32_t* pRc) override
    {
        return Rc(pRc, 3);
    }
    HRESULT CvComGetDeviceListExt(int32_t* pCount, uint8_t* macs, uint8_t* products,
                                  uint8_t* firmwares, uint8_t* names, int32_t* pRc) override
    {
        int32_t n = 0;
        for (const FakeDevice& d : devices) {
            if (n >= *pCount)
                break;
            std::memcpy(macs + 6 * n, d.mac, 6);
            Put(products + 100 * n, d.product);
            Put(firmwares + 100 * n, d.firmware);
            Put(names + 100 * n, d.device);
            ++n;
        }
        *pCount = n;
        return Rc(pRc, listResult);
    }
    HRESULT CvComGetHlConfig(int32_t*, uint8_t*, int16_t*, uint8_t*, int32_t*, uint8_t*, int32_t*,
                             uint8_t*, int32_t*, int32_t* pRc) override
    {
        return Rc(pRc, 3);
    }
    HRESULT CvComSetHlConfig(const char*, int16_t, uint8_t, const char*, const char*, int32_t,
                             int32_t* pRc) override
    {
        return Rc(pRc, 3);
    }
    HRESULT CvComGetDnsConfig(int32_t*, int32_t*, uint8_t*, int32_t*, uint8_t*, uint8_t*, int32_t*,
                              int32_t*, uint8_t*, int32_t* pRc) override
    {
        return Rc(pRc, 3);
    }
    HRESULT CvComSetDnsConfig(int32_t, const char*, const char*, uint8_t, int32_t, int32_t, uint8_t,
                              int32_t* pRc) override
    {
        return Rc(pRc, 3);
    }
    HRESULT CvComResetConfig(int32_t* pRc) override { return Rc(pRc, 3); }
    HRESULT CvComGetIntParm(int16_t, int16_t, uint8_t, int32_t*, int32_t* pRc) override
    {
        return Rc(pRc, 3);
    }
    HRESULT CvComSetIntParm(int16_t, int16_t, uint8_t, int32_t, int32_t* pRc) override
    {
        return Rc(pRc, 3);
    }
    HRESULT CvComGetStringParm(int16_t, int16_t, int32_t*, uint8_t*, int32_t* pRc) override
    {
        return Rc(pRc, 3);
    }
    HRESULT CvComSetStringParm(int16_t, int16_t, int32_t, uint8_t*, int32_t* pRc) override
    {
        return Rc(pRc, 3);
    }

private:
    static HRESULT Rc(int32_t* pRc, int32_t rc)
    {
        *pRc = rc;
        return S_OK;
    }
    static void Put(uint8_t* record, const std::string& s)
    {
        std::memcpy(record, s.data(), s.size() < 100 ? s.size() : 100);
    }
};
