// setwright_screenshots: renders every page of the wizard for each product
// kind, filled from a scripted appliance, and its two dialogs, into PNG
// files (no network).
//
//   setwright_screenshots OUTDIR
//
// The language is the locale's (LANG, LC_ALL), as for the program.
// scripts/screenshots runs it on the offscreen platform.
#include "about_dialog.h"
#include "find_control.h"
#include "reboot_notice.h"
#include "settings_fixture.h"
#include "setup_window.h"
#include "translation.h"

#include "logic/login.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

bool Save(QWidget* w, const QDir& dir, const QString& name)
{
    // As a user sees it: whatever the last step left for the event loop
    // (the window's activation, focus) is done first.
    QCoreApplication::processEvents();
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    if (!w->grab().save(path)) {
        std::fprintf(stderr, "setwright_screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

struct Listed {
    uint8_t last;
    const char* product;
    const char* firmware;
    const char* name;
};
// One appliance of each kind, and one marked "reboot to access".
constexpr Listed kListed[] = {
    {1, "Corvane 5x", "4.2.1", "Office"},
    {2, "VEL7K-4G Router", "7.4.2 build 881", "Depot"},
    {3, "Fieldbeacon 5LW-2", "10.2", "mast-north"},
    {4, "Harborline Edge 30", "3.1.0", ""},
    {5, "Corvane 5x", "4.2.1", "reboot to access"},
};

// The scripted appliance, listed as the appliances above.
class ListedAppliance : public ScriptedAppliance {
public:
    HRESULT CvComGetDeviceListExt(int32_t* pCount, uint8_t* macs, uint8_t* products,
                                  uint8_t* firmwares, uint8_t* names, int32_t* pRc) override
    {
        int32_t n = 0;
        for (const Listed& l : kListed) {
            const uint8_t mac[6] = {0x02, 0x43, 0x56, 0x00, 0x00, l.last};
            std::memcpy(macs + 6 * n, mac, 6);
            std::memcpy(products + 100 * n, l.product, std::strlen(l.product));
            std::memcpy(firmwares + 100 * n, l.firmware, std::strlen(l.firmware));
            std::memcpy(names + 100 * n, l.name, std::strlen(l.name));
            ++n;
        }
        *pCount = n;
        *pRc = 0;
        return S_OK;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallTranslations();
    if (argc != 2) {
        std::fprintf(stderr, "usage: setwright_screenshots OUTDIR\n");
        return 64;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "setwright_screenshots: cannot create %s\n", argv[1]);
        return 74;
    }

    ListedAppliance appliance;
    FillAppliance(appliance);
    WizardSeams seams = WizardSeams::Defaults();
    seams.createObject = [&](ICCvComIf** object) {
        *object = &appliance;
        return S_OK;
    };
    seams.msgBox = [](QWidget*, const WizMessage& m) {
        std::fprintf(stderr, "setwright_screenshots: unexpected box: %s\n", m.text.c_str());
        return MsgAnswer::Ok;
    };
    seams.openUrl = [](const QUrl&) { return true; };

    SetupWindow w(StartOptions{}, seams);
    w.Load();
    w.activateWindow();
    bool ok = Save(&w, dir, QStringLiteral("page1"));

    // Each kind's pages, Next after Next, as the appliance filled them.
    const struct {
        int kind;
        std::vector<int> pages;
    } kinds[] = {
        {0, {3, 4, 5, 6, 7}},
        {2, {3, 4, 11, 5, 6, 7}},
        {4, {3, 4, 11, 6, 7}},
        {5, {4, 6, 7}},
    };
    int row = 0;
    for (const auto& k : kinds) {
        appliance.password = "tulip";  // Finish replaced it
        w.ShowPageForTest(1, false);
        Find<QListWidget>(w, "List1")->setCurrentRow(row++);
        Click(w, "cmdNav_3");
        for (int page : k.pages) {
            if (w.state().iStep != page || int(w.state().productKind) != k.kind) {
                std::fprintf(stderr, "setwright_screenshots: kind %d on page %d, not %d\n",
                             int(w.state().productKind), w.state().iStep, page);
                return 1;
            }
            ok = Save(&w, dir, QStringLiteral("kind%1-page%2").arg(k.kind).arg(page)) && ok;
            Click(w, "cmdNav_3");
        }
        ok = Save(&w, dir, QStringLiteral("kind%1-page9").arg(k.kind)) && ok;
        if (k.kind != 5) {
            w.ShowPageForTest(3, false);
            ClickLink(w, "lblAdvanced");
            ok = Save(&w, dir, QStringLiteral("kind%1-page8").arg(k.kind)) && ok;
        }
    }
    w.ShowPageForTest(2, true);
    ok = Save(&w, dir, QStringLiteral("page2")) && ok;

    // A greyed field holding a value: page 4 by DHCP keeps the static
    // addresses it read, greyed.
    appliance.password = "tulip";
    w.ShowPageForTest(1, false);
    Find<QListWidget>(w, "List1")->setCurrentRow(0);
    Click(w, "cmdNav_3");
    Click(w, "cmdNav_3");
    Find<QComboBox>(w, "cmbMode_0")->setCurrentIndex(1);
    ok = Save(&w, dir, QStringLiteral("greyed-field")) && ok;

    // An error box as the wizard shows it.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                ok = Save(box, dir, QStringLiteral("error-box")) && ok;
                box->accept();
            }
    });
    (void)DefaultMsgBox(&w, NoAnswerMessage());

    AboutDialog about(&w);
    about.show();
    ok = Save(&about, dir, QStringLiteral("about")) && ok;
    RebootNotice notice(&w, [](const QString&) { return true; });
    notice.show();
    ok = Save(&notice, dir, QStringLiteral("reboot-to-access")) && ok;
    return ok ? 0 : 1;
}
