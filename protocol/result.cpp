/*
 * Folds library codes and appliance error statuses into the few public codes clients see; any
 * unlisted value means broken communication.
 */
#include "result.h"

int32_t PublicResult(int32_t code)
{
    switch (code) {
    case RC_OK:
        return PUBLIC_SUCCESS;
    // An appliance refusing an item (unknown, bad value, read-only) counts as the caller's syntax
    // or semantic error.
    case ERR_NO_SUCH_NAME:
    case ERR_BAD_VALUE:
    case ERR_READ_ONLY:
        return PUBLIC_SYNTAX_OR_SEMANTIC_ERROR;
    case ERR_NO_ACCESS:
        return PUBLIC_AUTHENTICATION_FAILED;
    case RC_NO_MEMORY:
        return PUBLIC_RESOURCE_LACK;
    // Timeouts, socket and data faults, bad arguments, tooBig and genErr all land here.
    default:
        return PUBLIC_COMMUNICATION_BROKEN;
    }
}
