// What an in-process server needs of its platform beyond COM's interfaces:
// the path of its own file, the registration of its classes and type
// library, and its type information. Linked into the server itself (the
// path is that of the file this code is in): com_server_linux.cpp over the
// runtime stand-in, com_server_windows.cpp over the system's runtime.
#pragma once

#include "com_interfaces.h"
#include "rgs_plan.h"

#include <span>
#include <string>
#include <string_view>

// Full path of the server's file (the shared library or DLL), UTF-8.
[[nodiscard]] bool ComServerModulePath(std::string* path);

// Applies the class script (rgs_plan.h) and registers the server's type
// library, or takes both away again, as one step: on failure nothing is
// left half done where the platform allows (the stand-in's file is replaced
// whole; the system registry has no transactions, so there a failed
// unregistration may leave part behind). `typeLibScript` records the type
// library in the stand-in's registry; Windows registers the library
// embedded in the DLL instead (RegisterTypeLib) and ignores it.
//
// Where: the stand-in's per-user or system file as its registration tool
// chose; on Windows HKEY_LOCAL_MACHINE\Software\Classes when the process
// may write there (an elevated regsvr32, an installer), else
// HKEY_CURRENT_USER\Software\Classes, as regsvr32 users expect.
[[nodiscard]] HRESULT ComServerRegister(std::string_view classScript,
                                        std::string_view typeLibScript,
                                        std::span<const RgsVariable> vars, bool doRegister,
                                        std::string* error);

// Counts a live object where the runtime keeps count (the stand-in does,
// so that clients and tests can see every object gone again; Windows does
// not).
void ComServerObjectCreated();
void ComServerObjectDestroyed();

// The server's type information for interface `iid`, from its own type
// library: the number of type infos IDispatch::GetTypeInfoCount reports (0
// where the platform has no type library, the stand-in), and the ITypeInfo
// (S_OK with a reference the caller releases; DISP_E_BADINDEX where there
// is none).
UINT ComServerTypeInfoCount();
[[nodiscard]] HRESULT ComServerTypeInfo(REFIID iid, ITypeInfo** info);
