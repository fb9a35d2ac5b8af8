// cvcom's help layout: CLI11's, except that --help-all expands the commands
// below a command too ("wan set" with its options), so that it, and the man
// page written from it, list every option of every command.
#pragma once

#include <CLI/CLI.hpp>

class ExpandedHelp : public CLI::Formatter {
public:
    std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override
    {
        // Sub is what an expanded command asks for its own commands.
        return CLI::Formatter::make_subcommands(
            app, mode == CLI::AppFormatMode::Sub ? CLI::AppFormatMode::All : mode);
    }
};
