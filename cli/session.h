// One run of cvcom against the automation component: creates CCvComIf
// through the runtime by ProgID (never by linking the library), opens the
// library's trace when asked, finds the target appliance, selects it and
// logs in. Every step reports its own failure and gives the exit status.
//
// Nothing here sends before the command's values were checked: commands
// parse everything first, then open the session.
#pragma once

#include "cvcomif.h"
#include "discovery.h"
#include "login.h"
#include "output.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct GlobalOptions {
    std::string mac;                // empty: the only appliance found
    std::vector<std::string> macs;  // every --mac given (apply takes several)
    std::string user = "admin";
    std::string passwordFile;
    std::string masterPasswordFile;
    bool defaultLogin = false;
    bool json = false;
    bool yes = false;
    bool showSecrets = false;
    std::string trace;
    int jobs = 16;         // appliances served at once by commands that take several
    int timeoutMs = 1000;  // the wait for each answer (requests.h)
    int retries = 3;       // resends of a request that is safe to repeat
};

// Environment variables cvcom reads besides the factory and master password
// settings (cvclient/credentials.h).
inline constexpr const char* kEnvPassword = "CVCOM_PASSWORD";
inline constexpr const char* kEnvNewPassword = "CVCOM_NEW_PASSWORD";
// Optional export of the library that opens its trace file
// (cvcomif_version.h).
inline constexpr const char* kTraceOpenExport = "CvComIfTraceOpen";

class Session {
public:
    explicit Session(const GlobalOptions& options);
    // A session for one more appliance of a command that serves several at
    // once, on a thread of its own: the credentials `prepared` checked and
    // read, and its own automation object `com` (taken over, released with
    // the session). Failures go to stderr only. A password typed for one
    // of them is used for all, and asked once.
    Session(const Session& prepared, ICCvComIf* com);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Checks the global options (MAC, user name, password sources) before
    // anything is sent; reads the password now unless --default-login may
    // make it unnecessary. 0 or an exit status (reported).
    [[nodiscard]] int Prepare(bool needsLogin);
    // Creates the automation object (and opens the trace), with the wait
    // and retries of the options. 0 or exit status.
    [[nodiscard]] int Open();
    // Selects --mac, or discovers and selects the only appliance found.
    [[nodiscard]] int Target();
    // Selects the given appliance (one of several a command works on).
    [[nodiscard]] int Select(const uint8_t mac[6]);
    // Logs in as the options say. 0 or exit status.
    [[nodiscard]] int LogIn();
    // Open, Target and, when asked, LogIn.
    [[nodiscard]] int Connect(bool login);

    ICCvComIf* com() const { return com_; }
    // Lets go of the automation object before the session ends.
    void ReleaseObject();
    const Output& out() const { return out_; }
    // Failures of later steps as lines on stderr only (a command that
    // prints one JSON object for many appliances).
    void SetJson(bool json) { out_.json = json; }
    const GlobalOptions& options() const { return options_; }
    const std::string& macText() const { return macText_; }
    const std::string& password() const { return password_; }
    const std::string& user() const { return user_; }
    // Whether the session tells on stderr, as it ends, how many requests its
    // object sent again (off for a command that reports them per appliance).
    void SetReportResends(bool report) { reportResends_ = report; }

private:
    void OpenTrace();
    // Applies --timeout and --retries to com_. 0 or exit status (reported).
    int SetRequestOptions();

    GlobalOptions options_;
    Output out_;
    ICCvComIf* com_ = nullptr;
    bool initialized_ = false;
    uint8_t mac_[6] = {};
    bool haveMac_ = false;
    std::string macText_;
    std::string user_;
    std::string password_;  // the password that worked, or the given one
    std::string given_;     // the password given or typed, for every login
    bool havePassword_ = false;
    bool canPrompt_ = false;
    std::string master_;
    bool reportResends_ = true;
    // The password typed at the first login that needed one, shared by a
    // session and the sessions made from it.
    struct Typed {
        std::mutex lock;
        bool asked = false;
        std::string password;
    };
    std::shared_ptr<Typed> typed_ = std::make_shared<Typed>();
};
