// CCvComIf identity, reference counting and lifetime.
#include "object.h"

#include "channel.h"
#include "module_state.h"

#include <cassert>
#include <new>

namespace {

void Destroy(CvComObject* o)
{
    ChannelFree(&o->ctx.channel);
    delete o;
    ModuleObjectDestroyed();
}

}  // namespace

CvComObject* CvComObjectCreate(IUnknown* outer)
{
    auto* o = new (std::nothrow) CvComObject;
    if (!o)
        return nullptr;
    o->inner.self = o;
    o->errorInfo.self = o;
    o->dispatch.self = o;
    o->requests.self = o;
    o->refs = 1;
    o->controlling = outer ? outer : &o->inner;
    DevInit(&o->ctx);
    // Each object has its own Channel, so objects may work side by side on
    // several threads. One that cannot be had (memory ran out) is not
    // reported here: the object's device methods answer
    // CV_COMMUNICATION_BROKEN, as with no network at all.
    (void)ChannelCreate(&o->ctx.channel);
    ModuleObjectCreated();
    return o;
}

// Non-delegating: the object's own identity and interface table.
HRESULT CvComUnknown::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown) {
        *ppv = static_cast<IUnknown*>(this);
    } else if (riid == IID_ICCvComIf || riid == IID_IDispatch) {
        *ppv = static_cast<ICCvComIf*>(&self->dispatch);
    } else if (riid == IID_ICCvComIfRequests) {
        *ppv = static_cast<ICCvComIfRequests*>(&self->requests);
    } else if (riid == IID_ISupportErrorInfo) {
        *ppv = static_cast<ISupportErrorInfo*>(&self->errorInfo);
    } else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The interface handed out counts on the identity that hands it out:
    // the outer object's count for ICCvComIf when aggregated, ours for IUnknown.
    static_cast<IUnknown*>(*ppv)->AddRef();
    return S_OK;
}

ULONG CvComUnknown::AddRef()
{
    ULONG n = ++self->refs;
    assert(n > 1);  // a reference to a live object is held by the caller
    return n;
}

ULONG CvComUnknown::Release()
{
    assert(self->refs > 0);  // never released more often than referenced
    ULONG n = --self->refs;
    if (n == 0)
        Destroy(self);
    return n;
}

HRESULT CvComErrorInfo::QueryInterface(REFIID riid, void** ppv)
{
    return self->controlling->QueryInterface(riid, ppv);
}
ULONG CvComErrorInfo::AddRef() { return self->controlling->AddRef(); }
ULONG CvComErrorInfo::Release() { return self->controlling->Release(); }

HRESULT CvComErrorInfo::InterfaceSupportsErrorInfo(REFIID riid)
{
    return riid == IID_ICCvComIf ? S_OK : S_FALSE;
}

HRESULT CvComDispatch::QueryInterface(REFIID riid, void** ppv)
{
    return self->controlling->QueryInterface(riid, ppv);
}
ULONG CvComDispatch::AddRef() { return self->controlling->AddRef(); }
ULONG CvComDispatch::Release() { return self->controlling->Release(); }
