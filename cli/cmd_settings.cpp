// lan, wan, ferrylink, harborline, dns: show the settings of one group, or
// change some of them. A change of only some values reads the group first
// and writes it back whole, since the appliance takes each group in one
// request.
#include "commands.h"

#include "address_text.h"
#include "command_line.h"
#include "cvclient/results.h"
#include "results.h"
#include "secrets.h"
#include "settings/device_settings.h"
#include "settings_doc.h"
#include "values.h"

#include <cstring>

namespace {

// Latin1Text rejects a converted value of this many bytes or more, so the longest value it accepts
// has kText - 1 bytes.
constexpr int32_t kText = kCvComTextBufferSize;

// One value of a settings group and the option that may give it.
template <class Group, class T> struct Given {
    // The parsed option; its given flag decides whether the member keeps the value from the
    // command line or takes the appliance's.
    const Field& field;
    // The member of Group this option fills; WithCurrent copies the appliance's value into this
    // same member when the option was not given.
    T Group::*member;
};
// Lets callers write Given{ipF, &LanGroup::ip} and have Group and T deduced from the member
// pointer.
template <class Group, class T> Given(const Field&, T Group::*) -> Given<Group, T>;

// The group to show (the appliance's values) or to write (the values given,
// the appliance's for the rest). Reads the group only when it has to: every
// command merges through here. Returns the read's result code, CV_SUCCESS
// when there was nothing to read.
template <class Group, class Read, class... T>
[[nodiscard]] int32_t WithCurrent(bool set, Group* next, Read read,
                                  const Given<Group, T>&... values)
{
    // The fold is true only when every listed value was given; the whole group then comes from the
    // command line and no read is sent. For example, `lan set --ip --mask` skips the read, while
    // `lan set --ip` reads and takes the mask from the appliance.
    if (set && (values.field.given && ...))
        return CV_SUCCESS;
    // The read goes into a scratch copy so it cannot overwrite values already parsed into *next.
    Group cur;
    // On a failed read *next is left as it was; the callers report the code and, for a set, write
    // nothing.
    if (const int32_t rc = read(&cur); rc != CV_SUCCESS)
        return rc;
    // Showing takes the whole group as read, including members that no Given names.
    if (!set)
        *next = cur;
    else
        ((values.field.given ? void() : void(next->*values.member = cur.*values.member)), ...);
    return CV_SUCCESS;
}

// Parse helpers: each reports a bad value as a usage error.
bool Ip(const Output& out, const char* option, const Field& f, int32_t* v, int* status)
{
    // An absent option leaves *v untouched and succeeds, so callers can chain every option with ||
    // and stop at the first bad one.
    if (!f.given)
        return true;
    if (ParseIpv4(f.text, v))
        return true;
    *status =
        ReportError(out, kExitUsage,
                    std::string(option) + " " + f.text + ": not an IPv4 address like 10.1.2.3");
    // *status holds the exit code from ReportError, which the caller returns as the command's
    // status.
    return false;
}

bool Byte(const Output& out, const char* option, const Field& f, int32_t* v, int* status)
{
    if (!f.given)
        return true;
    int64_t n = 0;
    // The bounds are checked on the 64-bit value, so the narrowing below never loses bits.
    if (ParseInteger(f.text, 0, 255, &n)) {
        *v = int32_t(n);
        return true;
    }
    *status =
        ReportError(out, kExitUsage, std::string(option) + " " + f.text + ": not a number 0..255");
    return false;
}

bool Flag(const Output& out, const char* option, const Field& f, int32_t* v, int* status)
{
    if (!f.given)
        return true;
    // ParseFlag turns "on" or "off" into the appliance's value in *v.
    if (ParseFlag(f.text, v))
        return true;
    *status = ReportError(out, kExitUsage, std::string(option) + " " + f.text + ": not on or off");
    return false;
}

bool Latin1Text(const Output& out, const char* option, const Field& f, std::string* v, int* status)
{
    if (!f.given)
        return true;
    // A value that AnsiFromUtf8 cannot convert is refused before anything is sent.
    if (!AnsiFromUtf8(f.text, v)) {
        *status = ReportError(out, kExitUsage,
                              std::string(option) + ": characters the appliance cannot take");
        return false;
    }
    // The length is checked on the converted bytes, not on the UTF-8 input.
    if (v->size() >= size_t(kText)) {
        *status =
            ReportError(out, kExitUsage, std::string(option) + ": longer than 300 characters");
        return false;
    }
    return true;
}

int NothingToSet(const Output& out)
{
    // A "set" with no value option is a usage error, caught before any session is opened.
    return ReportError(out, kExitUsage, "set: give at least one value to change (see --help)");
}

bool AnyGiven(std::initializer_list<const Field*> fields)
{
    // An empty list gives false.
    for (const Field* f : fields)
        if (f->given)
            return true;
    return false;
}

// What a group command prints: the appliance's MAC, then the group's
// fields from the settings table (secrets masked there).
Json Shown(const GlobalOptions& g, const std::string& mac, DocGroup group,
           const DeviceGroups& groups)
{
    Json r;
    r["mac"] = mac;
    // g.showSecrets decides whether GroupToJson masks the secret fields.
    const Json fields = GroupToJson(group, groups, g.showSecrets);
    for (auto it = fields.begin(); it != fields.end(); ++it)
        r[it.key()] = *it;
    return r;
}

// With --json the result also carries "ok": true; plain output prints only the fields. Always
// returns 0, since every failure returns earlier through ReportError or ReportResult.
int Done(const Output& out, Json r)
{
    Json j;
    j["ok"] = true;
    for (auto it = r.begin(); it != r.end(); ++it)
        j[it.key()] = *it;
    if (out.json)
        PrintResult(out, j);
    else
        PrintResult(out, r);
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- LAN

int CmdLan(const GlobalOptions& g, bool set, const LanFields& f)
{
    const Field& ipF = f.ip;
    const Field& maskF = f.mask;
    const Output out{g.json};
    LanGroup lan;
    // st collects the status of the parse helpers and of the session steps; any nonzero value is
    // returned as is.
    int st = 0;
    if (set) {
        if (!AnyGiven({&ipF, &maskF}))
            return NothingToSet(out);
        // Every value is parsed straight into lan before connecting, so a bad value stops the
        // command with nothing sent.
        if (!Ip(out, "--ip", ipF, &lan.ip, &st) || !Ip(out, "--mask", maskF, &lan.mask, &st))
            return st;
    }
    Session s(g);
    // The || runs Connect only after Prepare returned 0; the first nonzero status is the exit
    // status.
    if ((st = s.Prepare(true)) || (st = s.Connect(true)))
        return st;
    // When showing, this fills lan from the appliance; when setting, it fills only the members
    // whose options were not given.
    if (const int32_t rc = WithCurrent(
            set, &lan, [&](LanGroup* cur) { return ReadLan(s.com(), cur); },
            Given{ipF, &LanGroup::ip}, Given{maskF, &LanGroup::mask});
        rc != CV_SUCCESS)
        return ReportResult(out, rc, "read LAN settings");
    if (set) {
        // The merged group goes out whole in one write.
        const int32_t rc = WriteLan(s.com(), lan);
        if (rc != CV_SUCCESS)
            return ReportResult(out, rc, "write LAN settings");
    }
    // What is printed is lan itself, so after a set it shows the values written, not a second
    // read.
    DeviceGroups shown;
    shown.lan = lan;
    return Done(out, Shown(g, s.macText(), GROUP_LAN, shown));
}

// ---------------------------------------------------------------- WAN

int CmdWan(const GlobalOptions& g, bool set, const WanFields& f)
{
    const Output out{g.json};
    WanGroup w;
    int st = 0;
    if (set) {
        if (!AnyGiven({&f.mode, &f.ip, &f.mask, &f.gateway, &f.pppUser, &f.pppPasswordFile}))
            return NothingToSet(out);
        // --mode takes a name or a number, so it has its own parser and message instead of Byte.
        if (f.mode.given && !ParseWanMode(f.mode.text, &w.mode))
            return ReportError(out, kExitUsage,
                               "--mode " + f.mode.text + ": not static, dhcp, pppoe or 0..255");
        if (!Ip(out, "--ip", f.ip, &w.ip, &st) || !Ip(out, "--mask", f.mask, &w.mask, &st) ||
            !Ip(out, "--gateway", f.gateway, &w.gateway, &st) ||
            !Latin1Text(out, "--ppp-user", f.pppUser, &w.pppUser, &st))
            return st;
        // The password comes from a file, never from the command line; a file that cannot be read
        // exits with kExitIo.
        if (f.pppPasswordFile.given) {
            std::string error, secret;
            if (ReadSecretFile(f.pppPasswordFile.text, &secret, &error) != 0)
                return ReportError(out, kExitIo, error);
            // The secret is wrapped as a given Field so Latin1Text checks it; the option name is
            // used only in its messages.
            if (!Latin1Text(out, "--ppp-password-file", Field{secret, true}, &w.pppPassword, &st))
                return st;
        }
    }
    Session s(g);
    if ((st = s.Prepare(true)) || (st = s.Connect(true)))
        return st;
    // pppPassword is tied to the file option's given flag, so without --ppp-password-file the
    // appliance's password is written back unchanged.
    if (const int32_t rc = WithCurrent(
            set, &w, [&](WanGroup* cur) { return ReadWan(s.com(), cur); },
            Given{f.mode, &WanGroup::mode}, Given{f.ip, &WanGroup::ip},
            Given{f.mask, &WanGroup::mask}, Given{f.gateway, &WanGroup::gateway},
            Given{f.pppUser, &WanGroup::pppUser}, Given{f.pppPasswordFile, &WanGroup::pppPassword});
        rc != CV_SUCCESS)
        return ReportResult(out, rc, "read WAN settings");
    if (set) {
        const int32_t rc = WriteWan(s.com(), w);
        if (rc != CV_SUCCESS)
            return ReportResult(out, rc, "write WAN settings");
    }
    DeviceGroups shown;
    shown.wan = w;
    return Done(out, Shown(g, s.macText(), GROUP_WAN, shown));
}

// ---------------------------------------------------------------- Ferrylink

int CmdFerrylink(const GlobalOptions& g, bool set, const FerrylinkFields& f)
{
    const Output out{g.json};
    FerrylinkGroup fl;
    int st = 0;
    if (set) {
        if (!AnyGiven({&f.mode, &f.state, &f.server}))
            return NothingToSet(out);
        if (!Byte(out, "--mode", f.mode, &fl.mode, &st) ||
            !Byte(out, "--state", f.state, &fl.state, &st) ||
            !Latin1Text(out, "--server", f.server, &fl.server, &st))
            return st;
    }
    Session s(g);
    if ((st = s.Prepare(true)) || (st = s.Connect(true)))
        return st;
    // The capable modes come with the group's read and are never written:
    // shown whenever the group was read.
    bool haveCapable = false;
    if (const int32_t rc = WithCurrent(
            set, &fl,
            [&](FerrylinkGroup* cur) {
                // The capable modes are copied here because, when setting, WithCurrent copies only
                // the Given members and capable is not one of them.
                const int32_t r = ReadFerrylink(s.com(), cur);
                fl.capable = cur->capable;
                // Stays false when no read happened, which is the case when --mode, --state and
                // --server are all given.
                haveCapable = r == CV_SUCCESS;
                return r;
            },
            Given{f.mode, &FerrylinkGroup::mode}, Given{f.state, &FerrylinkGroup::state},
            Given{f.server, &FerrylinkGroup::server});
        rc != CV_SUCCESS)
        return ReportResult(out, rc, "read Ferrylink settings");
    if (set) {
        const int32_t rc = WriteFerrylink(s.com(), fl);
        if (rc != CV_SUCCESS)
            return ReportResult(out, rc, "write Ferrylink settings");
    }
    DeviceGroups shown;
    shown.ferrylink = fl;
    // The capable modes follow the mode they limit.
    const Json fields = Shown(g, s.macText(), GROUP_FERRYLINK, shown);
    // The fields are rebuilt so that "capableModes" is inserted as soon as the "mode" key is met;
    // if no "mode" key is present, it is not added.
    Json r;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        r[it.key()] = *it;
        if (it.key() == "mode" && haveCapable)
            r["capableModes"] = fl.capable;
    }
    return Done(out, r);
}

// ---------------------------------------------------------------- Harborline

int CmdHarborline(const GlobalOptions& g, bool set, const HarborlineFields& f)
{
    const Output out{g.json};
    HarborlineGroup hl;
    // Whether hl.access holds a known value; when it does not, the output shows access as null.
    bool haveAccess = false;
    int st = 0;
    if (set) {
        if (!AnyGiven({&f.server, &f.access, &f.domainToken, &f.clientId}))
            return NothingToSet(out);
        if (!Latin1Text(out, "--server", f.server, &hl.server, &st) ||
            !Byte(out, "--access", f.access, &hl.access, &st) ||
            !Latin1Text(out, "--domain-token", f.domainToken, &hl.domainToken, &st) ||
            !Latin1Text(out, "--client-id", f.clientId, &hl.clientId, &st))
            return st;
        // A given --access is known without a read.
        haveAccess = f.access.given;
    }
    Session s(g);
    if ((st = s.Prepare(true)) || (st = s.Connect(true)))
        return st;
    // access is left out of this merge and read separately below, so if --server, --domain-token
    // and --client-id are all given, this read is skipped even when --access was not given.
    if (const int32_t rc = WithCurrent(
            set, &hl, [&](HarborlineGroup* cur) { return ReadHarborline(s.com(), cur); },
            Given{f.server, &HarborlineGroup::server},
            Given{f.domainToken, &HarborlineGroup::domainToken},
            Given{f.clientId, &HarborlineGroup::clientId});
        rc != CV_SUCCESS)
        return ReportResult(out, rc, "read Harborline settings");
    // The access value is read when showing, or when setting without --access, because the write
    // sends the whole group including access.
    if (!set || !f.access.given) {
        const int32_t rc = ReadHarborlineAccess(s.com(), &hl.access);
        // A failed access read stops a set, but a show still prints the other fields with access
        // as null.
        if (set && rc != CV_SUCCESS)
            return ReportResult(out, rc, "read Harborline access");
        haveAccess = rc == CV_SUCCESS;
    }
    if (set) {
        const int32_t rc = WriteHarborline(s.com(), hl);
        if (rc != CV_SUCCESS)
            return ReportResult(out, rc, "write Harborline settings");
    }
    DeviceGroups shown;
    shown.harborline = hl;
    Json r = Shown(g, s.macText(), GROUP_HARBORLINE, shown);
    // Without a known value, the table output for access is replaced by null.
    if (!haveAccess)
        r["access"] = nullptr;
    return Done(out, r);
}

// ---------------------------------------------------------------- DNS

int CmdDns(const GlobalOptions& g, bool set, const DnsFields& f)
{
    const Output out{g.json};
    DnsGroup d;
    int st = 0;
    // All seven options; the list is used only for the nothing-to-set check.
    const std::initializer_list<const Field*> all = {&f.masterIp, &f.masterDomain, &f.masterSubnet,
                                                     &f.useIsp,   &f.primary,      &f.secondary,
                                                     &f.access};
    if (set) {
        if (!AnyGiven(all))
            return NothingToSet(out);
        // The first bad value stops the chain, and its usage status is returned.
        if (!Ip(out, "--master-ip", f.masterIp, &d.masterIp, &st) ||
            !Latin1Text(out, "--master-domain", f.masterDomain, &d.masterDomain, &st) ||
            !Latin1Text(out, "--master-subnet", f.masterSubnet, &d.masterSubnet, &st) ||
            !Flag(out, "--use-isp", f.useIsp, &d.useIsp, &st) ||
            !Ip(out, "--primary", f.primary, &d.primary, &st) ||
            !Ip(out, "--secondary", f.secondary, &d.secondary, &st) ||
            !Byte(out, "--access", f.access, &d.access, &st))
            return st;
    }
    Session s(g);
    if ((st = s.Prepare(true)) || (st = s.Connect(true)))
        return st;
    // The seven Givens must match the options parsed above, or a given value would be overwritten
    // by the appliance's.
    if (const int32_t rc = WithCurrent(
            set, &d, [&](DnsGroup* cur) { return ReadDns(s.com(), cur); },
            Given{f.masterIp, &DnsGroup::masterIp}, Given{f.masterDomain, &DnsGroup::masterDomain},
            Given{f.masterSubnet, &DnsGroup::masterSubnet}, Given{f.useIsp, &DnsGroup::useIsp},
            Given{f.primary, &DnsGroup::primary}, Given{f.secondary, &DnsGroup::secondary},
            Given{f.access, &DnsGroup::access});
        rc != CV_SUCCESS)
        return ReportResult(out, rc, "read DNS settings");
    if (set) {
        const int32_t rc = WriteDns(s.com(), d);
        if (rc != CV_SUCCESS)
            return ReportResult(out, rc, "write DNS settings");
    }
    DeviceGroups shown;
    shown.dns = d;
    return Done(out, Shown(g, s.macText(), GROUP_DNS, shown));
}

// ---------------------------------------------------------------- the command line

namespace {

// A group's command ("wan" shows the group) and its "set", whose value
// options `declare` adds; `run` gets them marked as given or not.
template <class Fields, class Declare>
void AddGroupCommand(CLI::App* app, Commands* out, const char* name, const char* show,
                     const char* change, const std::string& uses, Declare declare,
                     int (*run)(const GlobalOptions&, bool, const Fields&))
{
    // The bare group command shows the group; its "set" subcommand changes it.
    CLI::App* command = app->add_subcommand(name, show);
    CLI::App* set = command->add_subcommand("set", change);
    // Allows zero or one subcommand, so `wan` alone runs the show and `wan set ...` runs the
    // change.
    command->require_subcommand(0, 1);
    // The options bind to this storage's text; the run lambda holds the shared_ptr, so the storage
    // outlives this function.
    auto fields = std::make_shared<Fields>();
    // The value options belong to "set", so they are accepted only after it.
    FieldOptions options(set);
    declare(&options, fields.get());
    // Called after "set" is added so that the footer reaches "set" as well.
    NameGlobalOptions(command, uses);
    out->push_back({command, [fields, options, set, run](const GlobalOptions& g) {
                        // Must run after parsing and before run, because the commands read only
                        // the given flags, never the option counts.
                        options.MarkGiven();
                        // In CLI11 a subcommand converts to true when it appeared on the line,
                        // which selects set over show.
                        return run(g, bool(*set), *fields);
                    }});
}

}  // namespace

void AddSettingsCommands(CLI::App* app, Commands* out)
{
    // Only wan and harborline hold secrets, so only their help names --show-secrets.
    const std::string secrets = kReachOptions + ", --show-secrets";
    // Registration order here is the order the help lists the commands.
    AddGroupCommand(
        app, out, "lan", "show the LAN address (or: lan set)", "change the LAN address",
        kReachOptions,
        [](FieldOptions* o, LanFields* f) {
            o->Add("--ip", &f->ip, "LAN IP address");
            o->Add("--mask", &f->mask, "LAN subnet mask");
        },
        CmdLan);
    AddGroupCommand(
        app, out, "wan", "show the WAN settings (or: wan set)", "change the WAN settings", secrets,
        [](FieldOptions* o, WanFields* f) {
            o->Add("--mode", &f->mode, "static, dhcp, pppoe or a number");
            o->Add("--ip", &f->ip, "WAN IP address");
            o->Add("--mask", &f->mask, "WAN subnet mask");
            o->Add("--gateway", &f->gateway, "default gateway");
            o->Add("--ppp-user", &f->pppUser, "PPPoE user name");
            // The option holds a file path; CmdWan reads the password from that file.
            o->Add("--ppp-password-file", &f->pppPasswordFile, "read the PPPoE password from FILE");
        },
        CmdWan);
    AddGroupCommand(
        app, out, "ferrylink", "show the Ferrylink tunnel settings (or: ferrylink set)",
        "change the Ferrylink settings", kReachOptions,
        [](FieldOptions* o, FerrylinkFields* f) {
            o->Add("--mode", &f->mode, "current mode, 0..255");
            o->Add("--state", &f->state, "state, 0..255");
            o->Add("--server", &f->server, "server host name or address");
        },
        CmdFerrylink);
    AddGroupCommand(
        app, out, "harborline", "show the Harborline remote access settings (or: harborline set)",
        "change the Harborline settings", secrets,
        [](FieldOptions* o, HarborlineFields* f) {
            o->Add("--server", &f->server, "server address");
            o->Add("--access", &f->access, "access mode, 0..255");
            o->Add("--domain-token", &f->domainToken, "domain token");
            o->Add("--client-id", &f->clientId, "client id (appliance name)");
        },
        CmdHarborline);
    AddGroupCommand(
        app, out, "dns", "show the DNS settings (or: dns set)", "change the DNS settings",
        kReachOptions,
        [](FieldOptions* o, DnsFields* f) {
            o->Add("--master-ip", &f->masterIp, "master DNS IP address");
            o->Add("--master-domain", &f->masterDomain, "master DNS domain");
            o->Add("--master-subnet", &f->masterSubnet, "master DNS subnet");
            o->Add("--use-isp", &f->useIsp, "use the ISP's DNS servers: on or off");
            o->Add("--primary", &f->primary, "primary DNS IP address");
            o->Add("--secondary", &f->secondary, "secondary DNS IP address");
            o->Add("--access", &f->access, "DNS access, 0..255");
        },
        CmdDns);
}
