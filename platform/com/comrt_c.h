/* The runtime's C entry points, for clients that cannot call C++: C code
 * and foreign-function callers such as Python's ctypes (python/cvcomif).
 * Each is one runtime call with plain C types: GUIDs by pointer, texts as
 * zero-terminated OLECHAR (16-bit) or Latin-1 strings, results as HRESULT.
 * Objects are called through their virtual tables, which already have
 * COM's C layout (com_interfaces.h). */
#ifndef CVCOM_COMRT_C_H
#define CVCOM_COMRT_C_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ComrtGuid {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} ComrtGuid;

int32_t comrt_CoInitialize(void);
void comrt_CoUninitialize(void);
int32_t comrt_CLSIDFromProgID(const uint16_t* progId, ComrtGuid* clsid);
int32_t comrt_CoCreateInstance(const ComrtGuid* clsid, void* outer, uint32_t clsctx,
                               const ComrtGuid* iid, void** object);
void comrt_CoFreeUnusedLibraries(void);
int32_t comrt_CoLoadedLibraryCount(void);
int32_t comrt_CoLiveObjectCount(void);

/* BSTRs and variants (oleauto.h); `variant` points at a VARIANT. */
uint16_t* comrt_SysAllocStringLen(const uint16_t* text, uint32_t length);
void comrt_SysFreeString(uint16_t* text);
uint32_t comrt_SysStringLen(const uint16_t* text);
int32_t comrt_VariantClear(void* variant);

/* Registry reads (registry.h), paths below HKEY_CLASSES_ROOT joined by
 * backslashes, texts in the registry's UTF-8. The value `name` ("" for the
 * default value), or the name of the index-th subkey in the registry's
 * order, into `buffer` with its terminator. S_OK; REGDB_E_KEYMISSING when
 * there is no such key, value or index; E_OUTOFMEMORY with *needed set
 * when `size` is too small; REGDB_E_READREGDB when the file is unreadable. */
int32_t comrt_RegGetValue(const char* path, const char* name, char* buffer, uint32_t size,
                          uint32_t* needed);
int32_t comrt_RegEnumKey(const char* path, uint32_t index, char* buffer, uint32_t size,
                         uint32_t* needed);

#ifdef __cplusplus
}
#endif

#endif
