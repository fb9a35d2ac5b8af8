// soak_setwright: the wizard doing Finish after Finish, as a technician
// configuring appliance after appliance: on page 1 choose a line, Next up
// to page 7, Finish, Back from page 9 to page 1 (which searches again).
// Against the real library and cvappliance in a lab (scripts/soak), on the
// offscreen platform. Driven only through the window's object names, as a
// person would through its controls. Prints the process's resident memory
// and open file descriptors at the start, after 100 Finishes and at the
// end; they must stay flat.
//
//   soak_setwright [FINISHES]     (default 1000)
#include "program.h"
#include "setup_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

long ResidentKb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

int OpenFds()
{
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (const dirent* e = ::readdir(d))
            n += e->d_name[0] != '.';
        ::closedir(d);
        --n;  // the directory itself
    }
    return n;
}

// Runs the event loop until `done` or `ms` have passed.
bool WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const int finishes = argc > 1 ? std::atoi(argv[1]) : 1000;
    QApplication app(argc, argv);
    WizardSeams seams = WizardSeams::Defaults();  // the real library, by ProgID
    int boxes = 0;
    seams.msgBox = [&](QWidget*, const WizMessage& m) {
        std::fprintf(stderr, "soak_setwright: box: %s\n", m.text.c_str());
        ++boxes;
        return MsgAnswer::Ok;
    };
    seams.openUrl = [](const QUrl&) { return true; };
    std::unique_ptr<SetupWindow> window;
    if (Main({}, seams, &window) >= 0 || !window) {
        std::fprintf(stderr, "soak_setwright: the wizard did not start\n");
        return 1;
    }
    QWidget* w = window.get();
    const auto find = [&](const QString& name) { return w->findChild<QWidget*>(name); };
    const auto shown = [&](int page) {
        QWidget* p = find(QStringLiteral("picStep_%1").arg(page));
        return p && p->isVisible();
    };
    const auto click = [&](int button) {
        auto* b = qobject_cast<QPushButton*>(find(QStringLiteral("cmdNav_%1").arg(button)));
        if (b && b->isEnabled())
            b->click();
        return b != nullptr;
    };
    auto* list = qobject_cast<QListWidget*>(find(QStringLiteral("List1")));
    if (!list || !find(QStringLiteral("cmdNav_3"))) {
        std::fprintf(stderr, "soak_setwright: no List1 or cmdNav_3\n");
        return 1;
    }

    const auto listed = [&] { return shown(1) && list->count() > 0; };
    if (!WaitFor(listed, 30000)) {
        std::fprintf(stderr, "soak_setwright: no appliance listed\n");
        return 1;
    }
    const long rss0 = ResidentKb();
    const int fds0 = OpenFds();
    std::fprintf(stderr, "soak_setwright: start, %ld kB, %d fds\n", rss0, fds0);
    long rss100 = 0;
    int fds100 = 0, failed = 0;
    QElapsedTimer total;
    total.start();
    for (int i = 1; i <= finishes; ++i) {
        if (!WaitFor(listed, 30000)) {
            std::fprintf(stderr, "soak_setwright: Finish %d: no appliance listed\n", i);
            return 1;
        }
        list->setCurrentRow(i % list->count());
        for (int guard = 0; guard < 12 && !shown(7); ++guard) {
            click(3);
            WaitFor([&] { return !shown(1) || shown(7); }, 30000);
        }
        if (!shown(7)) {
            std::fprintf(stderr, "soak_setwright: Finish %d: page 7 not reached\n", i);
            ++failed;
        } else {
            click(3);
            if (!WaitFor([&] { return shown(9); }, 60000)) {
                std::fprintf(stderr, "soak_setwright: Finish %d: page 9 not reached\n", i);
                ++failed;
            }
        }
        // Back to page 1: from 9 it starts over, elsewhere step back.
        for (int guard = 0; guard < 12 && !shown(1); ++guard) {
            click(2);
            WaitFor([&] { return shown(1); }, 30000);
        }
        if (i == 100) {
            rss100 = ResidentKb();
            fds100 = OpenFds();
        }
        if (i % 50 == 0)
            std::fprintf(stderr, "soak_setwright: %d Finishes, %ld kB, %d fds\n", i, ResidentKb(),
                         OpenFds());
    }
    WaitFor(listed, 30000);
    std::printf("soak_setwright: %d Finishes in %.0f s, %d failed, %d boxes; resident memory "
                "%ld kB at the start, %ld kB after 100, %ld kB after %d; open descriptors %d, "
                "%d, %d\n",
                finishes, total.elapsed() / 1000.0, failed, boxes, rss0, rss100, ResidentKb(),
                finishes, fds0, fds100, OpenFds());
    window.reset();
    return failed == 0 ? 0 : 1;
}
