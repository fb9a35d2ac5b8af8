// bench_setwright_finish: what the window adds to a save. For each product
// kind, Finish on page 7 until page 9 is shown, against the real library
// and cvappliance (run by scripts/bench setwright inside a lab), next to
// the sum of the round trips it made: the time each call of the automation
// object took on the device thread. The rest is the window's own cost
// (reading the pages, handing the save to the device thread and back,
// showing page 9): a fixed cost per Finish, whatever the calls take. The
// last line says from which time per exchange it stays within a tenth of
// the round trips.
//
// The lab holds three appliances of each kind, MACs in kind order:
// 02:43:56:00:00:01..03 kind 0, ..04..06 kind 2, ..07..09 kind 4,
// ..0a..0c kind 5. Each is configured once (the appliances' pages are left
// as read).
#include "setup_window.h"
#include "setwright_drive.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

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

bool ChooseNumber(SetupWindow& w, int last)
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

    SetupWindow w(StartOptions{}, seams);
    w.Load();
    std::printf("%-6s %9s %7s %11s %10s %7s\n", "kind", "finish", "calls", "round trips", "window",
                "ratio");
    // Per Finish: the window's own microseconds, and the time per exchange
    // from which they are at most a tenth of the round trips.
    std::vector<double> windowUs, breakEvenUs;
    int failures = 0;
    const int kinds[] = {0, 2, 4, 5};
    for (int k = 0; k < 4; ++k) {
        for (int n = 0; n < 3; ++n) {
            if (w.state().iStep != 1)
                w.ShowPageForTest(1, false);  // searches again
            if (!ChooseNumber(w, 3 * k + n + 1)) {
                std::fprintf(stderr, "bench_setwright_finish: appliance %d not listed\n",
                             3 * k + n + 1);
                return 1;
            }
            Click(w, "cmdNav_3");
            for (int guard = 0; guard < 10 && w.state().iStep != 7; ++guard)
                Click(w, "cmdNav_3");
            if (w.state().iStep != 7 || int(w.state().productKind) != kinds[k]) {
                std::fprintf(stderr, "bench_setwright_finish: kind %d did not reach page 7\n",
                             kinds[k]);
                return 1;
            }
            gCallNs = 0;
            gCalls = 0;
            // A user's click arrives from the event loop: let it run once, as
            // it would have between the clicks on the way here.
            QCoreApplication::processEvents();
            QElapsedTimer finish;
            finish.start();
            Click(w, "cmdNav_3");
            const double finishMs = finish.nsecsElapsed() / 1e6;
            const double tripsMs = gCallNs / 1e6;
            const double ownUs = (finishMs - tripsMs) * 1e3;
            failures += w.state().iStep != 9;
            windowUs.push_back(ownUs);
            if (gCalls > 0)
                breakEvenUs.push_back(ownUs * 10 / gCalls);
            std::printf("%-6d %6.2f ms %7d %8.2f ms %7.0f us %6.2fx\n", kinds[k], finishMs,
                        int(gCalls), tripsMs, ownUs, tripsMs > 0 ? finishMs / tripsMs : 0.0);
        }
    }
    // The close ends the program as Exit does, with its notices (the
    // password now the MAC text): those are no failure.
    const int boxesBeforeClose = boxes;
    w.close();
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    std::printf("window's own time: median %.0f us per Finish; at most 1.1x the round trips "
                "from %.0f us per exchange (median; worst %.0f us)\n",
                median(windowUs), median(breakEvenUs),
                breakEvenUs.empty() ? 0.0
                                    : *std::max_element(breakEvenUs.begin(), breakEvenUs.end()));
    return failures == 0 && boxesBeforeClose == 0 ? 0 : 1;
}
