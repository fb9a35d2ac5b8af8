// The settings pages' controls: the reading once per login, putting the
// page data (logic/settings_pages.h) into the controls, collecting what the
// user typed or picked back into it (the page classes show and collect
// their own fields, address groups included), the mode lists and the
// host-name/address toggles.
//
// The page logic's device work (a whole read, store sequence, Apply or
// reset) runs as one job on the device thread with the automation object
// itself, while the window waits without user input: the window keeps
// painting, the progress line says which call is under way, and a sequence
// of calls costs one hand-over between the threads, not one per call.
//
// Every field shows whether its read succeeded: usable fields are enabled
// and white, fields that were not read are disabled and silver (and never
// written, which the page logic decides).
#include "setup_window.h"

#include "address_edit.h"
#include "logic/advanced_settings.h"
#include "logic/network_pages.h"
#include "logic/prepare.h"
#include "pages/advanced_page.h"
#include "pages/ferrylink_page.h"
#include "pages/harborline_page.h"
#include "pages/lan_page.h"
#include "pages/page_fields.h"
#include "pages/wan2_page.h"
#include "pages/wan_page.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

// ------------------------------------------------------------------ helpers

SettingsContext SetupWindow::Context()
{
    SettingsContext ctx;
    ctx.options = options_;
    // Called on the device thread: the window's timer picks the text up.
    ctx.progress = [this](const std::string& text) {
        std::lock_guard<std::mutex> lock(progressMutex_);
        progressText_ = text;
    };
    return ctx;
}

void SetupWindow::RunSettingsWork(const std::function<void(ICCvComIf*)>& work)
{
    {
        std::lock_guard<std::mutex> lock(progressMutex_);
        progressText_.clear();
    }
    progressShownText_.clear();
    settingsWorkRunning_ = true;
    settingsProgressTimer_->start();
    // Without an object the proxy answers every call with
    // CV_COMMUNICATION_BROKEN and sends nothing.
    device_.Run([&] { work(device_.HasObject() ? device_.object() : objCvCom()); });
    settingsProgressTimer_->stop();
    settingsWorkRunning_ = false;
    lblProgress->clear();
    lblProgress->hide();
}

void SetupWindow::ShowSettingsProgress()
{
    if (!settingsWorkRunning_)
        return;
    std::string text;
    {
        std::lock_guard<std::mutex> lock(progressMutex_);
        text = progressText_;
    }
    const QString shown = DisplayLine(L1(text));
    if (text.empty() || shown == progressShownText_)
        return;
    progressShownText_ = shown;
    lblProgress->setText(shown);
    lblProgress->show();
    emit progressShown(shown);
}

void SetupWindow::ShowMessages(const std::vector<WizMessage>& messages)
{
    for (const WizMessage& m : messages)
        MsgBox(m);
}

// ------------------------------------------------------------------ reading

int32_t SetupWindow::PrepareConfigPages()
{
    Action action(this);
    PreparedPages prepared;
    const SettingsContext ctx = Context();
    const WizardState s = state_;  // the work reads its own copy
    RunSettingsWork([&](ICCvComIf* com) { prepared = ::PrepareConfigPages(com, s, ctx); });
    ShowMessages(prepared.messages);
    const bool back = prepared.backToPage1;
    ApplyPreparedPages(state_, std::move(prepared));
    if (back) {
        ShowStep(kPageSelect, false);
        return CV_COMMUNICATION_BROKEN;
    }
    ShowSettingsPages();
    return 0;
}

// ------------------------------------------------------------------ showing

void SetupWindow::ShowSettingsPages()
{
    const SettingsPages& p = state_.pages;

    // Page 3.
    lanPage_->Show(p.lan);

    // Page 4.
    wanPage_->Show(p.wan);
    ShowWanControls();

    // Page 11.
    if (state_.productKind == ProductKind::Vel7k ||
        state_.productKind == ProductKind::Fieldbeacon) {
        wan2Page_->Show(p.wan2);
        ShowWan2Controls();
    }

    // Page 5.
    ferrylinkPage_->Show(p.fl);
    ShowAddressEntry(AddressEntry::Ferrylink, ShowFlAddressAs(state_, state_.FlByName));
    ShowFerrylinkControls();

    // Page 6.
    harborlinePage_->Show(p.hl);
    ShowAddressEntry(AddressEntry::WebProxy, ShowProxyAddressAs(state_, state_.ProxyByName));
    ShowAddressEntry(AddressEntry::Harborline, ShowHlAddressAs(state_, state_.HlByName));
    ShowHarborlineControls();

    // Page 8 (its DHCP list comes with the Ferrylink decision).
    ShowAdvancedControls();
    pagesRead_ = true;
}

void SetupWindow::ShowWanControls() { wanPage_->ShowUsable(WanPageControls(state_.pages.wan)); }

void SetupWindow::ShowWan2Controls()
{
    wan2Page_->ShowUsable(Wan2PageControls(state_.pages.wan2, state_.productKind));
}

void SetupWindow::ShowFerrylinkControls() { ferrylinkPage_->ShowUsable(FlFrameControls(state_)); }

void SetupWindow::ShowHarborlineControls() { harborlinePage_->ShowUsable(HlFrameControls(state_)); }

void SetupWindow::ShowAdvancedControls() { advancedPage_->Show(state_.pages.advanced); }

void SetupWindow::ShowAddressEntry(AddressEntry which, const AddressEntryView& view)
{
    if (which == AddressEntry::Ferrylink)
        ferrylinkPage_->ShowEntry(view);
    else
        harborlinePage_->ShowEntry(which, view);
}

// ------------------------------------------------------------------ clicks

void SetupWindow::ModeChosen(int index)
{
    // Before the pages are read the lists only hold their load-time entries.
    if (!pagesRead_)
        return;
    if (index == 0) {
        state_.pages.wan.mode.index = wanPage_->modeIndex();
        ShowWanControls();
    } else if (index == 2) {
        state_.pages.wan2.mode.index = wan2Page_->modeIndex();
        ShowWan2Controls();
    }
}

void SetupWindow::SwitchAddressEntry(AddressEntry which)
{
    const AddressEntryView view = ToggleAddressEntry(state_, which);
    ShowAddressEntry(which, view);
    if (which == AddressEntry::Ferrylink)
        ferrylinkPage_->FocusEntry(view.byName);
    else
        harborlinePage_->FocusEntry(which, view.byName);
}

// ------------------------------------------------------------------ collecting

bool SetupWindow::CollectSettingsPages()
{
    SettingsPages& p = state_.pages;
    bool ok = true;
    // A text that is not Latin-1 is refused with its message; the field
    // keeps what it had.
    // One refusal at a time: after it the other texts are left as they were.
    const TextCheck take = [&](const QString& typed, std::string_view what, std::string* into) {
        if (!ok)
            return true;
        if (auto m = TextFromUtf8(typed.toStdString(), what, into)) {
            MsgBox(*m);
            ok = false;
            return false;
        }
        return true;
    };
    lanPage_->Collect(p.lan, take);
    wanPage_->Collect(p.wan, take);

    if (state_.productKind == ProductKind::Vel7k ||
        state_.productKind == ProductKind::Fieldbeacon) {
        wan2Page_->Collect(p.wan2, take);
    }

    ferrylinkPage_->Collect(p.fl, take);
    harborlinePage_->Collect(p.hl, take);
    advancedPage_->Collect(p.advanced, take);
    return ok;
}
