// A private registry for one test: CVCOM_REGISTRY (the user's file) and
// CVCOM_SYSTEM_REGISTRY (the system-wide file) point into a fresh temporary
// folder for the fixture's lifetime, so no test touches the user's own
// registry or reads the machine's. Neither file exists at first.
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
        systemPath_ = dir_ + "/system/registry.json";
        user_.Point(path_);
        system_.Point(systemPath_);
    }
    ~TempRegistry()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempRegistry(const TempRegistry&) = delete;
    TempRegistry& operator=(const TempRegistry&) = delete;

    const std::string& Path() const { return path_; }
    const std::string& SystemPath() const { return systemPath_; }
    const std::string& Dir() const { return dir_; }

private:
    // Sets a variable and puts back what was there.
    class Variable {
    public:
        explicit Variable(const char* name) : name_(name)
        {
            if (const char* old = std::getenv(name))
                old_ = old, hadOld_ = true;
        }
        ~Variable()
        {
            if (hadOld_)
                ::setenv(name_, old_.c_str(), 1);
            else
                ::unsetenv(name_);
        }
        void Point(const std::string& path) { ::setenv(name_, path.c_str(), 1); }

    private:
        const char* name_;
        std::string old_;
        bool hadOld_ = false;
    };

    std::string dir_;
    std::string path_;
    std::string systemPath_;
    Variable user_{"CVCOM_REGISTRY"};
    Variable system_{"CVCOM_SYSTEM_REGISTRY"};
};
