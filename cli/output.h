// Printing results: one JSON object per command with --json (for scripts),
// else plain lines for a person. Failures go to stderr as one line, name and
// hint; with --json a JSON object with the same facts also goes to stdout.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

using Json = nlohmann::ordered_json;

struct Output {
    bool json = false;
};

// Prints the result: JSON as one line, or "key: value" lines (nested
// objects indented, arrays one element a line).
void PrintResult(const Output& out, const Json& result);

// Reports a public result code other than 0 and returns its exit status.
// `what` says which step failed ("login", "read WAN settings").
[[nodiscard]] int ReportResult(const Output& out, int32_t code, const std::string& what);
// Reports a failure of cvcom itself with the given exit status.
[[nodiscard]] int ReportError(const Output& out, int status, const std::string& message);
