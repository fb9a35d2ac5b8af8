#include "result.h"

int32_t PublicResult(int32_t code)
{
    switch (code) {
    case RC_OK:
        return CV_SUCCESS;
    case ERR_NO_SUCH_NAME:
    case ERR_BAD_VALUE:
    case ERR_READ_ONLY:
        return CV_SYNTAX_OR_SEMANTIC_ERROR;
    case ERR_NO_ACCESS:
        return CV_AUTHENTICATION_FAILED;
    case RC_NO_MEMORY:
        return CV_RESOURCE_LACK;
    default:
        return CV_COMMUNICATION_BROKEN;
    }
}

const char* ResultName(int32_t code)
{
    switch (code) {
    case RC_OK:
        return "RC_OK";
    case RC_BAD_ARGUMENT:
        return "RC_BAD_ARGUMENT";
    case RC_BAD_DATA:
        return "RC_BAD_DATA";
    case RC_NO_MEMORY:
        return "RC_NO_MEMORY";
    case RC_SOCKET:
        return "RC_SOCKET";
    case RC_TIMEOUT:
        return "RC_TIMEOUT";
    default:
        return "RC_UNKNOWN";
    }
}

const char* PublicResultName(int32_t code)
{
    switch (code) {
    case CV_SUCCESS:
        return "success";
    case CV_SYNTAX_OR_SEMANTIC_ERROR:
        return "CV_SYNTAX_OR_SEMANTIC_ERROR";
    case CV_AUTHENTICATION_FAILED:
        return "CV_AUTHENTICATION_FAILED";
    case CV_COMMUNICATION_BROKEN:
        return "CV_COMMUNICATION_BROKEN";
    case CV_DATA_INCOMPLETE:
        return "CV_DATA_INCOMPLETE";
    case CV_RESOURCE_LACK:
        return "CV_RESOURCE_LACK";
    default:
        return "Unknown error";
    }
}
