/*
 * Turns one appliance's FleetOutcome into apply's three reports: the JSON object, the progress
 * line on stderr and the row of the stdout table. The result text decides what each report shows.
 * "skipped" drops the counts and gives the reason, "failed" gives the step with the result name
 * when rc is not CV_SUCCESS, and "dry-run" gives the number of changes. Changed values are shown
 * through DocShownValue, which receives the showSecrets choice.
 */
#include "fleet_report.h"

#include "cvclient/results.h"
#include "requests.h"

#include <cstdio>

// Non-strings are dumped as JSON, so 5 gives "5" and true gives "true".
std::string FleetScalar(const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

Json FleetOutcomeJson(const FleetOutcome& o, bool showSecrets, bool dryRun)
{
    Json j;
    j["mac"] = o.mac;
    j["result"] = o.result;
    if (o.result != "skipped") {
        j["written"] = o.written;
        j["retries"] = o.retries;
    }
    if (o.result == "failed") {
        j["step"] = o.step;
        // A failure can carry CV_SUCCESS as rc, and then it reports only the step (and
        // "unanswered" if set).
        if (o.rc != CV_SUCCESS) {
            j["code"] = o.rc;
            j["name"] = ResultName(o.rc);
        }
        if (!o.unanswered.empty())
            j["unanswered"] = o.unanswered;
    } else if (o.result == "skipped") {
        j["why"] = o.step;
    }
    // A dry run always gets a "changes" array, even an empty one. Other results get one only when
    // something changed.
    if (dryRun || !o.changes.empty()) {
        Json changes = Json::array();
        for (const FleetChange& c : o.changes) {
            const DocSetting& s = DocSettings()[c.index];
            changes.push_back({{"name", s.name},
                               {"from", DocShownValue(s, c.from, showSecrets)},
                               {"to", DocShownValue(s, c.to, showSecrets)}});
        }
        j["changes"] = changes;
    }
    return j;
}

std::string FleetProgressLine(const FleetOutcome& o)
{
    std::string line;
    // This reads, for example, "failed at write WAN: <result name> after 2 written".
    if (o.result == "failed")
        line = "failed at " + o.step +
            (o.rc != CV_SUCCESS ? std::string(": ") + ResultName(o.rc) : "") + " after " +
            std::to_string(o.written) + " written";
    else if (o.result == "skipped")
        line = "skipped: " + o.step;
    else if (o.result == "dry-run")
        line = std::to_string(o.changes.size()) + " to change";
    else
        line = o.result == "unchanged" ? "already as the document says"
                                       : std::to_string(o.written) + " written";
    if (!o.unanswered.empty())
        line += " (" + o.unanswered + ")";
    // Nothing is appended when ResendText gives an empty text.
    if (const std::string resent = ResendText(o.retries); !resent.empty())
        line += "; " + resent;
    return line;
}

void PrintFleetTable(const std::vector<FleetOutcome>& outcomes)
{
    std::printf("%-18s %-10s %-8s %-8s %s\n", "MAC", "RESULT", "WRITTEN", "RETRIES", "DETAIL");
    for (const FleetOutcome& o : outcomes) {
        std::string detail;
        // Changed and unchanged rows leave the detail column empty.
        if (o.result == "failed")
            detail = o.step + (o.rc != CV_SUCCESS ? std::string(": ") + ResultName(o.rc) : "") +
                (o.unanswered.empty() ? "" : " (" + o.unanswered + ")");
        else if (o.result == "skipped")
            detail = o.step;
        else if (o.result == "dry-run")
            detail = std::to_string(o.changes.size()) + " to change";
        const bool skipped = o.result == "skipped";
        // A skipped appliance was never served, so its counts show "-".
        const std::string written = skipped ? "-" : std::to_string(o.written);
        const std::string retries = skipped ? "-" : std::to_string(o.retries);
        std::printf("%-18s %-10s %-8s %-8s %s\n", o.mac.c_str(), o.result.c_str(), written.c_str(),
                    retries.c_str(), detail.c_str());
    }
    std::fflush(stdout);
}
