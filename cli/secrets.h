// Where passwords come from: never the command line, where other local
// users can read them (ps, /proc). A file named by an option, an
// environment variable, or the terminal with echo turned off.
#pragma once

#include <string>

// First line of the file, without its line end. 0, or kExitIo with a
// message in *error.
int ReadSecretFile(const std::string& path, std::string* secret, std::string* error);

// The value of the variable; false when it is not set.
bool ReadSecretEnv(const char* name, std::string* secret);

// True when there is a terminal to ask on.
bool HaveTerminal();

// Asks on the terminal without echo. 0, or kExitIo with a message.
int PromptSecret(const std::string& prompt, std::string* secret, std::string* error);

// Asks a yes/no question on the terminal; true only for "y" or "yes".
bool ConfirmOnTerminal(const std::string& question);
