// What cvcom tells the shell: the public result codes of the automation
// interface with their names and a one-line hint, and cvcom's own exit
// statuses for failures that never reached an appliance.
//
// Exit status: 0 success; 1..63 the public result code itself; 64 usage
// (bad option or value, refused before anything is sent); 65 reset not
// confirmed; 69 the automation component cannot be created or no appliance
// was found; 70 a result code outside the known ones; 74 a file or terminal
// could not be read or written.
#pragma once

#include <cstdint>

inline constexpr int kExitUsage = 64;
inline constexpr int kExitNotConfirmed = 65;
inline constexpr int kExitUnavailable = 69;
inline constexpr int kExitUnknownResult = 70;
inline constexpr int kExitIo = 74;

// "CV_AUTHENTICATION_FAILED", ...; "success" for 0; "Unknown error" else.
const char* ResultName(int32_t code);
// One line for a person: what probably went wrong.
const char* ResultHint(int32_t code);
// The exit status for a public result code.
int ExitStatusFor(int32_t code);
