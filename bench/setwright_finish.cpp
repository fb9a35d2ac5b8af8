// bench_setwright_finish: what the window adds to a save. For each product
// kind, Finish on page 7 until page 9 is shown, against the real library
// and cvappliance (run by scripts/bench setwright inside a lab), next to
// the sum of the round trips it made: the time each call of the automation
// object took on the device thread. The rest is the window's own cost
// (handing each call to the device thread, the page logic, showing page 9).
//
// The lab holds three appliances of each kind, MACs in kind order:
// 02:43:56:00:00:01..03 kind 0, ..04..06 kind 2, ..07..09 kind 4,
// ..0a..0c kind 5. Each is configured once (the appliances' pages are left
// as read).
#include "frmOBWizard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include <time.h>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<int64_t> gCallNs{0};
std::atomic<int> gCalls{0};

int64_t NowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The real object; each call's time is added up.
class Timed final : public ICCvComIf {
public:
    explicit Timed(ICCvComIf* real) : real_(real) { }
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
#define TIMED(name, params, args)                                                                  \
    HRESULT name params override                                                                   \
    {                                                                                              \
        const int64_t t0 = NowNs();                                                                \
        const HRESULT hr = real_->name args;                                                       \
        gCallNs += NowNs() - t0;                                                                   \
        ++gCalls;                                                                                  \
        return hr;                                                                                 \
    }
    TIMED(CvComSelectDevice, (uint8_t * a, int32_t* rc), (a, rc))
    TIMED(CvComGetDeviceList, (int32_t * a, uint8_t* b, int32_t* rc), (a, b, rc))
    TIMED(CvComLoginToDevice, (const char* a, const char* b, const char* c, int32_t* rc),
          (a, b, c, rc))
    TIMED(CvComGetWanConfig,
          (uint8_t * a, int32_t* b, uint8_t* c, int32_t* d, uint8_t* e, int32_t* f, int32_t* g,
           int32_t* h, int32_t* rc),
          (a, b, c, d, e, f, g, h, rc))
    TIMED(CvComSetWanConfig,
          (uint8_t a, const char* b, const char* c, int32_t d, int32_t e, int32_t f, int32_t* rc),
          (a, b, c, d, e, f, rc))
    TIMED(CvComGetLanIpAddr, (int32_t * a, int32_t* b, int32_t* rc), (a, b, rc))
    TIMED(CvComSetLanIpAddr, (int32_t a, int32_t b, int32_t* rc), (a, b, rc))
    TIMED(CvComReboot, (int32_t * rc), (rc))
    TIMED(CvComGetFlConfig,
          (uint8_t * a, uint8_t* b, uint8_t* c, int32_t* d, uint8_t* e, int32_t* rc),
          (a, b, c, d, e, rc))
    TIMED(CvComSetFlConfig, (uint8_t a, uint8_t b, const char* c, int32_t* rc), (a, b, c, rc))
    TIMED(CvComGetDeviceListExt,
          (int32_t * a, uint8_t* b, uint8_t* c, uint8_t* d, uint8_t* e, int32_t* rc),
          (a, b, c, d, e, rc))
    TIMED(CvComGetHlConfig,
          (int32_t * a, uint8_t* b, int16_t* c, uint8_t* d, int32_t* e, uint8_t* f, int32_t* g,
           uint8_t* h, int32_t* i, int32_t* rc),
          (a, b, c, d, e, f, g, h, i, rc))
    TIMED(CvComSetHlConfig,
          (const char* a, int16_t b, uint8_t c, const char* d, const char* e, int32_t f,
           int32_t* rc),
          (a, b, c, d, e, f, rc))
    TIMED(CvComGetDnsConfig,
          (int32_t * a, int32_t* b, uint8_t* c, int32_t* d, uint8_t* e, uint8_t* f, int32_t* g,
           int32_t* h, uint8_t* i, int32_t* rc),
          (a, b, c, d, e, f, g, h, i, rc))
    TIMED(CvComSetDnsConfig,
          (int32_t a, const char* b, const char* c, uint8_t d, int32_t e, int32_t f, uint8_t g,
           int32_t* rc),
          (a, b, c, d, e, f, g, rc))
    TIMED(CvComResetConfig, (int32_t * rc), (rc))
    TIMED(CvComGetIntParm, (int16_t a, int16_t b, uint8_t c, int32_t* d, int32_t* rc),
          (a, b, c, d, rc))
    TIMED(CvComSetIntParm, (int16_t a, int16_t b, uint8_t c, int32_t d, int32_t* rc),
          (a, b, c, d, rc))
    TIMED(CvComGetStringParm, (int16_t a, int16_t b, int32_t* c, uint8_t* d, int32_t* rc),
          (a, b, c, d, rc))
    TIMED(CvComSetStringParm, (int16_t a, int16_t b, int32_t c, uint8_t* d, int32_t* rc),
          (a, b, c, d, rc))
#undef TIMED

private:
    ICCvComIf* real_;
};

bool Choose(frmOBWizard& w, int last)
{
    const QString mac = QStringLiteral("02:43:56:00:00:%1").arg(last, 2, 16, QLatin1Char('0'));
    for (int i = 0; i < w.List1->count(); ++i) {
        if (w.List1->item(i)->text().startsWith(mac, Qt::CaseInsensitive)) {
            w.List1->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    WizardSeams seams = WizardSeams::Defaults();  // the real library, by ProgID
    int boxes = 0;
    seams.msgBox = [&](QWidget*, const WizMessage& m) {
        std::fprintf(stderr, "bench_setwright_finish: box: %s\n", m.text.c_str());
        ++boxes;
        return MsgAnswer::Ok;
    };
    seams.openUrl = [](const QUrl&) { return true; };
    seams.createObject = [](ICCvComIf** object) {
        const HRESULT hr = CreateCvComByProgId(object);
        if (SUCCEEDED(hr) && *object)
            *object = new Timed(*object);
        return hr;
    };

    frmOBWizard w(StartOptions{}, seams);
    w.Form_Load();
    std::printf("%-6s %9s %7s %11s %7s\n", "kind", "finish", "calls", "round trips", "ratio");
    int failures = 0;
    const int kinds[] = {0, 2, 4, 5};
    for (int k = 0; k < 4; ++k) {
        for (int n = 0; n < 3; ++n) {
            if (w.state.iStep != 1)
                w.ShowStep(1, false);  // searches again
            if (!Choose(w, 3 * k + n + 1)) {
                std::fprintf(stderr, "bench_setwright_finish: appliance %d not listed\n",
                             3 * k + n + 1);
                return 1;
            }
            w.cmdNav_Click(3);
            for (int guard = 0; guard < 10 && w.state.iStep != 7; ++guard)
                w.cmdNav_Click(3);
            if (w.state.iStep != 7 || w.state.ProductKind != kinds[k]) {
                std::fprintf(stderr, "bench_setwright_finish: kind %d did not reach page 7\n",
                             kinds[k]);
                return 1;
            }
            gCallNs = 0;
            gCalls = 0;
            QElapsedTimer finish;
            finish.start();
            w.cmdNav_Click(3);
            const double finishMs = finish.nsecsElapsed() / 1e6;
            const double tripsMs = gCallNs / 1e6;
            failures += w.state.iStep != 9;
            std::printf("%-6d %6.1f ms %7d %8.1f ms %6.2fx\n", kinds[k], finishMs, int(gCalls),
                        tripsMs, tripsMs > 0 ? finishMs / tripsMs : 0.0);
        }
    }
    w.close();
    return failures == 0 && boxes == 0 ? 0 : 1;
}
