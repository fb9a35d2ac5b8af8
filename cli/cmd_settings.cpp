// lan, wan, ferrylink, harborline, dns: show the settings of one group, or
// change some of them. A change of only some values reads the group first
// and writes it back whole, since the appliance takes each group in one
// request.
#include "commands.h"

#include "cvclient/address_text.h"
#include "cvclient/results.h"
#include "param_catalog.h"
#include "results.h"
#include "secrets.h"
#include "values.h"

#include <cstring>

namespace {

constexpr int32_t kText = kCvComTextBufferSize;

struct TextBuf {
    uint8_t bytes[kText] = {};
    int32_t size = kText;
    std::string text() const { return TextFromBytes(bytes, kText); }
};

std::string Secret(const GlobalOptions& g, const std::string& s)
{
    if (g.showSecrets || s.empty())
        return Latin1ToUtf8(s);
    return "********";
}

// One value of a settings group and the option that may give it.
template <class Group, class T> struct Given {
    const Field& field;
    T Group::*member;
};
template <class Group, class T> Given(const Field&, T Group::*) -> Given<Group, T>;

// The group to show (the appliance's values) or to write (the values given,
// the appliance's for the rest). Reads the group only when it has to: every
// command merges through here. Returns the read's result code, CV_SUCCESS
// when there was nothing to read.
template <class Group, class Read, class... T>
[[nodiscard]] int32_t WithCurrent(bool set, Group* next, Read read,
                                  const Given<Group, T>&... values)
{
    if (set && (values.field.given && ...))
        return CV_SUCCESS;
    Group cur;
    if (const int32_t rc = read(&cur); rc != CV_SUCCESS)
        return rc;
    if (!set)
        *next = cur;
    else
        ((values.field.given ? void() : void(next->*values.member = cur.*values.member)), ...);
    return CV_SUCCESS;
}

// Parse helpers: each reports a bad value as a usage error.
bool Ip(const Output& out, const char* option, const Field& f, int32_t* v, int* status)
{
    if (!f.given)
        return true;
    if (ParseIpv4(f.text, v))
        return true;
    *status =
        ReportError(out, kExitUsage,
                    std::string(option) + " " + f.text + ": not an IPv4 address like 10.1.2.3");
    return false;
}

bool Byte(const Output& out, const char* option, const Field& f, int32_t* v, int* status)
{
    if (!f.given)
        return true;
    int64_t n = 0;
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
    if (ParseFlag(f.text, v))
        return true;
    *status = ReportError(out, kExitUsage, std::string(option) + " " + f.text + ": not on or off");
    return false;
}

bool Latin1Text(const Output& out, const char* option, const Field& f, std::string* v, int* status)
{
    if (!f.given)
        return true;
    if (!Utf8ToLatin1(f.text, v)) {
        *status = ReportError(out, kExitUsage,
                              std::string(option) + ": characters the appliance cannot take");
        return false;
    }
    if (v->size() >= size_t(kText)) {
        *status =
            ReportError(out, kExitUsage, std::string(option) + ": longer than 300 characters");
        return false;
    }
    return true;
}

int NothingToSet(const Output& out)
{
    return ReportError(out, kExitUsage, "set: give at least one value to change (see --help)");
}

bool AnyGiven(std::initializer_list<const Field*> fields)
{
    for (const Field* f : fields)
        if (f->given)
            return true;
    return false;
}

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

// ---------------------------------------------------------------- LAN

struct Lan {
    int32_t ip = 0, mask = 0;
};

[[nodiscard]] int32_t ReadLan(ICCvComIf* com, Lan* lan)
{
    return CallCvCom(com, &ICCvComIf::CvComGetLanIpAddr, &lan->ip, &lan->mask);
}

}  // namespace

int CmdLan(const GlobalOptions& g, bool set, const Field& ipF, const Field& maskF)
{
    const Output out{g.json};
    Lan lan;
    int st = 0;
    if (set) {
        if (!AnyGiven({&ipF, &maskF}))
            return NothingToSet(out);
        if (!Ip(out, "--ip", ipF, &lan.ip, &st) || !Ip(out, "--mask", maskF, &lan.mask, &st))
            return st;
    }
    Session s(g);
    if ((st = s.Prepare(true)) || (st = s.Connect(true)))
        return st;
    if (const int32_t rc = WithCurrent(
            set, &lan, [&](Lan* cur) { return ReadLan(s.com(), cur); }, Given{ipF, &Lan::ip},
            Given{maskF, &Lan::mask});
        rc != CV_SUCCESS)
        return ReportResult(out, rc, "read LAN settings");
    if (set) {
        const int32_t rc = CallCvCom(s.com(), &ICCvComIf::CvComSetLanIpAddr, lan.ip, lan.mask);
        if (rc != CV_SUCCESS)
            return ReportResult(out, rc, "write LAN settings");
    }
    Json r;
    r["mac"] = s.macText();
    r["ip"] = FormatIpv4(lan.ip);
    r["mask"] = FormatIpv4(lan.mask);
    return Done(out, r);
}

// ---------------------------------------------------------------- WAN

namespace {

struct Wan {
    int32_t mode = 0;
    std::string pppUser, pppPassword;
    int32_t ip = 0, mask = 0, gateway = 0;
};

[[nodiscard]] int32_t ReadWan(ICCvComIf* com, Wan* w)
{
    uint8_t mode = 0;
    TextBuf user, password;
    const int32_t rc = CallCvCom(com, &ICCvComIf::CvComGetWanConfig, &mode, &user.size, user.bytes,
                                 &password.size, password.bytes, &w->ip, &w->mask, &w->gateway);
    w->mode = mode;
    w->pppUser = user.text();
    w->pppPassword = password.text();
    return rc;
}

}  // namespace

int CmdWan(const GlobalOptions& g, bool set, const WanFields& f)
{
    const Output out{g.json};
    Wan w;
    int st = 0;
    if (set) {
        if (!AnyGiven({&f.mode, &f.ip, &f.mask, &f.gateway, &f.pppUser, &f.pppPasswordFile}))
            return NothingToSet(out);
        if (f.mode.given && !ParseWanMode(f.mode.text, &w.mode))
            return ReportError(out, kExitUsage,
                               "--mode " + f.mode.text + ": not static, dhcp, pppoe or 0..255");
        if (!Ip(out, "--ip", f.ip, &w.ip, &st) || !Ip(out, "--mask", f.mask, &w.mask, &st) ||
            !Ip(out, "--gateway", f.gateway, &w.gateway, &st) ||
            !Latin1Text(out, "--ppp-user", f.pppUser, &w.pppUser, &st))
            return st;
        if (f.pppPasswordFile.given) {
            std::string error, secret;
            if (ReadSecretFile(f.pppPasswordFile.text, &secret, &error) != 0)
                return ReportError(out, kExitIo, error);
            if (!Latin1Text(out, "--ppp-password-file", Field{secret, true}, &w.pppPassword, &st))
                return st;
        }
    }
    Session s(g);
    if ((st = s.Prepare(true)) || (st = s.Connect(true)))
        return st;
    if (const int32_t rc = WithCurrent(
            set, &w, [&](Wan* cur) { return ReadWan(s.com(), cur); }, Given{f.mode, &Wan::mode},
            Given{f.ip, &Wan::ip}, Given{f.mask, &Wan::mask}, Given{f.gateway, &Wan::gateway},
            Given{f.pppUser, &Wan::pppUser}, Given{f.pppPasswordFile, &Wan::pppPassword});
        rc != CV_SUCCESS)
        return ReportResult(out, rc, "read WAN settings");
    if (set) {
        const int32_t rc =
            CallCvCom(s.com(), &ICCvComIf::CvComSetWanConfig, uint8_t(w.mode), w.pppUser.c_str(),
                      w.pppPassword.c_str(), w.ip, w.mask, w.gateway);
        if (rc != CV_SUCCESS)
            return ReportResult(out, rc, "write WAN settings");
    }
    Json r;
    r["mac"] = s.macText();
    r["mode"] = WanModeName(w.mode);
    r["pppUser"] = Latin1ToUtf8(w.pppUser);
    r["pppPassword"] = Secret(g, w.pppPassword);
    r["ip"] = FormatIpv4(w.ip);
    r["mask"] = FormatIpv4(w.mask);
    r["gateway"] = FormatIpv4(w.gateway);
    return Done(out, r);
}

// ---------------------------------------------------------------- Ferrylink

namespace {

struct Ferrylink {
    int32_t mode = 0, capable = 0, state = 0;
    std::string server;
};

[[nodiscard]] int32_t ReadFerrylink(ICCvComIf* com, Ferrylink* fl)
{
    uint8_t mode = 0, capable = 0, state = 0;
    TextBuf server;
    const int32_t rc = CallCvCom(com, &ICCvComIf::CvComGetFlConfig, &mode, &capable, &state,
                                 &server.size, server.bytes);
    fl->mode = mode;
    fl->capable = capable;
    fl->state = state;
    fl->server = server.text();
    return rc;
}

}  // namespace

int CmdFerrylink(const GlobalOptions& g, bool set, const FerrylinkFields& f)
{
    const Output out{g.json};
    Ferrylink fl;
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
            [&](Ferrylink* cur) {
                const int32_t r = ReadFerrylink(s.com(), cur);
                fl.capable = cur->capable;
                haveCapable = r == CV_SUCCESS;
                return r;
            },
            Given{f.mode, &Ferrylink::mode}, Given{f.state, &Ferrylink::state},
            Given{f.server, &Ferrylink::server});
        rc != CV_SUCCESS)
        return ReportResult(out, rc, "read Ferrylink settings");
    if (set) {
        const int32_t rc = CallCvCom(s.com(), &ICCvComIf::CvComSetFlConfig, uint8_t(fl.mode),
                                     uint8_t(fl.state), fl.server.c_str());
        if (rc != CV_SUCCESS)
            return ReportResult(out, rc, "write Ferrylink settings");
    }
    Json r;
    r["mac"] = s.macText();
    r["mode"] = fl.mode;
    if (haveCapable)
        r["capableModes"] = fl.capable;
    r["state"] = fl.state;
    r["server"] = Latin1ToUtf8(fl.server);
    return Done(out, r);
}

// ---------------------------------------------------------------- Harborline

namespace {

// The access mode: an ENUMERATED item beside the group, with no catalogue
// name of its own.
constexpr uint16_t kHlSubject = 0x0200;
constexpr uint16_t kHlAccessItem = 0x02E6;

struct Harborline {
    std::string server, domainToken, clientId;
    int32_t access = 0;
    bool haveAccess = false;
};

[[nodiscard]] int32_t ReadHarborline(ICCvComIf* com, Harborline* hl)
{
    TextBuf server, token, client;
    int16_t port = 0;
    uint8_t access = 0;
    int32_t hb = 0;
    const int32_t rc =
        CallCvCom(com, &ICCvComIf::CvComGetHlConfig, &server.size, server.bytes, &port, &access,
                  &token.size, token.bytes, &client.size, client.bytes, &hb);
    hl->server = server.text();
    hl->domainToken = token.text();
    hl->clientId = client.text();
    return rc;
}

// The access mode is not part of the group read; it is a parameter of its own.
[[nodiscard]] int32_t ReadHarborlineAccess(ICCvComIf* com, int32_t* access)
{
    return CallCvCom(com, &ICCvComIf::CvComGetIntParm, ParamIdArg(kHlSubject),
                     ParamIdArg(kHlAccessItem), uint8_t(TYPE_ENUMERATED), access);
}

}  // namespace

int CmdHarborline(const GlobalOptions& g, bool set, const HarborlineFields& f)
{
    const Output out{g.json};
    Harborline hl;
    int st = 0;
    if (set) {
        if (!AnyGiven({&f.server, &f.access, &f.domainToken, &f.clientId}))
            return NothingToSet(out);
        if (!Latin1Text(out, "--server", f.server, &hl.server, &st) ||
            !Byte(out, "--access", f.access, &hl.access, &st) ||
            !Latin1Text(out, "--domain-token", f.domainToken, &hl.domainToken, &st) ||
            !Latin1Text(out, "--client-id", f.clientId, &hl.clientId, &st))
            return st;
        hl.haveAccess = f.access.given;
    }
    Session s(g);
    if ((st = s.Prepare(true)) || (st = s.Connect(true)))
        return st;
    if (const int32_t rc = WithCurrent(
            set, &hl, [&](Harborline* cur) { return ReadHarborline(s.com(), cur); },
            Given{f.server, &Harborline::server}, Given{f.domainToken, &Harborline::domainToken},
            Given{f.clientId, &Harborline::clientId});
        rc != CV_SUCCESS)
        return ReportResult(out, rc, "read Harborline settings");
    if (!set || !f.access.given) {
        const int32_t rc = ReadHarborlineAccess(s.com(), &hl.access);
        if (set && rc != CV_SUCCESS)
            return ReportResult(out, rc, "read Harborline access");
        hl.haveAccess = rc == CV_SUCCESS;
    }
    if (set) {
        const int32_t rc =
            CallCvCom(s.com(), &ICCvComIf::CvComSetHlConfig, hl.server.c_str(), int16_t(0),
                      uint8_t(hl.access), hl.domainToken.c_str(), hl.clientId.c_str(), int32_t(0));
        if (rc != CV_SUCCESS)
            return ReportResult(out, rc, "write Harborline settings");
    }
    Json r;
    r["mac"] = s.macText();
    r["server"] = Latin1ToUtf8(hl.server);
    r["access"] = hl.haveAccess ? Json(hl.access) : Json(nullptr);
    r["domainToken"] = Latin1ToUtf8(hl.domainToken);
    r["clientId"] = Latin1ToUtf8(hl.clientId);
    return Done(out, r);
}

// ---------------------------------------------------------------- DNS

namespace {

struct Dns {
    int32_t masterIp = 0;
    std::string masterDomain, masterSubnet;
    int32_t useIsp = 0;
    int32_t primary = 0, secondary = 0;
    int32_t access = 0;
};

[[nodiscard]] int32_t ReadDns(ICCvComIf* com, Dns* d)
{
    TextBuf domain, subnet;
    uint8_t useIsp = 0, access = 0;
    const int32_t rc =
        CallCvCom(com, &ICCvComIf::CvComGetDnsConfig, &d->masterIp, &domain.size, domain.bytes,
                  &subnet.size, subnet.bytes, &useIsp, &d->primary, &d->secondary, &access);
    d->masterDomain = domain.text();
    d->masterSubnet = subnet.text();
    d->useIsp = useIsp;
    d->access = access;
    return rc;
}

}  // namespace

int CmdDns(const GlobalOptions& g, bool set, const DnsFields& f)
{
    const Output out{g.json};
    Dns d;
    int st = 0;
    const std::initializer_list<const Field*> all = {&f.masterIp, &f.masterDomain, &f.masterSubnet,
                                                     &f.useIsp,   &f.primary,      &f.secondary,
                                                     &f.access};
    if (set) {
        if (!AnyGiven(all))
            return NothingToSet(out);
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
    if (const int32_t rc = WithCurrent(
            set, &d, [&](Dns* cur) { return ReadDns(s.com(), cur); },
            Given{f.masterIp, &Dns::masterIp}, Given{f.masterDomain, &Dns::masterDomain},
            Given{f.masterSubnet, &Dns::masterSubnet}, Given{f.useIsp, &Dns::useIsp},
            Given{f.primary, &Dns::primary}, Given{f.secondary, &Dns::secondary},
            Given{f.access, &Dns::access});
        rc != CV_SUCCESS)
        return ReportResult(out, rc, "read DNS settings");
    if (set) {
        const int32_t rc = CallCvCom(s.com(), &ICCvComIf::CvComSetDnsConfig, d.masterIp,
                                     d.masterDomain.c_str(), d.masterSubnet.c_str(),
                                     uint8_t(d.useIsp), d.primary, d.secondary, uint8_t(d.access));
        if (rc != CV_SUCCESS)
            return ReportResult(out, rc, "write DNS settings");
    }
    Json r;
    r["mac"] = s.macText();
    r["masterIp"] = FormatIpv4(d.masterIp);
    r["masterDomain"] = Latin1ToUtf8(d.masterDomain);
    r["masterSubnet"] = Latin1ToUtf8(d.masterSubnet);
    r["useIspDns"] = d.useIsp != 0;
    r["primary"] = FormatIpv4(d.primary);
    r["secondary"] = FormatIpv4(d.secondary);
    r["access"] = d.access;
    return Done(out, r);
}
