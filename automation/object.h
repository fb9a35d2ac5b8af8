// CCvComIf objects: one heap record with its interfaces embedded, Wine
// style. The record holds a non-delegating IUnknown (the identity when the
// object is not aggregated, the inner unknown when it is), ISupportErrorInfo
// and the dual ICCvComIf and ICCvComIfRequests; their IUnknown methods
// delegate to the controlling unknown (the outer object, or the own
// non-delegating one). Both duals share one IDispatch implementation, which
// knows the members of both by name.
//
// Lifecycle: CvComObjectCreate -> reference count 1, its own Channel in
// ctx.channel, the module counts one more live object -> QueryInterface by
// the factory -> ... -> last Release -> Channel closed, the module counts one
// object less -> record freed.
#pragma once

#include "cvcomif.h"
#include "cvcomif_requests.h"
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
    CVCOMIF_OVERRIDES
    CvComObject* self;
};

// The request settings of the object (requests.cpp); IDispatch forwards to
// the object's one implementation.
class CvComRequests final : public ICCvComIfRequests {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                          DISPID* rgDispId) override;
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                   DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                   UINT* puArgErr) override;
    CVCOMIF_REQUESTS_OVERRIDES
    CvComObject* self;
};

struct CvComObject {
    CvComUnknown inner;
    CvComErrorInfo errorInfo;
    CvComDispatch dispatch;
    CvComRequests requests;
    std::atomic<ULONG> refs;
    IUnknown* controlling;  // outer object, or &inner
    DeviceContext ctx;
};

// New object with reference count 1 (held by the caller), or null when
// memory runs out. `outer` null: a plain object. The count never drops
// below zero; the release that brings it to zero frees the object.
[[nodiscard]] CvComObject* CvComObjectCreate(IUnknown* outer);
