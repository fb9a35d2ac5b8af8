// Helpers shared by the settings pages' device work; private to the logic
// layer.
#pragma once

#include "logic/message.h"
#include "logic/parameters.h"
#include "logic/settings_pages.h"
#include "logic/settings_work.h"
#include "logic/tr.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace settings_detail {

// Says what the next call is about to do.
void Report(const SettingsContext& ctx, const std::string& text);

// Makes `call` (progress text `what`), and once more when it fails if
// `repeat`: the repeat is the same call again.
template <typename Call>
int32_t WithRepeat(const SettingsContext& ctx, const std::string& what, bool repeat, Call call)
{
    Report(ctx, what + "...");
    const int32_t rc = call();
    if (rc == 0 || !repeat)
        return rc;
    Report(ctx, Setwright::tr("%1 again...", what));
    return call();
}

// A named read (or write), made once more when it fails if `repeat`. The
// progress text names the parameter and the attempt.
int32_t ReadParm(ICCvComIf* com, const SettingsContext& ctx, std::string_view name,
                 ParmValue* value, bool repeat);
int32_t WriteParm(ICCvComIf* com, const SettingsContext& ctx, std::string_view name,
                  const ParmValue& value, bool repeat);

// The four texts of an address value.
Octets OctetsOf(int32_t value);
// The value of four box texts; false when a box is empty or not an octet.
bool OctetsToLong(const Octets& boxes, int32_t* value);

// A text field after a read: the value when rc is 0, else empty and not
// known.
void SetText(TextField* field, int32_t rc, const ParmValue& value);
// The same for an address group.
void SetAddress(AddressField* field, int32_t rc, const ParmValue& value);

// Fills a host-name/address entry from `text` (IsHostName decides the mode;
// the boxes get SplitIpText's four texts) and records it as loaded.
void FillServerField(ServerField* field, const std::string& text, bool known, bool preset,
                     bool* byName);
// Whether the entry still shows what the load put there (blanks around box
// texts aside) and holds no preset.
bool ServerFieldAsLoaded(const ServerField& field, bool byName);
// The text a store writes for the entry: as read while ServerFieldAsLoaded,
// else what the page shows (host-name text, or the
// four trimmed boxes joined with ".", "" when the first box is blank).
std::string ServerTextToWrite(const ServerField& field, bool byName);

}  // namespace settings_detail
