// The version block of libCvComIf.so, readable by any client:
//   auto info = reinterpret_cast<const CvComIfVersion* (*)()>(dlsym(lib, "CvComIfVersionInfo"))();
#pragma once

#include <cstdint>

struct CvComIfVersion {
    uint16_t fileVersion[4];      // 9, 6, 0, 21403
    uint16_t productVersion[4];   // 9, 6, 0, 21403
    const char* fileVersionText;  // "9.6.0.21403"
    const char* productVersionText;
    const char* fileDescription;   // "CvComIf Module"
    const char* internalName;      // "CvComIf"
    const char* originalFilename;  // "CvComIf.DLL"
    const char* productName;       // "CvComIf Module"
    const char* projectName;       // "CvComIf" (string 100)
};

extern "C" const CvComIfVersion* CvComIfVersionInfo();

// Opens (or with null or "" closes) the library's trace file: timestamped
// lines of every socket opened, datagram sent and received. Never holds
// credentials. Returns 0, or 1 when the file cannot be created. Look it up
// with dlsym(lib, "CvComIfTraceOpen").
extern "C" int CvComIfTraceOpen(const char* fileName);
