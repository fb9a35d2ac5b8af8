// Export and apply against one selected appliance: read settings into a
// document's values, compare them with a document, write what differs.
// The caller selects the appliance and logs in; nothing here prints.
#pragma once

#include "cvcomif.h"
#include "settings_doc.h"

#include <cstdint>
#include <string>
#include <vector>

// Reads the settings `wanted` marks (one flag per DocSettings() entry); a
// group is read whole when any of its fields is wanted. With skipUnknown
// (export) a group or parameter the appliance refuses
// (CV_SYNTAX_OR_SEMANTIC_ERROR, after the one retry of named parameters)
// is left out; otherwise (apply) that ends the read like any failure.
// Returns the public result code; *step names the failed read.
[[nodiscard]] int32_t FleetRead(ICCvComIf* com, const std::vector<bool>& wanted, bool skipUnknown,
                                DocValues* current, std::string* step);

struct FleetChange {
    size_t index;  // into DocSettings()
    DocValue from, to;
};

// What differs between the appliance's values and the document's, in
// DocSettings() order; settings the document leaves out never differ.
std::vector<FleetChange> FleetDiff(const DocValues& current, const DocValues& target);

// Writes the changes in order: a group once, whole, with its other fields
// as read (the appliance takes a group in one request); a parameter alone.
// Stops at the first failure. *written counts the settings written before
// it; *step names the failed write.
[[nodiscard]] int32_t FleetWrite(ICCvComIf* com, const DocValues& current,
                                 const std::vector<FleetChange>& changes, int* written,
                                 std::string* step);
