// Configuration operations on fixed items: LAN, WAN, Ferrylink, Harborline
// and DNS. Each is one request, or a short chain with a fallback when the
// appliance does not know an item (error status noSuchName).
#include "device.h"
#include "netplatform.h"
#include "request.h"

#include <cstring>

namespace {

// Each request item names a group together with one of its items, as in Want(kLan, kLanIp, ...);
// the values are passed as given.
constexpr uint16_t kLan = 0x0A60, kLanIp = 0x0A30, kLanMask = 0x0A40;
constexpr uint16_t kWan = 0x8A00, kWanMode = 0x8A70, kWanIp = 0x8A30, kWanMask = 0x8A40,
                   kWanGateway = 0x8A60;
constexpr uint16_t kPpp = 0x8200, kPppUser = 0x8220, kPppPassword = 0x8230;
constexpr uint16_t kFl = 0x8500, kFlMode = 0x85C0, kFlCapable = 0x85C3, kFlState = 0x85C1,
                   kFlHost = 0x85C5, kFlAddress = 0x85C2;
constexpr uint16_t kHl = 0x0200, kHlServer = 0x02E1, kHlAccess = 0x02E6, kHlToken = 0x02E7,
                   kHlClient = 0x02E5, kHlServerChanged = 0x02FB;
constexpr uint16_t kDns = 0x8300, kDnsMasterIp = 0x8350, kDnsMasterDomain = 0x8351,
                   kDnsMasterSubnet = 0x8353, kDnsUseIsp = 0x8320, kDnsPrimary = 0x8331,
                   kDnsSecondary = 0x8330, kDnsAccess = 0x8360;

// Callers pass items and out in the same order and count, one output per item.
int32_t Read(DeviceContext* ctx, std::span<const RequestItem> items,
             std::span<const ReplyValue> out)
{
    return RunRequest(ctx, RequestKind::Read, items, out);
}

int32_t Write(DeviceContext* ctx, std::span<const RequestItem> items)
{
    // A write needs no outputs; the values travel inside the items.
    return RunRequest(ctx, RequestKind::Write, items, {});
}

// A text output: bounded to its buffer, or nothing when the buffer is missing.
ReplyValue TextOut(char* dst, int32_t size) { return ReplyValue{dst, dst ? size : 0}; }

}  // namespace

int32_t DevGetLan(DeviceContext* ctx, uint32_t* ip, uint32_t* mask)
{
    // Both addresses are asked for in one request, so they come from the same reply.
    const RequestItem items[] = {Want(kLan, kLanIp, VT_IPADDRESS),
                                 Want(kLan, kLanMask, VT_IPADDRESS)};
    const ReplyValue out[] = {{ip}, {mask}};
    return PublicResult(Read(ctx, items, out));
}

int32_t DevSetLan(DeviceContext* ctx, uint32_t ip, uint32_t mask)
{
    const RequestItem items[] = {Ip(kLan, kLanIp, ip), Ip(kLan, kLanMask, mask)};
    return PublicResult(Write(ctx, items));
}

int32_t DevGetWan(DeviceContext* ctx, int32_t* mode, char* pppUser, int32_t pppUserSize,
                  char* pppPassword, int32_t pppPasswordSize, uint32_t* ip, uint32_t* mask,
                  uint32_t* gateway)
{
    const RequestItem items[] = {
        Want(kWan, kWanMode, VT_ENUMERATED),       Want(kPpp, kPppUser, VT_OCTET_STRING),
        Want(kPpp, kPppPassword, VT_OCTET_STRING), Want(kWan, kWanIp, VT_IPADDRESS),
        Want(kWan, kWanMask, VT_IPADDRESS),        Want(kWan, kWanGateway, VT_IPADDRESS),
    };
    // A null text buffer goes through TextOut with size 0, so a caller can skip the PPP strings
    // and still read the rest.
    const ReplyValue out[] = {{mode},
                              TextOut(pppUser, pppUserSize),
                              TextOut(pppPassword, pppPasswordSize),
                              {ip},
                              {mask},
                              {gateway}};
    return PublicResult(Read(ctx, items, out));
}

int32_t DevSetWan(DeviceContext* ctx, int32_t mode, const char* pppUser, const char* pppPassword,
                  uint32_t ip, uint32_t mask, uint32_t gateway)
{
    // All six values are written in one request.
    const RequestItem items[] = {
        Int(kWan, kWanMode, VT_ENUMERATED, mode),
        Text(kPpp, kPppUser, pppUser),
        Text(kPpp, kPppPassword, pppPassword),
        Ip(kWan, kWanIp, ip),
        Ip(kWan, kWanMask, mask),
        Ip(kWan, kWanGateway, gateway),
    };
    return PublicResult(Write(ctx, items));
}

int32_t DevGetFlConfig(DeviceContext* ctx, int32_t* currentMode, int32_t* capableModes,
                       int32_t* state, char* server, int32_t serverSize)
{
    const RequestItem modes[] = {Want(kFl, kFlMode, VT_ENUMERATED),
                                 Want(kFl, kFlCapable, VT_ENUMERATED),
                                 Want(kFl, kFlState, VT_ENUMERATED)};
    const ReplyValue modeOut[] = {{currentMode}, {capableModes}, {state}};
    // The three modes are read first; an error there returns at once, and the server is not asked
    // for.
    int32_t rc = Read(ctx, modes, modeOut);
    if (rc != RC_OK)
        return PublicResult(rc);

    const RequestItem host[] = {Want(kFl, kFlHost, VT_OCTET_STRING)};
    const ReplyValue hostOut[] = {TextOut(server, serverSize)};
    rc = Read(ctx, host, hostOut);
    // Only noSuchName on the host name falls back to the address item; success or any other error
    // is the answer as it stands.
    if (rc != ERR_NO_SUCH_NAME)
        return PublicResult(rc);

    // Older appliances know the server only by address.
    uint32_t address = 0;
    const RequestItem addr[] = {Want(kFl, kFlAddress, VT_IPADDRESS)};
    const ReplyValue addrOut[] = {{&address}};
    rc = Read(ctx, addr, addrOut);
    if (rc == RC_OK && server && serverSize > 0) {
        char text[16];
        NetFormatIpv4(address, text);
        // strncpy leaves no NUL when the text fills the limit, so the next line terminates it.
        std::strncpy(server, text, size_t(serverSize - 1));
        server[serverSize - 1] = '\0';
    }
    return PublicResult(rc);
}

int32_t DevSetFlConfig(DeviceContext* ctx, int32_t mode, int32_t state, const char* server)
{
    const RequestItem modes[] = {Int(kFl, kFlMode, VT_ENUMERATED, mode),
                                 Int(kFl, kFlState, VT_ENUMERATED, state)};
    // The modes go first; if that write fails, the host is not written.
    int32_t rc = Write(ctx, modes);
    if (rc != RC_OK)
        return PublicResult(rc);
    const RequestItem host[] = {Text(kFl, kFlHost, server)};
    rc = Write(ctx, host);
    // Same fallback as the reader: only noSuchName on the host name leads to the address item.
    if (rc != ERR_NO_SUCH_NAME)
        return PublicResult(rc);

    uint32_t address = 0;
    // The name is resolved on this host, and a null server is taken as "". A name that does not
    // resolve is reported as a syntax or semantic error, and the address item is not written.
    if (NetResolveIpv4(server ? server : "", &address) != 0)
        return PUBLIC_SYNTAX_OR_SEMANTIC_ERROR;
    const RequestItem addr[] = {Ip(kFl, kFlAddress, address)};
    return PublicResult(Write(ctx, addr));
}

int32_t DevGetHlConfig(DeviceContext* ctx, char* server, int32_t serverSize, char* domainToken,
                       int32_t domainTokenSize, char* clientId, int32_t clientIdSize)
{
    const RequestItem items[] = {Want(kHl, kHlServer, VT_OCTET_STRING),
                                 Want(kHl, kHlToken, VT_OCTET_STRING),
                                 Want(kHl, kHlClient, VT_OCTET_STRING)};
    const ReplyValue out[] = {TextOut(server, serverSize), TextOut(domainToken, domainTokenSize),
                              TextOut(clientId, clientIdSize)};
    return PublicResult(Read(ctx, items, out));
}

int32_t DevSetHlConfig(DeviceContext* ctx, const char* server, int32_t access,
                       const char* domainToken, const char* clientId)
{
    // The appliance must forget its server binding (0x02FB) when the server
    // address changes, so look at the current one first.
    uint8_t current[128];
    int32_t currentLength = sizeof current;
    // currentLength goes in as the buffer size (128) and comes back as the stored length. A failed
    // read counts as no stored server (0).
    if (DevGetStringParm(ctx, kHl, kHlServer, &currentLength, current) != PUBLIC_SUCCESS)
        currentLength = 0;

    const RequestItem items[] = {Text(kHl, kHlServer, server),
                                 Int(kHl, kHlAccess, VT_ENUMERATED, access),
                                 Text(kHl, kHlToken, domainToken), Text(kHl, kHlClient, clientId)};
    const int32_t rc = Write(ctx, items);
    const char* next = server ? server : "";
    const bool changed = size_t(currentLength) != std::strlen(next) ||
        std::memcmp(current, next, size_t(currentLength)) != 0;
    // The binding is reset only after the write succeeds and only when a server was stored before.
    // The reset's own result is dropped, so the call reports the write.
    if (rc == RC_OK && currentLength > 0 && changed)
        (void)DevSetIntParm(ctx, kHl, kHlServerChanged, VT_INTEGER, 0);
    return PublicResult(rc);
}

int32_t DevGetDnsConfig(DeviceContext* ctx, uint32_t* masterIp, char* masterDomain,
                        int32_t masterDomainSize, char* masterSubnet, int32_t masterSubnetSize,
                        int32_t* useIspDns, uint32_t* primary, uint32_t* secondary, int32_t* access)
{
    // All seven DNS items are read in one request, each output in the same position as its item.
    const RequestItem items[] = {
        Want(kDns, kDnsMasterIp, VT_IPADDRESS),
        Want(kDns, kDnsMasterDomain, VT_OCTET_STRING),
        Want(kDns, kDnsMasterSubnet, VT_OCTET_STRING),
        Want(kDns, kDnsUseIsp, VT_BOOLEAN),
        Want(kDns, kDnsPrimary, VT_IPADDRESS),
        Want(kDns, kDnsSecondary, VT_IPADDRESS),
        Want(kDns, kDnsAccess, VT_ENUMERATED),
    };
    const ReplyValue out[] = {{masterIp},
                              TextOut(masterDomain, masterDomainSize),
                              TextOut(masterSubnet, masterSubnetSize),
                              {useIspDns},
                              {primary},
                              {secondary},
                              {access}};
    return PublicResult(Read(ctx, items, out));
}

int32_t DevSetDnsConfig(DeviceContext* ctx, uint32_t masterIp, const char* masterDomain,
                        const char* masterSubnet, int32_t useIspDns, uint32_t primary,
                        uint32_t secondary, int32_t access)
{
    // Written in one request; useIspDns goes as a VT_BOOLEAN value taken from the int given.
    const RequestItem items[] = {
        Ip(kDns, kDnsMasterIp, masterIp),
        Text(kDns, kDnsMasterDomain, masterDomain),
        Text(kDns, kDnsMasterSubnet, masterSubnet),
        Int(kDns, kDnsUseIsp, VT_BOOLEAN, useIspDns),
        Ip(kDns, kDnsPrimary, primary),
        Ip(kDns, kDnsSecondary, secondary),
        Int(kDns, kDnsAccess, VT_ENUMERATED, access),
    };
    return PublicResult(Write(ctx, items));
}
