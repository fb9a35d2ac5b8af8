// Fuzz target: `cvcom apply FILE --mac ... --json` with the input as the
// file, run whole (session included) against a well-behaved scripted
// appliance. Every input must end one of two ways:
//   - refused: exit 64, one stderr line and the JSON error naming the file
//     and the fault, and nothing sent (the automation object never even
//     created);
//   - accepted: the appliance logged in and written, exit 0, and the
//     document read from the file writes out as a document that reads back
//     to the same values.
#include "commands.h"
#include "cvcom_run.h"
#include "scripted_appliance.h"
#include "settings_doc.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void CheckRefused(const std::string& file, const std::string& out, const std::string& err,
                  const ScriptedAppliance& app)
{
    CV_FUZZ_CHECK(CvFuzzObjectsCreated() == 0);
    CV_FUZZ_CHECK(app.log.empty());
    const Json j = Json::parse(out, nullptr, false);
    CV_FUZZ_CHECK(j.is_object() && j.value("ok", true) == false && j.value("exit", 0) == 64);
    CV_FUZZ_CHECK(j.contains("error") && j["error"].is_string());
    const std::string error = j["error"].get<std::string>();
    // "<file>: not JSON: ..." or "<file>: <path>: <what>; nothing was sent".
    CV_FUZZ_CHECK(error.rfind(file + ": ", 0) == 0);
    const std::string fault = error.substr(file.size() + 2);
    const std::string sent = "; nothing was sent";
    CV_FUZZ_CHECK(fault.rfind("not JSON: ", 0) == 0 ||
                  (EndsWith(fault, sent) && fault.size() > sent.size()));
    // The same line on stderr (where bytes the JSON replaced stay as read).
    CV_FUZZ_CHECK(err.rfind("cvcom: " + file + ": ", 0) == 0 && err.back() == '\n');
    CV_FUZZ_CHECK(err.find('\n') == err.size() - 1);
}

void CheckAccepted(const uint8_t* data, size_t size, int status, const std::string& out,
                   const ScriptedAppliance& app)
{
    CV_FUZZ_CHECK(status == 0);
    CV_FUZZ_CHECK(CvFuzzObjectsCreated() == 1);
    CV_FUZZ_CHECK(app.Logged("Select") && app.Logged("Login "));
    const Json result = Json::parse(out, nullptr, false);
    CV_FUZZ_CHECK(result.is_object() && result.value("ok", false) == true);
    CV_FUZZ_CHECK(result["appliances"].is_array() && result["appliances"].size() == 1);
    const std::string verdict = result["appliances"][0].value("result", "");
    CV_FUZZ_CHECK(verdict == "changed" || verdict == "unchanged");

    // What was taken writes out as a document that reads back the same.
    const Json j = Json::parse(data, data + size, nullptr, false);
    SettingsDoc doc, again;
    std::string error;
    CV_FUZZ_CHECK(!j.is_discarded() && DocParse(j, &doc, &error));
    const std::string written =
        DocToJson(doc, true).dump(2, ' ', false, Json::error_handler_t::strict);
    CV_FUZZ_CHECK(DocParse(Json::parse(written), &again, &error));
    CV_FUZZ_CHECK(again.values == doc.values);
    CV_FUZZ_CHECK(again.product == doc.product && again.kind == doc.kind && again.mac == doc.mac);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CvFuzzSetUp("tulip");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptedAppliance app;  // takes "tulip"; answers every call with 0
    CvFuzzSetObject(&app);
    const std::string& file = CvFuzzWriteFile(data, size);
    GlobalOptions g;
    g.json = true;
    g.jobs = 1;  // the command's own object serves the appliance: no worker threads
    g.macs = {"02:43:56:00:00:01"};
    std::string out, err;
    const int status = CvFuzzCapture([&] { return CmdApply(g, file, false, {}); }, &out, &err);
    if (status == 64)
        CheckRefused(file, out, err, app);
    else
        CheckAccepted(data, size, status, out, app);
    CvFuzzSetObject(nullptr);
    return 0;
}
