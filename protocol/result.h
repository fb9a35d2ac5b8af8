// Result codes of the protocol library and their public counterparts.
//
// Every library function returns one of the RC_ codes (0 is success). Device
// operations also pass on the error status of an appliance's reply, which is
// the SNMPv1 error-status field (1 tooBig .. 6 noAccess). PublicResult folds
// both into the small set of public codes that automation clients see.
// New codes are only ever appended.
#pragma once

#include <cstdint>

enum : int32_t {
    RC_OK = 0,
    RC_BAD_ARGUMENT = 1,  // missing or too small argument; frame over 2048 bytes
    RC_BAD_DATA = 5,      // malformed or unexpected data
    RC_NO_MEMORY = 20,
    RC_SOCKET = 21,   // sent on no socket, or a read failed
    RC_TIMEOUT = 22,  // no accepted reply within the wait
};

// SNMPv1 error-status values an appliance may answer with.
enum : int32_t {
    ERR_TOO_BIG = 1,
    ERR_NO_SUCH_NAME = 2,
    ERR_BAD_VALUE = 3,
    ERR_READ_ONLY = 4,
    ERR_GEN_ERR = 5,
    ERR_NO_ACCESS = 6,
};

// The public result codes, as the library computes them. Clients spell them
// CV_ (the automation interface's public header); the component ties the two
// copies together with static_asserts.
enum : int32_t {
    PUBLIC_SUCCESS = 0,
    PUBLIC_SYNTAX_OR_SEMANTIC_ERROR = 1,
    PUBLIC_AUTHENTICATION_FAILED = 2,
    PUBLIC_COMMUNICATION_BROKEN = 3,
    PUBLIC_DATA_INCOMPLETE = 4,
    PUBLIC_RESOURCE_LACK = 5,
};

// Library code or error status -> public code: 0 -> 0; 2, 3, 4 -> 1; 6 -> 2;
// 20 -> 5; anything else -> 3.
int32_t PublicResult(int32_t code);
