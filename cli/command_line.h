// How a command joins cvcom's command line. Each command file declares its
// commands, their options and the global options their help names beside
// the code that runs them (Add*Commands in commands.h); main only collects
// them, parses, and runs the one chosen.
#pragma once

#include "commands.h"

#include <CLI/CLI.hpp>

#include <string>
#include <utility>
#include <vector>

// The global options every command that reaches an appliance uses.
inline const std::string kReachOptions = "--mac, --user, --password-file, --default-login, "
                                         "--master-password-file, --json, --trace";

// Ends the help of `command`, and of the commands below it (added before
// this call), with the global options it uses.
void NameGlobalOptions(CLI::App* command, const std::string& options);

// The value options of a "set" command, each bound to the field it fills.
class FieldOptions {
public:
    explicit FieldOptions(CLI::App* app) : app_(app) { }
    void Add(const std::string& name, Field* f, const std::string& help);
    // Once parsed: marks each field whose option was given.
    void MarkGiven() const;

private:
    CLI::App* app_;
    std::vector<std::pair<const CLI::Option*, Field*>> options_;
};
