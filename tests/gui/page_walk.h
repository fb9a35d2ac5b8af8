// Every page of every product kind, as a technician reaches it: the window
// on one scripted appliance of the kind (appliance_rig.h), Next after Next
// from the appliance list to the page after Finish; then again up to the
// LAN page, its "Advanced Options" link, and that page's password link.
//
// The walk touches the window only through its objectNames: the visible
// `picStep_N` is the page shown, `cmdNav_3` is Next, `lblAdvanced` and
// `Label16` are links. OpenWindow below is the one place that knows how the
// window is made.
#pragma once

#include "appliance_rig.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace page_walk {

// The window, loaded and shown, on one appliance of `kind` whose list line
// is as long as ordinary ones get (a firmware with its build number); with
// macPassword its password is its MAC text, which page 8 warns about in
// its longest status line.
struct OpenWindow {
    std::unique_ptr<Rig> rig;
    QWidget* window;
    explicit OpenWindow(int kind, bool macPassword = false)
        : rig(std::make_unique<Rig>(kind, StartOptions{},
                                    [macPassword](GuiAppliance& a) {
                                        a.firmware = "7.4.2 build 881";
                                        if (macPassword)
                                            a.password = "02:43:56:00:00:01";
                                    })),
          window(rig->w.get())
    {
    }
};

// What the event loop still owes the window (layout requests, resizes,
// the device thread's results) is done before a page is looked at.
inline void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The number of the page shown: its `picStep_N` is the only one visible;
// -1 when none or more than one is.
inline int ShownPage(QWidget* window, QWidget** shown = nullptr)
{
    static const QRegularExpression name(QStringLiteral("^picStep_(\\d+)$"));
    int page = -1;
    for (QWidget* w : window->findChildren<QWidget*>(name)) {
        if (!w->isVisible())
            continue;
        if (page != -1)
            return -1;
        page = name.match(w->objectName()).captured(1).toInt();
        if (shown)
            *shown = w;
    }
    return page;
}

inline bool Click(QWidget* window, const char* objectName)
{
    if (auto* button = window->findChild<QAbstractButton*>(QLatin1String(objectName))) {
        if (!button->isVisible() || !button->isEnabled())
            return false;
        button->click();
    } else if (auto* link = window->findChild<QLabel*>(QLatin1String(objectName))) {
        if (!link->isVisible())
            return false;
        // A rich-text anchor answers on its text only, wherever that sits
        // in the label: it is activated as a click on it would.
        static const QRegularExpression anchor(QStringLiteral("<a\\s[^>]*href=\"([^\"]*)\""));
        if (const QRegularExpressionMatch m = anchor.match(link->text()); m.hasMatch())
            emit link->linkActivated(m.captured(1));
        else
            QTest::mouseClick(link, Qt::LeftButton);
    } else {
        return false;
    }
    Settle();
    return true;
}

struct Visit {
    int kind;
    int walk;  // which window of the kind: 0 Next after Next, 1 the advanced page
    int page;
    QWidget* window;
    QWidget* pageWidget;
};

// Calls `visit` on every page shown on the way; returns, per kind, the
// pages in the order they were visited (for the caller to check that the
// walk went where it should).
inline std::vector<std::vector<int>> WalkEveryPage(const std::function<void(const Visit&)>& visit)
{
    std::vector<std::vector<int>> walked;
    for (int kind : {0, 2, 4, 5}) {
        std::vector<int> pages;
        int walk = 0;
        const auto look = [&](QWidget* window) {
            QWidget* pageWidget = nullptr;
            const int page = ShownPage(window, &pageWidget);
            pages.push_back(page);
            if (page >= 0)
                visit({kind, walk, page, window, pageWidget});
            return page;
        };
        {
            OpenWindow o(kind);
            Settle();
            int page = look(o.window);
            for (int guard = 0; guard < 12 && page != 9 && page >= 0; ++guard) {
                if (!Click(o.window, "cmdNav_3") || ShownPage(o.window) == page)
                    break;
                page = look(o.window);
            }
        }
        walk = 1;
        {
            // The advanced page hangs off the LAN page, the one after the
            // list (kind 5 goes to its WAN page instead).
            OpenWindow o(kind, true);
            Settle();
            if (Click(o.window, "cmdNav_3") && ShownPage(o.window) == 3 &&
                Click(o.window, "lblAdvanced")) {
                look(o.window);
                if (Click(o.window, "Label16"))
                    look(o.window);
            }
        }
        walked.push_back(pages);
    }
    return walked;
}

}  // namespace page_walk
