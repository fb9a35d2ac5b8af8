// Export and apply against one appliance; see fleet.h.
#include "fleet.h"

#include "cvclient/results.h"
#include "device_settings.h"

namespace {

size_t At(const char* name) { return size_t(DocFind(name)); }

void PutNumber(DocValues* v, const char* name, int32_t n) { (*v)[At(name)] = DocValue{n, {}}; }
void PutText(DocValues* v, const char* name, const std::string& t)
{
    (*v)[At(name)] = DocValue{0, t};
}
int32_t Number(const DocValues& v, const char* name) { return v[At(name)]->number; }
const std::string& Text(const DocValues& v, const char* name) { return v[At(name)]->text; }

const char* ReadStep(DocGroup g)
{
    switch (g) {
    case GROUP_LAN:
        return "read LAN settings";
    case GROUP_WAN:
        return "read WAN settings";
    case GROUP_FERRYLINK:
        return "read Ferrylink settings";
    case GROUP_HARBORLINE:
        return "read Harborline settings";
    default:
        return "read DNS settings";
    }
}

const char* WriteStep(DocGroup g)
{
    switch (g) {
    case GROUP_LAN:
        return "write LAN settings";
    case GROUP_WAN:
        return "write WAN settings";
    case GROUP_FERRYLINK:
        return "write Ferrylink settings";
    case GROUP_HARBORLINE:
        return "write Harborline settings";
    default:
        return "write DNS settings";
    }
}

// Reads one group into the values; all its fields or none.
[[nodiscard]] int32_t ReadGroup(ICCvComIf* com, DocGroup g, DocValues* v)
{
    switch (g) {
    case GROUP_LAN: {
        LanGroup lan;
        const int32_t rc = ReadLan(com, &lan);
        if (rc == CV_SUCCESS) {
            PutNumber(v, "lan.ip", lan.ip);
            PutNumber(v, "lan.mask", lan.mask);
        }
        return rc;
    }
    case GROUP_WAN: {
        WanGroup w;
        const int32_t rc = ReadWan(com, &w);
        if (rc == CV_SUCCESS) {
            PutNumber(v, "wan.mode", w.mode);
            PutText(v, "wan.pppUser", w.pppUser);
            PutText(v, "wan.pppPassword", w.pppPassword);
            PutNumber(v, "wan.ip", w.ip);
            PutNumber(v, "wan.mask", w.mask);
            PutNumber(v, "wan.gateway", w.gateway);
        }
        return rc;
    }
    case GROUP_FERRYLINK: {
        FerrylinkGroup fl;
        const int32_t rc = ReadFerrylink(com, &fl);
        if (rc == CV_SUCCESS) {
            PutNumber(v, "ferrylink.mode", fl.mode);
            PutNumber(v, "ferrylink.state", fl.state);
            PutText(v, "ferrylink.server", fl.server);
        }
        return rc;
    }
    case GROUP_HARBORLINE: {
        HarborlineGroup hl;
        int32_t rc = ReadHarborline(com, &hl);
        if (rc == CV_SUCCESS)
            rc = ReadHarborlineAccess(com, &hl.access);
        // The group's write carries the access mode as one byte: a mode
        // outside it could not be written back as read, so the group counts
        // as refused (export leaves it out, apply stops before writing it).
        if (rc == CV_SUCCESS && (hl.access < 0 || hl.access > 255))
            rc = CV_SYNTAX_OR_SEMANTIC_ERROR;
        if (rc == CV_SUCCESS) {
            PutText(v, "harborline.server", hl.server);
            PutNumber(v, "harborline.access", hl.access);
            PutText(v, "harborline.domainToken", hl.domainToken);
            PutText(v, "harborline.clientId", hl.clientId);
        }
        return rc;
    }
    case GROUP_DNS: {
        DnsGroup d;
        const int32_t rc = ReadDns(com, &d);
        if (rc == CV_SUCCESS) {
            PutNumber(v, "dns.masterIp", d.masterIp);
            PutText(v, "dns.masterDomain", d.masterDomain);
            PutText(v, "dns.masterSubnet", d.masterSubnet);
            PutNumber(v, "dns.useIspDns", d.useIsp);
            PutNumber(v, "dns.primary", d.primary);
            PutNumber(v, "dns.secondary", d.secondary);
            PutNumber(v, "dns.access", d.access);
        }
        return rc;
    }
    case GROUP_NONE:
        break;
    }
    return CV_SUCCESS;
}

// Writes one group whole from complete values.
[[nodiscard]] int32_t WriteGroup(ICCvComIf* com, DocGroup g, const DocValues& v)
{
    switch (g) {
    case GROUP_LAN:
        return WriteLan(com, LanGroup{Number(v, "lan.ip"), Number(v, "lan.mask")});
    case GROUP_WAN: {
        WanGroup w;
        w.mode = Number(v, "wan.mode");
        w.pppUser = Text(v, "wan.pppUser");
        w.pppPassword = Text(v, "wan.pppPassword");
        w.ip = Number(v, "wan.ip");
        w.mask = Number(v, "wan.mask");
        w.gateway = Number(v, "wan.gateway");
        return WriteWan(com, w);
    }
    case GROUP_FERRYLINK: {
        FerrylinkGroup fl;
        fl.mode = Number(v, "ferrylink.mode");
        fl.state = Number(v, "ferrylink.state");
        fl.server = Text(v, "ferrylink.server");
        return WriteFerrylink(com, fl);
    }
    case GROUP_HARBORLINE: {
        HarborlineGroup hl;
        hl.server = Text(v, "harborline.server");
        hl.access = Number(v, "harborline.access");
        hl.domainToken = Text(v, "harborline.domainToken");
        hl.clientId = Text(v, "harborline.clientId");
        return WriteHarborline(com, hl);
    }
    case GROUP_DNS: {
        DnsGroup d;
        d.masterIp = Number(v, "dns.masterIp");
        d.masterDomain = Text(v, "dns.masterDomain");
        d.masterSubnet = Text(v, "dns.masterSubnet");
        d.useIsp = Number(v, "dns.useIspDns");
        d.primary = Number(v, "dns.primary");
        d.secondary = Number(v, "dns.secondary");
        d.access = Number(v, "dns.access");
        return WriteDns(com, d);
    }
    case GROUP_NONE:
        break;
    }
    return CV_SUCCESS;
}

}  // namespace

int32_t FleetRead(ICCvComIf* com, const std::vector<bool>& wanted, bool skipUnknown,
                  DocValues* current, std::string* step)
{
    const std::vector<DocSetting>& all = DocSettings();
    bool groupDone[GROUP_DNS + 1] = {};
    for (size_t i = 0; i < all.size(); ++i) {
        const DocSetting& s = all[i];
        if (!wanted[i])
            continue;
        int32_t rc = CV_SUCCESS;
        if (s.group != GROUP_NONE) {
            if (groupDone[s.group])
                continue;
            groupDone[s.group] = true;
            rc = ReadGroup(com, s.group, current);
            *step = ReadStep(s.group);
        } else {
            DocValue v;
            rc = ReadNamed(com, *s.param, &v.number, &v.text);
            if (rc == CV_SUCCESS)
                (*current)[i] = v;
            *step = "read " + s.name;
        }
        if (rc == CV_SYNTAX_OR_SEMANTIC_ERROR && skipUnknown)
            continue;
        if (rc != CV_SUCCESS)
            return rc;
    }
    step->clear();
    return CV_SUCCESS;
}

std::vector<FleetChange> FleetDiff(const DocValues& current, const DocValues& target)
{
    std::vector<FleetChange> changes;
    for (size_t i = 0; i < target.size(); ++i) {
        if (!target[i])
            continue;
        if (current[i] && *current[i] == *target[i])
            continue;
        changes.push_back(FleetChange{i, current[i].value_or(DocValue{}), *target[i]});
    }
    return changes;
}

int32_t FleetWrite(ICCvComIf* com, const DocValues& current,
                   const std::vector<FleetChange>& changes, int* written, std::string* step)
{
    const std::vector<DocSetting>& all = DocSettings();
    *written = 0;
    bool groupDone[GROUP_DNS + 1] = {};
    for (const FleetChange& c : changes) {
        const DocSetting& s = all[c.index];
        int32_t rc = CV_SUCCESS;
        int count = 1;
        if (s.group != GROUP_NONE) {
            if (groupDone[s.group])
                continue;
            groupDone[s.group] = true;
            DocValues merged = current;
            count = 0;
            for (const FleetChange& o : changes) {
                if (all[o.index].group == s.group) {
                    merged[o.index] = o.to;
                    ++count;
                }
            }
            *step = WriteStep(s.group);
            rc = WriteGroup(com, s.group, merged);
        } else {
            *step = "write " + s.name;
            rc = WriteNamed(com, *s.param, c.to.number, c.to.text);
        }
        if (rc != CV_SUCCESS)
            return rc;
        *written += count;
    }
    step->clear();
    return CV_SUCCESS;
}
