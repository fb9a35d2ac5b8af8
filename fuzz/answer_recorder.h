// Seeds for the hostile-appliance targets: passes every call to a
// well-behaved appliance (the scripted appliances of the unit tests) and
// writes its answers in the input format HostileAppliance reads, so a
// session against those bytes takes the same path. Device lists are not
// the scripted appliance's: the recorder answers them itself with one
// appliance of the given product.
#pragma once

#include "cvcom_stub.h"

#include <cstdint>
#include <cstring>
#include <string>

// Each call except the device lists goes to real_ first. Rc then appends one code byte, and a read
// that returned 0 also appends its values in the order the interface hands them out. The HRESULT
// given back is always S_OK, whatever the real object returned.
class AnswerRecorder : public CvComStub {
public:
    AnswerRecorder(ICCvComIf* real, std::string product, std::string firmware)
        : real_(real), product_(std::move(product)), firmware_(std::move(firmware))
    {
    }
    // The recorded answers, one after another in call order; nothing in the class clears it.
    std::string bytes;

    // AddRef counts nothing and returns a fixed value.
    ULONG AddRef() override { return 2; }

    HRESULT CvComSelectDevice(uint8_t* mac, int32_t* pRc) override
    {
        real_->CvComSelectDevice(mac, pRc);
        return Rc(*pRc);
    }
    HRESULT CvComGetDeviceList(int32_t* pCount, uint8_t* macs, int32_t* pRc) override
    {
        // Not passed on to real_: List makes the answer, here without the extended records.
        return List(pCount, macs, nullptr, nullptr, nullptr, pRc);
    }
    HRESULT CvComGetDeviceListExt(int32_t* pCount, uint8_t* macs, uint8_t* products,
                                  uint8_t* firmwares, uint8_t* names, int32_t* pRc) override
    {
        return List(pCount, macs, products, firmwares, names, pRc);
    }
    HRESULT CvComLoginToDevice(const char* u, const char* p, const char* n, int32_t* pRc) override
    {
        real_->CvComLoginToDevice(u, p, n, pRc);
        return Rc(*pRc);
    }
    HRESULT CvComGetLanIpAddr(int32_t* addr, int32_t* mask, int32_t* pRc) override
    {
        real_->CvComGetLanIpAddr(addr, mask, pRc);
        Rc(*pRc);
        // A failed read records its code byte only, with no values.
        if (*pRc == 0) {
            Int32(*addr);
            Int32(*mask);
        }
        return S_OK;
    }
    HRESULT CvComSetLanIpAddr(int32_t a, int32_t m, int32_t* pRc) override
    {
        real_->CvComSetLanIpAddr(a, m, pRc);
        return Rc(*pRc);
    }
    HRESULT CvComGetWanConfig(uint8_t* mode, int32_t* us, uint8_t* user, int32_t* ps, uint8_t* pw,
                              int32_t* addr, int32_t* mask, int32_t* gw, int32_t* pRc) override
    {
        real_->CvComGetWanConfig(mode, us, user, ps, pw, addr, mask, gw, pRc);
        Rc(*pRc);
        if (*pRc == 0) {
            Byte(*mode);
            // Each text is followed by its size with the terminator, as GroupText writes it.
            GroupText(user, us);
            GroupText(pw, ps);
            Int32(*addr);
            Int32(*mask);
            Int32(*gw);
        }
        return S_OK;
    }
    HRESULT CvComSetWanConfig(uint8_t m, const char* u, const char* p, int32_t a, int32_t k,
                              int32_t g, int32_t* pRc) override
    {
        real_->CvComSetWanConfig(m, u, p, a, k, g, pRc);
        return Rc(*pRc);
    }
    HRESULT CvComReboot(int32_t* pRc) override
    {
        real_->CvComReboot(pRc);
        return Rc(*pRc);
    }
    HRESULT CvComResetConfig(int32_t* pRc) override
    {
        real_->CvComResetConfig(pRc);
        return Rc(*pRc);
    }
    HRESULT CvComGetFlConfig(uint8_t* cur, uint8_t* cap, uint8_t* st, int32_t* size,
                             uint8_t* server, int32_t* pRc) override
    {
        real_->CvComGetFlConfig(cur, cap, st, size, server, pRc);
        Rc(*pRc);
        if (*pRc == 0) {
            Byte(*cur);
            Byte(*cap);
            Byte(*st);
            GroupText(server, size);
        }
        return S_OK;
    }
    HRESULT CvComSetFlConfig(uint8_t m, uint8_t s, const char* server, int32_t* pRc) override
    {
        real_->CvComSetFlConfig(m, s, server, pRc);
        return Rc(*pRc);
    }
    HRESULT CvComGetHlConfig(int32_t* ss, uint8_t* server, int16_t* port, uint8_t* access,
                             int32_t* ts, uint8_t* token, int32_t* cs, uint8_t* client, int32_t* hb,
                             int32_t* pRc) override
    {
        // Zeroed first, so a buffer the real object leaves untouched reads as empty text. Only the
        // three texts and their sizes are recorded here; port, access and heartbeat are not.
        std::memset(server, 0, kCvComTextBufferSize);
        std::memset(token, 0, kCvComTextBufferSize);
        std::memset(client, 0, kCvComTextBufferSize);
        real_->CvComGetHlConfig(ss, server, port, access, ts, token, cs, client, hb, pRc);
        Rc(*pRc);
        if (*pRc == 0) {
            GroupText(server, ss);
            GroupText(token, ts);
            GroupText(client, cs);
        }
        return S_OK;
    }
    HRESULT CvComSetHlConfig(const char* s, int16_t p, uint8_t a, const char* t, const char* c,
                             int32_t h, int32_t* pRc) override
    {
        real_->CvComSetHlConfig(s, p, a, t, c, h, pRc);
        return Rc(*pRc);
    }
    HRESULT CvComGetDnsConfig(int32_t* ip, int32_t* ds, uint8_t* domain, int32_t* ss,
                              uint8_t* subnet, uint8_t* isp, int32_t* p1, int32_t* p2,
                              uint8_t* access, int32_t* pRc) override
    {
        // Zeroed for the same reason as in CvComGetHlConfig.
        std::memset(domain, 0, kCvComTextBufferSize);
        std::memset(subnet, 0, kCvComTextBufferSize);
        real_->CvComGetDnsConfig(ip, ds, domain, ss, subnet, isp, p1, p2, access, pRc);
        Rc(*pRc);
        if (*pRc == 0) {
            Int32(*ip);
            GroupText(domain, ds);
            GroupText(subnet, ss);
            Byte(*isp);
            Int32(*p1);
            Int32(*p2);
            Byte(*access);
        }
        return S_OK;
    }
    HRESULT CvComSetDnsConfig(int32_t ip, const char* d, const char* s, uint8_t i, int32_t p1,
                              int32_t p2, uint8_t a, int32_t* pRc) override
    {
        real_->CvComSetDnsConfig(ip, d, s, i, p1, p2, a, pRc);
        return Rc(*pRc);
    }
    HRESULT CvComGetIntParm(int16_t s, int16_t i, uint8_t t, int32_t* v, int32_t* pRc) override
    {
        real_->CvComGetIntParm(s, i, t, v, pRc);
        Rc(*pRc);
        if (*pRc == 0)
            Int32(*v);
        return S_OK;
    }
    HRESULT CvComSetIntParm(int16_t s, int16_t i, uint8_t t, int32_t v, int32_t* pRc) override
    {
        real_->CvComSetIntParm(s, i, t, v, pRc);
        return Rc(*pRc);
    }
    HRESULT CvComGetStringParm(int16_t s, int16_t i, int32_t* size, uint8_t* data,
                               int32_t* pRc) override
    {
        real_->CvComGetStringParm(s, i, size, data, pRc);
        Rc(*pRc);
        // Exactly *size bytes, embedded zeros included, unlike the group texts, which stop at the
        // first zero.
        if (*pRc == 0)
            Text(std::string(reinterpret_cast<const char*>(data), size_t(*size)));
        return S_OK;
    }
    HRESULT CvComSetStringParm(int16_t s, int16_t i, int32_t n, uint8_t* d, int32_t* pRc) override
    {
        real_->CvComSetStringParm(s, i, n, d, pRc);
        return Rc(*pRc);
    }

private:
    HRESULT Rc(int32_t rc)
    {
        // HostileAppliance: below 0xA0 success; from 0xA0 on, its table of
        // other codes by the byte modulo 9 (1..5 at positions 0..4).
        if (rc == 0) {
            bytes.push_back(0);
        } else {
            // For example, rc 3 gives index 2, and the first byte from 0xA0 with remainder 2 is
            // 0xA4 (164 = 18 × 9 + 2). Rc 1 gives 0xA2, and any code outside 1..5 gives index 5,
            // which is 0xA7.
            const int index = rc >= 1 && rc <= 5 ? rc - 1 : 5;
            for (int b = 0xA0; b <= 0xFF; ++b)
                if (b % 9 == index) {
                    bytes.push_back(char(b));
                    break;
                }
        }
        return S_OK;
    }
    void Byte(uint8_t v) { bytes.push_back(char(v)); }
    // Low byte first: 0x0A000001 is recorded as 01 00 00 0A.
    void Int32(int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(char(uint32_t(v) >> (8 * i)));
    }
    void Text(const std::string& text)
    {
        // A length up to 0x3F takes one byte. A longer one is the marker 0xC0 followed by two
        // length bytes, high first, so a length of 300 becomes C0 01 2C.
        if (text.size() <= 0x3F) {
            bytes.push_back(char(text.size()));
        } else {
            bytes.push_back(char(0xC0));
            bytes.push_back(char(text.size() >> 8));
            bytes.push_back(char(text.size() & 0xFF));
        }
        bytes.push_back(0);  // fill
        bytes += text;
    }
    // The text ends at the first zero byte. The size recorded after it counts that terminator, so
    // "abc" records 4, and it is written only when the caller passed a size pointer.
    void GroupText(const uint8_t* buffer, const int32_t* size)
    {
        const std::string text(reinterpret_cast<const char*>(buffer));
        Text(text);
        if (size)
            Int32(int32_t(text.size()) + 1);
    }
    // Answers without asking real_, and always as a success. The MAC goes both into the caller's
    // buffer and into the record; the three records are written only for the extended list.
    HRESULT List(int32_t* pCount, uint8_t* macs, uint8_t* products, uint8_t* firmwares,
                 uint8_t* names, int32_t* pRc)
    {
        // One appliance: count byte 1, its MAC, its three records.
        bytes.push_back(0);
        bytes.push_back(1);
        // The bytes of the MAC text 02:43:56:00:00:01 that fuzz_cvcom_appliance.cpp selects.
        static const uint8_t kMac[6] = {0x02, 0x43, 0x56, 0x00, 0x00, 0x01};
        std::memcpy(macs, kMac, 6);
        bytes.append(reinterpret_cast<const char*>(kMac), 6);
        if (products) {
            Record(products, product_);
            Record(firmwares, firmware_);
            Record(names, "");
        }
        *pCount = 1;
        *pRc = 0;
        return S_OK;
    }
    // Fills a 100-byte record with zeros after the text, so a text must be shorter than 100 bytes
    // to keep its terminator. It is recorded with Text, not GroupText, so no size follows it.
    void Record(uint8_t* record, const std::string& text)
    {
        std::memset(record, 0, 100);
        std::memcpy(record, text.data(), text.size());
        Text(text);
    }

    // Not owned: the real object must outlive the recorder.
    ICCvComIf* real_;
    std::string product_, firmware_;
};
