// COM's base interfaces as abstract classes whose virtual slots are exactly
// COM's, in COM's order: no virtual destructor (it would add slots), no
// other virtual members. An object built on them can be called by a client
// that only knows COM's published vtable layout. Every method that answers
// with an HRESULT must have its answer looked at ([[nodiscard]]): a failed
// QueryInterface, for one, leaves the out-pointer null.
#pragma once

#include "com_types.h"
#include "oleauto.h"

inline constexpr IID IID_IUnknown{
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IClassFactory{
    0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IDispatch{
    0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_ISupportErrorInfo{
    0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

struct ITypeInfo;  // not provided: GetTypeInfoCount answers 0

// Slots 0-2.
class IUnknown {
public:
    [[nodiscard]] virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};

// Slots 3-4.
class IClassFactory : public IUnknown {
public:
    [[nodiscard]] virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid,
                                                 void** ppvObject) = 0;
    [[nodiscard]] virtual HRESULT LockServer(BOOL fLock) = 0;
};

// Slots 3-6.
class IDispatch : public IUnknown {
public:
    [[nodiscard]] virtual HRESULT GetTypeInfoCount(UINT* pctinfo) = 0;
    [[nodiscard]] virtual HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
    [[nodiscard]] virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames,
                                                LCID lcid, DISPID* rgDispId) = 0;
    [[nodiscard]] virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                         DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                         EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;
};

// Slot 3.
class ISupportErrorInfo : public IUnknown {
public:
    [[nodiscard]] virtual HRESULT InterfaceSupportsErrorInfo(REFIID riid) = 0;
};
