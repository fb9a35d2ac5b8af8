// cvappliance: serves virtual appliances of the configuration protocol.
//
// Start-up: build the appliances from --config and the --preset/--count
// pairs, apply the switches and faults given on the command line, load saved
// stores from --state, then run the server. `cvappliance ctl` is the client
// of a running simulator's control socket.
//
// Exit status, named as in <sysexits.h> like cvcom's: 0 success; 1 the
// server or the control request failed; 64 usage (a bad option, preset or
// ctl request, or the machine's own namespace refused); 65 a configuration
// file that does not load; 66 one that cannot be read.
#include "catalog.h"
#include "config.h"
#include "netutil.h"
#include "presets.h"
#include "server.h"
#include "state.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sysexits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One `--preset` occurrence from the command line. Its count stays 1 unless a `--count` follows it
// before the next `--preset`.
struct PresetRequest {
    std::string name;
    int count = 1;
};

// --count belongs to the --preset before it, which CLI11 cannot tell.
std::vector<PresetRequest> ScanPresets(int argc, char** argv)
{
    // Pairs come from the raw argv, not from CLI11. For example, `--preset vel7k --count 3
    // --preset harborline` yields {vel7k,3} and {harborline,1}. A `--count` before any `--preset`
    // is dropped because the list is still empty.
    std::vector<PresetRequest> list;
    for (int i = 1; i < argc; ++i) {
        // When the value comes from the next word, `i` is not advanced. That word is examined
        // again on the next pass, but it matches neither name unless it is itself `--preset` or
        // `--count`.
        std::string arg = argv[i], value;
        // Any word holding '=' is split at its first '=', so `--preset=vel7k` and `--count=3`
        // work. Other options written with '=' split too, but they match neither name and are
        // skipped.
        const size_t eq = arg.find('=');
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        } else if (i + 1 < argc && (arg == "--preset" || arg == "--count")) {
            value = argv[i + 1];
        }
        if (arg == "--preset")
            list.push_back({value, 1});
        else if (arg == "--count" && !list.empty())
            list.back().count = std::atoi(value.c_str());
    }
    return list;
}

// Builds the preset table from `PresetList`. The same text serves as the `--help` footer and as
// the output of `--list-presets`, so the two cannot disagree.
std::string PresetHelp()
{
    std::string text = "Presets (one per row of the product table):\n";
    uint32_t n = 0;
    const Preset* p = PresetList(&n);
    for (uint32_t i = 0; i < n; ++i) {
        char line[200];
        // The product name is quoted before padding, so the two quotes count toward the 27-column
        // width. A row longer than 199 characters is cut off by `snprintf`.
        std::snprintf(line, sizeof line, "  %-15s %-27s %s\n", p[i].name,
                      ("\"" + std::string(p[i].product) + "\"").c_str(), p[i].note);
        text += line;
    }
    return text;
}

// ctl: sends one control request and prints the answer.
int RunCtl(const std::string& path, const std::vector<std::string>& words)
{
    // Two request forms. If the first word starts with '{', it is the whole JSON request and any
    // later words are ignored. Otherwise the first word is `cmd` and each later word is one
    // key=value member.
    nlohmann::json req = nlohmann::json::object();
    // The size test keeps an empty first word from being indexed at [0]. An empty word falls
    // through to the `cmd` path and becomes `cmd: ""`.
    if (!words.empty() && words[0].size() && words[0][0] == '{') {
        try {
            req = nlohmann::json::parse(words[0]);
        } catch (const std::exception& ex) {
            std::fprintf(stderr, "cvappliance ctl: %s\n", ex.what());
            return EX_USAGE;
        }
    } else {
        if (words.empty()) {
            std::fprintf(stderr, "cvappliance ctl: a command is needed (status, fault, ...)\n");
            return EX_USAGE;
        }
        req["cmd"] = words[0];
        for (size_t i = 1; i < words.size(); ++i) {
            // The split is at the first '=', so a value may itself contain '='. A word with no '='
            // at all is a usage error (64), not a connection failure (1).
            const size_t eq = words[i].find('=');
            if (eq == std::string::npos) {
                std::fprintf(stderr, "cvappliance ctl: expected key=value, got %s\n",
                             words[i].c_str());
                return EX_USAGE;
            }
            const std::string key = words[i].substr(0, eq), value = words[i].substr(eq + 1);
            try {
                // Each value is tried as JSON first. `drop=2` becomes the number 2, `unicast=true`
                // the boolean true, and `text=hello` fails to parse and falls back to the string
                // "hello".
                req[key] = nlohmann::json::parse(value);  // numbers, true/false, objects
            } catch (const std::exception&) {
                req[key] = value;  // anything else is text
            }
        }
    }
    // The length test uses >= because `sun_path` must also hold the terminating NUL, which the
    // memcpy below copies with the path.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof sa.sun_path) {
        std::fprintf(stderr, "cvappliance ctl: bad control socket path\n");
        return EX_USAGE;
    }
    std::memcpy(sa.sun_path, path.c_str(), path.size() + 1);
    // A refused or missing socket is a run-time failure (status 1), not a usage error. The message
    // carries `strerror`, for example "No such file or directory" when no simulator is listening.
    if (connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        std::fprintf(stderr, "cvappliance ctl: %s: %s\n", path.c_str(), std::strerror(errno));
        close(fd);
        return 1;
    }
    // The request goes out as one JSON line ending in '\n'. The server's `OnControl` reads until
    // it sees a newline, so dropping it would leave the server waiting until its 2-second read
    // timeout.
    const std::string line = req.dump() + "\n";
    // A short write counts as failure. There is no retry for the rest of the line.
    if (write(fd, line.data(), line.size()) != ssize_t(line.size())) {
        close(fd);
        return 1;
    }
    std::string answer;
    char buf[65536];
    // Reads until end of file. The server closes the connection after writing its answer, and a
    // read error also ends the loop with whatever arrived so far.
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
        answer.append(buf, size_t(n));
    close(fd);
    std::fputs(answer.c_str(), stdout);
    // Success is decided by a text search. Only the exact compact spelling `"ok":true`, with no
    // space around the colon, gives 0; every other answer, including an empty one, gives 1.
    return answer.find("\"ok\":true") != std::string::npos ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // This description is printed by `--help`.
    CLI::App app{"cvappliance - virtual appliances for the configuration protocol (UDP 8888).\n"
                 "Serves any number of appliances in one process: discovery, parameter reads and\n"
                 "writes with credential checks, factory reset, reboot, notifications, and faults\n"
                 "on demand. It broadcasts to 255.255.255.255: run it only inside a private lab\n"
                 "network namespace (scripts/lab), never on a real network.\n\n"
                 "Example: cvappliance --preset vel7k --count 3 --preset harborline\n"};
    // The footer holds the preset table and restates the exit statuses. Keep it in step with the
    // codes `main` actually returns.
    app.footer(PresetHelp() +
               "\nConfiguration file, control commands and the request log: docs/appliance.md.\n"
               "Control a running simulator: cvappliance ctl --control PATH fault mac=all drop=2\n"
               "\nExit status: 0 success, 1 the server or the control request failed, 64 usage,\n"
               "65 the configuration file does not load, 66 it cannot be read.");
    app.set_help_flag("-h,--help", "Show this help and exit");
    app.set_version_flag("--version", std::string("cvappliance ") + CV_VERSION,
                         "Show the version and exit");

    std::string configPath;
    std::vector<std::string> presetNames;
    // `presetNames` and `counts` are bound so that CLI11 accepts and validates `--preset` and
    // `--count`. The pairing used to build appliances comes from `ScanPresets` over argv.
    std::vector<int> counts;
    ServerOptions so;
    std::string deviceName, password, user;
    bool listPresets = false, allowMain = false;
    // `caps` is copied unchanged into every `--preset` appliance. The defaults set here are
    // answering a reboot and 3000 ms of silence after it.
    Capabilities caps{};
    caps.answerReboot = true;
    caps.rebootSilenceMs = 3000;
    // `add_flag` can only set a bool to true, so the negative switch gets its own variable. It is
    // folded into `caps.answerReboot` after parsing.
    bool noRebootAnswer = false;
    // `faults` starts all zero and is copied into every `--preset` appliance.
    Faults faults{};

    app.add_option("-c,--config", configPath,
                   "JSON file listing the appliances (docs/appliance.md)")
        ->check(CLI::ExistingFile);
    app.add_option("-p,--preset", presetNames,
                   "Add appliances of this preset (repeatable; see the list below)");
    app.add_option("-n,--count", counts,
                   "How many appliances the --preset before it adds (default 1)");
    app.add_flag("--list-presets", listPresets, "Print the presets and exit");
    app.add_option("--device-name", deviceName,
                   "Device name of the --preset appliances (numbered -1, -2, ... with --count)");
    app.add_option("--user", user, "Login user name of the --preset appliances (default admin)");
    app.add_option(
        "--password", password,
        "Current password of the --preset appliances (default: the factory password tulip)");

    auto* net = app.add_option_group("Network");
    net->add_option(
        "--bind", so.bindAddr,
        "Interface address replies leave from (default: first non-loopback IPv4 address)");
    net->add_option("--bind2", so.bind2Addr,
                    "Second local address: source of the copies sent by the two-interfaces fault");
    net->add_flag("--unicast", so.unicast,
                  "Reply by unicast to the sender instead of broadcast to 255.255.255.255:8888");
    net->add_option("--buffer", so.bufferBytes,
                    "Socket receive/send buffer size in bytes (default 8 MiB)")
        ->check(CLI::Range(65536, 1 << 30));
    // A loss of 0 means no datagram is dropped by chance. The seed only matters when loss is above
    // 0.
    double loss = 0;
    uint64_t seed = 1;
    net->add_option("--loss", loss,
                    "Lose each received command (per appliance) and each reply with this\n"
                    "probability, 0..1 (default 0)")
        ->check(CLI::Range(0.0, 1.0));
    net->add_option("--seed", seed,
                    "Seed of the --loss draws: the same seed loses the same datagrams of the\n"
                    "same sequence (default 1)");
    net->add_flag("--allow-main-namespace", allowMain,
                  "Run even in the machine's own network namespace (only on an isolated network)");

    auto* files = app.add_option_group("Files");
    files->add_option(
        "--state", so.stateDir,
        "Directory for the saved stores: every accepted write is saved atomically, and\n"
        "a restart continues from there (one <mac>.json per appliance, mode 0600)");
    files->add_option(
        "--log", so.logPath,
        "Request log, JSON lines: time, MAC, PDU type, request id, items, error status\n"
        "(passwords masked); - for stdout");
    files->add_option("--control", so.controlPath,
                      "Unix socket for control commands while running (cvappliance ctl)");
    files->add_flag("-q,--quiet", so.quiet, "No start and stop messages on stderr");

    auto* cap = app.add_option_group("Capabilities (for the --preset appliances)");
    cap->add_flag(
        "--no-fl-hostname", caps.noFlHostName,
        "Ferrylink host-name item 0x85C5 unknown (noSuchName); the address item 0x85C2 remains");
    cap->add_flag("--fl-capable-0", caps.flCapableMode0,
                  "Ferrylink capable modes 0 (no certificate)");
    cap->add_flag("--fl-current-2", caps.flCurrentMode2,
                  "Ferrylink current mode 2 (is a Ferrylink server)");
    cap->add_flag("--no-harborline", caps.noHarborline, "Harborline items unknown");
    cap->add_flag("--no-dns", caps.noDns, "DNS items unknown");
    cap->add_option("--reboot-to-access", caps.rebootToAccessSec,
                    "Accept configuration only this many seconds after power-on; later, discovery\n"
                    "shows \"reboot to access\" and requests are refused (noAccess)");
    cap->add_flag("--already-configured", caps.alreadyConfigured,
                  "Discovery shows \"Already configured\"; requests are refused (noAccess)");
    cap->add_option("--reboot-silence", caps.rebootSilenceMs,
                    "Milliseconds a reboot keeps the appliance silent (default 3000)");
    cap->add_flag("--no-reboot-answer", noRebootAnswer,
                  "Reboot without answering the reboot command");

    auto* flt =
        app.add_option_group("Faults (for the --preset appliances; N = next N replies, -1 = all)");
    flt->add_option("--drop", faults.drop, "Drop the next N replies");
    flt->add_option("--delay", faults.delayMs,
                    "Delay every reply by this many milliseconds (beyond 5 s too)");
    flt->add_option("--duplicate", faults.duplicate, "Send the next N replies twice");
    flt->add_option("--two-interfaces", faults.twoInterfaces,
                    "Send the next N replies again from the --bind2 address");
    flt->add_option("--stale-first", faults.staleFirst,
                    "Before the next N replies, send one with the previous request id");
    flt->add_option("--notify-first", faults.notifyFirst,
                    "Before the next N replies, send a notification");
    flt->add_option("--garbage-first", faults.garbageFirst,
                    "Before the next N replies, send a datagram that is no frame");
    flt->add_option("--empty-first", faults.emptyFirst,
                    "Before the next N replies, send a 0-byte datagram");
    flt->add_option("--oversize-first", faults.oversizeFirst,
                    "Before the next N replies, send a 2100-byte datagram");

    // `ctl` is a separate mode. When it is parsed, `main` returns `RunCtl`'s status before any
    // simulator is built.
    auto* ctl = app.add_subcommand(
        "ctl",
        "Send one control command to a running simulator and print the answer.\n"
        "  cvappliance ctl --control PATH status [mac=M]\n"
        "  cvappliance ctl --control PATH fault mac=all drop=2 delayMs=6000\n"
        "  cvappliance ctl --control PATH caps mac=M rebootToAccessSec=30\n"
        "  cvappliance ctl --control PATH notify mac=M text=hello\n"
        "  cvappliance ctl --control PATH power mac=M offMs=2000\n"
        "  cvappliance ctl --control PATH "
        "'{\"cmd\":\"params\",\"mac\":\"M\",\"params\":{\"LAN2IP\":\"10.0.0.7\"}}'");
    std::string ctlPath;
    std::vector<std::string> ctlWords;
    // `--control` is required only inside `ctl`. Leaving it out raises a `ParseError`, so the exit
    // status is 64.
    ctl->add_option("--control", ctlPath, "Control socket of the simulator")->required();
    // Collects every remaining word. It is either a command followed by key=value words, or a
    // single JSON object.
    ctl->add_option("words", ctlWords, "Command and key=value settings, or one JSON object");

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // `--help` and `--version` come back as a `CLI::Success` exception. `app.exit` prints the
        // text and returns status 0.
        return app.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "cvappliance: %s\nRun with --help for more information.\n", e.what());
        return EX_USAGE;
    }

    // `ctl` and `--list-presets` are handled before the namespace check. Neither one opens a UDP
    // socket.
    if (ctl->parsed())
        return RunCtl(ctlPath, ctlWords);
    if (listPresets) {
        std::fputs(PresetHelp().c_str(), stdout);
        return 0;
    }
    // Without `--allow-main-namespace`, the run stops in the machine's own namespace. It also
    // stops when that cannot be determined, because `InMainNetworkNamespace` then answers true.
    if (!allowMain && InMainNetworkNamespace()) {
        std::fprintf(stderr,
                     "cvappliance: refusing to run in the machine's own network namespace: it "
                     "broadcasts.\nStart it inside a lab namespace (scripts/lab), or pass "
                     "--allow-main-namespace on an isolated network.\n");
        return EX_USAGE;
    }
    caps.answerReboot = !noRebootAnswer;

    // One timestamp serves the config load and every preset appliance's `bootMs`. All
    // reboot-to-access windows therefore start at the same moment.
    const int64_t now = NowMs();
    Simulator* sim = SimulatorCreate();
    // The MAC counter is handed to `ConfigLoad` by pointer and then continued for the preset
    // appliances.
    uint32_t autoMac = 0;
    std::string error;
    if (!configPath.empty()) {
        std::string text;
        // Which exit code is returned depends on whether `error` was filled. A failed read leaves
        // it empty (66, "cannot read"), while a failed load reports through it (65).
        if (ReadWholeFile(configPath, &text) != 0 ||
            ConfigLoad(sim, text, now, &autoMac, &error) != 0) {
            std::fprintf(stderr, "cvappliance: %s: %s\n", configPath.c_str(),
                         error.empty() ? "cannot read" : error.c_str());
            SimulatorFree(&sim);
            return error.empty() ? EX_NOINPUT : EX_DATAERR;
        }
    }
    // Config appliances are built first and preset appliances after them. Each request is checked
    // before its own appliances are built; a bad later request frees everything built so far.
    for (const PresetRequest& pr : ScanPresets(argc, argv)) {
        if (!PresetFind(pr.name) || pr.count < 1) {
            std::fprintf(stderr,
                         "cvappliance: unknown preset \"%s\" or bad count (--list-presets)\n",
                         pr.name.c_str());
            SimulatorFree(&sim);
            return EX_USAGE;
        }
        for (int i = 0; i < pr.count; ++i) {
            Appliance* a = ApplianceCreate();
            (void)ApplianceApplyPreset(a, pr.name);  // PresetFind knew it above
            // The counter advances until `SimulatorFind` reports a free MAC. Preset appliances
            // thus skip any MAC the config file already uses.
            SimulatorAutoMac(autoMac++, a->mac);
            while (SimulatorFind(sim, a->mac))
                SimulatorAutoMac(autoMac++, a->mac);
            a->caps = caps;
            a->bootMs = now;
            // The user is set before `ApplianceFactoryReset`. The password and device name are set
            // after it, on top of whatever store the reset produced.
            if (!user.empty())
                a->user = user;
            ApplianceFactoryReset(a);
            if (!password.empty())
                ApplianceSetPassword(a, password);
            // With `--device-name lab --count 3`, the names are lab-1, lab-2 and lab-3. With count
            // 1 the name is plain lab.
            if (!deviceName.empty())
                a->store[KEY_DEVICE_NAME].bytes =
                    pr.count > 1 ? deviceName + "-" + std::to_string(i + 1) : deviceName;
            a->faults = faults;
            (void)SimulatorAdd(sim, &a);  // its MAC was found free above
        }
    }
    // This also catches a config file that lists no appliances while no `--preset` is given.
    if (sim->appliances.empty()) {
        std::fprintf(stderr, "cvappliance: no appliances: give --preset or --config (--help)\n");
        SimulatorFree(&sim);
        return EX_USAGE;
    }
    if (!so.stateDir.empty()) {
        // The result of `mkdir` is not checked, so an existing directory is fine. Mode 0700
        // applies only when the directory is created here.
        mkdir(so.stateDir.c_str(), 0700);
        for (Appliance* a : sim->appliances) {
            std::string text;
            const std::string path = StatePath(so.stateDir, a);
            // Saved stores are applied after the preset and command-line settings, so a restart
            // continues from what was saved. A missing file (rc != 0) is silent; only content that
            // `StateApply` rejects is reported.
            const int32_t rc = ReadWholeFile(path, &text);
            if (rc == 0 && StateApply(a, text) != 0)
                std::fprintf(stderr, "cvappliance: ignoring unreadable state %s\n", path.c_str());
        }
    }
    (void)SimulatorSetLoss(sim, loss, seed);  // --loss was checked to be 0..1
    if (loss > 0 && !so.quiet)
        std::fprintf(stderr, "cvappliance: losing datagrams with probability %g, seed %llu\n", loss,
                     static_cast<unsigned long long>(seed));
    // `ServerRun` returns the exit status. The simulator is freed only after the server has
    // stopped.
    const int rc = ServerRun(sim, so);
    SimulatorFree(&sim);
    return rc;
}
