// The frame of a wizard lab test: the window offscreen, the real library
// registered in the lab's own registry, cvappliance in LAN1.
#pragma once

#include "lab_support.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Before the tests: no password from the environment, the library
// registered. False (said on stderr) when it could not be.
inline bool PrepareWizardLab(const char* test, const char* cvregsvr, const char* library)
{
    RequireLabNamespace();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("CVCOM_FACTORY_PASSWORD");
    qunsetenv("CVCOM_MASTER_PASSWORD");
    ::setenv("CVCOM_REGISTRY", (LabEnv("LAB_DIR") + "/registry.json").c_str(), 1);
    if (RunIn("", {cvregsvr, library}) != 0) {
        std::fprintf(stderr, "%s: cvregsvr could not register %s\n", test, library);
        return false;
    }
    return true;
}

// Runs the Qt test object while cvappliance (`simulator`, its command line)
// serves LAN1.
template <typename Test>
int RunWithSimulator(int argc, char** argv, const char* test,
                     const std::vector<std::string>& simulator)
{
    LabProcess sim(LabEnv("LAB_LAN1_NS"), simulator, "cvappliance");
    if (!WaitUdpPort(LabEnv("LAB_LAN1_NS"), 8888, 10000)) {
        std::fprintf(stderr, "%s: cvappliance did not start:\n%s\n", test, sim.Log().c_str());
        return 1;
    }
    QApplication app(argc, argv);
    Test t;
    return QTest::qExec(&t, argc, argv);
}
