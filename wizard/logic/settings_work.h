// Device work of the settings pages: what it needs besides the automation
// object, and how it reports.
//
// Every function of the settings headers that takes an ICCvComIf* runs on
// the device thread (the object's apartment) and shows nothing: it returns
// the messages the window must show, in order, and the pages' new data,
// which the window applies on its own thread. It works on a copy of the
// window's state (WizardState, with the pages as the user left them) made
// before the work starts; the window blocks user input meanwhile.
//
// A slow or dead appliance: before each call the work says which read or
// write it is about to make through `progress` (on the device thread; the
// window forwards the text to its busy display). Every call can take the
// library's full 5 s wait, and a page's reads with their repeats add up to
// minutes; the text shows where the work is instead of a frozen page.
//
// Result codes are the public codes (CV_SUCCESS .. CV_RESOURCE_LACK of
// cvcomif.h); cvclient's ResultName names them in messages. The wizard
// names only failures, so the name of 0 ("success") never reaches a
// message.
#pragma once

#include "logic/start_options.h"

#include <cstdint>
#include <functional>
#include <string>

// Called with a text such as "Reading WAN2APN..." before each call.
using Progress = std::function<void(const std::string& text)>;

struct SettingsContext {
    StartOptions
        options;        // presets (/FLSERVER=, /HLSERVER=, /HLTOKEN=), /DONTREBOOT, master password
    Progress progress;  // may be empty
};

// The outcome of one store (one group of settings).
struct StoreResult {
    int32_t rc = 0;          // 0: written, or nothing to write
    std::string failedItem;  // the parameter that failed ("" for the fixed operations)
    int writes = 0;          // writes the appliance took

    bool operator==(const StoreResult&) const = default;
};
