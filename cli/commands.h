// The commands of cvcom. Each takes the global options and its own
// arguments as typed, checks every value before anything is sent, runs,
// prints, and returns the exit status.
#pragma once

#include "session.h"

#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

// An option of a "set" command: its text and whether it was given.
struct Field {
    std::string text;
    bool given = false;
};

[[nodiscard]] int CmdDiscover(const GlobalOptions& g);
[[nodiscard]] int CmdParams(const GlobalOptions& g);

struct LanFields {
    Field ip, mask;
};
[[nodiscard]] int CmdLan(const GlobalOptions& g, bool set, const LanFields& f);
struct WanFields {
    Field mode, ip, mask, gateway, pppUser, pppPasswordFile;
};
[[nodiscard]] int CmdWan(const GlobalOptions& g, bool set, const WanFields& f);
struct FerrylinkFields {
    Field mode, state, server;
};
[[nodiscard]] int CmdFerrylink(const GlobalOptions& g, bool set, const FerrylinkFields& f);
struct HarborlineFields {
    Field server, access, domainToken, clientId;
};
[[nodiscard]] int CmdHarborline(const GlobalOptions& g, bool set, const HarborlineFields& f);
struct DnsFields {
    Field masterIp, masterDomain, masterSubnet, useIsp, primary, secondary, access;
};
[[nodiscard]] int CmdDns(const GlobalOptions& g, bool set, const DnsFields& f);

// get NAME | get SUBJECT:ITEM [TYPE]
[[nodiscard]] int CmdGet(const GlobalOptions& g, const std::vector<std::string>& args);
// set NAME VALUE | set SUBJECT:ITEM TYPE [VALUE]
[[nodiscard]] int CmdSet(const GlobalOptions& g, const std::vector<std::string>& args);

[[nodiscard]] int CmdPasswd(const GlobalOptions& g, const std::string& newPasswordFile);
[[nodiscard]] int CmdReboot(const GlobalOptions& g);
[[nodiscard]] int CmdReset(const GlobalOptions& g);

// export: every readable setting of one appliance as a settings document
// (settings_doc.h) on stdout.
[[nodiscard]] int CmdExport(const GlobalOptions& g);
// apply FILE: the document to the --mac appliances, or to every appliance
// of its kind that answers a discovery. `include` names per-appliance
// settings to write as well.
[[nodiscard]] int CmdApply(const GlobalOptions& g, const std::string& file, bool dryRun,
                           const std::vector<std::string>& include);

// A command as main sees it: where it sits on the command line, and what
// runs it once the line is parsed and it was chosen. Its options are bound
// to storage the run owns.
struct Command {
    CLI::App* app = nullptr;
    std::function<int(const GlobalOptions&)> run;
    bool severalMacs = false;  // takes more than one --mac
};
using Commands = std::vector<Command>;

// Each adds its commands to `app`, in the order the help lists them.
void AddDiscoverCommands(CLI::App* app, Commands* out);  // discover, params
void AddSettingsCommands(CLI::App* app, Commands* out);  // lan, wan, ferrylink, harborline, dns
void AddParamCommands(CLI::App* app, Commands* out);     // get, set
void AddDeviceCommands(CLI::App* app, Commands* out);    // passwd, reboot, reset
void AddFleetCommands(CLI::App* app, Commands* out);     // export, apply
