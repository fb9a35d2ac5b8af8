// Fuzz target: cvcom against a hostile appliance (hostile_appliance.h).
// `cvcom export` runs whole; the document it prints must be valid JSON that
// reads back to itself. Then `cvcom apply` writes that document (or, when
// the export failed, a fixed one) back to the same appliance, whose answers
// go on from the input. The apply must write nothing that it did not read
// from the appliance or take from the document, in the document's order of
// settings, and report each outcome as it was: "changed" only when every
// write was taken, "unchanged" only when nothing was written, a failed
// write as failed, and exit 0 only when all went well.
#include "answer_recorder.h"
#include "commands.h"
#include "cvcom_run.h"
#include "hostile_appliance.h"
#include "settings_doc.h"
#include "settings_fixture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace {

constexpr const char* kMac = "02:43:56:00:00:01";

// A document with every setting, for when the export failed.
constexpr const char* kFixedDocument = R"({"format": "cvcom-settings", "version": 1,
  "product": "VEL7K-4G Router", "kind": 2,
  "groups": {"lan": {"ip": "192.168.7.1", "mask": "255.255.0.0"},
             "wan": {"mode": "static", "pppUser": "isp-user", "pppPassword": "isp-secret",
                     "ip": "172.16.0.2", "mask": "255.255.255.0", "gateway": "172.16.0.1"},
             "ferrylink": {"mode": 1, "state": 1, "server": "fl.example.net"},
             "harborline": {"server": "hl.example.net", "access": 2, "domainToken": "tok-9",
                            "clientId": "c-17"},
             "dns": {"masterIp": "10.9.9.9", "masterDomain": "corp.example",
                     "masterSubnet": "10.9.0.0", "useIspDns": false, "primary": "9.9.9.9",
                     "secondary": "1.1.1.1", "access": 2}},
  "params": {"DeviceName": "B\u00fcro", "LAN2IPGW": "192.168.7.254", "LAN2Mode": true,
             "WAN2Mode": 2, "WAN2IP": "172.17.0.2", "WAN2MASK": "255.255.255.0",
             "WAN2GW": "172.17.0.1", "WAN2MobilePIN": "4321", "WAN2APN": "fleet.apn",
             "WAN2UserName": "w2-user", "WAN2PW": "w2-pw", "WAN2WIFISSID": "ssid",
             "WAN2WIFIKEY": "key", "HLServerPort": 443, "HLHeartBeat": 60,
             "HLWebProxyAddr": "proxy.example", "HLWebProxyAccount": "pa",
             "HLWebProxyPassword": "pp", "HLClientNatAddr": "nat.example",
             "DNSProxy": true, "DHCPonLAN": 2}})";

// The appliance's field a setting travels in (hostile_appliance.h).
std::string FieldOf(const DocSetting& s)
{
    if (s.group == GROUP_HARBORLINE && s.key == "access")
        return "int 0200:02E6";
    if (s.group != GROUP_NONE)
        return s.name;
    return (s.param->kind == PARAM_STRING ? "str " : "int ") +
        HostileAppliance::Ids(int16_t(s.param->subject), int16_t(s.param->item));
}

std::string ValueOf(const DocSetting& s, const DocValue& v)
{
    if (s.form == DOC_TEXT)
        return v.text;
    if (s.form == DOC_PORT) {
        // A port travels as four address bytes in order: 00 00 01 BB is 443.
        const uint8_t bytes[4] = {0, 0, uint8_t(v.number >> 8), uint8_t(v.number)};
        int32_t item;
        std::memcpy(&item, bytes, 4);
        return HostileAppliance::Num(item);
    }
    return HostileAppliance::Num(v.number);
}

std::string CheckExport(int status, const std::string& out)
{
    CV_FUZZ_CHECK(status != 64);
    if (status != 0)
        return kFixedDocument;
    const Json j = Json::parse(out, nullptr, false);
    CV_FUZZ_CHECK(!j.is_discarded());
    SettingsDoc doc;
    std::string error;
    if (!DocParse(j, &doc, &error)) {
        std::fprintf(stderr, "the exported document does not read back: %s\n", error.c_str());
        CvFuzzFail("DocParse(export)");
    }
    CV_FUZZ_CHECK(DocToJson(doc, true) == j);
    return out;
}

void CheckApply(const HostileAppliance& app, const std::string& document, int status,
                const std::string& out)
{
    CV_FUZZ_CHECK(status != 64);
    SettingsDoc doc;
    std::string error;
    CV_FUZZ_CHECK(DocParse(Json::parse(document), &doc, &error));
    const std::vector<DocSetting>& all = DocSettings();

    // Field -> (setting index, the document's value).
    std::map<std::string, std::pair<size_t, std::string>> given;
    std::map<std::string, size_t> order;
    for (size_t i = 0; i < all.size(); ++i) {
        order[FieldOf(all[i])] = i;
        if (doc.values[i])
            given[FieldOf(all[i])] = {i, ValueOf(all[i], *doc.values[i])};
    }
    size_t last = 0;
    for (const HostileAppliance::Write& w : app.writes) {
        CV_FUZZ_CHECK(!w.fields.empty());
        const auto at = order.find(w.fields.front().name);
        CV_FUZZ_CHECK(at != order.end());
        CV_FUZZ_CHECK(at->second >= last);  // in the document's order of settings
        last = at->second;
        for (const HostileAppliance::Field& f : w.fields) {
            const auto r = app.read.find(f.name);
            const auto d = given.find(f.name);
            const bool asRead = r != app.read.end() && r->second == f.value;
            const bool asGiven = d != given.end() && d->second.second == f.value;
            if (!asRead && !asGiven) {
                std::fprintf(
                    stderr, "%s: %s written, read %s, document %s\n", f.name.c_str(),
                    Json(f.value).dump(-1, ' ', true, Json::error_handler_t::replace).c_str(),
                    r == app.read.end() ? "nothing" : "another value",
                    d == given.end() ? "nothing" : "another value");
                CvFuzzFail("a value written that was neither read nor given");
            }
        }
    }

    // A parameter write the appliance refused is tried once more: the
    // first try counts for nothing when the retry follows it.
    std::vector<HostileAppliance::Write> writes;
    for (size_t i = 0; i < app.writes.size(); ++i) {
        const HostileAppliance::Write& w = app.writes[i];
        const bool parameter = w.call.rfind("Setint ", 0) == 0 || w.call.rfind("Setstr ", 0) == 0;
        if (parameter && w.rc == CV_SYNTAX_OR_SEMANTIC_ERROR && i + 1 < app.writes.size() &&
            app.writes[i + 1].call == w.call &&
            app.writes[i + 1].fields[0].value == w.fields[0].value)
            continue;
        writes.push_back(w);
    }

    const Json j = Json::parse(out, nullptr, false);
    CV_FUZZ_CHECK(j.is_object() && j.contains("appliances") && j["appliances"].size() == 1);
    const Json& a = j["appliances"][0];
    const std::string result = a.value("result", "");
    CV_FUZZ_CHECK((status == 0) == (result != "failed"));
    CV_FUZZ_CHECK(j.value("ok", false) == (status == 0));
    size_t taken = 0;
    for (const HostileAppliance::Write& w : writes)
        taken += w.rc == 0;
    if (result == "unchanged") {
        CV_FUZZ_CHECK(writes.empty());
    } else if (result == "changed") {
        CV_FUZZ_CHECK(!writes.empty() && taken == writes.size());
        CV_FUZZ_CHECK(a.value("written", 0) > 0);
    } else {
        CV_FUZZ_CHECK(result == "failed");
        // A failure at a write is the last write, refused; before it, nothing.
        if (!writes.empty()) {
            CV_FUZZ_CHECK(writes.back().rc != 0 && taken == writes.size() - 1);
            CV_FUZZ_CHECK(a.value("step", "").rfind("write ", 0) == 0);
        }
    }
}

// Export, then apply what it printed (or the fixed document); returns the
// document applied.
struct Run {
    int exported = 0, applied = 0;
    std::string exportOut, document, applyOut;
};
Run ExportThenApply(const std::function<std::string(int, const std::string&)>& documentFrom,
                    const std::function<void()>& between)
{
    Run r;
    std::string err;
    GlobalOptions g;
    g.mac = kMac;
    g.showSecrets = true;
    r.exported = CvFuzzCapture([&] { return CmdExport(g); }, &r.exportOut, &err);
    r.document = documentFrom(r.exported, r.exportOut);
    between();
    const std::string& file = CvFuzzWriteFile(r.document.data(), r.document.size());
    GlobalOptions a;
    a.json = true;
    a.showSecrets = true;
    a.macs = {kMac};
    r.applied = CvFuzzCapture(
        [&] {
            return CmdApply(a, file, false, {"lan.ip", "DeviceName", "harborline.clientId"});
        },
        &r.applyOut, &err);
    return r;
}

}  // namespace

// With CV_FUZZ_WRITE_SEEDS=DIR: writes the seed corpus into DIR, one run per
// product kind against the scripted appliance of the wizard's settings
// tests (settings_fixture.h).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CvFuzzSetUp("tulip");
    const char* dir = std::getenv("CV_FUZZ_WRITE_SEEDS");
    if (!dir)
        return 0;
    const char* const products[][2] = {{"kind0", "Corvane 5x"},
                                       {"kind2", "VEL7K-4G Router"},
                                       {"kind4", "Fieldbeacon 3G"},
                                       {"kind5", "Harborline Edge 300"}};
    for (const auto& [name, product] : products) {
        ScriptedAppliance app;
        FillAppliance(app);
        AnswerRecorder recorder(&app, product, "4.4.4150");
        CvFuzzSetObject(&recorder);
        const Run r = ExportThenApply(
            [](int status, const std::string& out) {
                return status == 0 ? out : std::string(kFixedDocument);
            },
            [] {});
        if (r.exported != 0 || r.applied != 0) {
            std::fprintf(stderr, "seed %s: export %d, apply %d\n", name, r.exported, r.applied);
            std::exit(1);
        }
        std::ofstream(std::string(dir) + "/" + name, std::ios::binary) << recorder.bytes;
    }
    std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HostileAppliance app(data, size);
    CvFuzzSetObject(&app);
    std::string out, err;

    GlobalOptions g;
    g.mac = kMac;
    g.showSecrets = true;
    const int exported = CvFuzzCapture([&] { return CmdExport(g); }, &out, &err);
    const std::string document = CheckExport(exported, out);

    app.NewSession();
    const std::string& file = CvFuzzWriteFile(document.data(), document.size());
    GlobalOptions a;
    a.json = true;
    a.showSecrets = true;
    a.macs = {kMac};
    const int applied = CvFuzzCapture(
        [&] {
            return CmdApply(a, file, false, {"lan.ip", "DeviceName", "harborline.clientId"});
        },
        &out, &err);
    CheckApply(app, document, applied, out);
    CvFuzzSetObject(nullptr);
    return 0;
}
