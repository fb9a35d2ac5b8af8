// The settings model; see device_settings.h.
#include "settings/device_settings.h"

#include "cvclient/results.h"

#include <cstring>
#include <vector>

namespace {

// Bytes up to the first zero byte (at most n).
std::string TextUpToZero(const uint8_t* bytes, size_t n)
{
    // Without a zero byte, all n bytes are taken. With one, the text stops before it.
    const void* zero = std::memchr(bytes, 0, n);
    const size_t len = zero ? size_t(static_cast<const uint8_t*>(zero) - bytes) : n;
    return std::string(reinterpret_cast<const char*>(bytes), len);
}

// One group text output; the library writes at most the buffer's size.
struct TextBuf {
    // The buffer is zeroed first, so bytes the library leaves alone read as an empty or shorter
    // text.
    uint8_t bytes[kGroupTextBuffer] = {};
    // On input this is the capacity the library may fill.
    int32_t size = kGroupTextBuffer;
    std::string text() const { return TextUpToZero(bytes, sizeof bytes); }
};

// The access mode: an ENUMERATED item beside the Harborline group, with no
// catalogue name of its own.
constexpr uint16_t kHlSubject = 0x0200;
constexpr uint16_t kHlAccessItem = 0x02E6;

// The call runs a second time only after CV_SYNTAX_OR_SEMANTIC_ERROR, and the second result is
// returned whatever it is. So the call runs at most twice.
template <typename Call> [[nodiscard]] int32_t WithRetry(Call call)
{
    const int32_t rc = call();
    return rc == CV_SYNTAX_OR_SEMANTIC_ERROR ? call() : rc;
}

// Indexed by the SettingsGroup value, so these entries must stay in that enum's order. The empty
// first entry is what index 0 gets.
const char* const kGroupTitles[] = {"",
                                    "LAN settings",
                                    "WAN settings",
                                    "Ferrylink settings",
                                    "Harborline settings",
                                    "DNS settings"};

}  // namespace

int32_t ReadLan(ICCvComIf* com, LanGroup* lan)
{
    return CallCvCom(com, &ICCvComIf::CvComGetLanIpAddr, &lan->ip, &lan->mask);
}

int32_t WriteLan(ICCvComIf* com, const LanGroup& lan)
{
    return CallCvCom(com, &ICCvComIf::CvComSetLanIpAddr, lan.ip, lan.mask);
}

int32_t ReadWan(ICCvComIf* com, WanGroup* w)
{
    uint8_t mode = 0;
    TextBuf user, password;
    const int32_t rc = CallCvCom(com, &ICCvComIf::CvComGetWanConfig, &mode, &user.size, user.bytes,
                                 &password.size, password.bytes, &w->ip, &w->mask, &w->gateway);
    // The fields are assigned even when rc is a failure. The texts are then whatever the library
    // left in the zeroed buffers.
    w->mode = mode;
    w->pppUser = user.text();
    w->pppPassword = password.text();
    return rc;
}

int32_t WriteWan(ICCvComIf* com, const WanGroup& w)
{
    // The mode is narrowed to one byte, so values above 255 wrap (300 is sent as 44).
    return CallCvCom(com, &ICCvComIf::CvComSetWanConfig, uint8_t(w.mode), w.pppUser.c_str(),
                     w.pppPassword.c_str(), w.ip, w.mask, w.gateway);
}

int32_t ReadFerrylink(ICCvComIf* com, FerrylinkGroup* fl)
{
    uint8_t mode = 0, capable = 0, state = 0;
    TextBuf server;
    const int32_t rc = CallCvCom(com, &ICCvComIf::CvComGetFlConfig, &mode, &capable, &state,
                                 &server.size, server.bytes);
    fl->mode = mode;
    fl->capable = capable;
    fl->state = state;
    fl->server = server.text();
    return rc;
}

int32_t WriteFerrylink(ICCvComIf* com, const FerrylinkGroup& fl)
{
    return CallCvCom(com, &ICCvComIf::CvComSetFlConfig, uint8_t(fl.mode), uint8_t(fl.state),
                     fl.server.c_str());
}

int32_t ReadHarborline(ICCvComIf* com, HarborlineGroup* hl)
{
    TextBuf server, token, client;
    int16_t port = 0;
    uint8_t access = 0;
    int32_t hb = 0;
    const int32_t rc =
        CallCvCom(com, &ICCvComIf::CvComGetHlConfig, &server.size, server.bytes, &port, &access,
                  &token.size, token.bytes, &client.size, client.bytes, &hb);
    // Only the three texts are stored. The port, access and heartbeat outputs stay in locals, and
    // the access mode is read separately.
    hl->server = server.text();
    hl->domainToken = token.text();
    hl->clientId = client.text();
    return rc;
}

int32_t ReadHarborlineAccess(ICCvComIf* com, int32_t* access)
{
    return ReadParamNumber(com, kHlSubject, kHlAccessItem, TYPE_ENUMERATED, access);
}

int32_t WriteHarborline(ICCvComIf* com, const HarborlineGroup& hl)
{
    // The port and heartbeat the method takes are not sent by the library.
    return CallCvCom(com, &ICCvComIf::CvComSetHlConfig, hl.server.c_str(), int16_t(0),
                     uint8_t(hl.access), hl.domainToken.c_str(), hl.clientId.c_str(), int32_t(0));
}

int32_t ReadDns(ICCvComIf* com, DnsGroup* d)
{
    TextBuf domain, subnet;
    uint8_t useIsp = 0, access = 0;
    const int32_t rc =
        CallCvCom(com, &ICCvComIf::CvComGetDnsConfig, &d->masterIp, &domain.size, domain.bytes,
                  &subnet.size, subnet.bytes, &useIsp, &d->primary, &d->secondary, &access);
    d->masterDomain = domain.text();
    d->masterSubnet = subnet.text();
    d->useIsp = useIsp;
    d->access = access;
    return rc;
}

int32_t WriteDns(ICCvComIf* com, const DnsGroup& d)
{
    return CallCvCom(com, &ICCvComIf::CvComSetDnsConfig, d.masterIp, d.masterDomain.c_str(),
                     d.masterSubnet.c_str(), uint8_t(d.useIsp), d.primary, d.secondary,
                     uint8_t(d.access));
}

int32_t ReadParamText(ICCvComIf* com, uint16_t subject, uint16_t item, std::string* text)
{
    // One spare zero byte beyond the window means the fallback scan always finds a terminator.
    std::vector<uint8_t> buf(size_t(kParamTextWindow) + 1, 0);
    int32_t size = kParamTextWindow;
    const int32_t rc = CallCvCom(com, &ICCvComIf::CvComGetStringParm, ParamIdArg(subject),
                                 ParamIdArg(item), &size, buf.data());
    if (rc == CV_SUCCESS) {
        // A reported size outside 0..window is treated as 0. A size of 0 falls back to the text up
        // to the first zero. A size of 5 takes exactly 5 bytes, zero bytes included.
        if (size < 0 || size > kParamTextWindow)
            size = 0;
        *text = size > 0 ? std::string(reinterpret_cast<const char*>(buf.data()), size_t(size))
                         : TextUpToZero(buf.data(), buf.size());
    }
    return rc;
}

int32_t ReadParamNumber(ICCvComIf* com, uint16_t subject, uint16_t item, uint8_t type,
                        int32_t* value)
{
    return CallCvCom(com, &ICCvComIf::CvComGetIntParm, ParamIdArg(subject), ParamIdArg(item), type,
                     value);
}

int32_t WriteParamText(ICCvComIf* com, uint16_t subject, uint16_t item, const std::string& text)
{
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // The terminator is added to the buffer but not counted: "abc" is sent with size 3 from a
    // 4-byte buffer.
    bytes.push_back(0);
    return CallCvCom(com, &ICCvComIf::CvComSetStringParm, ParamIdArg(subject), ParamIdArg(item),
                     int32_t(text.size()), bytes.data());
}

int32_t WriteParamNumber(ICCvComIf* com, uint16_t subject, uint16_t item, uint8_t type,
                         int32_t value)
{
    return CallCvCom(com, &ICCvComIf::CvComSetIntParm, ParamIdArg(subject), ParamIdArg(item), type,
                     value);
}

// Only one output is written: the text for string entries, the number otherwise. Each read may run
// twice through WithRetry.
int32_t ReadNamedItem(ICCvComIf* com, const NamedParam& p, int32_t* number, std::string* text)
{
    if (p.kind == PARAM_STRING)
        return WithRetry([&] { return ReadParamText(com, p.subject, p.item, text); });
    return WithRetry([&] { return ReadParamNumber(com, p.subject, p.item, p.readType, number); });
}

int32_t WriteNamedItem(ICCvComIf* com, const NamedParam& p, int32_t number, const std::string& text)
{
    if (p.kind == PARAM_STRING)
        return WithRetry([&] { return WriteParamText(com, p.subject, p.item, text); });
    return WithRetry([&] { return WriteParamNumber(com, p.subject, p.item, p.writeType, number); });
}

// A port item holds the address bytes in wire order. Port 443 arrives as bytes 00 01 BB at the end
// and is rebuilt big-endian as 443 on any host.
int32_t NumberShown(const NamedParam& p, int32_t item)
{
    if (p.form != FORM_PORT)
        return item;
    uint8_t b[4];
    std::memcpy(b, &item, 4);  // the address bytes in wire order
    return int32_t(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
}

int32_t NumberToItem(const NamedParam& p, int32_t shown)
{
    if (p.form != FORM_PORT)
        return shown;
    // Going through uint32_t keeps the bit pattern, so any value round-trips with NumberShown.
    const uint32_t u = uint32_t(shown);
    const uint8_t b[4] = {uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)};
    int32_t item = 0;
    std::memcpy(&item, b, 4);
    return item;
}

int32_t ReadNamed(ICCvComIf* com, const NamedParam& p, int32_t* number, std::string* text)
{
    const int32_t rc = ReadNamedItem(com, p, number, text);
    // Conversion happens only after a successful integer read. A failed read leaves *number as the
    // library left it.
    if (rc == CV_SUCCESS && p.kind != PARAM_STRING)
        *number = NumberShown(p, *number);
    return rc;
}

int32_t WriteNamed(ICCvComIf* com, const NamedParam& p, int32_t number, const std::string& text)
{
    // For string entries the converted number is ignored by WriteNamedItem.
    return WriteNamedItem(com, p, NumberToItem(p, number), text);
}

const char* GroupTitle(SettingsGroup g) { return kGroupTitles[g]; }

int32_t ReadGroup(ICCvComIf* com, SettingsGroup g, DeviceGroups* groups, std::string* failedItem)
{
    int32_t rc = CV_SUCCESS;
    *failedItem = GroupTitle(g);
    switch (g) {
    case GROUP_LAN:
        rc = ReadLan(com, &groups->lan);
        break;
    case GROUP_WAN:
        rc = ReadWan(com, &groups->wan);
        break;
    case GROUP_FERRYLINK:
        rc = ReadFerrylink(com, &groups->ferrylink);
        break;
    case GROUP_HARBORLINE:
        rc = ReadHarborline(com, &groups->harborline);
        if (rc == CV_SUCCESS) {
            *failedItem = "Harborline access";
            rc = ReadHarborlineAccess(com, &groups->harborline.access);
        }
        break;
    case GROUP_DNS:
        rc = ReadDns(com, &groups->dns);
        break;
    case GROUP_NONE:
        break;
    }
    // Cleared on success, GROUP_NONE included, so an empty failedItem means nothing failed.
    if (rc == CV_SUCCESS)
        failedItem->clear();
    return rc;
}

int32_t WriteGroup(ICCvComIf* com, SettingsGroup g, const DeviceGroups& groups)
{
    // Each group is written with a single call, with no retry and no failed-item text. GROUP_NONE
    // makes no call and reports success.
    switch (g) {
    case GROUP_LAN:
        return WriteLan(com, groups.lan);
    case GROUP_WAN:
        return WriteWan(com, groups.wan);
    case GROUP_FERRYLINK:
        return WriteFerrylink(com, groups.ferrylink);
    case GROUP_HARBORLINE:
        return WriteHarborline(com, groups.harborline);
    case GROUP_DNS:
        return WriteDns(com, groups.dns);
    case GROUP_NONE:
        break;
    }
    return CV_SUCCESS;
}
