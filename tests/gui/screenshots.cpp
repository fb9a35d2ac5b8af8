// setwright_screenshots: renders every page of the wizard, and its two
// dialogs, into PNG files, against scripted appliances (no network).
//
//   setwright_screenshots OUTDIR
//
// scripts/screenshots runs it on the offscreen platform.
#include "fake_cvcom.h"
#include "frmAbout.h"
#include "frmNeedReboot.h"
#include "frmOBWizard.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>

#include <cstdio>

namespace {

bool Save(QWidget* w, const QDir& dir, const QString& name)
{
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    if (!w->grab().save(path)) {
        std::fprintf(stderr, "setwright_screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

void Fill(frmOBWizard& w, int first, const char* const (&octets)[4])
{
    for (int i = 0; i < 4; ++i)
        w.txt_ip(first + i)->setText(QString::fromLatin1(octets[i]));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: setwright_screenshots OUTDIR\n");
        return 64;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "setwright_screenshots: cannot create %s\n", argv[1]);
        return 74;
    }

    FakeCvCom fake;
    fake.password = "tulip";
    fake.devices = {
        {{0x02, 0x43, 0x56, 0x00, 0x00, 0x01}, "VEL7K-4G Router", "7.4.2 build 881", "Office"},
        {{0x02, 0x43, 0x56, 0x00, 0x00, 0x02}, "Harborline Edge 30", "3.1.0", ""},
        {{0x02, 0x43, 0x56, 0x00, 0x00, 0x03}, "Fieldbeacon 5LW-2", "10.2", "mast-north"},
        {{0x02, 0x43, 0x56, 0x00, 0x00, 0x04}, "Corvane 5x", "4.2.1", "reboot to access"},
    };
    WizardSeams seams = WizardSeams::Defaults();
    seams.createObject = [&](ICCvComIf** object) {
        *object = &fake;
        return S_OK;
    };
    seams.msgBox = [](QWidget*, const WizMessage& m) {
        std::fprintf(stderr, "setwright_screenshots: unexpected box: %s\n", m.text.c_str());
        return MsgAnswer::Ok;
    };
    seams.openUrl = [](const QUrl&) { return true; };

    frmOBWizard w(StartOptions{}, seams);
    w.Form_Load();
    bool ok = Save(&w, dir, QStringLiteral("page1"));

    // The first appliance (kind 2) visits 3, 4, 11, 5, 6, 7 and 9.
    w.List1->setCurrentRow(0);
    w.cmdNav_Click(3);
    Fill(w, 4, {"10", "0", "0", "1"});
    Fill(w, 8, {"255", "255", "255", "0"});
    w.txtDeviceName(0)->setText(QStringLiteral("Office"));
    const int sequence[] = {3, 4, 11, 5, 6, 7};
    for (int page : sequence) {
        if (w.state.iStep != page) {
            std::fprintf(stderr, "setwright_screenshots: on page %d, not %d\n", w.state.iStep,
                         page);
            return 1;
        }
        ok = Save(&w, dir, QStringLiteral("page%1").arg(page)) && ok;
        w.cmdNav_Click(3);
    }
    ok = Save(&w, dir, QStringLiteral("page9")) && ok;

    w.ShowStep(3, false);
    w.lblAdvanced_Click();
    ok = Save(&w, dir, QStringLiteral("page8")) && ok;
    w.ShowStep(2, true);
    ok = Save(&w, dir, QStringLiteral("page2")) && ok;

    frmAbout about(&w);
    about.show();
    ok = Save(&about, dir, QStringLiteral("about")) && ok;
    frmNeedReboot notice(&w, [](const QString&) { return true; });
    notice.show();
    ok = Save(&notice, dir, QStringLiteral("reboot-to-access")) && ok;
    return ok ? 0 : 1;
}
