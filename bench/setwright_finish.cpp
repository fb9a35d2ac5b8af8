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
#include "setwright_drive.h"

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

// Nanoseconds each call of the automation object took, added up; calls run
// one at a time on the device thread.
void Timed(ICCvComIf** object)
{
    static thread_local int64_t started = 0;
    *object = new HookedCvCom(
        *object, [](const char*) { started = NowNs(); },
        [](const char*) {
            gCallNs += NowNs() - started;
            ++gCalls;
        });
}

bool ChooseNumber(frmOBWizard& w, int last)
{
    return Choose(w, QStringLiteral("02:43:56:00:00:%1").arg(last, 2, 16, QLatin1Char('0')));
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
            Timed(object);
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
            if (!ChooseNumber(w, 3 * k + n + 1)) {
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
