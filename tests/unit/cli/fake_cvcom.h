// A scripted ICCvComIf for unit tests: an appliance that knows one
// password, records every login attempt, answers device lists from a
// table, and records the selection and the four parameter methods, which
// answer with scripted results (3 once the script is used up). Methods
// the tests do not use answer 3.
#pragma once

#include "cvcom_stub.h"

#include <array>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

struct LoginCall {
    std::string user, password, newPassword;
};

// One call of a parameter method: op is GetInt, SetInt, GetString or
// SetString.
struct ParmCall {
    enum Op { GetInt, SetInt, GetString, SetString } op;
    int16_t subject, item;
    uint8_t type;      // integer methods
    int32_t value;     // SetInt: the value; GetString: the size offered
    std::string text;  // SetString: the bytes sent (Length of them)
};

struct FakeDevice {
    uint8_t mac[6];
    std::string product, firmware, device;
};

class FakeCvCom : public CvComStub {
public:
    std::string password = "secret";
    int32_t refusal = 2;        // result for a wrong password
    int32_t changeResult = 0;   // result of a password change with the right password
    bool changeApplies = true;  // whether that change takes effect
    std::vector<LoginCall> logins;
    std::vector<FakeDevice> devices;
    int32_t listResult = 0;
    int32_t listCount = -1;  // count handed back; -1: the devices copied
    int listCalls = 0;
    int32_t listCapacity = 0;  // count offered by the last device list call
    int32_t selectResult = 0;
    std::vector<std::array<uint8_t, 6>> selected;
    // Parameter methods: results in call order; once used up, 3.
    std::deque<int32_t> parmResults;
    std::vector<ParmCall> parmCalls;
    int32_t intValue = 0;     // what integer reads give
    std::string stringValue;  // bytes string reads put into the buffer
    int32_t stringSize = -1;  // size string reads report; -1: the bytes put

    // Every call that would reach an appliance.
    size_t Traffic() const
    {
        return logins.size() + selected.size() + parmCalls.size() + size_t(listCalls);
    }

    HRESULT CvComSelectDevice(uint8_t* mac, int32_t* pRc) override
    {
        std::array<uint8_t, 6> m;
        std::memcpy(m.data(), mac, 6);
        selected.push_back(m);
        return Rc(pRc, selectResult);
    }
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
    HRESULT CvComGetDeviceListExt(int32_t* pCount, uint8_t* macs, uint8_t* products,
                                  uint8_t* firmwares, uint8_t* names, int32_t* pRc) override
    {
        ++listCalls;
        listCapacity = *pCount;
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
        *pCount = listCount >= 0 ? listCount : n;
        return Rc(pRc, listResult);
    }
    HRESULT CvComGetIntParm(int16_t subject, int16_t item, uint8_t type, int32_t* pData,
                            int32_t* pRc) override
    {
        parmCalls.push_back({ParmCall::GetInt, subject, item, type, 0, {}});
        const int32_t rc = NextParmResult();
        if (rc == 0)
            *pData = intValue;
        return Rc(pRc, rc);
    }
    HRESULT CvComSetIntParm(int16_t subject, int16_t item, uint8_t type, int32_t data,
                            int32_t* pRc) override
    {
        parmCalls.push_back({ParmCall::SetInt, subject, item, type, data, {}});
        return Rc(pRc, NextParmResult());
    }
    HRESULT CvComGetStringParm(int16_t subject, int16_t item, int32_t* pSize, uint8_t* pData,
                               int32_t* pRc) override
    {
        parmCalls.push_back({ParmCall::GetString, subject, item, 0, *pSize, {}});
        const int32_t rc = NextParmResult();
        if (rc == 0) {
            const size_t n =
                stringValue.size() < size_t(*pSize) ? stringValue.size() : size_t(*pSize);
            std::memcpy(pData, stringValue.data(), n);
            *pSize = stringSize >= 0 ? stringSize : int32_t(n);
        }
        return Rc(pRc, rc);
    }
    HRESULT CvComSetStringParm(int16_t subject, int16_t item, int32_t length, uint8_t* pData,
                               int32_t* pRc) override
    {
        parmCalls.push_back({ParmCall::SetString, subject, item, 0, length,
                             std::string(reinterpret_cast<const char*>(pData), size_t(length))});
        return Rc(pRc, NextParmResult());
    }

private:
    int32_t NextParmResult()
    {
        if (parmResults.empty())
            return 3;
        const int32_t rc = parmResults.front();
        parmResults.pop_front();
        return rc;
    }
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
