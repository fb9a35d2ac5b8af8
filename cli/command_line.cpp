/*
 * Attaches help footers to commands and binds each set option to a Field's text; MarkGiven, called
 * after parsing, records which options appeared.
 */
#include "command_line.h"

void NameGlobalOptions(CLI::App* command, const std::string& options)
{
    command->footer("Global options it uses (before the command): " + options);
    for (CLI::App* sub : command->get_subcommands({}))
        sub->footer(command->get_footer());
}

void FieldOptions::Add(const std::string& name, Field* f, const std::string& help)
{
    options_.emplace_back(app_->add_option(name, f->text, help), f);
}

void FieldOptions::MarkGiven() const
{
    // given is set from the option's count, so it reflects only the latest parse.
    for (const auto& [option, field] : options_)
        field->given = option->count() > 0;
}
