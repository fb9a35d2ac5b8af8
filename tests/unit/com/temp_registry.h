// A private registry file for one test: CVCOM_REGISTRY points into a fresh
// temporary folder for the fixture's lifetime, so no test touches the
// user's own registry.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

class TempRegistry {
public:
    TempRegistry()
    {
        char pattern[] = "/tmp/cvcom-reg-XXXXXX";
        dir_ = ::mkdtemp(pattern);
        path_ = dir_ + "/registry.json";
        if (const char* old = std::getenv("CVCOM_REGISTRY"))
            old_ = old, hadOld_ = true;
        ::setenv("CVCOM_REGISTRY", path_.c_str(), 1);
    }
    ~TempRegistry()
    {
        if (hadOld_)
            ::setenv("CVCOM_REGISTRY", old_.c_str(), 1);
        else
            ::unsetenv("CVCOM_REGISTRY");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempRegistry(const TempRegistry&) = delete;
    TempRegistry& operator=(const TempRegistry&) = delete;

    const std::string& Path() const { return path_; }
    const std::string& Dir() const { return dir_; }

private:
    std::string dir_;
    std::string path_;
    std::string old_;
    bool hadOld_ = false;
};
