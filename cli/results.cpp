// Result names and hints; see results.h.
#include "results.h"

namespace {

struct ResultText {
    const char* name;
    const char* hint;
};

const ResultText kResults[] = {
    {"success", "done"},
    {"CV_SYNTAX_OR_SEMANTIC_ERROR",
     "the appliance refused the request: unknown parameter, wrong type or value not accepted"},
    {"CV_AUTHENTICATION_FAILED", "wrong password"},
    {"CV_COMMUNICATION_BROKEN",
     "no valid answer from the appliance: check the MAC address and the network"},
    {"CV_DATA_INCOMPLETE", "more appliances answered than the list holds"},
    {"CV_RESOURCE_LACK", "the library ran out of memory"},
};

}  // namespace

const char* ResultName(int32_t code)
{
    if (code >= 0 && code < int32_t(sizeof kResults / sizeof kResults[0]))
        return kResults[code].name;
    return "Unknown error";
}

const char* ResultHint(int32_t code)
{
    if (code >= 0 && code < int32_t(sizeof kResults / sizeof kResults[0]))
        return kResults[code].hint;
    return "the library returned a result code that cvcom does not know";
}

int ExitStatusFor(int32_t code)
{
    if (code >= 0 && code < kExitUsage)
        return code;
    return kExitUnknownResult;
}
