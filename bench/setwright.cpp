// bench_setwright: how soon the wizard shows itself and how long it ever
// keeps its window from answering, against the real library and
// cvappliance (run by scripts/bench setwright inside a lab).
//
// Figures (milliseconds):
//   first paint      from main() to the window's first paint event (and from
//                    the process start, at the kernel's 10 ms resolution)
//   list filled      from main() to page 1 shown with its list filled
//   longest hold     the longest gap between two ticks of a 2 ms timer from
//                    the window's first paint until its list was filled (the
//                    discovery), and while Next on page 1 chose the first
//                    appliance and logged in (factory password)
//
// The holds are what a desktop sees: the window's event loop runs all the
// time except for those gaps (target: never above 50 ms). On a loaded
// machine a gap also holds the time the window's thread waited for a core;
// "busy" is the CPU time the window's thread itself spent in the longest
// such stretch, which is what the wizard's own work costs.
#include "find_control.h"
#include "setup_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTimer>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Milliseconds since this process started, from /proc (clock ticks).
double SinceProcessStart()
{
    std::ifstream f("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    // Field 22 (starttime) is the 20th after the command name.
    for (int i = 0; i < 20 && rest >> field;)
        ++i;
    const double startTicks = std::stod(field);
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Records the longest gap between ticks while armed.
class HoldMeter : public QObject {
public:
    HoldMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(2);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.nsecsElapsed();
            const qint64 cpu = ThreadCpuNs();
            if (armed_ && last_ >= 0) {
                longest_ = std::max(longest_, now - last_);
                busiest_ = std::max(busiest_, cpu - lastCpu_);
            }
            last_ = now;
            lastCpu_ = cpu;
        });
        clock_.start();
        timer_.start();
    }
    void Arm()
    {
        armed_ = true;
        longest_ = 0;
        busiest_ = 0;
        last_ = clock_.nsecsElapsed();
        lastCpu_ = ThreadCpuNs();
    }
    // The longest gap since Arm(), counting the one still open; *busy the
    // most CPU time the thread spent between two ticks.
    double Disarm(double* busy)
    {
        armed_ = false;
        longest_ = std::max(longest_, clock_.nsecsElapsed() - last_);
        busiest_ = std::max(busiest_, ThreadCpuNs() - lastCpu_);
        *busy = busiest_ / 1e6;
        return longest_ / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    bool armed_ = false;
    qint64 last_ = -1;
    qint64 longest_ = 0;
    qint64 lastCpu_ = 0;
    qint64 busiest_ = 0;

    static qint64 ThreadCpuNs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
};

class FirstPaint : public QObject {
public:
    FirstPaint(const QElapsedTimer* clock, HoldMeter* meter) : clock_(clock), meter_(meter) { }
    double ms = -1;
    double sinceStart = -1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && ms < 0) {
            const bool handled = QObject::eventFilter(o, e);
            ms = clock_->nsecsElapsed() / 1e6;
            sinceStart = SinceProcessStart();
            // From now on the window is there for the desktop to judge.
            meter_->Arm();
            return handled;
        }
        return QObject::eventFilter(o, e);
    }

private:
    const QElapsedTimer* clock_;
    HoldMeter* meter_;
};

}  // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);

    WizardSeams seams = WizardSeams::Defaults();  // the real library, by ProgID
    int boxes = 0;
    seams.msgBox = [&](QWidget*, const WizMessage& m) {
        std::fprintf(stderr, "bench_setwright: box: %s\n", m.text.c_str());
        ++boxes;
        return MsgAnswer::Ok;
    };
    seams.openUrl = [](const QUrl&) { return true; };

    HoldMeter meter;
    FirstPaint paint(&sinceMain, &meter);
    SetupWindow w(StartOptions{}, seams);
    w.installEventFilter(&paint);
    double listed = -1;
    QObject::connect(&w, &SetupWindow::stepShown, [&](int page) {
        if (page == 1 && listed < 0)
            listed = sinceMain.nsecsElapsed() / 1e6;
    });
    w.Load();
    double discoveryBusy = 0;
    const double discoveryHold = meter.Disarm(&discoveryBusy);
    const int count = Find<QListWidget>(w, "List1")->count();

    Find<QListWidget>(w, "List1")->setCurrentRow(0);
    meter.Arm();
    Click(w, "cmdNav_3");
    double loginBusy = 0;
    const double loginHold = meter.Disarm(&loginBusy);
    const bool loggedIn = w.state().iStep == 3 || w.state().iStep == 4;

    std::printf("first paint   %8.1f ms after main, %6.0f ms after the process start\n", paint.ms,
                paint.sinceStart);
    std::printf("list filled   %8.1f ms after main (%d appliances listed)\n", listed, count);
    std::printf("longest hold  %8.1f ms during the discovery (busy %.1f ms)\n", discoveryHold,
                discoveryBusy);
    std::printf("longest hold  %8.1f ms during choice and login (busy %.1f ms; %s)\n", loginHold,
                loginBusy, loggedIn ? "logged in" : "NOT logged in");
    // The close ends the program as Exit does, with its notices (the
    // factory password still in force): those are no failure.
    const int boxesBeforeClose = boxes;
    w.close();
    return loggedIn && boxesBeforeClose == 0 ? 0 : 1;
}
