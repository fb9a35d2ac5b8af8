// Discovery as cvcom shows it: every appliance that answered, with the
// wizard's verdict on it (display name and kind, or why it is skipped).
#pragma once

#include "cvcomif.h"

#include <cstdint>
#include <string>
#include <vector>

struct FoundAppliance {
    uint8_t mac[6];
    std::string macText;
    std::string product;  // whole reported texts, up to their first zero
    std::string firmware;
    std::string device;
    std::string display;  // the wizard's display name, trimmed; empty when skipped
    int32_t kind = 0;
    bool listed = false;  // the wizard lists it
    std::string skip;     // why the wizard skips or refuses it; empty when usable
};

// Turns the discovery tables (count entries of 6 and 3 x 100 bytes) into
// appliances, sorted by MAC as the wizard's list is.
std::vector<FoundAppliance> FoundFromTables(int32_t count, const uint8_t* macs,
                                            const uint8_t* products, const uint8_t* firmwares,
                                            const uint8_t* devices);

// Runs CvComGetDeviceListExt with the largest capacity. Returns its public
// result code; *found holds what was found also when it is not CV_SUCCESS
// (CV_DATA_INCOMPLETE: a full list).
[[nodiscard]] int32_t Discover(ICCvComIf* com, std::vector<FoundAppliance>* found);
