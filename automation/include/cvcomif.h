// ICCvComIf: the dual automation interface of class CCvComIf, for clients
// that call through the virtual table. Slots 0-6 are IUnknown and IDispatch,
// slots 7-26 the twenty methods below (dispatch ids 1-20 in the same order).
//
// Every method returns S_OK and puts its outcome, a public result code
// (CV_ codes, 0 = success), into *pRc; only a null pRc gives E_POINTER.
// Texts are zero-terminated Latin-1 strings ([in] LPSTR). IPv4 values are
// 32-bit integers whose bytes in memory are the address in wire order.
// Subject and item ids count by their 16 bits (0x8300 arrives as -32000).
// Clients include this header and link libcomrt only, never libCvComIf.
#pragma once

#include "com_interfaces.h"
#include "cvcomif_ids.h"

#include <cstdint>

// Public result codes: what every method puts into *pRc. New codes are only
// ever appended.
enum CvResult : int32_t {
    CV_SUCCESS = 0,
    CV_SYNTAX_OR_SEMANTIC_ERROR =
        1,                         // refused: bad argument, unknown parameter, value not accepted
    CV_AUTHENTICATION_FAILED = 2,  // the appliance refused the credentials
    CV_COMMUNICATION_BROKEN = 3,   // no valid answer within the wait, or a socket failed
    CV_DATA_INCOMPLETE = 4,        // more appliances answered than the list holds
    CV_RESOURCE_LACK = 5,          // the library ran out of memory
};

// The twenty methods in virtual-table order, written once: X(name,
// (parameters), (arguments)). Expand it to declare, implement or forward
// them all; a new method is added here and where it is implemented.
#define CVCOMIF_METHODS(X)                                                                         \
    X(CvComSelectDevice, (uint8_t * pMacAddr, int32_t * pRc), (pMacAddr, pRc))                     \
    X(CvComGetDeviceList, (int32_t * pCount, uint8_t * pMacList, int32_t * pRc),                   \
      (pCount, pMacList, pRc))                                                                     \
    X(CvComLoginToDevice,                                                                          \
      (const char* pUserName, const char* pPassword, const char* pNewPassword, int32_t* pRc),      \
      (pUserName, pPassword, pNewPassword, pRc))                                                   \
    X(CvComGetWanConfig,                                                                           \
      (uint8_t * pWanMode, int32_t * pPppUserNameSize, uint8_t * pPppUserName,                     \
       int32_t * pPppPasswordSize, uint8_t * pPppPassword, int32_t * pWanIpAddr,                   \
       int32_t * pWanIpMask, int32_t * pGatewayIpAddr, int32_t * pRc),                             \
      (pWanMode, pPppUserNameSize, pPppUserName, pPppPasswordSize, pPppPassword, pWanIpAddr,       \
       pWanIpMask, pGatewayIpAddr, pRc))                                                           \
    X(CvComSetWanConfig,                                                                           \
      (uint8_t WanMode, const char* pPppUserName, const char* pPppPassword, int32_t WanIpAddr,     \
       int32_t WanIpMask, int32_t GatewayIpAddr, int32_t* pRc),                                    \
      (WanMode, pPppUserName, pPppPassword, WanIpAddr, WanIpMask, GatewayIpAddr, pRc))             \
    X(CvComGetLanIpAddr, (int32_t * pLanIpAddr, int32_t * pLanIpMask, int32_t * pRc),              \
      (pLanIpAddr, pLanIpMask, pRc))                                                               \
    X(CvComSetLanIpAddr, (int32_t LanIpAddr, int32_t LanIpMask, int32_t * pRc),                    \
      (LanIpAddr, LanIpMask, pRc))                                                                 \
    X(CvComReboot, (int32_t * pRc), (pRc))                                                         \
    X(CvComGetFlConfig,                                                                            \
      (uint8_t * pCurrentFlMode, uint8_t * pCapableFlMode, uint8_t * pFlState,                     \
       int32_t * pFlServerSize, uint8_t * pFlServer, int32_t * pRc),                               \
      (pCurrentFlMode, pCapableFlMode, pFlState, pFlServerSize, pFlServer, pRc))                   \
    X(CvComSetFlConfig, (uint8_t tFlMode, uint8_t FlState, const char* pFlServer, int32_t* pRc),   \
      (tFlMode, FlState, pFlServer, pRc))                                                          \
    X(CvComGetDeviceListExt,                                                                       \
      (int32_t * pCount, uint8_t * pMacList, uint8_t * pProductNameList,                           \
       uint8_t * pFirmwareRevisonList, uint8_t * pDeviceNameList, int32_t * pRc),                  \
      (pCount, pMacList, pProductNameList, pFirmwareRevisonList, pDeviceNameList, pRc))            \
    X(CvComGetHlConfig,                                                                            \
      (int32_t * pHlServerSize, uint8_t * pHlServer, int16_t * pHlPort, uint8_t * pHlAccess,       \
       int32_t * pHlDomainIdSize, uint8_t * pHlDomainId, int32_t * pHlClientIdSize,                \
       uint8_t * pHlClientId, int32_t * pHlHbInterval, int32_t * pRc),                             \
      (pHlServerSize, pHlServer, pHlPort, pHlAccess, pHlDomainIdSize, pHlDomainId,                 \
       pHlClientIdSize, pHlClientId, pHlHbInterval, pRc))                                          \
    X(CvComSetHlConfig,                                                                            \
      (const char* pHlServer, int16_t HlPort, uint8_t HlAccess, const char* pHlDomainId,           \
       const char* pHlClientId, int32_t HlHbInterval, int32_t* pRc),                               \
      (pHlServer, HlPort, HlAccess, pHlDomainId, pHlClientId, HlHbInterval, pRc))                  \
    X(CvComGetDnsConfig,                                                                           \
      (int32_t * pMasterDnsIpAddr, int32_t * pMasterDnsDomainSize, uint8_t * pMasterDnsDomain,     \
       int32_t * pMasterDnsSubnetSize, uint8_t * pMasterDnsSubnet, uint8_t * pUseIspDns,           \
       int32_t * pPrimaryDnsIpAddr, int32_t * pSecondaryDnsIpAddr, uint8_t * pDnsAccess,           \
       int32_t * pRc),                                                                             \
      (pMasterDnsIpAddr, pMasterDnsDomainSize, pMasterDnsDomain, pMasterDnsSubnetSize,             \
       pMasterDnsSubnet, pUseIspDns, pPrimaryDnsIpAddr, pSecondaryDnsIpAddr, pDnsAccess, pRc))     \
    X(CvComSetDnsConfig,                                                                           \
      (int32_t MasterDnsIpAddr, const char* pMasterDnsDomain, const char* pMasterDnsSubnet,        \
       uint8_t UseIspDns, int32_t PrimaryDnsIpAddr, int32_t SecondaryDnsIpAddr, uint8_t DnsAccess, \
       int32_t* pRc),                                                                              \
      (MasterDnsIpAddr, pMasterDnsDomain, pMasterDnsSubnet, UseIspDns, PrimaryDnsIpAddr,           \
       SecondaryDnsIpAddr, DnsAccess, pRc))                                                        \
    X(CvComResetConfig, (int32_t * pRc), (pRc))                                                    \
    X(CvComGetIntParm,                                                                             \
      (int16_t SubjectId, int16_t ItemId, uint8_t DataType, int32_t * pData, int32_t * pRc),       \
      (SubjectId, ItemId, DataType, pData, pRc))                                                   \
    X(CvComSetIntParm,                                                                             \
      (int16_t SubjectId, int16_t ItemId, uint8_t DataType, int32_t Data, int32_t * pRc),          \
      (SubjectId, ItemId, DataType, Data, pRc))                                                    \
    X(CvComGetStringParm,                                                                          \
      (int16_t SubjectId, int16_t ItemId, int32_t * pSize, uint8_t * pData, int32_t * pRc),        \
      (SubjectId, ItemId, pSize, pData, pRc))                                                      \
    X(CvComSetStringParm,                                                                          \
      (int16_t SubjectId, int16_t ItemId, int32_t Length, uint8_t * pData, int32_t * pRc),         \
      (SubjectId, ItemId, Length, pData, pRc))

#define CVCOMIF_PURE_METHOD(name, params, args) virtual HRESULT name params = 0;
class ICCvComIf : public IDispatch {
public:
    CVCOMIF_METHODS(CVCOMIF_PURE_METHOD)
};
#undef CVCOMIF_PURE_METHOD

// Declares every method as an override, for a class implementing them all.
#define CVCOMIF_OVERRIDE_METHOD(name, params, args) HRESULT name params override;
#define CVCOMIF_OVERRIDES CVCOMIF_METHODS(CVCOMIF_OVERRIDE_METHOD)

// Text outputs of the four configuration reads (WAN, Ferrylink, Harborline,
// DNS) never exceed this many bytes, terminator included: a longer appliance
// value is cut.
inline constexpr int32_t kCvComTextBufferSize = 301;
// Device lists hold at most this many entries.
inline constexpr int32_t kCvComMaxDevices = 300;
