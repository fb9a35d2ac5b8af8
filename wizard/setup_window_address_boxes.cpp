// The address groups as the window files them; what typing, focus, the
// arrow keys and pasting do in a group is the group's own (address_edit.h).
#include "setup_window.h"

#include "address_edit.h"

#include <QLineEdit>

void SetupWindow::AddAddressGroup(AddressEdit* group)
{
    groups_[group->first()] = group;
    for (int i = 0; i < 4; ++i)
        txt_ip.add(group->first() + i, group->box(i));
}

AddressEdit* SetupWindow::group(int first) const
{
    const auto it = groups_.find(first);
    return it == groups_.end() ? nullptr : it->second;
}

bool SetupWindow::OwnEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }
