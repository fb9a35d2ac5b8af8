// Driving the real window against the real library (lab tests and the
// Finish benchmark): the automation object with a hook around each call,
// the page that is shown, an appliance chosen on page 1.
#pragma once

#include "cvcomif.h"
#include "frmOBWizard.h"

#include <QListWidget>
#include <QString>

#include <functional>
#include <utility>

// Passes every call to the real object; `before` and `after` hear the
// method's name around each of the twenty methods (on the device thread).
class HookedCvCom final : public ICCvComIf {
public:
    using Hook = std::function<void(const char* method)>;
    HookedCvCom(ICCvComIf* real, Hook before, Hook after = {})
        : real_(real), before_(std::move(before)), after_(std::move(after))
    {
    }
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        return real_->QueryInterface(riid, ppv);
    }
    ULONG AddRef() override { return real_->AddRef(); }
    ULONG Release() override
    {
        const ULONG n = real_->Release();
        if (n == 0)
            delete this;
        return n;
    }
    HRESULT GetTypeInfoCount(UINT* c) override { return real_->GetTypeInfoCount(c); }
    HRESULT GetTypeInfo(UINT a, LCID b, ITypeInfo** c) override
    {
        return real_->GetTypeInfo(a, b, c);
    }
    HRESULT GetIDsOfNames(REFIID a, LPOLESTR* b, UINT c, LCID d, DISPID* e) override
    {
        return real_->GetIDsOfNames(a, b, c, d, e);
    }
    HRESULT Invoke(DISPID a, REFIID b, LCID c, WORD d, DISPPARAMS* e, VARIANT* f, EXCEPINFO* g,
                   UINT* h) override
    {
        return real_->Invoke(a, b, c, d, e, f, g, h);
    }
#define HOOKED(name, params, args)                                                                 \
    HRESULT name params override                                                                   \
    {                                                                                              \
        if (before_)                                                                               \
            before_(#name);                                                                        \
        const HRESULT hr = real_->name args;                                                       \
        if (after_)                                                                                \
            after_(#name);                                                                         \
        return hr;                                                                                 \
    }
    HOOKED(CvComSelectDevice, (uint8_t * a, int32_t* rc), (a, rc))
    HOOKED(CvComGetDeviceList, (int32_t * a, uint8_t* b, int32_t* rc), (a, b, rc))
    HOOKED(CvComLoginToDevice, (const char* a, const char* b, const char* c, int32_t* rc),
           (a, b, c, rc))
    HOOKED(CvComGetWanConfig,
           (uint8_t * a, int32_t* b, uint8_t* c, int32_t* d, uint8_t* e, int32_t* f, int32_t* g,
            int32_t* h, int32_t* rc),
           (a, b, c, d, e, f, g, h, rc))
    HOOKED(CvComSetWanConfig,
           (uint8_t a, const char* b, const char* c, int32_t d, int32_t e, int32_t f, int32_t* rc),
           (a, b, c, d, e, f, rc))
    HOOKED(CvComGetLanIpAddr, (int32_t * a, int32_t* b, int32_t* rc), (a, b, rc))
    HOOKED(CvComSetLanIpAddr, (int32_t a, int32_t b, int32_t* rc), (a, b, rc))
    HOOKED(CvComReboot, (int32_t * rc), (rc))
    HOOKED(CvComGetFlConfig,
           (uint8_t * a, uint8_t* b, uint8_t* c, int32_t* d, uint8_t* e, int32_t* rc),
           (a, b, c, d, e, rc))
    HOOKED(CvComSetFlConfig, (uint8_t a, uint8_t b, const char* c, int32_t* rc), (a, b, c, rc))
    HOOKED(CvComGetDeviceListExt,
           (int32_t * a, uint8_t* b, uint8_t* c, uint8_t* d, uint8_t* e, int32_t* rc),
           (a, b, c, d, e, rc))
    HOOKED(CvComGetHlConfig,
           (int32_t * a, uint8_t* b, int16_t* c, uint8_t* d, int32_t* e, uint8_t* f, int32_t* g,
            uint8_t* h, int32_t* i, int32_t* rc),
           (a, b, c, d, e, f, g, h, i, rc))
    HOOKED(CvComSetHlConfig,
           (const char* a, int16_t b, uint8_t c, const char* d, const char* e, int32_t f,
            int32_t* rc),
           (a, b, c, d, e, f, rc))
    HOOKED(CvComGetDnsConfig,
           (int32_t * a, int32_t* b, uint8_t* c, int32_t* d, uint8_t* e, uint8_t* f, int32_t* g,
            int32_t* h, uint8_t* i, int32_t* rc),
           (a, b, c, d, e, f, g, h, i, rc))
    HOOKED(CvComSetDnsConfig,
           (int32_t a, const char* b, const char* c, uint8_t d, int32_t e, int32_t f, uint8_t g,
            int32_t* rc),
           (a, b, c, d, e, f, g, rc))
    HOOKED(CvComResetConfig, (int32_t * rc), (rc))
    HOOKED(CvComGetIntParm, (int16_t a, int16_t b, uint8_t c, int32_t* d, int32_t* rc),
           (a, b, c, d, rc))
    HOOKED(CvComSetIntParm, (int16_t a, int16_t b, uint8_t c, int32_t d, int32_t* rc),
           (a, b, c, d, rc))
    HOOKED(CvComGetStringParm, (int16_t a, int16_t b, int32_t* c, uint8_t* d, int32_t* rc),
           (a, b, c, d, rc))
    HOOKED(CvComSetStringParm, (int16_t a, int16_t b, int32_t c, uint8_t* d, int32_t* rc),
           (a, b, c, d, rc))
#undef HOOKED

private:
    ICCvComIf* real_;
    Hook before_, after_;
};

// The page on screen, or -1.
inline int Shown(frmOBWizard& w)
{
    for (const auto& [page, p] : w.picStep)
        if (p->isVisible())
            return page;
    return -1;
}

// Selects the appliance whose list line starts with `mac` (either case).
inline bool Choose(frmOBWizard& w, const QString& mac)
{
    for (int i = 0; i < w.List1->count(); ++i) {
        if (w.List1->item(i)->text().startsWith(mac, Qt::CaseInsensitive)) {
            w.List1->setCurrentRow(i);
            return true;
        }
    }
    return false;
}
