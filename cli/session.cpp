// The session; see session.h.
#include "session.h"

#include "requests.h"

#include "address_text.h"
#include "com_client.h"
#include "cvclient/credentials.h"
#include "cvclient/results.h"
#include "results.h"
#include "secrets.h"
#include "values.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Reports a credential the library cannot carry. The shared texts say
// "user name" or "password"; `which` tells which password ("master ").
[[nodiscard]] int CheckCredential(const Output& out, std::string_view user,
                                  std::string_view password, const std::string& which = "")
{
    // Callers pass an empty user or password to check only the other one.
    const CredentialProblem p = CheckCredentials(user, password);
    if (p == CredentialProblem::None)
        return 0;
    return ReportError(out, kExitUsage, which + CredentialProblemText(p));
}

// Converts a secret typed or stored as UTF-8 into the appliance's Latin-1.
[[nodiscard]] int ToLatin1(const Output& out, const std::string& what, std::string* text)
{
    std::string l;
    // On failure *text keeps the UTF-8 text; it is replaced only on success.
    if (!AnsiFromUtf8(*text, &l))
        return ReportError(out, kExitUsage, what + " has characters the appliance cannot take");
    *text = l;
    return 0;
}

}  // namespace

Session::Session(const GlobalOptions& options) : options_(options) { out_.json = options.json; }

// Copying typed_ shares it with prepared, so a password typed once serves every copy; initialized_
// stays false, so this session never calls CoUninitialize, and mac_ starts zeroed.
Session::Session(const Session& prepared, ICCvComIf* com)
    : options_(prepared.options_), com_(com), user_(prepared.user_), password_(prepared.password_),
      given_(prepared.given_), havePassword_(prepared.havePassword_),
      canPrompt_(prepared.canPrompt_), master_(prepared.master_), typed_(prepared.typed_)
{
    options_.trace.clear();  // the first session opened it for the process
    out_.json = false;
    reportResends_ = false;  // the command reports per appliance
    // If the object refuses the wait or the retries, it is released here, so com() returns null;
    // the failure went to stderr only, since out_.json is off.
    if (com_ && SetRequestOptions() != 0)
        ReleaseObject();
}

Session::~Session()
{
    // Runs before the Release below because it needs com_, e.g. "cvcom: 02:43:56:00:00:01: 3
    // requests sent again (no answer within 1000 ms)", or "note" in place of the MAC when none was
    // selected.
    if (com_ && reportResends_) {
        if (const std::string resent = ResendText(ResendCount(com_)); !resent.empty())
            std::fprintf(stderr, "cvcom: %s: %s (no answer within %d ms)\n",
                         macText_.empty() ? "note" : macText_.c_str(), resent.c_str(),
                         options_.timeoutMs);
    }
    if (com_)
        com_->Release();
    // Balances the CoInitialize of Open only; a session that never opened does not uninitialize.
    if (initialized_)
        CoUninitialize();
}

void Session::ReleaseObject()
{
    if (com_)
        com_->Release();
    com_ = nullptr;
}

// The MAC and each credential are checked, and the password source chosen, before Open sends
// anything; with needsLogin false only --mac is checked.
int Session::Prepare(bool needsLogin)
{
    if (!options_.mac.empty()) {
        if (!ParseMac(options_.mac, mac_))
            return ReportError(out_, kExitUsage,
                               "--mac " + options_.mac +
                                   ": not six hex pairs like 02:43:56:00:00:01");
        haveMac_ = true;
    }
    if (!needsLogin)
        return 0;

    user_ = options_.user;
    if (int s = ToLatin1(out_, "user name", &user_))
        return s;
    if (int s = CheckCredential(out_, user_, ""))
        return s;
    // CheckCredential accepted the empty name, so emptiness is refused separately.
    if (user_.empty())
        return ReportError(out_, kExitUsage, "empty user name");

    if (!options_.masterPasswordFile.empty()) {
        std::string error;
        if (ReadSecretFile(options_.masterPasswordFile, &master_, &error) != 0)
            return ReportError(out_, kExitIo, error);
    } else {
        master_ = MasterPasswordSetting();
    }
    if (int s = ToLatin1(out_, "master password", &master_))
        return s;
    if (int s = CheckCredential(out_, "", master_, "master "))
        return s;

    // Sources in order: --password-file, then $CVCOM_PASSWORD, then the terminal; the first one
    // present is used.
    if (!options_.passwordFile.empty()) {
        std::string error;
        if (ReadSecretFile(options_.passwordFile, &password_, &error) != 0)
            return ReportError(out_, kExitIo, error);
        havePassword_ = true;
    } else if (ReadSecretEnv(kEnvPassword, &password_)) {
        havePassword_ = true;
    } else if (HaveTerminal()) {
        canPrompt_ = true;
        // Ask now, before any waiting, unless the defaults may do.
        if (!options_.defaultLogin) {
            std::string error;
            if (int s = PromptSecret("Password for " + options_.user + ": ", &password_, &error))
                return ReportError(out_, s, error);
            havePassword_ = true;
            canPrompt_ = false;
        }
    } else if (!options_.defaultLogin) {
        return ReportError(out_, kExitUsage,
                           "no password: use --password-file FILE, set CVCOM_PASSWORD, "
                           "run on a terminal, or try --default-login");
    }
    if (havePassword_) {
        if (int s = ToLatin1(out_, "password", &password_))
            return s;
        if (int s = CheckCredential(out_, "", password_))
            return s;
        if (password_.empty())
            return ReportError(out_, kExitUsage, "empty password");
        // given_ keeps what the user gave for every later login, while password_ is overwritten by
        // whichever password worked.
        given_ = password_;
    }
    return 0;
}

int Session::SetRequestOptions()
{
    std::string error;
    if (::SetRequestOptions(com_, options_.timeoutMs, options_.retries, &error))
        return 0;
    return ReportError(out_, kExitUnavailable, error);
}

int Session::Open()
{
    // Its result is not checked; initialized_ is set regardless, so the destructor always balances
    // the call.
    CoInitialize(nullptr);
    initialized_ = true;
    const time_t started = std::time(nullptr);

    void* object = nullptr;
    const HRESULT hr = ComCreateByProgId(kCvComIfProgId, IID_ICCvComIf, &object);
    if (FAILED(hr)) {
        char buf[300];
        std::snprintf(buf, sizeof buf, "cannot create %s (0x%08X): %s", kCvComIfProgId,
                      unsigned(hr), ComRegisterHint());
        return ReportError(out_, kExitUnavailable, buf);
    }
    com_ = static_cast<ICCvComIf*>(object);
    if (int st = SetRequestOptions())
        return st;

    if (!options_.trace.empty()) {
        OpenTrace();
        struct stat st { };
        // Warns when the file is missing or was last changed more than a second before the run:
        // started 100 with mtime 98 warns (99 < 100), mtime 99 does not.
        if (::stat(options_.trace.c_str(), &st) != 0 || st.st_mtime + 1 < started)
            std::fprintf(stderr, "cvcom: warning: the library did not open the trace file %s\n",
                         options_.trace.c_str());
    }
    return 0;
}

// The library exports CvComIfTraceOpen for diagnostics; the runtime names
// the library that serves our object.
void Session::OpenTrace()
{
    using TraceOpenFn = int (*)(const char*);
    // A library without the export returns null here and nothing is opened; the stat check in Open
    // then warns.
    if (auto fn =
            reinterpret_cast<TraceOpenFn>(ComServerExport(CLSID_CCvComIf, kTraceOpenExport))) {
        if (fn(options_.trace.c_str()) != 0)
            std::fprintf(stderr, "cvcom: warning: cannot create the trace file %s\n",
                         options_.trace.c_str());
    }
}

int Session::Target()
{
    if (!haveMac_) {
        std::vector<FoundAppliance> found;
        const int32_t rc = Discover(com_, &found);
        // CV_DATA_INCOMPLETE is tolerated: the appliances found so far are still used.
        if (rc != CV_SUCCESS && rc != CV_DATA_INCOMPLETE)
            return ReportResult(out_, rc, "discovery");
        if (found.empty())
            return ReportError(out_, kExitUnavailable, "no appliance answered the discovery");
        // When several answered, the run stops with a usage status instead of picking one.
        if (found.size() > 1)
            return ReportError(
                out_, kExitUsage,
                std::to_string(found.size()) +
                    " appliances answered: choose one with --mac (see cvcom discover)");
        std::copy(found[0].mac, found[0].mac + 6, mac_);
        haveMac_ = true;
        std::fprintf(stderr, "cvcom: using the only appliance found, %s\n",
                     found[0].macText.c_str());
    }
    return Select(mac_);
}

int Session::Select(const uint8_t mac[6])
{
    // Target passes mac_ itself, and memcpy onto the same buffer is undefined, hence the check.
    if (mac != mac_)
        std::memcpy(mac_, mac, 6);
    haveMac_ = true;
    macText_ = FormatMac(mac_);
    uint8_t arg[6];
    std::copy(mac_, mac_ + 6, arg);
    const int32_t rc = CallCvCom(com_, &ICCvComIf::CvComSelectDevice, arg);
    if (rc != CV_SUCCESS)
        return ReportResult(out_, rc, "select " + macText_);
    return 0;
}

int Session::LogIn()
{
    LoginRequest request;
    request.user = user_;
    request.tryDefaults = options_.defaultLogin;
    request.masterPassword = master_;
    request.macText = macText_;
    // The password function is the given password, a prompt shared between sessions, or null when
    // there is no source, in which case Login has only the defaults to try.
    if (havePassword_) {
        request.password = [this](std::string* pw) {
            *pw = given_;
            return 0;
        };
    } else if (canPrompt_) {
        request.password = [this](std::string* pw) {
            // Sessions on several threads ask once: the others wait here
            // and take what was typed.
            std::lock_guard guard(typed_->lock);
            // A session whose sibling already asked takes that answer without prompting again.
            if (typed_->asked) {
                *pw = typed_->password;
                password_ = given_ = *pw;
                havePassword_ = true;
                canPrompt_ = false;
                return 0;
            }
            std::string error;
            if (int s = PromptSecret("Password for " + options_.user + " on " + macText_ + ": ", pw,
                                     &error))
                return ReportError(out_, s, error);
            std::string l;
            if (!AnsiFromUtf8(*pw, &l))
                return ReportError(out_, kExitUsage,
                                   "password has characters the appliance cannot take");
            // A typed password gets the same checks Prepare gives a supplied one: convertible to
            // Latin-1, accepted by CheckCredentials, not empty.
            if (l.empty() || CheckCredentials("", l) != CredentialProblem::None)
                return ReportError(out_, kExitUsage, "the password must have 1 to 99 characters");
            *pw = l;
            password_ = l;
            // Asked once: the same for every further appliance.
            given_ = l;
            typed_->asked = true;
            typed_->password = l;
            havePassword_ = true;
            canPrompt_ = false;
            return 0;
        };
    }
    const LoginResult r = Login(com_, request);
    // A password-source failure was already reported, so its status is returned as is.
    if (r.exitStatus != 0)
        return r.exitStatus;
    if (r.rc != CV_SUCCESS)
        return ReportResult(out_, r.rc, "login to " + macText_);
    // password_ records the password that worked; for LOGIN_GIVEN it already holds the given one
    // from Prepare or the prompt.
    if (r.used == LOGIN_FACTORY)
        password_ = FactoryPassword();
    else if (r.used == LOGIN_MASTER)
        password_ = master_;
    else if (r.used == LOGIN_MAC)
        password_ = macText_;
    if (r.used == LOGIN_FACTORY)
        std::fprintf(stderr,
                     "cvcom: warning: %s still uses the factory password; change it with "
                     "cvcom passwd\n",
                     macText_.c_str());
    return 0;
}

// Stops at the first failing step, which has reported itself; LogIn runs only when login is asked
// for.
int Session::Connect(bool login)
{
    if (int s = Open())
        return s;
    if (int s = Target())
        return s;
    return login ? LogIn() : 0;
}
