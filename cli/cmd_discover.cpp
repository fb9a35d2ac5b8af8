// discover and params: the appliances on the network, the named parameters.
#include "commands.h"

#include "command_line.h"

#include "cvclient/results.h"
#include "param_catalog.h"
#include "results.h"
#include "values.h"

#include <cstdio>

namespace {

// Cuts to width bytes, pads with spaces to width, then converts to UTF-8. For example "Ab" at
// width 4 becomes "Ab  ", and an accented Latin-1 byte still fills a single column after
// conversion.
std::string Column(const std::string& s, size_t width)
{
    // Latin-1 bytes are one column each; pad before converting.
    std::string c = s.size() > width ? s.substr(0, width) : s;
    c.resize(width, ' ');
    return Utf8FromAnsi(c);
}

// Every form without its own case, the text form included, is named "text".
const char* FormName(ParamForm f)
{
    switch (f) {
    case FORM_ADDRESS:
        return "address";
    case FORM_FLAG:
        return "flag";
    case FORM_NUMBER:
        return "number";
    case FORM_PORT:
        return "port";
    default:
        return "text";
    }
}

}  // namespace

// Discovery only opens the interface; it neither selects an appliance nor logs in.
int CmdDiscover(const GlobalOptions& g)
{
    Session s(g);
    if (int st = s.Prepare(false))
        return st;
    if (int st = s.Open())
        return st;
    std::vector<FoundAppliance> found;
    const int32_t rc = Discover(s.com(), &found);
    // An incomplete discovery is not fatal: the appliances that did answer are still listed, and
    // the exit status is decided at the end.
    if (rc != CV_SUCCESS && rc != CV_DATA_INCOMPLETE)
        return ReportResult(s.out(), rc, "discovery");

    if (g.json) {
        Json list = Json::array();
        for (const FoundAppliance& a : found) {
            Json j;
            j["mac"] = a.macText;
            j["product"] = Utf8FromAnsi(a.product);
            j["display"] = Utf8FromAnsi(a.display);
            // The kind means something only for listed appliances, so for the others it is null.
            j["kind"] = a.listed ? Json(a.kind) : Json(nullptr);
            j["deviceName"] = Utf8FromAnsi(a.device);
            j["firmware"] = Utf8FromAnsi(a.firmware);
            j["listed"] = a.listed;
            j["skip"] = a.skip.empty() ? Json(nullptr) : Json(a.skip);
            list.push_back(j);
        }
        Json r;
        // When discovery is incomplete the object says so itself, with the result name and hint,
        // and ok is false.
        r["ok"] = rc == CV_SUCCESS;
        if (rc != CV_SUCCESS) {
            r["result"] = rc;
            r["name"] = ResultName(rc);
            r["hint"] = ResultHint(rc);
        }
        r["count"] = found.size();
        r["appliances"] = list;
        PrintResult(s.out(), r);
    } else if (found.empty()) {
        std::printf("no appliance answered\n");
    } else {
        std::printf("%-17s  %-22s  %-4s  %-20s  %-16s  %s\n", "MAC", "PRODUCT", "KIND",
                    "DEVICE NAME", "FIRMWARE", "NOTE");
        for (const FoundAppliance& a : found) {
            // Listed appliances show their display name, the others the product text they
            // reported.
            const std::string product = a.listed ? a.display : a.product;
            const std::string kind = a.listed ? std::to_string(a.kind) : "-";
            const std::string device = a.device.empty() ? "[Unnamed Device]" : a.device;
            std::string note;
            // Not listed means skipped; listed but with a skip reason means the wizard would
            // refuse it.
            if (!a.listed)
                note = "skipped by the wizard: " + a.skip;
            else if (!a.skip.empty())
                note = "refused by the wizard: " + a.skip;
            std::printf("%s  %s  %-4s  %s  %s  %s\n", a.macText.c_str(),
                        Column(product, 22).c_str(), kind.c_str(), Column(device, 20).c_str(),
                        Column(a.firmware, 16).c_str(), note.c_str());
        }
        // Flushed so the table is out before any incomplete-discovery report that follows.
        std::fflush(stdout);
    }
    if (rc == CV_DATA_INCOMPLETE)  // what was found is shown; the JSON above already says so
        return ReportResult(Output{false}, rc, "discovery");
    return 0;
}

// Needs no session: the catalogue is local, so this works with no appliance reachable.
int CmdParams(const GlobalOptions& g)
{
    uint32_t n = 0;
    const NamedParam* all = ParamList(&n);
    if (g.json) {
        Json list = Json::array();
        for (uint32_t i = 0; i < n; ++i) {
            const NamedParam& p = all[i];
            Json j;
            j["name"] = p.name;
            j["id"] = FormatParamId(p.subject, p.item);
            j["subject"] = p.subject;
            j["item"] = p.item;
            j["kind"] = p.kind == PARAM_STRING ? "string" : "integer";
            j["form"] = FormName(p.form);
            // Type codes appear only for integer parameters; a read-only one gets a null write
            // type.
            if (p.kind == PARAM_INTEGER) {
                j["readType"] = p.readType;
                j["writeType"] = p.writable ? Json(p.writeType) : Json(nullptr);
            }
            j["writable"] = p.writable;
            j["description"] = p.what;
            list.push_back(j);
        }
        Json r;
        r["ok"] = true;
        r["params"] = list;
        PrintResult(Output{true}, r);
        return 0;
    }
    std::printf("%-19s %-13s %-7s %-8s %-12s %-12s %s\n", "NAME", "ID", "KIND", "FORM", "READ TYPE",
                "WRITE TYPE", "DESCRIPTION");
    for (uint32_t i = 0; i < n; ++i) {
        const NamedParam& p = all[i];
        const char* readType = "-";
        const char* writeType = "-";
        // String parameters travel as OCTET STRING in both directions.
        if (p.kind == PARAM_STRING) {
            readType = writeType = "OCTET STRING";
        } else {
            // TYPE_ANY means the read accepts any numeric type and is shown as "any".
            readType = p.readType == TYPE_ANY ? "any" : ValueTypeName(p.readType);
            writeType = p.writable ? ValueTypeName(p.writeType) : "read-only";
        }
        std::printf("%-19s %-13s %-7s %-8s %-12s %-12s %s\n", p.name,
                    FormatParamId(p.subject, p.item).c_str(),
                    p.kind == PARAM_STRING ? "string" : "integer", FormName(p.form), readType,
                    writeType, p.what);
    }
    return 0;
}

void AddDiscoverCommands(CLI::App* app, Commands* out)
{
    CLI::App* discover = app->add_subcommand("discover", "list the appliances on the network");
    NameGlobalOptions(discover, "--json, --trace");
    out->push_back({discover, CmdDiscover});
    CLI::App* params = app->add_subcommand("params", "list the named parameters");
    NameGlobalOptions(params, "--json");
    out->push_back({params, CmdParams});
}
