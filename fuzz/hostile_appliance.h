// An appliance as the attacker, behind ICCvComIf: every answer (result
// code, bytes, texts with control and non-Latin-1 bytes, sizes, counts)
// comes from the fuzz input, within what the library promises about
// memory (docs/automation.md): group texts at most 301 bytes with one
// terminator, string parameters at most *pSize bytes, device lists at most
// the count asked for. Where the library leaves a value alone the answer
// does too. When the input runs out every call answers 0 with zeros.
//
// It keeps what it handed out on each successful read, and every write in
// order, by field ("lan.ip", "wan.pppUser", "int 8300:8350", "str
// 0200:02B0"), so a target can check that nothing was written that was
// not read or given.
#pragma once

#include "cvcom_stub.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

class HostileAppliance : public CvComStub {
public:
    struct Field {
        std::string name;
        std::string value;  // a number in decimal, or the text's bytes
    };
    struct Write {
        std::string call;  // "SetLan", "SetInt 9A00:9A70", ...
        std::vector<Field> fields;
        int32_t rc = 0;
    };

    HostileAppliance(const uint8_t* data, size_t size) : data_(data), size_(size) { }

    // Last value of each field read successfully.
    std::map<std::string, std::string> read;
    std::vector<Write> writes;
    std::vector<std::string> calls;  // every call, in order
    int logins = 0, loginsTaken = 0, reboots = 0;

    size_t Left() const { return size_; }
    // A byte of the input for the target's own choices (what the user picks).
    uint8_t Choice() { return Next(); }
    // A new session on the same appliance: the logs start again, the
    // answers go on from where the input is.
    void NewSession()
    {
        read.clear();
        writes.clear();
        calls.clear();
        logins = loginsTaken = reboots = 0;
    }

    static std::string Ids(int16_t subject, int16_t item)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%04X:%04X", unsigned(uint16_t(subject)),
                      unsigned(uint16_t(item)));
        return text;
    }
    static std::string Num(int64_t v) { return std::to_string(v); }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_ICCvComIf) {
            *ppv = this;
            return S_OK;
        }
        return CvComStub::QueryInterface(riid, ppv);
    }
    ULONG AddRef() override { return 2; }

    HRESULT CvComSelectDevice(uint8_t*, int32_t* pRc) override
    {
        calls.push_back("Select");
        *pRc = Rc();
        return S_OK;
    }
    HRESULT CvComGetDeviceList(int32_t* pCount, uint8_t* macs, int32_t* pRc) override
    {
        calls.push_back("List");
        return List(pCount, macs, nullptr, nullptr, nullptr, pRc);
    }
    HRESULT CvComGetDeviceListExt(int32_t* pCount, uint8_t* macs, uint8_t* products,
                                  uint8_t* firmwares, uint8_t* names, int32_t* pRc) override
    {
        calls.push_back("ListExt");
        return List(pCount, macs, products, firmwares, names, pRc);
    }
    HRESULT CvComLoginToDevice(const char*, const char*, const char* newPw, int32_t* pRc) override
    {
        calls.push_back(newPw && *newPw ? "Login change" : "Login");
        ++logins;
        *pRc = Rc();
        if (*pRc == 0)
            ++loginsTaken;
        return S_OK;
    }
    HRESULT CvComGetLanIpAddr(int32_t* addr, int32_t* mask, int32_t* pRc) override
    {
        calls.push_back("GetLan");
        if ((*pRc = Rc()) == 0) {
            Int32("lan.ip", addr);
            Int32("lan.mask", mask);
        }
        return S_OK;
    }
    HRESULT CvComSetLanIpAddr(int32_t addr, int32_t mask, int32_t* pRc) override
    {
        return Wrote("SetLan", {{"lan.ip", Num(addr)}, {"lan.mask", Num(mask)}}, pRc);
    }
    HRESULT CvComGetWanConfig(uint8_t* mode, int32_t* userSize, uint8_t* user, int32_t* pwSize,
                              uint8_t* pw, int32_t* addr, int32_t* mask, int32_t* gateway,
                              int32_t* pRc) override
    {
        calls.push_back("GetWan");
        if ((*pRc = Rc()) == 0) {
            Byte("wan.mode", mode);
            GroupText("wan.pppUser", user, userSize);
            GroupText("wan.pppPassword", pw, pwSize);
            Int32("wan.ip", addr);
            Int32("wan.mask", mask);
            Int32("wan.gateway", gateway);
        }
        return S_OK;
    }
    HRESULT CvComSetWanConfig(uint8_t mode, const char* user, const char* pw, int32_t addr,
                              int32_t mask, int32_t gateway, int32_t* pRc) override
    {
        return Wrote("SetWan",
                     {{"wan.mode", Num(mode)},
                      {"wan.pppUser", Str(user)},
                      {"wan.pppPassword", Str(pw)},
                      {"wan.ip", Num(addr)},
                      {"wan.mask", Num(mask)},
                      {"wan.gateway", Num(gateway)}},
                     pRc);
    }
    HRESULT CvComReboot(int32_t* pRc) override
    {
        calls.push_back("Reboot");
        ++reboots;
        *pRc = Rc();
        return S_OK;
    }
    HRESULT CvComResetConfig(int32_t* pRc) override
    {
        calls.push_back("Reset");
        *pRc = Rc();
        return S_OK;
    }
    HRESULT CvComGetFlConfig(uint8_t* current, uint8_t* capable, uint8_t* state, int32_t* size,
                             uint8_t* server, int32_t* pRc) override
    {
        calls.push_back("GetFl");
        if ((*pRc = Rc()) == 0) {
            Byte("ferrylink.mode", current);
            Byte("ferrylink.capable", capable);
            Byte("ferrylink.state", state);
            GroupText("ferrylink.server", server, size);
        }
        return S_OK;
    }
    HRESULT CvComSetFlConfig(uint8_t mode, uint8_t state, const char* server, int32_t* pRc) override
    {
        return Wrote("SetFl",
                     {{"ferrylink.mode", Num(mode)},
                      {"ferrylink.state", Num(state)},
                      {"ferrylink.server", Str(server)}},
                     pRc);
    }
    HRESULT CvComGetHlConfig(int32_t* serverSize, uint8_t* server, int16_t*, uint8_t*,
                             int32_t* tokenSize, uint8_t* token, int32_t* clientSize,
                             uint8_t* client, int32_t*, int32_t* pRc) override
    {
        // The library fills the three texts only (port, access and heartbeat
        // are not in the reply).
        calls.push_back("GetHl");
        if ((*pRc = Rc()) == 0) {
            GroupText("harborline.server", server, serverSize);
            GroupText("harborline.domainToken", token, tokenSize);
            GroupText("harborline.clientId", client, clientSize);
        }
        return S_OK;
    }
    HRESULT CvComSetHlConfig(const char* server, int16_t, uint8_t access, const char* token,
                             const char* client, int32_t, int32_t* pRc) override
    {
        // The access mode travels as the ENUMERATED item 0200:02E6.
        return Wrote("SetHl",
                     {{"harborline.server", Str(server)},
                      {"int 0200:02E6", Num(access)},
                      {"harborline.domainToken", Str(token)},
                      {"harborline.clientId", Str(client)}},
                     pRc);
    }
    HRESULT CvComGetDnsConfig(int32_t* masterIp, int32_t* domainSize, uint8_t* domain,
                              int32_t* subnetSize, uint8_t* subnet, uint8_t* useIsp,
                              int32_t* primary, int32_t* secondary, uint8_t* access,
                              int32_t* pRc) override
    {
        calls.push_back("GetDns");
        if ((*pRc = Rc()) == 0) {
            Int32("dns.masterIp", masterIp);
            GroupText("dns.masterDomain", domain, domainSize);
            GroupText("dns.masterSubnet", subnet, subnetSize);
            Byte("dns.useIspDns", useIsp);
            Int32("dns.primary", primary);
            Int32("dns.secondary", secondary);
            Byte("dns.access", access);
        }
        return S_OK;
    }
    HRESULT CvComSetDnsConfig(int32_t masterIp, const char* domain, const char* subnet,
                              uint8_t useIsp, int32_t primary, int32_t secondary, uint8_t access,
                              int32_t* pRc) override
    {
        return Wrote("SetDns",
                     {{"dns.masterIp", Num(masterIp)},
                      {"dns.masterDomain", Str(domain)},
                      {"dns.masterSubnet", Str(subnet)},
                      {"dns.useIspDns", Num(useIsp)},
                      {"dns.primary", Num(primary)},
                      {"dns.secondary", Num(secondary)},
                      {"dns.access", Num(access)}},
                     pRc);
    }
    HRESULT CvComGetIntParm(int16_t subject, int16_t item, uint8_t, int32_t* pData,
                            int32_t* pRc) override
    {
        const std::string name = "int " + Ids(subject, item);
        calls.push_back("Get" + name);
        if ((*pRc = Rc()) == 0)
            Int32(name, pData);
        return S_OK;
    }
    HRESULT CvComSetIntParm(int16_t subject, int16_t item, uint8_t, int32_t data,
                            int32_t* pRc) override
    {
        const std::string name = "int " + Ids(subject, item);
        return Wrote("Set" + name, {{name, Num(data)}}, pRc);
    }
    HRESULT CvComGetStringParm(int16_t subject, int16_t item, int32_t* pSize, uint8_t* pData,
                               int32_t* pRc) override
    {
        const std::string name = "str " + Ids(subject, item);
        calls.push_back("Get" + name);
        if ((*pRc = Rc()) != 0)
            return S_OK;  // the size stays as it was
        const size_t room = *pSize > 0 ? size_t(*pSize) : 0;
        std::string text = Text(room);
        std::memcpy(pData, text.data(), text.size());
        *pSize = int32_t(text.size());
        read[name] = text;
        return S_OK;
    }
    HRESULT CvComSetStringParm(int16_t subject, int16_t item, int32_t length, uint8_t* pData,
                               int32_t* pRc) override
    {
        const std::string name = "str " + Ids(subject, item);
        const char* p = reinterpret_cast<const char*>(pData);
        const std::string value = length < 0 ? Str(p) : std::string(p, size_t(length));
        return Wrote("Set" + name, {{name, value}}, pRc);
    }

private:
    uint8_t Next()
    {
        if (size_ == 0)
            return 0;
        --size_;
        return *data_++;
    }
    uint32_t Next32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(Next()) << (8 * i);
        return v;
    }

    // Mostly success; otherwise every public code and some no public code is.
    int32_t Rc()
    {
        const uint8_t b = Next();
        if (b < 0xA0)
            return CV_SUCCESS;
        static const int32_t kOthers[] = {CV_SYNTAX_OR_SEMANTIC_ERROR,
                                          CV_AUTHENTICATION_FAILED,
                                          CV_COMMUNICATION_BROKEN,
                                          CV_DATA_INCOMPLETE,
                                          CV_RESOURCE_LACK,
                                          6,
                                          -1,
                                          INT32_MAX,
                                          INT32_MIN};
        return kOthers[b % (sizeof kOthers / sizeof kOthers[0])];
    }

    // A text of at most `room` bytes, drawn from a few shapes so that
    // short inputs reach the edges: a shape byte, a fill byte, then the
    // bytes. Shape 00nnnnnn: n bytes from the input; 01xxxxxf: as long as
    // the room allows; 10xxxxxf: one less; 11xxxxxf: a 16-bit length
    // follows. With f set the text is the fill byte repeated (long texts
    // from short inputs).
    std::string Text(size_t room)
    {
        const uint8_t shape = Next();
        size_t n = 0;
        bool fillOnly = (shape & 1) != 0;
        switch (shape >> 6) {
        case 0:
            n = shape & 0x3F;
            fillOnly = false;
            break;
        case 1:
            n = room;
            break;
        case 2:
            n = room > 0 ? room - 1 : 0;
            break;
        default:
            n = size_t(Next()) << 8;
            n |= Next();
            break;
        }
        if (n > room)
            n = room;
        const uint8_t fill = Next();
        std::string text(n, char(fill));
        if (!fillOnly)
            for (size_t i = 0; i < n; ++i)
                text[i] = char(Next());
        return text;
    }

    // A group text: at most 300 bytes and one terminator, nothing beyond.
    void GroupText(const std::string& name, uint8_t* buffer, int32_t* size)
    {
        const std::string text = Text(kCvComTextBufferSize - 1);
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = 0;
        read[name] = std::string(text.c_str());  // what a reader sees up to the terminator
        // The size arguments are the library's to ignore: a hostile value.
        if (size)
            *size = int32_t(Next32());
    }
    void Int32(const std::string& name, int32_t* out)
    {
        *out = int32_t(Next32());
        read[name] = Num(*out);
    }
    void Byte(const std::string& name, uint8_t* out)
    {
        *out = Next();
        read[name] = Num(*out);
    }

    HRESULT List(int32_t* pCount, uint8_t* macs, uint8_t* products, uint8_t* firmwares,
                 uint8_t* names, int32_t* pRc)
    {
        uint32_t capacity = uint32_t(*pCount);
        if (capacity > uint32_t(kCvComMaxDevices))
            capacity = kCvComMaxDevices;
        *pRc = Rc();
        if (*pRc == CV_SYNTAX_OR_SEMANTIC_ERROR)
            return S_OK;  // a refused call leaves the count as it was
        uint32_t count = Next() % 4;
        if (count == 3)
            count = Next32();  // any count the appliances' answers add up to
        if (count > capacity)
            count = capacity;
        for (uint32_t i = 0; i < count; ++i) {
            for (int b = 0; b < 6; ++b)
                macs[6 * i + b] = Next();
            if (products) {
                Record(products + 100 * size_t(i));
                Record(firmwares + 100 * size_t(i));
                Record(names + 100 * size_t(i));
            }
        }
        *pCount = int32_t(count);
        return S_OK;
    }
    // A name record: 100 bytes, terminated or not.
    void Record(uint8_t* record)
    {
        const std::string text = Text(100);
        std::memset(record, 0, 100);
        std::memcpy(record, text.data(), text.size());
    }

    HRESULT Wrote(const std::string& call, std::vector<Field> fields, int32_t* pRc)
    {
        calls.push_back(call);
        *pRc = Rc();
        writes.push_back(Write{call, std::move(fields), *pRc});
        return S_OK;
    }
    static std::string Str(const char* s) { return s ? std::string(s) : std::string(); }

    const uint8_t* data_;
    size_t size_;
};
