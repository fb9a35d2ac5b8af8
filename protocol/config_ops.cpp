// Configuration operations on fixed items: LAN, WAN, Ferrylink, Harborline
// and DNS. Each is one request, or a short chain with a fallback when the
// appliance does not know an item (error status noSuchName).
#include "device.h"
#include "netplatform.h"
#include "request_priv.h"

#include <cstring>

namespace {

int32_t Read(DeviceContext* ctx, std::span<const RequestItem> items,
             std::span<const ReplyValue> out)
{
    return RunRequest(ctx, RequestKind::Read, items, out);
}

int32_t Write(DeviceContext* ctx, std::span<const RequestItem> items)
{
    return RunRequest(ctx, RequestKind::Write, items, {});
}

// A text output: bounded to its buffer, or nothing when the buffer is missing.
ReplyValue TextOut(char* dst, int32_t size) { return ReplyValue{dst, dst ? size : 0}; }

}  // namespace

int32_t LanRead(DeviceContext* ctx, uint32_t* ip, uint32_t* mask)
{
    const RequestItem items[] = {ReadOf(PARAM_LAN_IP), ReadOf(PARAM_LAN_MASK)};
    const ReplyValue out[] = {{ip}, {mask}};
    return Read(ctx, items, out);
}

int32_t DevGetLan(DeviceContext* ctx, uint32_t* ip, uint32_t* mask)
{
    return PublicResult(LanRead(ctx, ip, mask));
}

int32_t DevSetLan(DeviceContext* ctx, uint32_t ip, uint32_t mask)
{
    const RequestItem items[] = {WriteAddress(PARAM_LAN_IP, ip),
                                 WriteAddress(PARAM_LAN_MASK, mask)};
    return PublicResult(Write(ctx, items));
}

int32_t DevGetWan(DeviceContext* ctx, int32_t* mode, char* pppUser, int32_t pppUserSize,
                  char* pppPassword, int32_t pppPasswordSize, uint32_t* ip, uint32_t* mask,
                  uint32_t* gateway)
{
    const RequestItem items[] = {
        ReadOf(PARAM_WAN_MODE), ReadOf(PARAM_PPP_USER), ReadOf(PARAM_PPP_PASSWORD),
        ReadOf(PARAM_WAN_IP),   ReadOf(PARAM_WAN_MASK), ReadOf(PARAM_WAN_GATEWAY),
    };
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
    const RequestItem items[] = {
        WriteNumber(PARAM_WAN_MODE, mode),          WriteText(PARAM_PPP_USER, pppUser),
        WriteText(PARAM_PPP_PASSWORD, pppPassword), WriteAddress(PARAM_WAN_IP, ip),
        WriteAddress(PARAM_WAN_MASK, mask),         WriteAddress(PARAM_WAN_GATEWAY, gateway),
    };
    return PublicResult(Write(ctx, items));
}

int32_t DevGetFlConfig(DeviceContext* ctx, int32_t* currentMode, int32_t* capableModes,
                       int32_t* state, char* server, int32_t serverSize)
{
    const RequestItem modes[] = {ReadOf(PARAM_FL_MODE), ReadOf(PARAM_FL_CAPABLE_MODES),
                                 ReadOf(PARAM_FL_STATE)};
    const ReplyValue modeOut[] = {{currentMode}, {capableModes}, {state}};
    int32_t rc = Read(ctx, modes, modeOut);
    if (rc != RC_OK)
        return PublicResult(rc);

    const RequestItem host[] = {ReadOf(PARAM_FL_HOST_NAME)};
    const ReplyValue hostOut[] = {TextOut(server, serverSize)};
    rc = Read(ctx, host, hostOut);
    if (rc != ERR_NO_SUCH_NAME)
        return PublicResult(rc);

    // Older appliances know the server only by address.
    uint32_t address = 0;
    const RequestItem addr[] = {ReadOf(PARAM_FL_ADDRESS)};
    const ReplyValue addrOut[] = {{&address}};
    rc = Read(ctx, addr, addrOut);
    if (rc == RC_OK && server && serverSize > 0) {
        char text[16];
        WriteTextOut(server, serverSize, NetFormatIpv4(address, text));
    }
    return PublicResult(rc);
}

int32_t DevSetFlConfig(DeviceContext* ctx, int32_t mode, int32_t state, const char* server)
{
    const RequestItem modes[] = {WriteNumber(PARAM_FL_MODE, mode),
                                 WriteNumber(PARAM_FL_STATE, state)};
    int32_t rc = Write(ctx, modes);
    if (rc != RC_OK)
        return PublicResult(rc);
    const RequestItem host[] = {WriteText(PARAM_FL_HOST_NAME, server)};
    rc = Write(ctx, host);
    if (rc != ERR_NO_SUCH_NAME)
        return PublicResult(rc);

    uint32_t address = 0;
    if (NetResolveIpv4(server ? server : "", &address) != 0)
        return PUBLIC_SYNTAX_OR_SEMANTIC_ERROR;
    const RequestItem addr[] = {WriteAddress(PARAM_FL_ADDRESS, address)};
    return PublicResult(Write(ctx, addr));
}

int32_t DevGetHlConfig(DeviceContext* ctx, char* server, int32_t serverSize, char* domainToken,
                       int32_t domainTokenSize, char* clientId, int32_t clientIdSize)
{
    const RequestItem items[] = {ReadOf(PARAM_HL_SERVER), ReadOf(PARAM_HL_DOMAIN_TOKEN),
                                 ReadOf(PARAM_HL_CLIENT_ID)};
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
    if (DevGetStringParm(ctx, PARAM_HL_SERVER.subject, PARAM_HL_SERVER.item, &currentLength,
                         current) != PUBLIC_SUCCESS)
        currentLength = 0;

    const RequestItem items[] = {
        WriteText(PARAM_HL_SERVER, server), WriteNumber(PARAM_HL_ACCESS, access),
        WriteText(PARAM_HL_DOMAIN_TOKEN, domainToken), WriteText(PARAM_HL_CLIENT_ID, clientId)};
    const int32_t rc = Write(ctx, items);
    const char* next = server ? server : "";
    const bool changed = size_t(currentLength) != std::strlen(next) ||
        std::memcmp(current, next, size_t(currentLength)) != 0;
    if (rc == RC_OK && currentLength > 0 && changed)
        (void)DevSetIntParm(ctx, PARAM_HL_REGISTRATION.subject, PARAM_HL_REGISTRATION.item,
                            PARAM_HL_REGISTRATION.type, 0);
    return PublicResult(rc);
}

int32_t DevGetDnsConfig(DeviceContext* ctx, uint32_t* masterIp, char* masterDomain,
                        int32_t masterDomainSize, char* masterSubnet, int32_t masterSubnetSize,
                        int32_t* useIspDns, uint32_t* primary, uint32_t* secondary, int32_t* access)
{
    const RequestItem items[] = {
        ReadOf(PARAM_DNS_MASTER_IP),     ReadOf(PARAM_DNS_MASTER_DOMAIN),
        ReadOf(PARAM_DNS_MASTER_SUBNET), ReadOf(PARAM_DNS_USE_ISP),
        ReadOf(PARAM_DNS_PRIMARY),       ReadOf(PARAM_DNS_SECONDARY),
        ReadOf(PARAM_DNS_ACCESS),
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
    const RequestItem items[] = {
        WriteAddress(PARAM_DNS_MASTER_IP, masterIp),
        WriteText(PARAM_DNS_MASTER_DOMAIN, masterDomain),
        WriteText(PARAM_DNS_MASTER_SUBNET, masterSubnet),
        WriteNumber(PARAM_DNS_USE_ISP, useIspDns),
        WriteAddress(PARAM_DNS_PRIMARY, primary),
        WriteAddress(PARAM_DNS_SECONDARY, secondary),
        WriteNumber(PARAM_DNS_ACCESS, access),
    };
    return PublicResult(Write(ctx, items));
}
