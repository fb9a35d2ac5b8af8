// A scripted appliance behind ICCvComIf for the settings pages' tests. It
// keeps the values the fixed operations and the named parameters read and
// write, logs every call with its arguments as one line of text, and
// answers each call with 0 unless the script for that call says otherwise.
//
// Log lines (ids as 4 hex digits, subject:item; IpAddress values as their
// bytes in memory, dotted):
//   GetLan                          SetLan 10.0.0.1/255.255.255.0
//   GetWan                          SetWan 2 "user" "pw" 0.0.0.0 0.0.0.0 0.0.0.0
//   GetFl                           SetFl 1 0 "server"
//   GetHl                           SetHl "server" 0 2 "token" "client" 0
//   GetDns                          SetDns 10.0.0.53 "domain" "subnet" 1 8.8.8.8 1.1.1.1 2
//   GetInt 8300:8350 t64            SetInt 9A00:9A70 t64 2.0.0.0 / SetInt 8300:8320 t1 1
//   GetString 0200:02B0 size 2048   SetString 0200:02E7 "token"
//   Login "admin" "tulip" ""        Reboot    Reset
// A script is keyed by the line up to the ids ("GetString 0200:02B0",
// "SetWan", "Login"): its results are used in order, then 0 again.
#pragma once

#include "../cli/cvcom_stub.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Acts as the appliance for the settings pages' tests: each fixed operation and named parameter
// reads and writes public fields, so a test can preset values and then check what was stored.
// Every call appends a log line, and its result comes from Scripted, which uses the queued results
// for that call's key and then 0 (or the broken-link result when dead is set). Get calls fill
// their outputs only when the result is 0, and Set calls change the stored values only then, so a
// failed write leaves what a later read sees. Login checks the password against the stored one and
// can change it.
class ScriptedAppliance : public CvComStub {
public:
    using Id = std::pair<uint16_t, uint16_t>;

    // Default values a Get returns until a test or a successful Set changes them.
    int32_t lanAddr = Ip(192, 168, 0, 1), lanMask = Ip(255, 255, 255, 0);
    uint8_t wanMode = 0;
    std::string pppUser, pppPassword;
    int32_t wanAddr = Ip(10, 1, 1, 2), wanMask = Ip(255, 255, 255, 0), wanGateway = Ip(10, 1, 1, 1);
    uint8_t flCurrent = 1, flCapable = 1, flState = 0;
    std::string flServer;
    std::string hlServer, hlToken, hlClient;
    int32_t dnsMaster = 0;
    std::string dnsDomain, dnsSubnet;
    uint8_t dnsUseIsp = 0, dnsAccess = 0;
    int32_t dnsPrimary = 0, dnsSecondary = 0;
    // Keyed by the ids cast to unsigned, so a negative int16_t id and the id of a later Get or Set
    // always land on the same entry.
    std::map<Id, int32_t> ints;
    std::map<Id, std::string> strings;
    // Login compares the given password with this one, and a change that is accepted replaces it.
    std::string password = "tulip";
    // A password change that takes effect answers CV_COMMUNICATION_BROKEN.
    bool loseChangeAnswer = false;
    bool refuseChange = false;  // answer CV_SYNTAX_OR_SEMANTIC_ERROR, change nothing
    bool dead = false;          // every call answers CV_COMMUNICATION_BROKEN
    int deadCallMs = 0;         // ... after this long, as a real one takes seconds
    int callMs = 0;             // every scripted call takes this long (a slow link)
    // Queued results per key; Scripted takes them from the front one at a time.
    std::map<std::string, std::deque<int32_t>> script;
    std::vector<std::string> log;

    // Replaces any results still queued under that key.
    void Fail(const std::string& key, std::deque<int32_t> results) { script[key] = results; }

    static int32_t Ip(int a, int b, int c, int d)
    {
        const uint8_t bytes[4] = {uint8_t(a), uint8_t(b), uint8_t(c), uint8_t(d)};
        int32_t v;
        std::memcpy(&v, bytes, 4);
        return v;
    }
    // Prints the four bytes in memory order, the reverse of Ip.
    static std::string Dotted(int32_t v)
    {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) +
            "." + std::to_string(b[3]);
    }
    // The cast to uint16_t first keeps a negative id at four hex digits instead of a sign-extended
    // eight.
    static std::string Ids(int16_t subject, int16_t item)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%04X:%04X", unsigned(uint16_t(subject)),
                      unsigned(uint16_t(item)));
        return text;
    }
    // A null pointer is logged as "" so the log line can always be built.
    static std::string Quoted(const char* s) { return std::string("\"") + (s ? s : "") + "\""; }

    // The lines of the log that start with `prefix` (a write of one group).
    std::vector<std::string> Lines(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& l : log)
            if (l.rfind(prefix, 0) == 0)
                out.push_back(l);
        return out;
    }
    bool Logged(const std::string& prefix) const { return !Lines(prefix).empty(); }

    HRESULT CvComSelectDevice(uint8_t*, int32_t* pRc) override { return Answer(pRc, "Select"); }
    HRESULT CvComGetDeviceList(int32_t*, uint8_t*, int32_t* pRc) override
    {
        return Answer(pRc, "List");
    }
    HRESULT CvComLoginToDevice(const char* user, const char* pw, const char* newPw,
                               int32_t* pRc) override
    {
        // Logged before the script is read, so a failing login still shows up in the log.
        log.push_back("Login " + Quoted(user) + " " + Quoted(pw) + " " + Quoted(newPw));
        int32_t rc = Scripted("Login");
        // A scripted failure wins; only when it would succeed is the password compared.
        if (rc == 0 && pw != password)
            rc = CV_AUTHENTICATION_FAILED;
        // A change is tried only after a successful login and only when a non-empty new password
        // is given.
        if (rc == 0 && newPw && *newPw) {
            if (refuseChange) {
                rc = CV_SYNTAX_OR_SEMANTIC_ERROR;
            } else {
                // With loseChangeAnswer the password is changed but the call reports a broken
                // link, so the caller cannot tell that it worked.
                password = newPw;
                if (loseChangeAnswer)
                    rc = CV_COMMUNICATION_BROKEN;
            }
        }
        *pRc = rc;
        return S_OK;
    }
    HRESULT CvComGetWanConfig(uint8_t* mode, int32_t*, uint8_t* user, int32_t*, uint8_t* pw,
                              int32_t* addr, int32_t* mask, int32_t* gateway, int32_t* pRc) override
    {
        log.push_back("GetWan");
        const int32_t rc = Scripted("GetWan");
        // The outputs stay as the caller set them when the call fails.
        if (rc == 0) {
            *mode = wanMode;
            PutText(user, pppUser);
            PutText(pw, pppPassword);
            *addr = wanAddr;
            *mask = wanMask;
            *gateway = wanGateway;
        }
        *pRc = rc;
        return S_OK;
    }
    HRESULT CvComSetWanConfig(uint8_t mode, const char* user, const char* pw, int32_t addr,
                              int32_t mask, int32_t gateway, int32_t* pRc) override
    {
        log.push_back("SetWan " + std::to_string(mode) + " " + Quoted(user) + " " + Quoted(pw) +
                      " " + Dotted(addr) + " " + Dotted(mask) + " " + Dotted(gateway));
        const int32_t rc = Scripted("SetWan");
        if (rc == 0) {
            wanMode = mode;
            pppUser = user;
            pppPassword = pw;
            wanAddr = addr;
            wanMask = mask;
            wanGateway = gateway;
        }
        *pRc = rc;
        return S_OK;
    }
    HRESULT CvComGetLanIpAddr(int32_t* addr, int32_t* mask, int32_t* pRc) override
    {
        log.push_back("GetLan");
        const int32_t rc = Scripted("GetLan");
        if (rc == 0) {
            *addr = lanAddr;
            *mask = lanMask;
        }
        *pRc = rc;
        return S_OK;
    }
    HRESULT CvComSetLanIpAddr(int32_t addr, int32_t mask, int32_t* pRc) override
    {
        log.push_back("SetLan " + Dotted(addr) + "/" + Dotted(mask));
        const int32_t rc = Scripted("SetLan");
        if (rc == 0) {
            lanAddr = addr;
            lanMask = mask;
        }
        *pRc = rc;
        return S_OK;
    }
    HRESULT CvComReboot(int32_t* pRc) override
    {
        log.push_back("Reboot");
        *pRc = Scripted("Reboot");
        return S_OK;
    }
    HRESULT CvComGetFlConfig(uint8_t* current, uint8_t* capable, uint8_t* state, int32_t*,
                             uint8_t* server, int32_t* pRc) override
    {
        log.push_back("GetFl");
        const int32_t rc = Scripted("GetFl");
        if (rc == 0) {
            *current = flCurrent;
            *capable = flCapable;
            *state = flState;
            PutText(server, flServer);
        }
        *pRc = rc;
        return S_OK;
    }
    HRESULT CvComSetFlConfig(uint8_t mode, uint8_t state, const char* server, int32_t* pRc) override
    {
        log.push_back("SetFl " + std::to_string(mode) + " " + std::to_string(state) + " " +
                      Quoted(server));
        const int32_t rc = Scripted("SetFl");
        if (rc == 0) {
            flCurrent = mode;
            // Only mode and server are stored; the state argument shows up only in the log.
            flServer = server;
        }
        *pRc = rc;
        return S_OK;
    }
    HRESULT CvComGetDeviceListExt(int32_t*, uint8_t*, uint8_t*, uint8_t*, uint8_t*,
                                  int32_t* pRc) override
    {
        return Answer(pRc, "ListExt");
    }
    HRESULT CvComGetHlConfig(int32_t*, uint8_t* server, int16_t*, uint8_t*, int32_t*,
                             uint8_t* token, int32_t*, uint8_t* client, int32_t*,
                             int32_t* pRc) override
    {
        log.push_back("GetHl");
        const int32_t rc = Scripted("GetHl");
        if (rc == 0) {
            PutText(server, hlServer);
            PutText(token, hlToken);
            PutText(client, hlClient);
        }
        *pRc = rc;
        return S_OK;
    }
    HRESULT CvComSetHlConfig(const char* server, int16_t port, uint8_t access, const char* token,
                             const char* client, int32_t heartbeat, int32_t* pRc) override
    {
        log.push_back("SetHl " + Quoted(server) + " " + std::to_string(port) + " " +
                      std::to_string(access) + " " + Quoted(token) + " " + Quoted(client) + " " +
                      std::to_string(heartbeat));
        // The line is already logged with its arguments, so Answer must not add the bare key;
        // nothing is stored, so GetHl still gives the old values.
        return Answer(pRc, "SetHl", false);
    }
    HRESULT CvComGetDnsConfig(int32_t* master, int32_t*, uint8_t* domain, int32_t*, uint8_t* subnet,
                              uint8_t* useIsp, int32_t* primary, int32_t* secondary,
                              uint8_t* access, int32_t* pRc) override
    {
        log.push_back("GetDns");
        const int32_t rc = Scripted("GetDns");
        if (rc == 0) {
            *master = dnsMaster;
            PutText(domain, dnsDomain);
            PutText(subnet, dnsSubnet);
            *useIsp = dnsUseIsp;
            *primary = dnsPrimary;
            *secondary = dnsSecondary;
            *access = dnsAccess;
        }
        *pRc = rc;
        return S_OK;
    }
    HRESULT CvComSetDnsConfig(int32_t master, const char* domain, const char* subnet,
                              uint8_t useIsp, int32_t primary, int32_t secondary, uint8_t access,
                              int32_t* pRc) override
    {
        log.push_back("SetDns " + Dotted(master) + " " + Quoted(domain) + " " + Quoted(subnet) +
                      " " + std::to_string(useIsp) + " " + Dotted(primary) + " " +
                      Dotted(secondary) + " " + std::to_string(access));
        return Answer(pRc, "SetDns", false);
    }
    HRESULT CvComResetConfig(int32_t* pRc) override { return Answer(pRc, "Reset"); }
    HRESULT CvComGetIntParm(int16_t subject, int16_t item, uint8_t type, int32_t* pData,
                            int32_t* pRc) override
    {
        const std::string key = "GetInt " + Ids(subject, item);
        log.push_back(key + " t" + std::to_string(type));
        const int32_t rc = Scripted(key);
        // operator[] gives 0 for an id never written, and adds it to the map.
        if (rc == 0)
            *pData = ints[{uint16_t(subject), uint16_t(item)}];
        *pRc = rc;
        return S_OK;
    }
    HRESULT CvComSetIntParm(int16_t subject, int16_t item, uint8_t type, int32_t data,
                            int32_t* pRc) override
    {
        const std::string key = "SetInt " + Ids(subject, item);
        log.push_back(key + " t" + std::to_string(type) + " " +
                      (type == 64 ? Dotted(data) : std::to_string(data)));
        const int32_t rc = Scripted(key);
        if (rc == 0)
            ints[{uint16_t(subject), uint16_t(item)}] = data;
        *pRc = rc;
        return S_OK;
    }
    HRESULT CvComGetStringParm(int16_t subject, int16_t item, int32_t* pSize, uint8_t* pData,
                               int32_t* pRc) override
    {
        const std::string key = "GetString " + Ids(subject, item);
        // The size offered is logged before it is changed into the size returned.
        log.push_back(key + " size " + std::to_string(*pSize));
        const int32_t rc = Scripted(key);
        if (rc == 0) {
            const std::string& value = strings[{uint16_t(subject), uint16_t(item)}];
            // Copies the lesser of the stored length and the offered size; no zero byte is added,
            // and *pSize tells the caller how many bytes came back.
            const size_t n = value.size() < size_t(*pSize) ? value.size() : size_t(*pSize);
            std::memcpy(pData, value.data(), n);
            *pSize = int32_t(n);
        }
        *pRc = rc;
        return S_OK;
    }
    HRESULT CvComSetStringParm(int16_t subject, int16_t item, int32_t length, uint8_t* pData,
                               int32_t* pRc) override
    {
        const std::string key = "SetString " + Ids(subject, item);
        // The text is taken by length, so embedded zero bytes are kept in the stored value, though
        // the log line stops at the first one.
        const std::string value(reinterpret_cast<const char*>(pData), size_t(length));
        log.push_back(key + " " + Quoted(value.c_str()));
        const int32_t rc = Scripted(key);
        if (rc == 0)
            strings[{uint16_t(subject), uint16_t(item)}] = value;
        *pRc = rc;
        return S_OK;
    }

private:
    // A scripted result returns at once; the delays and the dead answer apply only to calls with
    // nothing queued, so a script can still answer quickly on a slow or dead link.
    int32_t Scripted(const std::string& key)
    {
        auto it = script.find(key);
        if (it != script.end() && !it->second.empty()) {
            const int32_t rc = it->second.front();
            it->second.pop_front();
            return rc;
        }
        if (callMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(callMs));
        if (dead && deadCallMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(deadCallMs));
        return dead ? CV_COMMUNICATION_BROKEN : 0;
    }
    // Used by calls with no values to move; logIt is false where the caller logged its own line.
    HRESULT Answer(int32_t* pRc, const std::string& key, bool logIt = true)
    {
        if (logIt)
            log.push_back(key);
        *pRc = Scripted(key);
        return S_OK;
    }
    // As the library does: the whole text, cut to the 301-byte buffer.
    static void PutText(uint8_t* buffer, const std::string& text)
    {
        // Copies at most 300 bytes and writes the terminator after them, so the buffer needs 301
        // bytes.
        const size_t n = text.size() < 300 ? text.size() : 300;
        std::memcpy(buffer, text.data(), n);
        buffer[n] = 0;
    }
};
