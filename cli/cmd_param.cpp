// get and set: one parameter, by catalogue name or by SUBJECT:ITEM.
//
// By name, the catalogue gives ids, kind and type codes, and a refused call
// (CV_SYNTAX_OR_SEMANTIC_ERROR) is made once more, as the wizard does. Raw access names the
// type itself; a raw get without a type reads the value as text first and,
// when the appliance's value is not text, as a number of any type.
#include "commands.h"

#include "command_line.h"

#include "address_text.h"
#include "cvclient/results.h"
#include "results.h"
#include "settings/device_settings.h"
#include "values.h"

#include <cstdio>
#include <iostream>

namespace {

// Filled by Resolve and, for raw ids given a type, by ParseRawType. A raw id without a type keeps
// haveType false and FORM_NUMBER.
struct Target {
    std::string label;  // the name, or the SUBJECT:ITEM text
    uint16_t subject = 0, item = 0;
    const NamedParam* named = nullptr;
    bool haveType = false;
    uint8_t type = 0;  // raw: the given type; named: the direction's type
    ParamForm form = FORM_NUMBER;
};

// Only OCTET STRING counts as text; every other code is read or written as a number.
bool IsStringType(uint8_t t) { return t == TYPE_OCTET_STRING; }

// Any type without its own case, such as integer or counter, is edited as a plain number.
ParamForm FormOfType(uint8_t t)
{
    switch (t) {
    case TYPE_OCTET_STRING:
        return FORM_TEXT;
    case TYPE_IPADDRESS:
        return FORM_ADDRESS;
    case TYPE_BOOLEAN:
        return FORM_FLAG;
    default:
        return FORM_NUMBER;
    }
}

// Resolves the first argument. Reports and returns an exit status on error.
[[nodiscard]] int Resolve(const Output& out, const std::string& what, bool write, Target* t)
{
    // A colon makes the text a raw id such as 0x8300:0x8350; otherwise it must be a catalogue
    // name.
    t->label = what;
    if (what.find(':') != std::string::npos) {
        if (!ParseParamId(what, &t->subject, &t->item))
            return ReportError(out, kExitUsage,
                               what + ": not SUBJECT:ITEM with ids like 0x8300:0x8350");
        return 0;
    }
    t->named = ParamFind(what);
    if (!t->named)
        return ReportError(out, kExitUsage,
                           "unknown parameter name " + what + " (cvcom params lists them)");
    // A write to a read-only parameter is refused before any connection.
    if (write && !t->named->writable)
        return ReportError(out, kExitUsage, what + " is read-only");
    t->subject = t->named->subject;
    t->item = t->named->item;
    t->haveType = true;
    // A named parameter can read and write with different type codes, so the direction picks one.
    t->type = write ? t->named->writeType : t->named->readType;
    t->form = t->named->form;
    return 0;
}

[[nodiscard]] int ParseRawType(const Output& out, const std::string& text, Target* t)
{
    uint8_t type = 0;
    if (!ParseValueType(text, &type))
        return ReportError(
            out, kExitUsage,
            "type " + text +
                ": not a value type (boolean, integer, string, null, "
                "enumerated, ipaddress, counter, gauge, timeticks, app16 or a code)");
    // OBJECT IDENTIFIER parses as a type but is refused, because the interface cannot carry it.
    if (type == TYPE_OBJECT_ID)
        return ReportError(out, kExitUsage,
                           "OBJECT IDENTIFIER values cannot be read or written through the "
                           "automation interface");
    t->haveType = true;
    t->type = type;
    t->form = FormOfType(type);
    return 0;
}

// Name and kind appear only for named parameters; the type is null when none is known or it is
// TYPE_ANY.
Json Describe(const Target& t)
{
    Json j;
    if (t.named)
        j["name"] = t.named->name;
    j["id"] = FormatParamId(t.subject, t.item);
    if (t.named)
        j["kind"] = t.named->kind == PARAM_STRING ? "string" : "integer";
    if (t.haveType && t.type != TYPE_ANY)
        j["type"] = ValueTypeName(t.type);
    else
        j["type"] = nullptr;
    return j;
}

// Addresses become dotted text, flags become true or false, and every other form stays a number.
Json ValueJson(ParamForm form, int32_t v)
{
    switch (form) {
    case FORM_ADDRESS:
        return FormatIpv4(v);
    case FORM_FLAG:
        return v != 0;
    default:
        return v;
    }
}

// Strings are printed without quotes; anything else as its JSON text, such as 42 or true.
std::string ValueText(const Json& v)
{
    if (v.is_string())
        return v.get<std::string>();
    return v.dump();
}

void PrintValue(const Output& out, const Target& t, const Json& value)
{
    Json j;
    j["ok"] = true;
    const Json described = Describe(t);
    // The describing fields are copied into the result so JSON and text output share them.
    for (auto it = described.begin(); it != described.end(); ++it)
        j[it.key()] = *it;
    j["value"] = value;
    // A number that travels as an IpAddress item: its four bytes as well,
    // as the appliance sees them.
    const bool travelsAsAddress =
        t.type == TYPE_IPADDRESS || (t.named && t.named->writeType == TYPE_IPADDRESS);
    // Only number and port forms get the extra bytes; the address form already shows its value as
    // an address.
    const bool numberAsAddress =
        (t.form == FORM_NUMBER || t.form == FORM_PORT) && travelsAsAddress && value.is_number();
    if (numberAsAddress) {
        const int32_t n = int32_t(value.get<int64_t>());
        // A named parameter's number first goes through NumberToItem; a raw one is shown as it is.
        j["bytes"] = FormatIpv4(t.named ? NumberToItem(*t.named, n) : n);
    }
    if (out.json) {
        PrintResult(out, j);
        return;
    }
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about
    // " " + std::string once inlined.
    std::string tail = FormatParamId(t.subject, t.item);
    const auto add = [&tail](const std::string& word) {
        tail += ' ';
        tail += word;
    };
    if (t.named)
        add(t.named->kind == PARAM_STRING ? "string" : "integer");
    // The type is absent from the text output when Describe set it to null.
    if (j["type"].is_string())
        add(j["type"].get<std::string>());
    if (numberAsAddress)
        add(j["bytes"].get<std::string>());
    // Prints "label = value  [id kind type bytes]", leaving out any part that does not apply.
    std::printf("%s = %s  [%s]\n", t.label.c_str(), ValueText(value).c_str(), tail.c_str());
    std::fflush(stdout);
}

// By name through the settings model (a refusal tried once more, numbers
// as a person reads them); raw ids once, as they are.
[[nodiscard]] int32_t ReadText(ICCvComIf* com, const Target& t, std::string* text)
{
    // ReadNamed fills a number and a text; only the text is used here.
    int32_t unused = 0;
    return t.named ? ReadNamed(com, *t.named, &unused, text)
                   : ReadParamText(com, t.subject, t.item, text);
}

[[nodiscard]] int32_t ReadNumber(ICCvComIf* com, const Target& t, int32_t* value)
{
    std::string unused;
    // A raw id without a type asks for TYPE_ANY, taking whatever numeric type the appliance holds.
    return t.named
        ? ReadNamed(com, *t.named, value, &unused)
        : ReadParamNumber(com, t.subject, t.item, t.haveType ? t.type : uint8_t(TYPE_ANY), value);
}

[[nodiscard]] int32_t Write(ICCvComIf* com, const Target& t, int32_t number,
                            const std::string& text)
{
    // Named parameters go through WriteNamed with both forms of the value; raw ids send text only
    // for the text form, and a number with the given type otherwise.
    if (t.named)
        return WriteNamed(com, *t.named, number, text);
    if (t.form == FORM_TEXT && t.type != TYPE_NULL)
        return WriteParamText(com, t.subject, t.item, text);
    return WriteParamNumber(com, t.subject, t.item, t.type, number);
}

}  // namespace

int CmdGet(const GlobalOptions& g, const std::vector<std::string>& args)
{
    const Output out{g.json};
    Target t;
    // Argument checks all come before the session, so a usage error never connects.
    if (args.empty() || args.size() > 2)
        return ReportError(out, kExitUsage,
                           "usage: cvcom get NAME | cvcom get SUBJECT:ITEM [TYPE]");
    if (int st = Resolve(out, args[0], false, &t))
        return st;
    if (args.size() == 2) {
        // A named parameter already has its type from the catalogue.
        if (t.named)
            return ReportError(out, kExitUsage, "a named parameter takes no type: " + args[1]);
        if (int st = ParseRawType(out, args[1], &t))
            return st;
    }
    Session s(g);
    if (int st = s.Prepare(true); st || (st = s.Connect(true)))
        return st;

    // A string is expected for named string parameters and raw ids typed OCTET STRING.
    const bool asString =
        t.named ? t.named->kind == PARAM_STRING : t.haveType && IsStringType(t.type);
    int32_t rc = CV_SUCCESS;
    // A raw id without a type is tried as text first.
    if (asString || !t.haveType) {
        std::string text;
        rc = ReadText(s.com(), t, &text);
        if (rc == CV_SUCCESS) {
            PrintValue(out, t, Utf8FromAnsi(text));
            return 0;
        }
        // Not text (a type mismatch ends a read as CV_COMMUNICATION_BROKEN):
        // try a number.
        if (t.haveType || rc != CV_COMMUNICATION_BROKEN)
            return ReportResult(out, rc, "read " + t.label);
    }
    // Reached for numeric types, and for an untyped raw id whose text read broke; ReadNumber then
    // asks for any type.
    int32_t v = 0;
    rc = ReadNumber(s.com(), t, &v);
    if (rc != CV_SUCCESS)
        return ReportResult(out, rc, "read " + t.label);
    PrintValue(out, t, ValueJson(t.form, v));
    return 0;
}

int CmdSet(const GlobalOptions& g, const std::vector<std::string>& args)
{
    const Output out{g.json};
    Target t;
    const char* usage = "usage: cvcom set NAME VALUE | cvcom set SUBJECT:ITEM TYPE [VALUE]";
    if (args.size() < 2 || args.size() > 3)
        return ReportError(out, kExitUsage, usage);
    if (int st = Resolve(out, args[0], true, &t))
        return st;
    std::string valueText;
    if (t.named) {
        // A named parameter takes exactly NAME VALUE; a third argument is a usage error.
        if (args.size() != 2)
            return ReportError(out, kExitUsage, usage);
        valueText = args[1];
    } else {
        if (int st = ParseRawType(out, args[1], &t))
            return st;
        // A raw write needs a value unless the type is TYPE_NULL, which carries none.
        if (args.size() == 3)
            valueText = args[2];
        else if (t.type != TYPE_NULL)
            return ReportError(out, kExitUsage, usage);
    }

    // "-" reads a text value from standard input, so secrets stay off the
    // command line.
    if (t.form == FORM_TEXT && valueText == "-") {
        // One line is read; end of input gives an empty value, and a trailing carriage return from
        // CRLF input is removed.
        if (!std::getline(std::cin, valueText))
            valueText.clear();
        if (!valueText.empty() && valueText.back() == '\r')
            valueText.pop_back();
    }

    int32_t number = 0;
    std::string text;
    Json shown;
    // TYPE_NULL always goes to the number case, whatever form it has, where it is sent with number
    // 0 and shown as null.
    switch (t.type == TYPE_NULL ? FORM_NUMBER : t.form) {
    case FORM_TEXT:
        if (!AnsiFromUtf8(valueText, &text))
            return ReportError(out, kExitUsage, t.label + ": characters the appliance cannot take");
        // The limit applies to the converted bytes, not to the UTF-8 text typed.
        if (text.size() > 1024)
            return ReportError(out, kExitUsage, t.label + ": longer than 1024 characters");
        shown = Utf8FromAnsi(text);
        break;
    case FORM_ADDRESS:
        if (!ParseIpv4(valueText, &number))
            return ReportError(out, kExitUsage,
                               t.label + " " + valueText + ": not an IPv4 address like 10.1.2.3");
        shown = FormatIpv4(number);
        break;
    case FORM_FLAG:
        if (!ParseFlag(valueText, &number))
            return ReportError(out, kExitUsage, t.label + " " + valueText + ": not on or off");
        shown = number != 0;
        break;
    case FORM_PORT: {
        int64_t v = 0;
        if (!ParseInteger(valueText, 0, 65535, &v))
            return ReportError(out, kExitUsage,
                               t.label + " " + valueText + ": not a port number 0..65535");
        number = int32_t(v);
        shown = v;
        break;
    }
    case FORM_NUMBER: {
        if (t.type == TYPE_NULL) {
            shown = nullptr;
            break;
        }
        // Signed types take 32-bit signed values; the others their 32 bits.
        const bool isSigned = t.type == TYPE_INTEGER || t.type == TYPE_ENUMERATED;
        int64_t v = 0;
        if (!ParseInteger(valueText, isSigned ? INT32_MIN : 0, isSigned ? INT32_MAX : UINT32_MAX,
                          &v))
            return ReportError(out, kExitUsage,
                               t.label + " " + valueText + ": not a number in the range of " +
                                   ValueTypeName(t.type));
        // Only the low 32 bits are kept: 4294967295 is sent with the bits 0xFFFFFFFF, which is -1
        // as int32_t, while the echo still shows 4294967295.
        number = int32_t(uint32_t(uint64_t(v)));
        shown = v;
        break;
    }
    }

    // The session is opened only after the value has been parsed, so a bad value never connects.
    Session s(g);
    if (int st = s.Prepare(true); st || (st = s.Connect(true)))
        return st;
    const int32_t rc = Write(s.com(), t, number, text);
    if (rc != CV_SUCCESS)
        return ReportResult(out, rc, "write " + t.label);
    // The value echoed is the parsed input, not a read back from the appliance.
    PrintValue(out, t, shown);
    return 0;
}

void AddParamCommands(CLI::App* app, Commands* out)
{
    // Held in shared_ptrs because add_option binds the vectors by reference and the lambdas read
    // them after this function returns.
    auto getArgs = std::make_shared<std::vector<std::string>>();
    CLI::App* get =
        app->add_subcommand("get", "read one parameter: get NAME | get SUBJECT:ITEM [TYPE]");
    get->add_option("args", *getArgs, "NAME, or SUBJECT:ITEM and an optional TYPE")->required();
    NameGlobalOptions(get, kReachOptions);
    out->push_back({get, [getArgs](const GlobalOptions& g) { return CmdGet(g, *getArgs); }});

    auto setArgs = std::make_shared<std::vector<std::string>>();
    CLI::App* set = app->add_subcommand("set",
                                        "write one parameter: set NAME VALUE | set SUBJECT:ITEM "
                                        "TYPE VALUE (VALUE - reads text from stdin)");
    set->add_option("args", *setArgs, "NAME VALUE, or SUBJECT:ITEM TYPE VALUE")->required();
    NameGlobalOptions(set, kReachOptions);
    out->push_back({set, [setArgs](const GlobalOptions& g) { return CmdSet(g, *setArgs); }});
}
