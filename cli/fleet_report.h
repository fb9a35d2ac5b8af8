// What apply reports per appliance: the outcome record, its JSON object,
// its progress line and the table row. Nothing here talks to an appliance.
#pragma once

#include "fleet.h"
#include "output.h"

#include <cstdint>
#include <string>
#include <vector>

struct FleetOutcome {
    std::string mac;
    std::string result;  // "changed", "unchanged", "dry-run", "failed", "skipped"
    int written = 0;
    std::vector<FleetChange> changes;
    std::string step;  // failed step, or why skipped
    int32_t rc = CV_SUCCESS;
    int status = 0;          // exit status of a failure
    int32_t retries = 0;     // requests sent again for this appliance
    std::string unanswered;  // a failure for want of an answer: how it was asked
};

// The text of a JSON scalar: a string as it is, anything else as JSON.
std::string FleetScalar(const Json& v);
// One appliance's object of apply's JSON ("retries" for every appliance
// served; "unanswered" for a failure for want of an answer).
Json FleetOutcomeJson(const FleetOutcome& o, bool showSecrets, bool dryRun);
// The text after "cvcom: [k/n] MAC: " on stderr as the appliance ends.
std::string FleetProgressLine(const FleetOutcome& o);
// The table on stdout: MAC, RESULT, WRITTEN, RETRIES, DETAIL.
void PrintFleetTable(const std::vector<FleetOutcome>& outcomes);
