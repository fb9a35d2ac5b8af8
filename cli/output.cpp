// Output; see output.h.
#include "output.h"

#include "results.h"

#include <cstdio>

namespace {

// Strings print without quotes and null as "-"; any other value prints as its JSON text, e.g. true
// as "true" and 3 as "3".
std::string Scalar(const Json& v)
{
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_null())
        return "-";
    return v.dump();
}

// Walks the keys of an object, two spaces per level; array elements that are objects print one
// level deeper with a blank line after each, other elements as scalars two spaces in.
void PrintText(const Json& v, int indent)
{
    const std::string pad(size_t(indent) * 2, ' ');
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it->is_object()) {
            std::printf("%s%s:\n", pad.c_str(), it.key().c_str());
            PrintText(*it, indent + 1);
        } else if (it->is_array()) {
            std::printf("%s%s:\n", pad.c_str(), it.key().c_str());
            for (const Json& e : *it) {
                if (e.is_object()) {
                    PrintText(e, indent + 1);
                    std::printf("\n");
                } else {
                    std::printf("%s  %s\n", pad.c_str(), Scalar(e).c_str());
                }
            }
        } else {
            std::printf("%s%s: %s\n", pad.c_str(), it.key().c_str(), Scalar(*it).c_str());
        }
    }
}

}  // namespace

void PrintResult(const Output& out, const Json& result)
{
    if (out.json) {
        // Appliance texts are Latin-1 bytes: never let them break the JSON.
        std::printf("%s\n", result.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
    } else {
        PrintText(result, 0);
    }
    // Flushed so the result is out before anything else is written or the process exits.
    std::fflush(stdout);
}

int ReportResult(const Output& out, int32_t code, const std::string& what)
{
    std::fprintf(stderr, "cvcom: %s: %s: %s\n", what.c_str(), ResultName(code), ResultHint(code));
    // The stderr line is written in every case; stdout gets the object only with --json.
    if (out.json) {
        Json j;
        j["ok"] = false;
        j["step"] = what;
        j["result"] = code;
        j["name"] = ResultName(code);
        j["hint"] = ResultHint(code);
        PrintResult(out, j);
    }
    return ExitStatusFor(code);
}

int ReportError(const Output& out, int status, const std::string& message)
{
    std::fprintf(stderr, "cvcom: %s\n", message.c_str());
    if (out.json) {
        Json j;
        j["ok"] = false;
        j["exit"] = status;
        j["error"] = message;
        PrintResult(out, j);
    }
    return status;
}
