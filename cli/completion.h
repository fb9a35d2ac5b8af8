// Bash completion for cvcom, written from the program's own command tree,
// so that it cannot drift from what the parser accepts: commands and
// subcommands, each one's options (with those of the commands above it,
// which the parser takes anywhere), and for chosen commands the words of
// their first argument (the catalogue's parameter names). Options whose
// name ends in "-file" or whose help names a FILE complete file names;
// other options that take a value offer nothing. Hidden options (no group)
// stay hidden.
#pragma once

#include <CLI/CLI.hpp>

#include <map>
#include <string>
#include <vector>

// First-argument words by command path ("get", "wan set").
using ArgumentWords = std::map<std::string, std::vector<std::string>>;

// The whole script: a function _cvcom and its `complete` line.
std::string BashCompletion(const CLI::App& app, const ArgumentWords& words);
