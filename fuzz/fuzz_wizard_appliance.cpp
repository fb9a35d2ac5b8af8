// Fuzz target: the wizard's page logic through a whole session against a
// hostile appliance (hostile_appliance.h): the search and the choice on
// page 1, the silent login and, when it fails, the password page, the
// settings reads, Next through the kind's pages, and Finish. Besides the
// sanitizers it checks:
//   - every value written is the one read for that field: the user typed
//     nothing, so nothing else may reach the appliance;
//   - every write belongs to a step of the kind's Finish order, in that
//     order (device name, LAN, WAN, WAN2, Ferrylink, Harborline; kind 5
//     without LAN and WAN2, kind 0 without WAN2);
//   - no value the pages hold is longer than the buffer it was read into.
#include "answer_recorder.h"
#include "hostile_appliance.h"
#include "logic/discovery.h"
#include "logic/login.h"
#include "logic/navigation.h"
#include "logic/prepare.h"
#include "logic/save.h"
#include "settings_fixture.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    __builtin_trap();
}
#define CHECK(cond)                                                                                \
    do {                                                                                           \
        if (!(cond))                                                                               \
            Fail(#cond);                                                                           \
    } while (0)

enum Step { kDeviceName, kLan, kWan, kWan2, kFerrylink, kHarborline, kOutside };

// The Finish step a write belongs to, by its call and parameter ids.
Step StepOf(const std::string& call)
{
    if (call == "Setstr 0200:02B0")
        return kDeviceName;
    if (call == "SetLan")
        return kLan;
    if (call == "SetWan")
        return kWan;
    if (call == "SetFl" || call.rfind("Setint 85", 0) == 0 || call.rfind("Setstr 85", 0) == 0)
        return kFerrylink;
    if (call == "SetHl" || call.rfind("Setint 02", 0) == 0 || call.rfind("Setstr 02", 0) == 0)
        return kHarborline;
    if (call.rfind("Setint 9A", 0) == 0 || call.rfind("Setstr 9A", 0) == 0)
        return kWan2;
    return kOutside;
}

// The kind's Finish order, the password step left out (it only logs in).
std::vector<Step> Order(int kind)
{
    switch (kind) {
    case 2:
    case 4:
        return {kDeviceName, kLan, kWan, kWan2, kFerrylink, kHarborline};
    case 5:
        return {kDeviceName, kWan, kHarborline};
    default:
        return {kDeviceName, kLan, kWan, kFerrylink, kHarborline};
    }
}

bool PppoeWrite(const HostileAppliance::Write& w)
{
    return !w.fields.empty() && w.fields.front().name == "wan.mode" &&
        w.fields.front().value == "2";
}

// A field of the WAN write that its mode does not use, sent empty or zero.
bool Unused(const HostileAppliance::Write& w, const HostileAppliance::Field& f)
{
    const bool text = f.name.rfind("wan.ppp", 0) == 0;
    return PppoeWrite(w) ? !text && f.value == "0" : text && f.value.empty();
}

void CheckWrites(const HostileAppliance& app, int kind)
{
    const std::vector<Step> order = Order(kind);
    size_t at = 0;
    for (const HostileAppliance::Write& w : app.writes) {
        const Step step = StepOf(w.call);
        while (at < order.size() && order[at] != step)
            ++at;
        if (at == order.size()) {
            std::fprintf(stderr, "%s written by kind %d, out of its order\n", w.call.c_str(), kind);
            Fail("a write outside the kind's save order");
        }
        for (const HostileAppliance::Field& f : w.fields) {
            // Values that are the pages' own, not read: the Ferrylink write
            // carries state 0; WAN2's mode list offers "PPP" (2) only; the
            // WAN write carries what its mode does not use as empty texts
            // (static, DHCP) or zero addresses (PPPoE).
            if ((f.name == "ferrylink.state" && f.value == "0") ||
                (f.name == "int 9A00:9A70" && f.value == "2") ||
                (w.call == "SetWan" && f.name != "wan.mode" && Unused(w, f)))
                continue;
            const auto r = app.read.find(f.name);
            if (r == app.read.end() || r->second != f.value) {
                std::fprintf(stderr, "%s: %zu bytes written, %s\n", f.name.c_str(), f.value.size(),
                             r == app.read.end() ? "never read" : "another value read");
                Fail("a value written that was not read");
            }
        }
    }
}

void CheckText(const TextField& t, size_t room) { CHECK(t.text.size() <= room); }
void CheckServer(const ServerField& f, size_t room)
{
    CHECK(f.textRead.size() <= room && f.hostName.size() <= room);
}

// Group texts come in 301-byte buffers, named parameters in 2048 bytes at
// most.
void CheckPages(const SettingsPages& p)
{
    CheckText(p.lan.deviceName, 2048);
    CheckText(p.wan.user, 300);
    CheckText(p.wan.password, 300);
    CheckText(p.wan2.pin, 2048);
    CheckText(p.wan2.apn, 2048);
    CheckText(p.wan2.ssid, 2048);
    CheckText(p.wan2.key, 2048);
    CheckServer(p.fl.server, 2048);
    CheckText(p.hl.token, 2048);
    CheckText(p.hl.clientId, 2048);
    CheckText(p.hl.proxyAccount, 2048);
    CheckText(p.hl.proxyPassword, 2048);
    CheckServer(p.hl.proxy, 2048);
    CheckServer(p.hl.server, 2048);
    CheckText(p.advanced.domain, 2048);
    CheckText(p.advanced.subnet, 2048);
}

// What the session talks to, and where the user's picks come from.
struct Driver {
    ICCvComIf* com;
    std::function<uint8_t()> choice;
};

struct Outcome {
    int kind = 0;  // the product kind chosen (0 until one is)
    bool finished = false;
    RebootOutcome reboot = RebootOutcome::NotReached;
};

Outcome Session(const Driver& d)
{
    Outcome o;
    ICCvComIf* const com = d.com;
    WizardState s;
    const SettingsContext ctx{};
    ShowStepState(s, kPageSelect, false);
    const DeviceList list = FillDeviceList(com);
    CHECK(list.lines.size() <= size_t(kDiscoveryCapacity));
    for (const std::string& line : list.lines) {
        // MAC, three 100-byte records, their separators and a marker.
        CHECK(line.size() < 400);
        CHECK(line.find('\0') == std::string::npos);
    }
    if (list.lines.empty())
        return o;
    const std::string& line = list.lines[d.choice() % list.lines.size()];
    if (ChooseAppliance(s, line).verdict != ChoiceVerdict::Chosen)
        return o;
    o.kind = int(s.productKind);
    if (SelectAppliance(com, s.abSelectedMac) != 0)
        return o;

    const LoginSetup setup = MakeLoginSetup(s, "");
    const DefaultLoginResult login = DefaultLogin(com, setup, &s.login);
    NavStep step = NextPage(s, kPageSelect, login.rc);
    if (step.page == kPagePassword) {
        ShowStepState(s, kPagePassword, step.askNewPassword);
        PasswordPageInput typed;
        typed.userUtf8 = "admin";
        typed.passwordUtf8 = "typed-pw1";
        PasswordCredentials credentials;
        if (!CheckPasswordPage(s, typed, &credentials).ok)
            return o;
        if (!PasswordPageLogin(com, credentials, setup, &s.login).ok)
            return o;
        step = NextPage(s, kPagePassword);
    }
    // Next through the kind's pages; the first settings page reads them.
    for (int guard = 0; guard < 12 && step.page != 0 && step.page != kPageFinish; ++guard) {
        const PageSetup shown = ShowStepState(s, step.page, step.askNewPassword);
        if (shown.prepareConfigPages) {
            PreparedPages prepared = PrepareConfigPages(com, s, ctx);
            const bool back = prepared.backToPage1;
            ApplyPreparedPages(s, std::move(prepared));
            CheckPages(s.pages);
            if (back)
                return o;
        }
        step = NextPage(s, step.page);
    }
    if (step.page != kPageFinish)
        return o;
    ShowStepState(s, kPageFinish, false);
    const SaveResult saved = RunFinish(com, s, ctx, setup, (d.choice() & 1) != 0);
    ApplySaveResult(s, saved);
    o.finished = true;
    o.reboot = saved.reboot.outcome;
    return o;
}

}  // namespace

// With CV_FUZZ_WRITE_SEEDS=DIR: writes the seed corpus into DIR, one session
// per product kind against the scripted appliance of the settings pages'
// tests (settings_fixture.h), and one whose factory password is refused.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* dir = std::getenv("CV_FUZZ_WRITE_SEEDS");
    if (!dir)
        return 0;
    struct Seed {
        const char* name;
        const char* product;
        const char* firmware;
        const char* password;
    };
    const Seed seeds[] = {
        {"kind0", "Corvane 5x", "4.3.4120", "tulip"},
        {"kind2", "VEL7K-4G Router", "4.4.4150", "tulip"},
        {"kind4", "Fieldbeacon 3G", "4.1.4081", "tulip"},
        {"kind5", "Harborline Edge 300", "5.0.5012", "tulip"},
        {"kind2_password_page", "VEL7K-4G Router", "4.4.4150", "typed-pw1"},
    };
    for (const Seed& seed : seeds) {
        ScriptedAppliance app;
        FillAppliance(app);
        app.password = seed.password;
        AnswerRecorder recorder(&app, seed.product, seed.firmware);
        const Outcome o = Session(Driver{&recorder, [&] {
                                             recorder.bytes.push_back(0);
                                             return uint8_t(0);
                                         }});
        if (!o.finished) {
            std::fprintf(stderr, "seed %s: the session did not reach Finish\n", seed.name);
            std::exit(1);
        }
        std::ofstream(std::string(dir) + "/" + seed.name, std::ios::binary) << recorder.bytes;
    }
    std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HostileAppliance app(data, size);
    const Outcome o = Session(Driver{&app, [&] { return app.Choice(); }});
    CheckWrites(app, o.kind);
    CHECK(app.reboots == (o.reboot == RebootOutcome::NotReached ? 0 : 1));
    return 0;
}
