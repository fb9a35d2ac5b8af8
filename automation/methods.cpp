// The twenty ICCvComIf methods: thin adapters from the automation
// signatures to the device operations, with the object's DeviceContext.
//
// Every method returns S_OK and reports in *pRc. A null pointer that the
// method would read or write makes *pRc CV_SYNTAX_OR_SEMANTIC_ERROR with no
// traffic and no output touched (the optional pNewPassword excepted, and the
// Harborline port, access and heartbeat outputs, which are never written). A
// null pRc cannot carry a result: E_POINTER, nothing done.
//
// The four configuration reads hand the device operation a text size of
// kCvComTextBufferSize, so an over-long appliance value is cut there; their
// size arguments are never read or written. Byte-sized outputs write exactly
// one byte, and only after a successful read.
#include "object.h"

#include "result.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <memory>

// The library computes public codes (PublicResult); clients read them by the
// names of the public header. Both copies must say the same.
static_assert(int32_t(CV_SUCCESS) == PUBLIC_SUCCESS);
// A mismatch between the library's codes and the public header's stops the build here, before any
// client could receive a wrong number in *pRc.
static_assert(int32_t(CV_SYNTAX_OR_SEMANTIC_ERROR) == PUBLIC_SYNTAX_OR_SEMANTIC_ERROR);
static_assert(int32_t(CV_AUTHENTICATION_FAILED) == PUBLIC_AUTHENTICATION_FAILED);
static_assert(int32_t(CV_COMMUNICATION_BROKEN) == PUBLIC_COMMUNICATION_BROKEN);
static_assert(int32_t(CV_DATA_INCOMPLETE) == PUBLIC_DATA_INCOMPLETE);
static_assert(int32_t(CV_RESOURCE_LACK) == PUBLIC_RESOURCE_LACK);

namespace {

// The single code every method below puts in *pRc when a pointer it needs is null; it is set
// before any device call, so nothing reaches the appliance.
constexpr int32_t kBadArgument = CV_SYNTAX_OR_SEMANTIC_ERROR;

// Null among the pointers a method needs.
template <typename... P> bool AnyNull(P*... p) { return ((p == nullptr) || ...); }

// Same 16 bits read as unsigned, so an automation short of -1 reaches the device operation as
// 65535, and ids above 32767 can still be passed.
uint16_t Id(int16_t id) { return static_cast<uint16_t>(id); }
// The byte buffers of the automation signatures are handed to the device operations as char text,
// with no copy.
char* Text(uint8_t* p) { return reinterpret_cast<char*>(p); }
// Same 32 bits seen as unsigned, so an address with its top bit set goes through an automation int
// as a negative number and comes back unchanged.
uint32_t* Addr(int32_t* p) { return reinterpret_cast<uint32_t*>(p); }

// Pairs with calloc in DeviceList, so each discovery table is released with free on every return
// path, including the early allocation failure.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using Table = std::unique_ptr<uint8_t, FreeDeleter>;

// Discovery into zero-filled tables of kCvComMaxDevices entries, then the
// found entries into the caller's arrays (the name lists optional).
// DevDiscover's code, or CV_RESOURCE_LACK when the tables cannot be had.
[[nodiscard]] int32_t DeviceList(DeviceContext* ctx, int32_t* pCount, uint8_t* macList,
                                 uint8_t* productList, uint8_t* firmwareList, uint8_t* nameList)
{
    // Widened to size_t before the multiply, so the size of a table of kCvComMaxDevices name
    // records cannot overflow int.
    constexpr size_t kNames = size_t{kCvComMaxDevices} * kNameRecordSize;
    // calloc zero-fills, so entries the discovery does not write read as zeros; the MAC table
    // holds 6 bytes per entry.
    Table macs(static_cast<uint8_t*>(std::calloc(kCvComMaxDevices, 6)));
    Table products(static_cast<uint8_t*>(std::calloc(kNames, 1)));
    Table firmware(static_cast<uint8_t*>(std::calloc(kNames, 1)));
    Table names(static_cast<uint8_t*>(std::calloc(kNames, 1)));
    // If any one allocation fails, the unique_ptrs free the others; the caller's arrays are not
    // written, only the count.
    if (!macs || !products || !firmware || !names) {
        *pCount = 0;  // nothing was found: the caller's tables hold no entry
        return CV_RESOURCE_LACK;
    }

    // Taken as unsigned: a negative count asks for the most.
    uint32_t capacity = static_cast<uint32_t>(*pCount);
    // Clamping, e.g. a *pCount of -1 becomes 0xFFFFFFFF and is cut to kCvComMaxDevices, while 0
    // stays 0 and asks for no entries.
    if (capacity > static_cast<uint32_t>(kCvComMaxDevices))
        capacity = kCvComMaxDevices;
    // Both ways: the capacity goes in, and DevDiscoverWith leaves the number of devices found in
    // it.
    uint32_t count = capacity;
    // Discovery writes into the full-size internal tables, never into the caller's buffers, so a
    // caller's array only has to hold the entries copied afterwards.
    int32_t rc = DevDiscoverWith(ctx, &count, macs.get(), Text(products.get()),
                                 Text(firmware.get()), Text(names.get()));
    // The copies below size themselves by count, so this second clamp keeps them within both the
    // internal tables and the capacity the caller gave.
    if (count > capacity)
        count = capacity;  // never trust a count beyond the tables
    assert(count <= static_cast<uint32_t>(kCvComMaxDevices));

    // Only `count` entries are copied; bytes of the caller's array past them keep whatever the
    // caller put there. The copy runs whatever rc says.
    std::memcpy(macList, macs.get(), size_t{count} * 6);
    // A null productList marks the plain device list; callers pass the product, firmware and name
    // lists all together or not at all, so the other two are non-null here.
    if (productList) {
        size_t bytes = size_t{count} * kNameRecordSize;
        std::memcpy(productList, products.get(), bytes);
        std::memcpy(firmwareList, firmware.get(), bytes);
        std::memcpy(nameList, names.get(), bytes);
    }
    *pCount = static_cast<int32_t>(count);
    // DevDiscover's own code is passed through even when it reports failure, after the found
    // entries and their count have been written.
    return rc;
}

}  // namespace

// DevSelect's result is not read: once pMacAddr is non-null, *pRc is always CV_SUCCESS.
HRESULT CvComDispatch::CvComSelectDevice(uint8_t* pMacAddr, int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    if (AnyNull(pMacAddr)) {
        *pRc = kBadArgument;
        return S_OK;
    }
    DevSelect(&self->ctx, pMacAddr);
    *pRc = CV_SUCCESS;
    return S_OK;
}

// Without the three name lists only the MAC addresses are copied out; pCount is both the caller's
// capacity and the number found.
HRESULT CvComDispatch::CvComGetDeviceList(int32_t* pCount, uint8_t* pMacList, int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    *pRc = AnyNull(pCount, pMacList)
        ? kBadArgument
        : DeviceList(&self->ctx, pCount, pMacList, nullptr, nullptr, nullptr);
    return S_OK;
}

// All five pointers must be non-null here, unlike the plain list, since DeviceList copies into
// every name list.
HRESULT CvComDispatch::CvComGetDeviceListExt(int32_t* pCount, uint8_t* pMacList,
                                             uint8_t* pProductNameList,
                                             uint8_t* pFirmwareRevisonList,
                                             uint8_t* pDeviceNameList, int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    *pRc = AnyNull(pCount, pMacList, pProductNameList, pFirmwareRevisonList, pDeviceNameList)
        ? kBadArgument
        : DeviceList(&self->ctx, pCount, pMacList, pProductNameList, pFirmwareRevisonList,
                     pDeviceNameList);
    return S_OK;
}

// pNewPassword is not checked and goes to DevLogin as given, null included.
HRESULT CvComDispatch::CvComLoginToDevice(const char* pUserName, const char* pPassword,
                                          const char* pNewPassword, int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    *pRc = AnyNull(pUserName, pPassword) ? kBadArgument
                                         : DevLogin(&self->ctx, pUserName, pPassword, pNewPassword);
    return S_OK;
}

// The two size pointers must be non-null, yet their values are never read or written; the text
// buffers get kCvComTextBufferSize instead.
HRESULT CvComDispatch::CvComGetWanConfig(uint8_t* pWanMode, int32_t* pPppUserNameSize,
                                         uint8_t* pPppUserName, int32_t* pPppPasswordSize,
                                         uint8_t* pPppPassword, int32_t* pWanIpAddr,
                                         int32_t* pWanIpMask, int32_t* pGatewayIpAddr, int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    if (AnyNull(pWanMode, pPppUserNameSize, pPppUserName, pPppPasswordSize, pPppPassword,
                pWanIpAddr, pWanIpMask, pGatewayIpAddr)) {
        *pRc = kBadArgument;
        return S_OK;
    }
    // Read into an int so that exactly one byte of *pWanMode is written, and only on success; a
    // mode of 258 would narrow to 2.
    int32_t mode = 0;
    *pRc =
        DevGetWan(&self->ctx, &mode, Text(pPppUserName), kCvComTextBufferSize, Text(pPppPassword),
                  kCvComTextBufferSize, Addr(pWanIpAddr), Addr(pWanIpMask), Addr(pGatewayIpAddr));
    if (*pRc == CV_SUCCESS)
        *pWanMode = static_cast<uint8_t>(mode);
    return S_OK;
}

// The three addresses are reinterpreted as unsigned with their bits unchanged, as in Addr.
HRESULT CvComDispatch::CvComSetWanConfig(uint8_t WanMode, const char* pPppUserName,
                                         const char* pPppPassword, int32_t WanIpAddr,
                                         int32_t WanIpMask, int32_t GatewayIpAddr, int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    *pRc = AnyNull(pPppUserName, pPppPassword)
        ? kBadArgument
        : DevSetWan(&self->ctx, WanMode, pPppUserName, pPppPassword,
                    static_cast<uint32_t>(WanIpAddr), static_cast<uint32_t>(WanIpMask),
                    static_cast<uint32_t>(GatewayIpAddr));
    return S_OK;
}

HRESULT CvComDispatch::CvComGetLanIpAddr(int32_t* pLanIpAddr, int32_t* pLanIpMask, int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    *pRc = AnyNull(pLanIpAddr, pLanIpMask)
        ? kBadArgument
        : DevGetLan(&self->ctx, Addr(pLanIpAddr), Addr(pLanIpMask));
    return S_OK;
}

// With no pointer input there is nothing to check, and every call reaches DevSetLan.
HRESULT CvComDispatch::CvComSetLanIpAddr(int32_t LanIpAddr, int32_t LanIpMask, int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    *pRc =
        DevSetLan(&self->ctx, static_cast<uint32_t>(LanIpAddr), static_cast<uint32_t>(LanIpMask));
    return S_OK;
}

// Goes through DevRebootWithLogin, whose code is reported unchanged.
HRESULT CvComDispatch::CvComReboot(int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    *pRc = DevRebootWithLogin(&self->ctx);
    return S_OK;
}

HRESULT CvComDispatch::CvComGetFlConfig(uint8_t* pCurrentFlMode, uint8_t* pCapableFlMode,
                                        uint8_t* pFlState, int32_t* pFlServerSize,
                                        uint8_t* pFlServer, int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    if (AnyNull(pCurrentFlMode, pCapableFlMode, pFlState, pFlServerSize, pFlServer)) {
        *pRc = kBadArgument;
        return S_OK;
    }
    // All three byte outputs are written together after a successful read, so a failed call leaves
    // every one of them as the caller gave it.
    int32_t current = 0, capable = 0, state = 0;
    *pRc = DevGetFlConfig(&self->ctx, &current, &capable, &state, Text(pFlServer),
                          kCvComTextBufferSize);
    if (*pRc == CV_SUCCESS) {
        *pCurrentFlMode = static_cast<uint8_t>(current);
        *pCapableFlMode = static_cast<uint8_t>(capable);
        *pFlState = static_cast<uint8_t>(state);
    }
    return S_OK;
}

// Both mode bytes go through unchecked; only the server text must be non-null.
HRESULT CvComDispatch::CvComSetFlConfig(uint8_t tFlMode, uint8_t FlState, const char* pFlServer,
                                        int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    *pRc =
        AnyNull(pFlServer) ? kBadArgument : DevSetFlConfig(&self->ctx, tFlMode, FlState, pFlServer);
    return S_OK;
}

HRESULT CvComDispatch::CvComGetHlConfig(int32_t* pHlServerSize, uint8_t* pHlServer,
                                        int16_t* pHlPort, uint8_t* pHlAccess,
                                        int32_t* pHlDomainIdSize, uint8_t* pHlDomainId,
                                        int32_t* pHlClientIdSize, uint8_t* pHlClientId,
                                        int32_t* pHlHbInterval, int32_t* pRc)
{
    // Port, access and heartbeat are not read from the appliance.
    (void)pHlPort, (void)pHlAccess, (void)pHlHbInterval;
    (void)pHlServerSize, (void)pHlDomainIdSize, (void)pHlClientIdSize;
    // Only the three text buffers are checked for null; the size, port, access and heartbeat
    // pointers may be null, since none of them is read or written.
    if (!pRc)
        return E_POINTER;
    *pRc = AnyNull(pHlServer, pHlDomainId, pHlClientId)
        ? kBadArgument
        : DevGetHlConfig(&self->ctx, Text(pHlServer), kCvComTextBufferSize, Text(pHlDomainId),
                         kCvComTextBufferSize, Text(pHlClientId), kCvComTextBufferSize);
    return S_OK;
}

// HlAccess is the only one of the three numbers that reaches DevSetHlConfig.
HRESULT CvComDispatch::CvComSetHlConfig(const char* pHlServer, int16_t HlPort, uint8_t HlAccess,
                                        const char* pHlDomainId, const char* pHlClientId,
                                        int32_t HlHbInterval, int32_t* pRc)
{
    (void)HlPort, (void)HlHbInterval;  // not sent: the wizard writes them as named parameters
    if (!pRc)
        return E_POINTER;
    *pRc = AnyNull(pHlServer, pHlDomainId, pHlClientId)
        ? kBadArgument
        : DevSetHlConfig(&self->ctx, pHlServer, HlAccess, pHlDomainId, pHlClientId);
    return S_OK;
}

HRESULT CvComDispatch::CvComGetDnsConfig(int32_t* pMasterDnsIpAddr, int32_t* pMasterDnsDomainSize,
                                         uint8_t* pMasterDnsDomain, int32_t* pMasterDnsSubnetSize,
                                         uint8_t* pMasterDnsSubnet, uint8_t* pUseIspDns,
                                         int32_t* pPrimaryDnsIpAddr, int32_t* pSecondaryDnsIpAddr,
                                         uint8_t* pDnsAccess, int32_t* pRc)
{
    (void)pMasterDnsDomainSize, (void)pMasterDnsSubnetSize;
    if (!pRc)
        return E_POINTER;
    // The two size pointers are left out of the check, as they are never used; the other seven
    // must be non-null.
    if (AnyNull(pMasterDnsIpAddr, pMasterDnsDomain, pMasterDnsSubnet, pUseIspDns, pPrimaryDnsIpAddr,
                pSecondaryDnsIpAddr, pDnsAccess)) {
        *pRc = kBadArgument;
        return S_OK;
    }
    // Locals again so that the two byte outputs get exactly one byte each, and only on success.
    int32_t useIsp = 0, access = 0;
    *pRc = DevGetDnsConfig(&self->ctx, Addr(pMasterDnsIpAddr), Text(pMasterDnsDomain),
                           kCvComTextBufferSize, Text(pMasterDnsSubnet), kCvComTextBufferSize,
                           &useIsp, Addr(pPrimaryDnsIpAddr), Addr(pSecondaryDnsIpAddr), &access);
    if (*pRc == CV_SUCCESS) {
        *pUseIspDns = static_cast<uint8_t>(useIsp);
        *pDnsAccess = static_cast<uint8_t>(access);
    }
    return S_OK;
}

HRESULT CvComDispatch::CvComSetDnsConfig(int32_t MasterDnsIpAddr, const char* pMasterDnsDomain,
                                         const char* pMasterDnsSubnet, uint8_t UseIspDns,
                                         int32_t PrimaryDnsIpAddr, int32_t SecondaryDnsIpAddr,
                                         uint8_t DnsAccess, int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    *pRc = AnyNull(pMasterDnsDomain, pMasterDnsSubnet)
        ? kBadArgument
        : DevSetDnsConfig(&self->ctx, static_cast<uint32_t>(MasterDnsIpAddr), pMasterDnsDomain,
                          pMasterDnsSubnet, UseIspDns, static_cast<uint32_t>(PrimaryDnsIpAddr),
                          static_cast<uint32_t>(SecondaryDnsIpAddr), DnsAccess);
    return S_OK;
}

// No arguments besides pRc, so DevResetConfig's code is reported as it is.
HRESULT CvComDispatch::CvComResetConfig(int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    *pRc = DevResetConfig(&self->ctx);
    return S_OK;
}

// Unlike the byte outputs, pData goes straight to DevGetIntParm, which writes the int itself.
HRESULT CvComDispatch::CvComGetIntParm(int16_t SubjectId, int16_t ItemId, uint8_t DataType,
                                       int32_t* pData, int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    *pRc = AnyNull(pData) ? kBadArgument
                          : DevGetIntParm(&self->ctx, Id(SubjectId), Id(ItemId), DataType, pData);
    return S_OK;
}

// DataType and Data go through unchecked; the ids are widened as in Id.
HRESULT CvComDispatch::CvComSetIntParm(int16_t SubjectId, int16_t ItemId, uint8_t DataType,
                                       int32_t Data, int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    *pRc = DevSetIntParm(&self->ctx, Id(SubjectId), Id(ItemId), DataType, Data);
    return S_OK;
}

HRESULT CvComDispatch::CvComGetStringParm(int16_t SubjectId, int16_t ItemId, int32_t* pSize,
                                          uint8_t* pData, int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    if (AnyNull(pSize, pData)) {
        *pRc = kBadArgument;
        return S_OK;
    }
    // A negative size holds nothing; the size changes only with a value read.
    int32_t length = *pSize < 0 ? 0 : *pSize;
    *pRc = DevGetStringParm(&self->ctx, Id(SubjectId), Id(ItemId), &length, pData);
    // length goes in as the caller's room and comes back as the bytes read; e.g. a *pSize of -5
    // asks with 0, and on failure *pSize keeps -5.
    if (*pRc == CV_SUCCESS)
        *pSize = length;
    return S_OK;
}

// Length is passed on unchanged, negative values included; only pData is checked.
HRESULT CvComDispatch::CvComSetStringParm(int16_t SubjectId, int16_t ItemId, int32_t Length,
                                          uint8_t* pData, int32_t* pRc)
{
    if (!pRc)
        return E_POINTER;
    *pRc = AnyNull(pData) ? kBadArgument
                          : DevSetStringParm(&self->ctx, Id(SubjectId), Id(ItemId), Length, pData);
    return S_OK;
}
