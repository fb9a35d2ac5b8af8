// CCvComIf objects: one heap record with its interfaces embedded, Wine
// style. The record holds a non-delegating IUnknown (the identity when the
// object is not aggregated, the inner unknown when it is), ISupportErrorInfo
// and the dual ICCvComIf; their IUnknown methods delegate to the controlling
// unknown (the outer object, or the own non-delegating one).
//
// Lifecycle: CvComObjectCreate -> reference count 1, its own Channel in
// ctx.channel, the module counts one more live object -> QueryInterface by
// the factory -> ... -> last Release -> Channel closed, the module counts one
// object less -> record freed.
#pragma once

#include "cvcomif.h"
#include "device.h"

#include <atomic>

struct CvComObject;

class CvComUnknown final : public IUnknown {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    CvComObject* self;
};

class CvComErrorInfo final : public ISupportErrorInfo {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;
    CvComObject* self;
};

class CvComDispatch final : public ICCvComIf {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // dispatch.cpp
    HRESULT GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                          DISPID* rgDispId) override;
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                   DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                   UINT* puArgErr) override;
    // methods.cpp
    HRESULT CvComSelectDevice(uint8_t* pMacAddr, int32_t* pRc) override;
    HRESULT CvComGetDeviceList(int32_t* pCount, uint8_t* pMacList, int32_t* pRc) override;
    HRESULT CvComLoginToDevice(const char* pUserName, const char* pPassword,
                               const char* pNewPassword, int32_t* pRc) override;
    HRESULT CvComGetWanConfig(uint8_t* pWanMode, int32_t* pPppUserNameSize, uint8_t* pPppUserName,
                              int32_t* pPppPasswordSize, uint8_t* pPppPassword, int32_t* pWanIpAddr,
                              int32_t* pWanIpMask, int32_t* pGatewayIpAddr, int32_t* pRc) override;
    HRESULT CvComSetWanConfig(uint8_t WanMode, const char* pPppUserName, const char* pPppPassword,
                              int32_t WanIpAddr, int32_t WanIpMask, int32_t GatewayIpAddr,
                              int32_t* pRc) override;
    HRESULT CvComGetLanIpAddr(int32_t* pLanIpAddr, int32_t* pLanIpMask, int32_t* pRc) override;
    HRESULT CvComSetLanIpAddr(int32_t LanIpAddr, int32_t LanIpMask, int32_t* pRc) override;
    HRESULT CvComReboot(int32_t* pRc) override;
    HRESULT CvComGetFlConfig(uint8_t* pCurrentFlMode, uint8_t* pCapableFlMode, uint8_t* pFlState,
                             int32_t* pFlServerSize, uint8_t* pFlServer, int32_t* pRc) override;
    HRESULT CvComSetFlConfig(uint8_t tFlMode, uint8_t FlState, const char* pFlServer,
                             int32_t* pRc) override;
    HRESULT CvComGetDeviceListExt(int32_t* pCount, uint8_t* pMacList, uint8_t* pProductNameList,
                                  uint8_t* pFirmwareRevisonList, uint8_t* pDeviceNameList,
                                  int32_t* pRc) override;
    HRESULT CvComGetHlConfig(int32_t* pHlServerSize, uint8_t* pHlServer, int16_t* pHlPort,
                             uint8_t* pHlAccess, int32_t* pHlDomainIdSize, uint8_t* pHlDomainId,
                             int32_t* pHlClientIdSize, uint8_t* pHlClientId, int32_t* pHlHbInterval,
                             int32_t* pRc) override;
    HRESULT CvComSetHlConfig(const char* pHlServer, int16_t HlPort, uint8_t HlAccess,
                             const char* pHlDomainId, const char* pHlClientId, int32_t HlHbInterval,
                             int32_t* pRc) override;
    HRESULT CvComGetDnsConfig(int32_t* pMasterDnsIpAddr, int32_t* pMasterDnsDomainSize,
                              uint8_t* pMasterDnsDomain, int32_t* pMasterDnsSubnetSize,
                              uint8_t* pMasterDnsSubnet, uint8_t* pUseIspDns,
                              int32_t* pPrimaryDnsIpAddr, int32_t* pSecondaryDnsIpAddr,
                              uint8_t* pDnsAccess, int32_t* pRc) override;
    HRESULT CvComSetDnsConfig(int32_t MasterDnsIpAddr, const char* pMasterDnsDomain,
                              const char* pMasterDnsSubnet, uint8_t UseIspDns,
                              int32_t PrimaryDnsIpAddr, int32_t SecondaryDnsIpAddr,
                              uint8_t DnsAccess, int32_t* pRc) override;
    HRESULT CvComResetConfig(int32_t* pRc) override;
    HRESULT CvComGetIntParm(int16_t SubjectId, int16_t ItemId, uint8_t DataType, int32_t* pData,
                            int32_t* pRc) override;
    HRESULT CvComSetIntParm(int16_t SubjectId, int16_t ItemId, uint8_t DataType, int32_t Data,
                            int32_t* pRc) override;
    HRESULT CvComGetStringParm(int16_t SubjectId, int16_t ItemId, int32_t* pSize, uint8_t* pData,
                               int32_t* pRc) override;
    HRESULT CvComSetStringParm(int16_t SubjectId, int16_t ItemId, int32_t Length, uint8_t* pData,
                               int32_t* pRc) override;
    CvComObject* self;
};

struct CvComObject {
    CvComUnknown inner;
    CvComErrorInfo errorInfo;
    CvComDispatch dispatch;
    std::atomic<ULONG> refs;
    IUnknown* controlling;  // outer object, or &inner
    DeviceContext ctx;
};

// New object with reference count 1 (held by the caller), or null when
// memory runs out. `outer` null: a plain object. The count never drops
// below zero; the release that brings it to zero frees the object.
[[nodiscard]] CvComObject* CvComObjectCreate(IUnknown* outer);
