// What cvcom tells the shell: its exit statuses. Result names and hints
// come from cvclient/results.h, the one place for them.
//
// Exit status: 0 success; 1..63 the public result code itself (CV_ codes);
// 64 usage (bad option or value, refused before anything is sent); 65 reset
// not confirmed; 69 the automation component cannot be created or no
// appliance was found; 70 a result code outside the known ones; 74 a file
// or terminal could not be read or written. Statuses from 64 are those of
// <sysexits.h>, which cvregsvr, cvappliance and setwright answer too.
#pragma once

#include "cvclient/results.h"

#include <cstdint>

inline constexpr int kExitUsage = 64;          // EX_USAGE
inline constexpr int kExitNotConfirmed = 65;   // EX_DATAERR
inline constexpr int kExitUnavailable = 69;    // EX_UNAVAILABLE
inline constexpr int kExitUnknownResult = 70;  // EX_SOFTWARE
inline constexpr int kExitIo = 74;             // EX_IOERR

// The exit status for a public result code.
[[nodiscard]] int ExitStatusFor(int32_t code);
