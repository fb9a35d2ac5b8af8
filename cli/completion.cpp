// Bash completion; see completion.h.
//
// The script reads the line up to the cursor from COMP_LINE and splits it
// at blanks itself: bash's own words break at ':' and '=', which MAC texts
// and SUBJECT:ITEM contain.
#include "completion.h"

#include <algorithm>
#include <set>

namespace {

// One case arm of the generated script: path is the subcommand names joined with '/' from the root
// ("" for the root), and words are what that arm offers, in this order: subcommand names, then
// first-argument words, then option names.
struct Command {
    std::string path;  // "" for cvcom itself, else "/wan/set"
    std::vector<std::string> words;
};

// A flag allows at most zero items, so only options that take at least one item count as taking a
// value.
bool TakesValue(const CLI::Option* o) { return o->get_items_expected_max() > 0; }

// The name must be longer than the suffix, so a bare "-file" does not count while "key-file" does.
// The help check is case-sensitive and matches "FILE" anywhere in the description.
bool TakesFile(const CLI::Option* o)
{
    for (const std::string& name : o->get_lnames())
        if (name.size() > 5 && name.compare(name.size() - 5, 5, "-file") == 0)
            return true;
    return o->get_description().find("FILE") != std::string::npos;
}

// Short names come first with one dash, then long names with two, so "-o,--out" gives {"-o",
// "--out"}.
std::vector<std::string> Names(const CLI::Option* o)
{
    std::vector<std::string> names;
    for (const std::string& s : o->get_snames())
        names.push_back("-" + s);
    for (const std::string& l : o->get_lnames())
        names.push_back("--" + l);
    return names;
}

// A command's options, those of its option groups (nameless subcommands)
// included.
std::vector<const CLI::Option*> Options(const CLI::App& app)
{
    // Recursing into nameless subcommands flattens option groups nested at any depth. Named
    // subcommands are left out here and become commands of their own.
    std::vector<const CLI::Option*> options = app.get_options();
    for (const CLI::App* sub : app.get_subcommands({}))
        if (sub->get_name().empty())
            for (const CLI::Option* o : Options(*sub))
                options.push_back(o);
    return options;
}

// Only named subcommands become command paths, so option groups never show up as words or paths.
std::vector<const CLI::App*> Subcommands(const CLI::App& app)
{
    return app.get_subcommands([](const CLI::App* sub) { return !sub->get_name().empty(); });
}

// Walks the tree; `inherited` are the options of the commands above.
void Collect(const CLI::App& app, const std::string& path, const std::string& key,
             std::vector<std::string> inherited, const ArgumentWords& arguments,
             std::vector<Command>* commands, std::set<std::string>* fileOptions,
             std::set<std::string>* valueOptions)
{
    for (const CLI::Option* o : Options(app)) {
        // Hidden options (empty group) and positionals offer nothing to type.
        if (o->get_group().empty() || o->get_positional())
            continue;
        // inherited is a by-value copy, so names added here reach this command and those below it
        // but never its siblings. The find keeps a name that appears again from being listed
        // twice.
        for (const std::string& name : Names(o)) {
            // A command repeats the help options of the one above.
            if (std::find(inherited.begin(), inherited.end(), name) == inherited.end())
                inherited.push_back(name);
            // The two sets hold names for the whole script. A name that takes a value in several
            // commands can land in both sets, and BashCompletion then keeps it only as a file
            // option.
            if (TakesValue(o))
                (TakesFile(o) ? fileOptions : valueOptions)->insert(name);
        }
    }
    Command c{path, {}};
    for (const CLI::App* sub : Subcommands(app))
        c.words.push_back(sub->get_name());
    // The key joins names with spaces while path joins them with '/': "wan set" against
    // "/wan/set".
    if (auto it = arguments.find(key); it != arguments.end())
        c.words.insert(c.words.end(), it->second.begin(), it->second.end());
    c.words.insert(c.words.end(), inherited.begin(), inherited.end());
    commands->push_back(c);
    // The recursion runs after this command is pushed, so commands come out in pre-order with the
    // root first.
    for (const CLI::App* sub : Subcommands(app))
        Collect(*sub, path + "/" + sub->get_name(),
                key.empty() ? sub->get_name() : key + " " + sub->get_name(), inherited, arguments,
                commands, fileOptions, valueOptions);
}

std::string Join(const std::vector<std::string>& words, const char* between)
{
    std::string s;
    for (const std::string& w : words)
        s += (s.empty() ? "" : between) + w;
    return s;
}

std::string Join(const std::set<std::string>& words, const char* between)
{
    // A set joins in sorted order.
    return Join(std::vector<std::string>(words.begin(), words.end()), between);
}

}  // namespace

std::string BashCompletion(const CLI::App& app, const ArgumentWords& words)
{
    std::vector<Command> commands;
    std::set<std::string> fileOptions, valueOptions;
    Collect(app, "", "", {}, words, &commands, &fileOptions, &valueOptions);
    // A name found as a file option completes file names everywhere, even where another command
    // gives it a plain value.
    for (const std::string& f : fileOptions)
        valueOptions.erase(f);

    // The root is left out of the paths. Its arm is matched by an empty $path, and descending into
    // "/wan" matches "$path/$word" with an empty $path.
    std::vector<std::string> paths;
    for (const Command& c : commands)
        if (!c.path.empty())
            paths.push_back(c.path);
    // Every option whose next word is its value, so the scan below can step over that value.
    std::set<std::string> allValueOptions = valueOptions;
    allValueOptions.insert(fileOptions.begin(), fileOptions.end());

    const std::string name = app.get_name();
    std::string s;
    s += "# bash completion for " + name + "; written by `" + name +
        " --bash-completion` from the program's own commands.\n";
    s += "_" + name + "()\n{\n";
    s += "    local line=${COMP_LINE:0:COMP_POINT} cur= path= prev= word i args=0\n";
    s += "    local -a words\n";
    s += "    read -ra words <<<\"$line\"\n";
    // When the line does not end in a blank, its last word is the one being completed. For "cvcom
    // wan se", cur is "se" and words is (cvcom wan).
    s += "    if [[ $line != *[[:space:]] && ${#words[@]} -gt 0 ]]; then\n";
    s += "        cur=${words[-1]}\n";
    s += "        unset 'words[-1]'\n";
    s += "    fi\n";
    // The scan starts at 1 to skip the program name.
    s += "    for ((i = 1; i < ${#words[@]}; i++)); do\n";
    s += "        word=${words[i]}\n";
    s += "        prev=$word\n";
    s += "        case $word in\n";
    if (!allValueOptions.empty()) {
        s += "        " + Join(allValueOptions, "|") + ")\n";
        // When the option's value is already typed, it is skipped and prev is cleared. When the
        // option is the last whole word, prev keeps its name, so the case on $prev completes its
        // value.
        s += "            ((i + 1 < ${#words[@]})) && prev= && ((i++))\n";
        s += "            continue ;;\n";
    }
    s += "        -*) continue ;;\n";
    s += "        esac\n";
    // A word that extends the current path to a known command descends and resets the argument
    // count. Any other word counts as an argument.
    s += "        case $path/$word in\n";
    s += "        " + Join(paths, "|") + ")\n";
    s += "            path=$path/$word\n";
    s += "            args=0 ;;\n";
    s += "        *) ((args++)) ;;\n";
    s += "        esac\n";
    s += "    done\n";
    s += "    case $prev in\n";
    if (!fileOptions.empty()) {
        s += "    " + Join(fileOptions, "|") + ")\n";
        s += "        COMPREPLY=($(compgen -f -- \"$cur\"))\n";
        s += "        return ;;\n";
    }
    if (!valueOptions.empty()) {
        s += "    " + Join(valueOptions, "|") + ")\n";
        s += "        COMPREPLY=()\n";
        s += "        return ;;\n";
    }
    s += "    esac\n";
    s += "    local offer\n";
    s += "    case $path in\n";
    for (const Command& c : commands) {
        // Past the first argument only the options are left to offer.
        std::vector<std::string> options;
        for (const std::string& w : c.words)
            if (!w.empty() && w[0] == '-')
                options.push_back(w);
        s += "    \"" + c.path + "\")\n";
        // A command with subcommands or argument words offers everything before its first argument
        // and only options after it. For words {"a", "b", "--help"}, args 1 offers only "--help".
        if (options.size() != c.words.size())
            s += "        if ((args > 0)); then offer='" + Join(options, " ") + "'; else\n" +
                "        offer='" + Join(c.words, " ") + "'; fi ;;\n";
        else
            s += "        offer='" + Join(c.words, " ") + "' ;;\n";
    }
    s += "    esac\n";
    // compgen -W keeps the offered words that start with cur.
    s += "    COMPREPLY=($(compgen -W \"$offer\" -- \"$cur\"))\n";
    s += "}\n";
    s += "complete -F _" + name + " " + name + "\n";
    return s;
}
