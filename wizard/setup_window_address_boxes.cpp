// The pages' address groups by what they hold, for the page checks; what
// typing, focus, the arrow keys and pasting do in a group, and its value,
// are the group's own (address_edit.h).
#include "setup_window.h"

#include "address_edit.h"
#include "pages/advanced_page.h"
#include "pages/ferrylink_page.h"
#include "pages/harborline_page.h"
#include "pages/lan_page.h"
#include "pages/wan2_page.h"
#include "pages/wan_page.h"

#include <QLabel>

#include <vector>

AddressEdit* SetupWindow::addressGroup(AddressGroup group) const
{
    switch (group) {
    case AddressGroup::LanAddress:
        return lanPage_->addressGroups()[0];
    case AddressGroup::LanMask:
        return lanPage_->addressGroups()[1];
    case AddressGroup::WanAddress:
        return wanPage_->addressGroups()[0];
    case AddressGroup::WanMask:
        return wanPage_->addressGroups()[1];
    case AddressGroup::WanGateway:
        return wanPage_->addressGroups()[2];
    case AddressGroup::FerrylinkServer:
        return ferrylinkPage_->addressGroup();
    case AddressGroup::HarborlineServer:
        return harborlinePage_->addressGroups()[0];
    case AddressGroup::WebProxy:
        return harborlinePage_->addressGroups()[1];
    case AddressGroup::MasterDns:
        return advancedPage_->addressGroups()[0];
    case AddressGroup::PrimaryDns:
        return advancedPage_->addressGroups()[1];
    case AddressGroup::SecondaryDns:
        return advancedPage_->addressGroups()[2];
    }
    return nullptr;
}

void SetupWindow::ResetAddressBoxes()
{
    std::vector<AddressEdit*> groups;
    const auto add = [&groups](const auto& page) {
        groups.insert(groups.end(), page.begin(), page.end());
    };
    add(lanPage_->addressGroups());
    add(wanPage_->addressGroups());
    add(wan2Page_->addressGroups());
    add(advancedPage_->addressGroups());
    groups.push_back(ferrylinkPage_->addressGroup());
    groups.push_back(harborlinePage_->addressGroups()[0]);
    for (AddressEdit* g : groups)
        g->Clear();
    // The web proxy's boxes keep their designer text; its dots grey too.
    for (int i = 0; i < 3; ++i)
        harborlinePage_->addressGroups()[1]->dot(i)->setEnabled(false);
}

bool SetupWindow::OwnEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }
