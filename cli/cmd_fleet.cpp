// export and apply: one appliance's settings as a document, and a document
// written to many appliances.
//
// apply checks the whole document, the targets and the password before it
// sends anything. Then, per appliance: select, log in, read what the
// document names, compare, and (unless --dry-run) write only what differs,
// in the order the appliance needs. Up to --jobs appliances are served at
// once, each through its own automation object (fleet_jobs.h), so a slow
// or silent one costs its own time only. A failing appliance is reported
// and the others are still done; the progress lines come as appliances
// end, the table in the targets' order; the exit status is that of the
// first failure in that order, 0 when every appliance succeeded.
#include "commands.h"

#include "command_line.h"

#include "address_text.h"
#include "cvclient/results.h"
#include "fleet.h"
#include "fleet_jobs.h"
#include "fleet_report.h"
#include "requests.h"
#include "results.h"
#include "settings_doc.h"
#include "values.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

namespace {

using Outcome = FleetOutcome;

// One appliance apply works on, from --mac or from discovery.
struct Target {
    uint8_t mac[6];
    std::string macText;
    std::string skip;  // why it is left alone; empty: apply
};

// Reads the whole document, from stdin for "-", parses it as JSON and checks it with DocParse.
// Every failure is reported with the file name and returned as an exit status before any session
// exists.
[[nodiscard]] int ReadDocument(const Output& out, const std::string& file, SettingsDoc* doc)
{
    std::string text;
    if (file == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return ReportError(out, kExitIo, file + ": cannot be read");
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::exception& e) {
        // A syntax error, but also a number beyond what a double holds.
        return ReportError(out, kExitUsage, file + ": not JSON: " + e.what());
    }
    std::string error;
    // Beyond the JSON syntax, DocParse checks the content; its message ends with "nothing was
    // sent" because no appliance has been contacted yet.
    if (!DocParse(j, doc, &error))
        return ReportError(out, kExitUsage, file + ": " + error + "; nothing was sent");
    return 0;
}

// Applies the document to the selected, logged-in appliance.
void ApplyOne(ICCvComIf* com, const DocValues& target, bool dryRun, Outcome* o)
{
    // Only settings the target gives a value are read. For example, a target whose second of three
    // entries is empty gives wanted = {true, false, true}.
    std::vector<bool> wanted(target.size());
    for (size_t i = 0; i < target.size(); ++i)
        wanted[i] = target[i].has_value();
    DocValues current(target.size());
    // On failure o->step names where the read stopped and rc is left for the caller to turn into a
    // failure.
    o->rc = FleetRead(com, wanted, false, &current, &o->step);
    if (o->rc != CV_SUCCESS)
        return;
    // The diff compares the read values with the target and becomes the list of changes shown and,
    // unless this is a dry run, written.
    o->changes = FleetDiff(current, target);
    // A dry run ends after the comparison, so the appliance is only read.
    if (dryRun) {
        o->result = "dry-run";
        return;
    }
    // FleetWrite gets the current values as well as the changes, and it records what was written
    // and where it stopped.
    o->rc = FleetWrite(com, current, o->changes, &o->written, &o->step);
    // FleetWrite is called even with an empty change list; its success then yields "unchanged". On
    // failure result stays unset and the caller marks it failed.
    if (o->rc == CV_SUCCESS)
        o->result = o->changes.empty() ? "unchanged" : "changed";
}

// Text mode only: one line per change, showing each value before and after, with secrets shown or
// hidden by --show-secrets through DocShownValue.
void PrintChanges(const GlobalOptions& g, const Outcome& o)
{
    if (g.json)
        return;
    std::printf("%s: %zu change%s\n", o.mac.c_str(), o.changes.size(),
                o.changes.size() == 1 ? "" : "s");
    for (const FleetChange& c : o.changes) {
        const DocSetting& s = DocSettings()[c.index];
        std::printf("  %s: %s -> %s\n", s.name.c_str(),
                    FleetScalar(DocShownValue(s, c.from, g.showSecrets)).c_str(),
                    FleetScalar(DocShownValue(s, c.to, g.showSecrets)).c_str());
    }
    // Flushed so each appliance's change list is out before the next progress line on stderr.
    std::fflush(stdout);
}

}  // namespace

// Runs discovery first to learn the source's product and kind, then selects one appliance. That is
// the --mac one even if it did not answer, or the single one that answered. It then logs in, reads
// every setting and prints the document on stdout.
int CmdExport(const GlobalOptions& g)
{
    const Output out{g.json};
    Session s(g);
    if (int st = s.Prepare(true); st || (st = s.Open()))
        return st;
    // The product and its kind come only with discovery; apply keeps a
    // document to appliances of the same kind by them.
    std::vector<FoundAppliance> found;
    const int32_t drc = Discover(s.com(), &found);
    if (drc != CV_SUCCESS && drc != CV_DATA_INCOMPLETE)
        return ReportResult(out, drc, "discovery");
    const FoundAppliance* source = nullptr;
    if (!g.mac.empty()) {
        uint8_t mac[6];
        if (!ParseMac(g.mac, mac))
            return ReportError(out, kExitUsage, "--mac " + g.mac + ": not six hex pairs");
        // The pointer points into found, which lives to the end of the function; the last match
        // wins.
        for (const FoundAppliance& f : found)
            if (std::equal(mac, mac + 6, f.mac))
                source = &f;
        // Selected even when it did not answer discovery; the document then only lacks the
        // product.
        if (int st = s.Select(mac))
            return st;
        if (!source)
            std::fprintf(stderr,
                         "cvcom: warning: %s did not answer the discovery: the document names "
                         "no product\n",
                         s.macText().c_str());
    } else {
        if (found.empty())
            return ReportError(out, kExitUnavailable, "no appliance answered the discovery");
        // Several answering appliances without --mac would make the source ambiguous, so this is
        // refused and the count given.
        if (found.size() > 1)
            return ReportError(out, kExitUsage,
                               std::to_string(found.size()) +
                                   " appliances answered: choose one with --mac (see cvcom "
                                   "discover)");
        source = &found[0];
        if (int st = s.Select(source->mac))
            return st;
    }
    if (int st = s.LogIn())
        return st;

    SettingsDoc doc;
    doc.mac = s.macText();
    if (source) {
        doc.product = source->product;
        // The kind is only filled in from a listed appliance.
        if (source->listed)
            doc.kind = source->kind;
    }
    std::string step;
    // Every setting is wanted; export passes true as FleetRead's third argument where apply passes
    // false.
    const std::vector<bool> all(DocSettings().size(), true);
    if (const int32_t rc = FleetRead(s.com(), all, true, &doc.values, &step); rc != CV_SUCCESS)
        return ReportResult(out, rc, step);
    // A value the document cannot carry would make it unreadable for apply.
    for (size_t i = 0; i < doc.values.size(); ++i) {
        std::string why;
        // Each read value is checked against its setting; one that does not fit is dropped with a
        // warning instead of making the whole document unusable.
        if (doc.values[i] && !DocValueFits(DocSettings()[i], *doc.values[i], &why)) {
            std::fprintf(stderr, "cvcom: warning: %s: %s as read: %s; left out of the document\n",
                         s.macText().c_str(), DocSettings()[i].name.c_str(), why.c_str());
            doc.values[i].reset();
        }
    }
    // Indented by two; invalid UTF-8 in a value is replaced instead of making dump throw.
    std::printf(
        "%s\n",
        DocToJson(doc, g.showSecrets).dump(2, ' ', false, Json::error_handler_t::replace).c_str());
    std::fflush(stdout);
    return 0;
}

// Reads and checks the document, works out the targets from --mac or from discovery, then serves
// up to --jobs targets at once through FleetForEach. At the end it prints one JSON object or a
// table and returns the first failure's status in target order.
int CmdApply(const GlobalOptions& g, const std::string& file, bool dryRun,
             const std::vector<std::string>& include)
{
    const Output out{g.json};
    SettingsDoc doc;
    if (int st = ReadDocument(out, file, &doc))
        return st;

    // Settings of one appliance only (its address, its names) stay as they
    // are unless named.
    DocValues target = doc.values;
    // Marks the settings named by --include, so per-appliance settings can be written when asked
    // for.
    std::vector<bool> included(target.size());
    for (const std::string& name : include) {
        // A negative index means the name is not a known setting.
        const int i = DocFind(name);
        if (i < 0)
            return ReportError(out, kExitUsage,
                               "--include " + name + ": unknown setting (lan.ip, DeviceName, ...)");
        included[size_t(i)] = true;
    }
    // A per-appliance setting that is not included is cleared, so it is neither read, compared nor
    // written. For example, a document carrying lan.ip leaves every target's address alone unless
    // --include lan.ip is given.
    for (size_t i = 0; i < target.size(); ++i)
        if (DocSettings()[i].perAppliance && !included[i])
            target[i].reset();

    std::vector<Target> targets;
    // Every --mac is parsed before anything connects; one bad address fails the whole command.
    for (const std::string& m : g.macs) {
        Target t{};
        if (!ParseMac(m, t.mac))
            return ReportError(out, kExitUsage,
                               "--mac " + m + ": not six hex pairs like 02:43:56:00:00:01");
        t.macText = FormatMac(t.mac);
        targets.push_back(t);
    }
    // Without --mac the targets are chosen by kind, which the document must then carry.
    if (targets.empty() && doc.kind < 0)
        return ReportError(out, kExitUsage,
                           file + " names no product kind: choose the appliances with --mac");

    // The session gets a copy of the options with mac cleared; the appliances to serve are the
    // ones in targets.
    GlobalOptions quiet = g;
    quiet.mac.clear();
    Session s(quiet);
    if (int st = s.Prepare(true); st || (st = s.Open()))
        return st;
    // Without --mac every answering appliance becomes a target, and those that do not qualify get
    // a reason to be skipped.
    if (targets.empty()) {
        std::vector<FoundAppliance> found;
        const int32_t rc = Discover(s.com(), &found);
        if (rc != CV_SUCCESS && rc != CV_DATA_INCOMPLETE)
            return ReportResult(out, rc, "discovery");
        if (found.empty())
            return ReportError(out, kExitUnavailable, "no appliance answered the discovery");
        for (const FoundAppliance& f : found) {
            Target t{};
            std::copy(f.mac, f.mac + 6, t.mac);
            t.macText = f.macText;
            // An appliance that is not listed, or that has a skip reason, is skipped with that
            // reason, or with "not listed" when no reason was given.
            if (!f.listed || !f.skip.empty())
                t.skip = f.skip.empty() ? "not listed" : f.skip;
            else if (f.kind != doc.kind)
                t.skip = "kind " + std::to_string(f.kind) + ", the document is for kind " +
                    std::to_string(doc.kind);
            targets.push_back(t);
        }
    }
    // From here on, one JSON object at the end: failures of single
    // appliances go to stderr as they happen, resends with each appliance.
    s.SetJson(false);
    s.SetReportResends(false);

    const size_t n = targets.size();
    std::vector<Outcome> outcomes(n);
    // Skipped targets are given no session; serve treats a null session as a skipped target.
    std::vector<bool> needsSession(n);
    for (size_t i = 0; i < n; ++i)
        needsSession[i] = targets[i].skip.empty();

    // Called once per target, possibly alongside other calls; each call writes only outcomes[i]
    // and reads the shared targets and values.
    auto serve = [&](size_t i, Session* w) {
        const Target& t = targets[i];
        Outcome& o = outcomes[i];
        o.mac = t.macText;
        if (!w) {
            o.result = "skipped";
            o.step = t.skip;
            return;
        }
        // A worker whose automation object could not be created fails this target only.
        if (!w->com()) {
            o.result = "failed";
            o.step = "create object";
            o.status = kExitUnavailable;
            return;
        }
        // The resend counter is read before and after, so retries counts only this appliance's
        // resends on its worker's object.
        const int32_t resendsBefore = ResendCount(w->com());
        if (int st = w->Select(t.mac)) {
            o.result = "failed";
            o.step = "select";
            o.status = st;
        } else if (int lst = w->LogIn()) {
            o.result = "failed";
            o.step = "login";
            o.status = lst;
            // A login status in the range of the result codes is also kept as rc, so it is
            // reported like a result.
            if (lst >= CV_SYNTAX_OR_SEMANTIC_ERROR && lst <= CV_RESOURCE_LACK)
                o.rc = lst;
        } else {
            ApplyOne(w->com(), target, dryRun, &o);
            if (o.rc != CV_SUCCESS) {
                o.result = "failed";
                o.status = ExitStatusFor(o.rc);
            }
        }
        o.retries = ResendCount(w->com()) - resendsBefore;
        // The explanation of an unanswered exchange is added only for failures that ended in
        // broken communication.
        if (o.result == "failed" && o.rc == CV_COMMUNICATION_BROKEN)
            o.unanswered = UnansweredText(LastOutcome(w->com()), g.timeoutMs, g.retries);
    };
    // Runs as each target ends; the [i/n] number is the target's position in the list, not the
    // order in which it finished.
    auto done = [&](size_t i) {
        const Outcome& o = outcomes[i];
        const std::string line = FleetProgressLine(o);
        std::fprintf(stderr, "cvcom: [%zu/%zu] %s: %s\n", i + 1, n, o.mac.c_str(), line.c_str());
        // In a dry run each appliance's changes are printed as soon as it ends, so it may be out
        // of target order.
        if (dryRun && o.result == "dry-run")
            PrintChanges(g, o);
    };
    // A non-zero status from FleetForEach ends the command before any table or JSON is printed.
    if (int st = FleetForEach(s, g.jobs, needsSession, serve, done))
        return st;
    int firstFailure = 0;
    // The status of the first failed outcome in target order, or 0 when none failed.
    for (const Outcome& o : outcomes)
        if (o.result == "failed" && !firstFailure)
            firstFailure = o.status;

    if (g.json) {
        Json j;
        j["ok"] = firstFailure == 0;
        j["dryRun"] = dryRun;
        Json list = Json::array();
        for (const Outcome& o : outcomes)
            list.push_back(FleetOutcomeJson(o, g.showSecrets, dryRun));
        j["appliances"] = list;
        PrintResult(out, j);
    } else {
        PrintFleetTable(outcomes);
    }
    return firstFailure;
}

void AddFleetCommands(CLI::App* app, Commands* out)
{
    CLI::App* exportCmd = app->add_subcommand(
        "export", "print every readable setting of the appliance as a JSON settings document");
    NameGlobalOptions(exportCmd, kReachOptions + ", --show-secrets");
    out->push_back({exportCmd, CmdExport});

    struct ApplyOptions {
        std::string file;
        bool dryRun = false;
        std::vector<std::string> include;
    };
    // Shared so the option storage bound by add_option outlives this function for the lambda.
    auto a = std::make_shared<ApplyOptions>();
    CLI::App* apply = app->add_subcommand(
        "apply",
        "write a settings document to the --mac appliances, or to every appliance of "
        "its kind that answers: only what differs");
    apply->add_option("file", a->file, "the document (from cvcom export); - reads stdin")
        ->required();
    apply->add_flag("--dry-run", a->dryRun, "read and show what would change; write nothing");
    // With the delimiter, "--include lan.ip,DeviceName" gives two names.
    apply
        ->add_option("--include", a->include,
                     "write these per-appliance settings too (lan.ip, DeviceName, "
                     "harborline.clientId)")
        ->delimiter(',');
    NameGlobalOptions(apply, kReachOptions + ", --show-secrets, --jobs (--mac may name several)");
    out->push_back(
        {apply, [a](const GlobalOptions& g) { return CmdApply(g, a->file, a->dryRun, a->include); },
         true});
}
