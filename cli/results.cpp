// Exit statuses; see results.h.
#include "results.h"

int ExitStatusFor(int32_t code)
{
    if (code >= CV_SUCCESS && code < kExitUsage)
        return code;
    return kExitUnknownResult;
}
