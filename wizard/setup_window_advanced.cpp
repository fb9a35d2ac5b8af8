// Page 8, Advanced options: entering it from page 3, Apply, Back with the
// save question, and the factory reset. What is read and written, the
// snapshot rule and the messages are the page logic's
// (logic/advanced_settings.h).
#include "setup_window.h"

#include "logic/advanced_settings.h"
#include "pages/advanced_page.h"

void SetupWindow::OpenAdvancedPage()
{
    Action action(this);
    for (const AddressCheck& check : AddressChecksFor(state_, kPageLan, NavButton::AdvancedLink, 0))
        if (!CheckAddresses(check))
            return;
    AdvancedValues page = state_.pages.advanced;
    const SettingsContext ctx = Context();
    RunSettingsWork([&](ICCvComIf* com) { EnterAdvancedPage(com, ctx, &page); });
    state_.pages.advanced = std::move(page);
    ShowAdvancedControls();
    (void)DnsSettingsChanged(&state_.pages.dnsSnapshot, state_.pages.advanced);
    ShowStep(kPageAdvanced, false);
}

bool SetupWindow::WriteAdvanced()
{
    state_.bAdvanced = true;
    const SettingsContext ctx = Context();
    AdvancedWrite w;
    const WizardState s = state_;
    RunSettingsWork([&](ICCvComIf* com) { w = WriteAdvancedPage(com, s, ctx); });
    ShowMessages(w.messages);
    return w.ok;
}

void SetupWindow::AdvancedApply()
{
    Action action(this);
    if (!CollectSettingsPages())
        return;
    if (WriteAdvanced()) {
        (void)DnsSettingsChanged(&state_.pages.dnsSnapshot, state_.pages.advanced);
        // A failure has its box; a success would otherwise show nothing.
        lblProgress->setText(tr("The settings were written to the appliance."));
        lblProgress->show();
    }
}

bool SetupWindow::AdvancedBack()
{
    Action action(this);
    if (!CollectSettingsPages())
        return false;
    const DnsSnapshot before = state_.pages.dnsSnapshot;
    if (!DnsSettingsChanged(&state_.pages.dnsSnapshot, state_.pages.advanced))
        return true;
    if (MsgBox(DnsChangedQuestion()) != MsgAnswer::Yes)
        return true;
    if (WriteAdvanced())
        return true;
    // Still changed: a second Back asks again.
    state_.pages.dnsSnapshot = before;
    return false;
}

void SetupWindow::FactoryReset()
{
    Action action(this);
    if (MsgBox(FactoryResetQuestion()) != MsgAnswer::Ok)
        return;
    const SettingsContext ctx = Context();
    FactoryResetResult r;
    RunSettingsWork([&](ICCvComIf* com) { r = ::FactoryReset(com, ctx); });
    MsgBox(r.message);
    if (r.reset)
        ShowStep(kPageSelect, false);
}
