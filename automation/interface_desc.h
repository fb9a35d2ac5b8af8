// The one compiled-in description of ICCvComIf: method names, dispatch ids,
// parameter names, kinds and directions, and help strings. IDispatch
// (dispatch.cpp) converts arguments by it, and the type-library
// registration (registration.cpp) records it in the registry.
#pragma once

#include "cvcomif.h"

#include <span>
#include <string>

// How one parameter is declared, and so how it travels through Invoke
// (the coercions are in dispatch_args.h). Every by-reference kind also
// takes a VT_BYREF|VT_VARIANT, which gets the result.
enum class ArgKind : uint8_t {
    Short,       // [in] short                 any number, VT_BOOL or numeric VT_BSTR
    Byte,        // [in] unsigned char         any number, VT_BOOL or numeric VT_BSTR
    Int,         // [in] int                   any number, VT_BOOL or numeric VT_BSTR
    Text,        // [in] LPSTR                 VT_BSTR (Latin-1), VT_BYREF|VT_UI1 or a number
    BytesIn,     // [in] unsigned char*        VT_BYREF|VT_UI1, a byte or script array, a text
    BytesInOut,  // [in, out] unsigned char*   VT_BYREF|VT_UI1
    ByteOut,     // [out] unsigned char*       VT_BYREF|VT_UI1
    ShortOut,    // [out] short*               VT_BYREF|VT_I2
    IntOut,      // [out] int*                 VT_BYREF|VT_I4 or VT_BYREF|VT_INT
    IntInOut,    // [in, out] int*             VT_BYREF|VT_I4 or VT_BYREF|VT_INT
    Retval,      // [out, retval] int*         pVarResult, or a trailing VT_BYREF|VT_I4
};

// What a byte buffer holds, and so how Invoke sizes a temporary for it and
// what it gives back when a script passes a VARIANT instead of a pointer
// (dispatch_args.h). `sizeBy` names the parameter that gives the size.
enum class BufferUse : uint8_t {
    None,      // not a byte buffer
    Mac,       // [in] a MAC address: 6 bytes
    Data,      // [in] the bytes of a value: `sizeBy` of them (negative: up to a zero)
    Text,      // [in, out] a zero-terminated text in kCvComTextBufferSize bytes
    MacList,   // [in, out] 6 bytes for each of the `sizeBy` entries (at most 300)
    NameList,  // [in, out] kNameRecordSize bytes for each of the `sizeBy` entries
    Received,  // [out] room for `sizeBy` bytes; as many as it says after the call
};

// When the method writes a by-reference parameter.
enum class Written : uint8_t {
    OnSuccess,  // only when the call succeeds (*pRc is CV_SUCCESS)
    Ran,        // whenever it ran past its argument check (none was null)
    Never,      // not at all: its value is not read from the appliance
};

struct ParamDesc {
    const char* name;
    ArgKind kind;
    BufferUse buffer = BufferUse::None;
    int8_t sizeBy = -1;  // position of the parameter that sizes the buffer
    Written written = Written::OnSuccess;
};

// One converted argument: a value or a pointer.
struct ArgSlot {
    int32_t value;
    void* pointer;
};

struct MethodDesc {
    const char* name;
    DISPID dispid;
    const char* help;
    std::span<const ParamDesc> params;  // declaration order, pRc last
    // Calls the method through the virtual table with the converted
    // arguments (declaration order, without pRc).
    HRESULT (*call)(ICCvComIf* object, const ArgSlot* args, int32_t* pRc);
};

inline constexpr const char* kInterfaceName = "ICCvComIf";
inline constexpr const char* kInterfaceHelp = "ICCvComIf Interface";
inline constexpr const char* kTypeLibName = "CVCOMIFLib";
inline constexpr const char* kTypeLibHelp = "CvComIf 1.1 Type Library";
inline constexpr const char* kTypeLibVersion = "1.1";
inline constexpr uint32_t kTypeLibLcid = 1033;
inline constexpr const char* kClassHelp = "CCvComIf Class";

// The twenty methods in slot order; their dispatch ids are 1 to 20 in the
// same order, and each parameter list ends with pRc (ArgKind::Retval).
std::span<const MethodDesc> InterfaceMethods();
// By dispatch id; null when there is none.
const MethodDesc* FindMethod(DISPID dispid);

// The six methods of ICCvComIfRequests in slot order, dispatch ids 101-106
// (clear of ICCvComIf's), described the same way (requests_desc.cpp). Their
// `call` takes the object's ICCvComIf and reaches the second interface of
// the same object.
inline constexpr const char* kRequestsInterfaceName = "ICCvComIfRequests";
inline constexpr const char* kRequestsInterfaceHelp = "ICCvComIfRequests Interface";
std::span<const MethodDesc> RequestsMethods();
// A member of either interface, by dispatch id or by name (ASCII case
// ignored); null when there is none. What the object's IDispatch serves.
const MethodDesc* FindDispatchMethod(DISPID dispid);
const MethodDesc* FindDispatchMethod(const OLECHAR* name);
// A name as IDispatch compares it: equal but for ASCII case.
bool DispSameName(const OLECHAR* a, const char* b);
// "[in] unsigned char*" etc.: the declaration of one parameter.
const char* ArgKindDeclaration(ArgKind kind);
// "[in] unsigned char* pMacAddr, [out, retval] int* pRc"
std::string MethodSignature(const MethodDesc& method);
