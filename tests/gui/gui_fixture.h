// What the gui tests share: the window on Qt's offscreen platform against
// cvcom's scripted ICCvComIf, with every message box, URL opening and
// object creation recorded through the window's seams.
//
// GuiFake adds what only a window test needs: the thread each call ran on,
// the order of calls and releases, and a hook that runs inside a call (on
// the device thread), e.g. to close the window while a call is running.
#pragma once

#include "box_answers.h"
#include "fake_cvcom.h"
#include "find_control.h"
#include "setup_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class GuiFake : public FakeCvCom {
public:
    // The settings pages' reads and writes succeed (LAN 10.0.0.1/24, WAN
    // by DHCP, Ferrylink usable, every named parameter 0 or empty) while
    // no parameter results are scripted; the settings tests script their
    // own appliance.
    bool healthy = true;
    int32_t lanAddr = 0x0100000A;  // 10.0.0.1

    // Runs inside every call, on the caller's thread, with the method name.
    std::function<void(const char*)> during;
    // Method names in call order; "Release" for every release.
    std::vector<std::string> log;
    std::vector<std::thread::id> threads;

    ULONG Release() override
    {
        Note("Release");
        return 1;
    }
    HRESULT CvComSelectDevice(uint8_t* mac, int32_t* pRc) override
    {
        Note("CvComSelectDevice");
        return FakeCvCom::CvComSelectDevice(mac, pRc);
    }
    HRESULT CvComLoginToDevice(const char* user, const char* pw, const char* newPw,
                               int32_t* pRc) override
    {
        Note("CvComLoginToDevice");
        return FakeCvCom::CvComLoginToDevice(user, pw, newPw, pRc);
    }
    HRESULT CvComGetDeviceListExt(int32_t* pCount, uint8_t* macs, uint8_t* products,
                                  uint8_t* firmwares, uint8_t* names, int32_t* pRc) override
    {
        Note("CvComGetDeviceListExt");
        return FakeCvCom::CvComGetDeviceListExt(pCount, macs, products, firmwares, names, pRc);
    }
    HRESULT CvComGetIntParm(int16_t s, int16_t i, uint8_t t, int32_t* d, int32_t* pRc) override
    {
        Note("CvComGetIntParm");
        Healthy();
        return FakeCvCom::CvComGetIntParm(s, i, t, d, pRc);
    }
    HRESULT CvComGetStringParm(int16_t s, int16_t i, int32_t* n, uint8_t* d, int32_t* pRc) override
    {
        Note("CvComGetStringParm");
        Healthy();
        return FakeCvCom::CvComGetStringParm(s, i, n, d, pRc);
    }
    HRESULT CvComSetIntParm(int16_t s, int16_t i, uint8_t t, int32_t d, int32_t* pRc) override
    {
        Note("CvComSetIntParm");
        Healthy();
        return FakeCvCom::CvComSetIntParm(s, i, t, d, pRc);
    }
    HRESULT CvComSetStringParm(int16_t s, int16_t i, int32_t n, uint8_t* d, int32_t* pRc) override
    {
        Note("CvComSetStringParm");
        Healthy();
        return FakeCvCom::CvComSetStringParm(s, i, n, d, pRc);
    }
    HRESULT CvComGetLanIpAddr(int32_t* addr, int32_t* mask, int32_t* pRc) override
    {
        Note("CvComGetLanIpAddr");
        if (!healthy)
            return FakeCvCom::CvComGetLanIpAddr(addr, mask, pRc);
        *addr = lanAddr;
        *mask = 0x00FFFFFF;  // 255.255.255.0
        *pRc = 0;
        return S_OK;
    }
    HRESULT CvComGetWanConfig(uint8_t* mode, int32_t* un, uint8_t* u, int32_t* pn, uint8_t* p,
                              int32_t* a, int32_t* m, int32_t* g, int32_t* pRc) override
    {
        Note("CvComGetWanConfig");
        if (!healthy)
            return FakeCvCom::CvComGetWanConfig(mode, un, u, pn, p, a, m, g, pRc);
        *mode = 1;
        *a = *m = *g = 0;
        *pRc = 0;
        return S_OK;
    }
    HRESULT CvComGetFlConfig(uint8_t* current, uint8_t* capable, uint8_t* state, int32_t* n,
                             uint8_t* server, int32_t* pRc) override
    {
        Note("CvComGetFlConfig");
        if (!healthy)
            return FakeCvCom::CvComGetFlConfig(current, capable, state, n, server, pRc);
        *current = 1;
        *capable = 1;
        *state = 0;
        *pRc = 0;
        return S_OK;
    }
    HRESULT CvComSetLanIpAddr(int32_t a, int32_t m, int32_t* pRc) override
    {
        Note("CvComSetLanIpAddr");
        return healthy ? Ok(pRc) : FakeCvCom::CvComSetLanIpAddr(a, m, pRc);
    }
    HRESULT CvComSetWanConfig(uint8_t mode, const char* u, const char* p, int32_t a, int32_t m,
                              int32_t g, int32_t* pRc) override
    {
        Note("CvComSetWanConfig");
        return healthy ? Ok(pRc) : FakeCvCom::CvComSetWanConfig(mode, u, p, a, m, g, pRc);
    }
    HRESULT CvComSetFlConfig(uint8_t mode, uint8_t state, const char* server, int32_t* pRc) override
    {
        Note("CvComSetFlConfig");
        return healthy ? Ok(pRc) : FakeCvCom::CvComSetFlConfig(mode, state, server, pRc);
    }
    HRESULT CvComReboot(int32_t* pRc) override
    {
        Note("CvComReboot");
        return healthy ? Ok(pRc) : FakeCvCom::CvComReboot(pRc);
    }

    size_t Count(const std::string& method) const
    {
        size_t n = 0;
        for (const std::string& m : log)
            n += m == method;
        return n;
    }

private:
    void Healthy()
    {
        if (healthy && parmResults.empty())
            parmResults.push_back(0);
    }
    static HRESULT Ok(int32_t* pRc)
    {
        *pRc = 0;
        return S_OK;
    }
    void Note(const char* method)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            log.push_back(method);
            threads.push_back(std::this_thread::get_id());
        }
        if (during)
            during(method);
    }
    std::mutex mutex_;
};

// An appliance of the fake's list.
inline FakeDevice Device(uint8_t last, const std::string& product,
                         const std::string& firmware = "4.2.1",
                         const std::string& device = "Office")
{
    return FakeDevice{{0x02, 0x43, 0x56, 0x00, 0x00, last}, product, firmware, device};
}

// The seams, recording.
struct Seams {
    GuiFake fake;
    HRESULT createResult = S_OK;
    int creates = 0;
    std::vector<WizMessage> boxes;
    // Whether a busy cursor was up while each box was shown.
    std::vector<bool> busyDuringBox;
    std::deque<MsgAnswer> answers;  // next answers; OK/Cancel defaults after
    std::vector<QString> urls;
    // Runs while a box is shown (after it was recorded).
    std::function<void(const WizMessage&)> onBox;

    WizardSeams Make()
    {
        WizardSeams s;
        s.msgBox = [this](QWidget*, const WizMessage& m) {
            boxes.push_back(m);
            busyDuringBox.push_back(QApplication::overrideCursor() != nullptr);
            if (onBox)
                onBox(m);
            return NextAnswer(answers, m);
        };
        s.openUrl = [this](const QUrl& url) {
            urls.push_back(url.toString());
            return true;
        };
        s.createObject = [this](ICCvComIf** object) {
            ++creates;
            *object = SUCCEEDED(createResult) ? &fake : nullptr;
            return createResult;
        };
        return s;
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> t;
        for (const WizMessage& m : boxes)
            t.push_back(m.text);
        return t;
    }
};

// The loaded window, shown and active (focus moves need an active window).
inline std::unique_ptr<SetupWindow> OpenWizard(Seams& seams, const StartOptions& options = {})
{
    auto w = std::make_unique<SetupWindow>(options, seams.Make());
    w->Load();
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("window not active");
    return w;
}

// Valid LAN address and mask in boxes 4..11, as typed.
inline void FillLanBoxes(SetupWindow& w)
{
    const char* octets[] = {"10", "0", "0", "1", "255", "255", "255", "0"};
    for (int i = 0; i < 8; ++i)
        Find<QLineEdit>(w, "txt_ip", 4 + i)->setText(QString::fromLatin1(octets[i]));
}

// The page shown, checked against the widgets: exactly one page visible.
inline int ShownPage(SetupWindow& w)
{
    int shown = -1;
    for (int page = 0; page <= 11; ++page)
        if (auto* p = w.findChild<QWidget*>(QStringLiteral("picStep_%1").arg(page));
            p && p->isVisible())
            shown = shown < 0 ? page : -2;
    return shown;
}

// Next on page 1 with the first line selected.
inline void Next(SetupWindow& w) { Click(w, "cmdNav_3"); }
inline void Back(SetupWindow& w) { Click(w, "cmdNav_2"); }
