// Creating objects of in-process servers: class id or ProgID -> registry ->
// InprocServer32 -> dlopen -> DllGetClassObject.
//
// Each server library is loaded once (RTLD_NOW | RTLD_LOCAL) and kept in the
// runtime's table until CoFreeUnusedLibraries finds that its DllCanUnloadNow
// answers S_OK (a library without DllCanUnloadNow stays loaded). A library
// without DllGetClassObject is unloaded again at once. The table remembers
// which classes each library has served, so a client can ask for the loaded
// server of its class (CoGetServerModule). The table is guarded by a mutex;
// everything else runs on the caller's thread.
#pragma once

#include "com_interfaces.h"

// Counted per process; the runtime works without them, they exist so that
// clients written for COM keep their shape. CoUninitialize of the last
// CoInitialize frees unused libraries.
HRESULT CoInitialize(void* reserved);
void CoUninitialize();

// HKCR\<progId>\CLSID. CO_E_CLASSSTRING for an unknown ProgID or a bad
// class-id text; REGDB_E_READREGDB when the registry cannot be read, and
// also when the ProgID is not found while one of its files was refused
// (registry.h): the entry may be in that file.
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);
HRESULT CLSIDFromProgIDA(const char* progId, CLSID* clsid);  // Latin-1 ProgID

// REGDB_E_CLASSNOTREG when the class has no InprocServer32 entry
// (REGDB_E_READREGDB when a registry file was refused, as above);
// CO_E_DLLNOTFOUND when the library does not load; CO_E_ERRORINDLL when it
// has no DllGetClassObject; otherwise DllGetClassObject's answer.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsctx, void* serverInfo, REFIID riid, void** ppv);
// Class object, IClassFactory::CreateInstance, Release of the factory.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsctx, REFIID riid, void** ppv);
// CLSIDFromProgIDA, then CoCreateInstance.
HRESULT CoCreateInstanceByProgID(const char* progId, IUnknown* outer, DWORD clsctx, REFIID riid,
                                 void** ppv);

// The loaded server for this class: the handle, as dlopen gave it, of the
// library that has served `clsid` through CoGetClassObject (CoCreateInstance)
// in this process and is still loaded, found in the runtime's table without
// reading the registry. A client looks up the server's optional exports on
// it with dlsym, as a COM client would with GetProcAddress on the module.
// The handle belongs to the runtime: never dlclose it. It stays valid while
// the library stays loaded, that is while an object of the class lives.
// S_OK; E_POINTER for a null `module`; CO_E_DLLNOTFOUND (and *module null)
// when no loaded library has served the class.
HRESULT CoGetServerModule(REFCLSID clsid, void** module);

// Unloads every loaded server library whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

// Number of server libraries currently loaded (for tests and diagnostics).
int CoLoadedLibraryCount();

// Live objects of in-process servers, process-wide. Not COM's: a server
// counts each object it makes and destroys here, so that a client, or a
// test, can see that every object it created is gone again.
void CoObjectCreated();
void CoObjectDestroyed();
int CoLiveObjectCount();
