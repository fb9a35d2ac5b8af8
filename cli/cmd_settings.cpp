// lan, wan, ferrylink, harborline, dns: show the settings of one group, or
// change some of them. A change of only some values reads the group first
// and writes it back whole, since the appliance takes each group in one
// request.
#include "commands.h"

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
// the appliance's for the rest). Reads the group only when it has to.
template <class Group, class Read, class... T>
int32_t WithCurrent(bool set, Group* next, Read read, const Given<Group, T>&... values)
{
    if (set && (values.field.given && ...))
        return 0;
    Group cur;
    if (int32_t rc = read(&cur))
        return rc;
    if (!set)
        *next = cur;
    else
        ((values.field.given ? void() : void(next->*values.member = cur.*values.member)), ...);
    return 0;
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

bool Text(const Output& out, const char* option, const Field& f, std::string* v, int* status)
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

int32_t ReadLan(ICCvComIf* com, int32_t* ip, int32_t* mask)
{
    int32_t rc = -1;
    if (FAILED(com->CvComGetLanIpAddr(ip, mask, &rc)))
        rc = 3;
    return rc;
}

}  // namespace

int CmdLan(const GlobalOptions& g, bool set, const Field& ipF, const Field& maskF)
{
    const Output out{g.json};
    int32_t ip = 0, mask = 0;
    int st = 0;
    if (set) {
        if (!AnyGiven({&ipF, &maskF}))
            return NothingToSet(out);
        if (!Ip(out, "--ip", ipF, &ip, &st) || !Ip(out, "--mask", maskF, &mask, &st))
            return st;
    }
    Session s(g);
    if ((st = s.Prepare(true)) || (st = s.Connect(true)))
        return st;
    if (set && !(ipF.given && maskF.given)) {
        int32_t curIp = 0, curMask = 0;
        if (int32_t rc = ReadLan(s.com(), &curIp, &curMask))
            return ReportResult(out, rc, "read LAN settings");
        if (!ipF.given)
            ip = curIp;
        if (!maskF.given)
            mask = curMask;
    }
    if (set) {
        int32_t rc = -1;
        if (FAILED(s.com()->CvComSetLanIpAddr(ip, mask, &rc)))
            rc = 3;
        if (rc != 0)
            return ReportResult(out, rc, "write LAN settings");
    } else if (int32_t rc = ReadLan(s.com(), &ip, &mask)) {
        return ReportResult(out, rc, "read LAN settings");
    }
    Json r;
    r["mac"] = s.macText();
    r["ip"] = FormatIpv4(ip);
    r["mask"] = FormatIpv4(mask);
    return Done(out, r);
}

// ---------------------------------------------------------------- WAN

namespace {

struct Wan {
    int32_t mode = 0;
    std::string pppUser, pppPassword;
    int32_t ip = 0, mask = 0, gateway = 0;
};

int32_t ReadWan(ICCvComIf* com, Wan* w)
{
    uint8_t mode = 0;
    TextBuf user, password;
    int32_t rc = -1;
    if (FAILED(com->CvComGetWanConfig(&mode, &user.size, user.bytes, &password.size, password.bytes,
                                      &w->ip, &w->mask, &w->gateway, &rc)))
        rc = 3;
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
            !Text(out, "--ppp-user", f.pppUser, &w.pppUser, &st))
            return st;
        if (f.pppPasswordFile.given) {
            std::string error, secret;
            if ((st = ReadSecretFile(f.pppPasswordFile.text, &secret, &error)))
                return ReportError(out, st, error);
            if (!Text(out, "--ppp-password-file", Field{secret, true}, &w.pppPassword, &st))
                return st;
        }
    }
    Session s(g);
    if ((st = s.Prepare(true)) || (st = s.Connect(true)))
        return st;
    if (int32_t rc = WithCurrent(
            set, &w, [&](Wan* cur) { return ReadWan(s.com(), cur); }, Given{f.mode, &Wan::mode},
            Given{f.ip, &Wan::ip}, Given{f.mask, &Wan::mask}, Given{f.gateway, &Wan::gateway},
            Given{f.pppUser, &Wan::pppUser}, Given{f.pppPasswordFile, &Wan::pppPassword}))
        return ReportResult(out, rc, "read WAN settings");
    if (set) {
        int32_t rc = -1;
        if (FAILED(s.com()->CvComSetWanConfig(uint8_t(w.mode), w.pppUser.c_str(),
                                              w.pppPassword.c_str(), w.ip, w.mask, w.gateway, &rc)))
            rc = 3;
        if (rc != 0)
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

int32_t ReadFerrylink(ICCvComIf* com, Ferrylink* fl)
{
    uint8_t mode = 0, capable = 0, state = 0;
    TextBuf server;
    int32_t rc = -1;
    if (FAILED(com->CvComGetFlConfig(&mode, &capable, &state, &server.size, server.bytes, &rc)))
        rc = 3;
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
            !Text(out, "--server", f.server, &fl.server, &st))
            return st;
    }
    Session s(g);
    if ((st = s.Prepare(true)) || (st = s.Connect(true)))
        return st;
    if (!set || !(f.mode.given && f.state.given && f.server.given)) {
        Ferrylink cur;
        if (int32_t rc = ReadFerrylink(s.com(), &cur))
            return ReportResult(out, rc, "read Ferrylink settings");
        if (!set) {
            fl = cur;
        } else {
            fl.capable = cur.capable;
            if (!f.mode.given)
                fl.mode = cur.mode;
            if (!f.state.given)
                fl.state = cur.state;
            if (!f.server.given)
                fl.server = cur.server;
        }
    }
    if (set) {
        int32_t rc = -1;
        if (FAILED(s.com()->CvComSetFlConfig(uint8_t(fl.mode), uint8_t(fl.state), fl.server.c_str(),
                                             &rc)))
            rc = 3;
        if (rc != 0)
            return ReportResult(out, rc, "write Ferrylink settings");
    }
    Json r;
    r["mac"] = s.macText();
    r["mode"] = fl.mode;
    if (!set || !(f.mode.given && f.state.given && f.server.given))
        r["capableModes"] = fl.capable;
    r["state"] = fl.state;
    r["server"] = Latin1ToUtf8(fl.server);
    return Done(out, r);
}

// ---------------------------------------------------------------- Harborline

namespace {

constexpr uint16_t kHlSubject = 0x0200;
constexpr uint16_t kHlAccessItem = 0x02E6;
constexpr uint8_t kEnumerated = 10;

struct Harborline {
    std::string server, domainToken, clientId;
    int32_t access = 0;
    bool haveAccess = false;
};

int32_t ReadHarborline(ICCvComIf* com, Harborline* hl)
{
    TextBuf server, token, client;
    int16_t port = 0;
    uint8_t access = 0;
    int32_t hb = 0;
    int32_t rc = -1;
    if (FAILED(com->CvComGetHlConfig(&server.size, server.bytes, &port, &access, &token.size,
                                     token.bytes, &client.size, client.bytes, &hb, &rc)))
        rc = 3;
    hl->server = server.text();
    hl->domainToken = token.text();
    hl->clientId = client.text();
    return rc;
}

// The access mode is not part of the group read; it is a parameter of its own.
int32_t ReadHarborlineAccess(ICCvComIf* com, int32_t* access)
{
    int32_t rc = -1;
    if (FAILED(com->CvComGetIntParm(int16_t(kHlSubject), int16_t(kHlAccessItem), kEnumerated,
                                    access, &rc)))
        rc = 3;
    return rc;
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
        if (!Text(out, "--server", f.server, &hl.server, &st) ||
            !Byte(out, "--access", f.access, &hl.access, &st) ||
            !Text(out, "--domain-token", f.domainToken, &hl.domainToken, &st) ||
            !Text(out, "--client-id", f.clientId, &hl.clientId, &st))
            return st;
        hl.haveAccess = f.access.given;
    }
    Session s(g);
    if ((st = s.Prepare(true)) || (st = s.Connect(true)))
        return st;
    if (int32_t rc = WithCurrent(
            set, &hl, [&](Harborline* cur) { return ReadHarborline(s.com(), cur); },
            Given{f.server, &Harborline::server}, Given{f.domainToken, &Harborline::domainToken},
            Given{f.clientId, &Harborline::clientId}))
        return ReportResult(out, rc, "read Harborline settings");
    if (!set || !f.access.given) {
        const int32_t rc = ReadHarborlineAccess(s.com(), &hl.access);
        if (set && rc != 0)
            return ReportResult(out, rc, "read Harborline access");
        hl.haveAccess = rc == 0;
    }
    if (set) {
        int32_t rc = -1;
        if (FAILED(s.com()->CvComSetHlConfig(hl.server.c_str(), 0, uint8_t(hl.access),
                                             hl.domainToken.c_str(), hl.clientId.c_str(), 0, &rc)))
            rc = 3;
        if (rc != 0)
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

int32_t ReadDns(ICCvComIf* com, Dns* d)
{
    TextBuf domain, subnet;
    uint8_t useIsp = 0, access = 0;
    int32_t rc = -1;
    if (FAILED(com->CvComGetDnsConfig(&d->masterIp, &domain.size, domain.bytes, &subnet.size,
                                      subnet.bytes, &useIsp, &d->primary, &d->secondary, &access,
                                      &rc)))
        rc = 3;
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
            !Text(out, "--master-domain", f.masterDomain, &d.masterDomain, &st) ||
            !Text(out, "--master-subnet", f.masterSubnet, &d.masterSubnet, &st) ||
            !Flag(out, "--use-isp", f.useIsp, &d.useIsp, &st) ||
            !Ip(out, "--primary", f.primary, &d.primary, &st) ||
            !Ip(out, "--secondary", f.secondary, &d.secondary, &st) ||
            !Byte(out, "--access", f.access, &d.access, &st))
            return st;
    }
    Session s(g);
    if ((st = s.Prepare(true)) || (st = s.Connect(true)))
        return st;
    if (int32_t rc = WithCurrent(
            set, &d, [&](Dns* cur) { return ReadDns(s.com(), cur); },
            Given{f.masterIp, &Dns::masterIp}, Given{f.masterDomain, &Dns::masterDomain},
            Given{f.masterSubnet, &Dns::masterSubnet}, Given{f.useIsp, &Dns::useIsp},
            Given{f.primary, &Dns::primary}, Given{f.secondary, &Dns::secondary},
            Given{f.access, &Dns::access}))
        return ReportResult(out, rc, "read DNS settings");
    if (set) {
        int32_t rc = -1;
        if (FAILED(s.com()->CvComSetDnsConfig(d.masterIp, d.masterDomain.c_str(),
                                              d.masterSubnet.c_str(), uint8_t(d.useIsp), d.primary,
                                              d.secondary, uint8_t(d.access), &rc)))
            rc = 3;
        if (rc != 0)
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
