// The window on one scripted appliance (tests/unit/wizard's
// ScriptedAppliance, which logs every call with its arguments) of a given
// product kind, every message box recorded and answered from a queue.
#pragma once

#include "box_answers.h"
#include "find_control.h"
#include "settings_fixture.h"
#include "setup_window.h"

#include <QApplication>
#include <QTest>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

const char* const kProducts[] = {"Corvane 5x", nullptr,         "VEL7K-4G Router",
                                 nullptr,      "Fieldbeacon 3", "Harborline Edge 30"};

// The scripted appliance as the only one on the list.
class GuiAppliance : public ScriptedAppliance {
public:
    std::string product = "Corvane 5x";
    std::string firmware = "4.2.1";
    HRESULT CvComGetDeviceListExt(int32_t* pCount, uint8_t* macs, uint8_t* products,
                                  uint8_t* firmwares, uint8_t* names, int32_t* pRc) override
    {
        const uint8_t mac[6] = {0x02, 0x43, 0x56, 0x00, 0x00, 0x01};
        std::memcpy(macs, mac, 6);
        std::memcpy(products, product.data(), product.size());
        std::memcpy(firmwares, firmware.data(), firmware.size());
        std::memcpy(names, "Office", 6);
        *pCount = 1;
        *pRc = 0;
        return S_OK;
    }
};

// The window on one appliance of `kind`, every box recorded.
struct Rig {
    GuiAppliance app;
    std::vector<WizMessage> boxes;
    std::deque<MsgAnswer> answers;
    // Shows the boxes instead of answering them from `answers`.
    std::function<MsgAnswer(QWidget*, const WizMessage&)> boxHandler;
    std::vector<QString> urls;  // addresses opened
    std::unique_ptr<SetupWindow> w;

    explicit Rig(int kind, const StartOptions& options = {},
                 const std::function<void(GuiAppliance&)>& script = {})
    {
        FillAppliance(app);
        app.product = kProducts[kind];
        if (script)
            script(app);
        WizardSeams s;
        s.msgBox = [this](QWidget* parent, const WizMessage& m) {
            boxes.push_back(m);
            if (boxHandler)
                return boxHandler(parent, m);
            return NextAnswer(answers, m);
        };
        s.openUrl = [this](const QUrl& url) {
            urls.push_back(url.toString());
            return true;
        };
        s.createObject = [this](ICCvComIf** object) {
            *object = &app;
            return S_OK;
        };
        w = std::make_unique<SetupWindow>(options, std::move(s));
        w->Load();
        w->activateWindow();
        QApplication::setActiveWindow(w.get());
        (void)QTest::qWaitForWindowActive(w.get());
    }

    // Next until `page` is shown (or nothing moves any more).
    void WalkTo(int page)
    {
        for (int guard = 0; guard < 12 && w->state().iStep != page; ++guard) {
            const int before = w->state().iStep;
            Click(*w, "cmdNav_3");
            if (w->state().iStep == before)
                break;
        }
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> t;
        for (const WizMessage& m : boxes)
            t.push_back(m.text);
        return t;
    }
    template <class T> T* Find(const char* name) const
    {
        return w->findChild<T*>(QString::fromLatin1(name));
    }
    size_t Count(const std::string& prefix) const { return app.Lines(prefix).size(); }
};
