/* A client written in C against COM's published vtable layout only: none of
 * the project's headers. It proves that the component's slots and calling
 * convention are what such a client expects. */
#include <stdint.h>
#include <string.h>

/* Laid out as COM's GUID (32 bits, two 16-bit fields, eight bytes), so a pointer to one can be
   passed wherever the component reads an interface id. */
typedef struct {
    uint32_t Data1;
    uint16_t Data2, Data3;
    uint8_t Data4[8];
} CGUID;

typedef struct CvComC CvComC;
/* Slots in the component's vtable order: IUnknown at 0 to 2, IDispatch at 3 to 6, then the
   interface's methods. The void* members only hold places, so each named function keeps the slot
   index in its trailing comment. Miscounting a placeholder would shift every later call onto the
   wrong method. */
typedef struct {
    int32_t (*QueryInterface)(CvComC*, const CGUID*, void**);
    uint32_t (*AddRef)(CvComC*);
    uint32_t (*Release)(CvComC*);
    int32_t (*GetTypeInfoCount)(CvComC*, uint32_t*);
    void* GetTypeInfo;
    int32_t (*GetIDsOfNames)(CvComC*, const CGUID*, uint16_t**, uint32_t, uint32_t, int32_t*);
    void* Invoke;
    int32_t (*CvComSelectDevice)(CvComC*, uint8_t*, int32_t*); /* 7 */
    /* Four placeholders fill slots 8 to 11, so CvComGetLanIpAddr lands at 12. */
    void* slots8to11[4];
    int32_t (*CvComGetLanIpAddr)(CvComC*, int32_t*, int32_t*, int32_t*); /* 12 */
    void* slot13;
    int32_t (*CvComReboot)(CvComC*, int32_t*); /* 14 */
    void* slots15to22[8];
    int32_t (*CvComGetIntParm)(CvComC*, int16_t, int16_t, uint8_t, int32_t*, int32_t*); /* 23 */
    void* slots24to25[2];
    int32_t (*CvComSetStringParm)(CvComC*, int16_t, int16_t, int32_t, uint8_t*, int32_t*); /* 26 */
} CvComCVtbl;
struct CvComC {
    const CvComCVtbl* lpVtbl;
};

typedef struct SeiC SeiC;
/* The error-info interface: the three IUnknown slots, then InterfaceSupportsErrorInfo at slot 3. */
typedef struct {
    int32_t (*QueryInterface)(SeiC*, const CGUID*, void**);
    uint32_t (*AddRef)(SeiC*);
    uint32_t (*Release)(SeiC*);
    int32_t (*InterfaceSupportsErrorInfo)(SeiC*, const CGUID*);
} SeiCVtbl;
struct SeiC {
    const SeiCVtbl* lpVtbl;
};

/* Interface ids compared by value by the component's QueryInterface and
   InterfaceSupportsErrorInfo. */
static const CGUID kIidSupportErrorInfo = {
    0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
static const CGUID kIidCCvComIf = {
    0xF90FD7FB, 0x5A3D, 0x4F5B, {0xAE, 0xE7, 0xE4, 0x27, 0xC3, 0x3F, 0xD5, 0xFE}};

/* Returns 0 when every step gave what COM promises, else the failing step. */
int CClientDrive(void* object, int32_t* lanIp, int32_t* setStringRc)
{
    CvComC* o = (CvComC*)object;
    int32_t rc = -1, mask = 0, value = 0;
    uint8_t mac[6] = {0, 0x11, 0x22, 0x33, 0x44, 0x55};
    /* Starts at 9 so that a GetTypeInfoCount that writes nothing still fails the count check. */
    uint32_t count = 9;
    int32_t id = 0;
    /* A lowercase, zero-terminated name in 16-bit code units. Step 8 expects it to map, ignoring
       case, to id 8, CvComReboot's dispatch id. */
    uint16_t name[] = {'c', 'v', 'c', 'o', 'm', 'r', 'e', 'b', 'o', 'o', 't', 0};
    uint16_t* names[1] = {name};
    const CGUID null = {0, 0, 0, {0}};
    SeiC* sei = 0;

    /* The caller is expected to hold the only reference, so the count goes to 2 here, and the
       final Release must bring it back to 1. */
    if (o->lpVtbl->AddRef(o) != 2)
        return 1;
    if (o->lpVtbl->CvComSelectDevice(o, mac, &rc) != 0 || rc != 0)
        return 2;
    if (o->lpVtbl->CvComGetLanIpAddr(o, lanIp, &mask, &rc) != 0 || rc != 0)
        return 3;
    if (o->lpVtbl->CvComReboot(o, &rc) != 0 || rc != 0)
        return 4;
    /* A null value pointer is expected to succeed as a call but return result 1. */
    if (o->lpVtbl->CvComGetIntParm(o, -32000, 1, 2, 0, &rc) != 0 || rc != 1)
        return 5;
    /* A length of -1 lets the fake read the text up to its terminator. Only the HRESULT is checked
       here; the method's result goes back to the test. */
    if (o->lpVtbl->CvComSetStringParm(o, 1, 2, -1, (uint8_t*)"abc", setStringRc) != 0)
        return 6;
    if (o->lpVtbl->GetTypeInfoCount(o, &count) != 0 || count != 0)
        return 7;
    if (o->lpVtbl->GetIDsOfNames(o, &null, names, 1, 1033, &id) != 0 || id != 8)
        return 8;
    /* Obtains a reference that must be released at the end of the drive, before the object's own
       final Release. */
    if (o->lpVtbl->QueryInterface(o, &kIidSupportErrorInfo, (void**)&sei) != 0)
        return 9;
    if (sei->lpVtbl->InterfaceSupportsErrorInfo(sei, &kIidCCvComIf) != 0)
        return 10;
    sei->lpVtbl->Release(sei);
    if (o->lpVtbl->Release(o) != 1)
        return 11;
    (void)value;
    return 0;
}
