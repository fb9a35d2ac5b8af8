// The user's terminal: the controlling tty on Linux, the console on
// Windows. Questions go to it and answers come from it even when standard
// input and output are redirected, as a password prompt expects.
#pragma once

#include <string>
#include <vector>

// True when there is a terminal to ask on.
bool TermAvailable();

enum class TermAnswer { Answered, NoTerminal, NoInput };
// Writes `prompt` (UTF-8) and reads one line (UTF-8, without its line
// end). With `echo` false the typed characters are not shown; the line end
// still is.
TermAnswer TermAsk(const std::string& prompt, bool echo, std::string* line);

// Makes what the program writes to the console read as UTF-8 (Windows
// sets the console's output code page; a Linux terminal already is).
void TermUseUtf8();

// Writes `text` to the program's standard output; a windowed program on
// Windows, which has none unless it was redirected, writes to the console
// of the program that started it. False when there is neither.
bool TermWrite(const std::string& text);

// The program's arguments as UTF-8: argv as given on Linux; on Windows the
// command line's own UTF-16 text, not argv's ANSI code page.
std::vector<std::string> TermArguments(int argc, char** argv);
