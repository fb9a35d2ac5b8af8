// Where passwords come from: never the command line, where other local
// users can read them (ps, /proc). A file named by an option or an
// environment variable (cvclient/credentials.h), or the terminal with echo
// turned off (here: cvcom asks, the wizard has its own pages).
#pragma once

#include "cvclient/credentials.h"

#include <string>

// True when there is a terminal to ask on.
bool HaveTerminal();

// Asks on the terminal without echo. 0, or kExitIo with a message.
[[nodiscard]] int PromptSecret(const std::string& prompt, std::string* secret, std::string* error);

// Asks a yes/no question on the terminal; true only for "y" or "yes".
bool ConfirmOnTerminal(const std::string& question);
