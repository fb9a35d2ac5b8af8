// Credential checks, settings and sources; see credentials.h.
#include "cvclient/credentials.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

// Lengths are counted in bytes. A ':' in the user name is found before an overlong password, so
// "a:b" with a 200-byte password gives ColonInUser.
CredentialProblem CheckCredentials(std::string_view user, std::string_view password)
{
    if (user.size() > kMaxCredentialLength)
        return CredentialProblem::UserTooLong;
    if (user.find(':') != std::string_view::npos)
        return CredentialProblem::ColonInUser;
    if (password.size() > kMaxCredentialLength)
        return CredentialProblem::PasswordTooLong;
    return CredentialProblem::None;
}

const char* CredentialProblemText(CredentialProblem p)
{
    switch (p) {
    case CredentialProblem::UserTooLong:
        return "user name longer than 99 characters";
    case CredentialProblem::PasswordTooLong:
        return "password longer than 99 characters";
    case CredentialProblem::ColonInUser:
        return "user name must not contain ':'";
    case CredentialProblem::None:
        break;
    }
    return "";
}

std::string FactoryPassword()
{
    const char* env = std::getenv(kEnvFactoryPassword);
    // An empty variable falls back to the default here. In MasterPasswordSetting an empty variable
    // yields "", the same as no variable.
    return env && *env ? env : "tulip";
}

std::string MasterPasswordSetting()
{
    const char* env = std::getenv(kEnvMasterPassword);
    return env ? env : "";
}

int ReadSecretFile(const std::string& path, std::string* secret, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A failed open need not set errno, so 0 becomes EIO, and the non-zero return callers rely
        // on holds.
        const int e = errno ? errno : EIO;
        *error = "cannot read " + path + ": " + std::strerror(e);
        return e;
    }
    std::string line;
    std::getline(in, line);
    // Binary mode keeps a CRLF file's '\r', so it is removed here. An empty file gives an empty
    // secret and returns 0.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    *secret = line;
    return 0;
}

bool ReadSecretEnv(const char* name, std::string* secret)
{
    const char* v = std::getenv(name);
    if (!v)
        return false;
    *secret = v;
    return true;
}
