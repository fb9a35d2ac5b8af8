// Driving the real window against the real library (lab tests and the
// Finish benchmark): the automation object with a hook around each call,
// the page that is shown, an appliance chosen on page 1.
#pragma once

#include "cvcomif.h"
#include "find_control.h"
#include "setup_window.h"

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
    CVCOMIF_METHODS(HOOKED)
#undef HOOKED

private:
    ICCvComIf* real_;
    Hook before_, after_;
};

// The page on screen, or -1.
inline int Shown(SetupWindow& w)
{
    for (int page = 0; page <= 11; ++page)
        if (auto* p = w.findChild<QWidget*>(QStringLiteral("picStep_%1").arg(page));
            p && p->isVisible())
            return page;
    return -1;
}

// Selects the appliance whose list line starts with `mac` (either case).
inline bool Choose(SetupWindow& w, const QString& mac)
{
    for (int i = 0; i < Find<QListWidget>(w, "List1")->count(); ++i) {
        if (Find<QListWidget>(w, "List1")->item(i)->text().startsWith(mac, Qt::CaseInsensitive)) {
            Find<QListWidget>(w, "List1")->setCurrentRow(i);
            return true;
        }
    }
    return false;
}
