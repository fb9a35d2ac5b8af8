// The description table of ICCvComIf. Each entry's `call` unpacks the slots
// in the order of its parameter list; the Invoke tests call every method
// through it and check what arrives.
#include "interface_desc.h"

#include <cassert>
#include <iterator>

namespace {

using K = ArgKind;

// Each accessor reads one ArgSlot the way its parameter's kind filled it: outputs, buffers and
// texts through the slot's pointer, by-value numbers through its value. The casts check nothing,
// so each call below must pair every slot with the accessor of its kind.
uint8_t* Bytes(const ArgSlot& a) { return static_cast<uint8_t*>(a.pointer); }
int32_t* Ints(const ArgSlot& a) { return static_cast<int32_t*>(a.pointer); }
const char* Chars(const ArgSlot& a) { return static_cast<const char*>(a.pointer); }
// Short and Byte narrow the value to the parameter's width and keep the low bits. A short argument
// of 33536 (0x8300) arrives as -32000, and 65535 arrives as -1, which is how ids that count by
// their 16 bits reach the method.
int16_t Short(const ArgSlot& a) { return static_cast<int16_t>(a.value); }
uint8_t Byte(const ArgSlot& a) { return static_cast<uint8_t>(a.value); }

using B = BufferUse;
using W = Written;

// Each table lists a method's parameters in declaration order, with the [out, retval] pRc last. A
// field after the kind names the BufferUse: pMacAddr's Mac lets it take six bytes or a MAC written
// as text.
constexpr ParamDesc kSelectDevice[] = {{"pMacAddr", K::BytesIn, B::Mac}, {"pRc", K::Retval}};
// pCount is the in-out list length. Both lists carry 0, the position of pCount, as the parameter
// that sizes them. A script caller's temporaries hold at most kCvComMaxDevices entries.
constexpr ParamDesc kGetDeviceList[] = {{"pCount", K::IntInOut, B::None, -1, W::Ran},
                                        {"pMacList", K::BytesInOut, B::MacList, 0, W::Ran},
                                        {"pRc", K::Retval}};
// Three [in] LPSTR texts. An empty or null variant arrives as a null pointer, and the method
// refuses it where it needs the text.
constexpr ParamDesc kLoginToDevice[] = {
    {"pUserName", K::Text}, {"pPassword", K::Text}, {"pNewPassword", K::Text}, {"pRc", K::Retval}};
// Each text output follows its size parameter. B::Text gives a script caller a temporary of
// kCvComTextBufferSize bytes, which goes back as a VT_BSTR up to its zero.
constexpr ParamDesc kGetWanConfig[] = {{"pWanMode", K::ByteOut},
                                       {"pPppUserNameSize", K::IntInOut, B::None, -1, W::Never},
                                       {"pPppUserName", K::BytesInOut, B::Text},
                                       {"pPppPasswordSize", K::IntInOut, B::None, -1, W::Never},
                                       {"pPppPassword", K::BytesInOut, B::Text},
                                       {"pWanIpAddr", K::IntOut},
                                       {"pWanIpMask", K::IntOut},
                                       {"pGatewayIpAddr", K::IntOut},
                                       {"pRc", K::Retval}};
constexpr ParamDesc kSetWanConfig[] = {{"WanMode", K::Byte},      {"pPppUserName", K::Text},
                                       {"pPppPassword", K::Text}, {"WanIpAddr", K::Int},
                                       {"WanIpMask", K::Int},     {"GatewayIpAddr", K::Int},
                                       {"pRc", K::Retval}};
constexpr ParamDesc kGetLanIpAddr[] = {
    {"pLanIpAddr", K::IntOut}, {"pLanIpMask", K::IntOut}, {"pRc", K::Retval}};
constexpr ParamDesc kSetLanIpAddr[] = {
    {"LanIpAddr", K::Int}, {"LanIpMask", K::Int}, {"pRc", K::Retval}};
// Shared by CvComReboot and CvComResetConfig, whose only parameter is pRc.
constexpr ParamDesc kRcOnly[] = {{"pRc", K::Retval}};
constexpr ParamDesc kGetFlConfig[] = {{"pCurrentFlMode", K::ByteOut},
                                      {"pCapableFlMode", K::ByteOut},
                                      {"pFlState", K::ByteOut},
                                      {"pFlServerSize", K::IntInOut, B::None, -1, W::Never},
                                      {"pFlServer", K::BytesInOut, B::Text},
                                      {"pRc", K::Retval}};
constexpr ParamDesc kSetFlConfig[] = {
    {"tFlMode", K::Byte}, {"FlState", K::Byte}, {"pFlServer", K::Text}, {"pRc", K::Retval}};
// All four lists are sized by pCount at position 0. The three name lists use NameList, so their
// temporaries hold name records rather than MACs.
constexpr ParamDesc kGetDeviceListExt[] = {
    {"pCount", K::IntInOut, B::None, -1, W::Ran},
    {"pMacList", K::BytesInOut, B::MacList, 0, W::Ran},
    {"pProductNameList", K::BytesInOut, B::NameList, 0, W::Ran},
    {"pFirmwareRevisonList", K::BytesInOut, B::NameList, 0, W::Ran},
    {"pDeviceNameList", K::BytesInOut, B::NameList, 0, W::Ran},
    {"pRc", K::Retval}};
// pHlPort is the interface's only [out] short*, so for a script caller its slot becomes a ShortOut
// temporary written back as VT_I4.
constexpr ParamDesc kGetHlConfig[] = {{"pHlServerSize", K::IntInOut, B::None, -1, W::Never},
                                      {"pHlServer", K::BytesInOut, B::Text},
                                      {"pHlPort", K::ShortOut, B::None, -1, W::Never},
                                      {"pHlAccess", K::ByteOut, B::None, -1, W::Never},
                                      {"pHlDomainIdSize", K::IntInOut, B::None, -1, W::Never},
                                      {"pHlDomainId", K::BytesInOut, B::Text},
                                      {"pHlClientIdSize", K::IntInOut, B::None, -1, W::Never},
                                      {"pHlClientId", K::BytesInOut, B::Text},
                                      {"pHlHbInterval", K::IntOut, B::None, -1, W::Never},
                                      {"pRc", K::Retval}};
constexpr ParamDesc kSetHlConfig[] = {{"pHlServer", K::Text},   {"HlPort", K::Short},
                                      {"HlAccess", K::Byte},    {"pHlDomainId", K::Text},
                                      {"pHlClientId", K::Text}, {"HlHbInterval", K::Int},
                                      {"pRc", K::Retval}};
constexpr ParamDesc kGetDnsConfig[] = {{"pMasterDnsIpAddr", K::IntOut},
                                       {"pMasterDnsDomainSize", K::IntInOut, B::None, -1, W::Never},
                                       {"pMasterDnsDomain", K::BytesInOut, B::Text},
                                       {"pMasterDnsSubnetSize", K::IntInOut, B::None, -1, W::Never},
                                       {"pMasterDnsSubnet", K::BytesInOut, B::Text},
                                       {"pUseIspDns", K::ByteOut},
                                       {"pPrimaryDnsIpAddr", K::IntOut},
                                       {"pSecondaryDnsIpAddr", K::IntOut},
                                       {"pDnsAccess", K::ByteOut},
                                       {"pRc", K::Retval}};
constexpr ParamDesc kSetDnsConfig[] = {
    {"MasterDnsIpAddr", K::Int},   {"pMasterDnsDomain", K::Text},
    {"pMasterDnsSubnet", K::Text}, {"UseIspDns", K::Byte},
    {"PrimaryDnsIpAddr", K::Int},  {"SecondaryDnsIpAddr", K::Int},
    {"DnsAccess", K::Byte},        {"pRc", K::Retval}};
// SubjectId and ItemId are [in] short, so they accept -32768..65535 and reach the method through
// Short's 16-bit narrowing.
constexpr ParamDesc kGetIntParm[] = {{"SubjectId", K::Short},
                                     {"ItemId", K::Short},
                                     {"DataType", K::Byte},
                                     {"pData", K::IntOut},
                                     {"pRc", K::Retval}};
constexpr ParamDesc kSetIntParm[] = {{"SubjectId", K::Short},
                                     {"ItemId", K::Short},
                                     {"DataType", K::Byte},
                                     {"Data", K::Int},
                                     {"pRc", K::Retval}};
// pData's size comes from pSize at position 2. BufferUse::Received keeps a script caller's
// temporary to at most a frame, and the bytes copied go back as an array.
constexpr ParamDesc kGetStringParm[] = {{"SubjectId", K::Short},
                                        {"ItemId", K::Short},
                                        {"pSize", K::IntInOut},
                                        {"pData", K::ByteOut, B::Received, 2},
                                        {"pRc", K::Retval}};
// The 2 names Length as the count pData must cover. A converted array or Latin-1 text with fewer
// bytes is refused with DISP_E_TYPEMISMATCH by the second conversion pass.
constexpr ParamDesc kSetStringParm[] = {{"SubjectId", K::Short},
                                        {"ItemId", K::Short},
                                        {"Length", K::Int},
                                        {"pData", K::BytesIn, B::Data, 2},
                                        {"pRc", K::Retval}};

// Entries sit in dispatch-id order, id 1 first, because FindMethod indexes the array by id minus
// one; this is the order of CVCOMIF_METHODS. Each call lambda unpacks slots by position and skips
// the final Retval slot, since pRc reaches the method as rc.
const MethodDesc kMethods[] = {
    {"CvComSelectDevice", 1, "method CvComSelectDevice", kSelectDevice,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return o->CvComSelectDevice(Bytes(a[0]), rc);
     }},
    {"CvComGetDeviceList", 2, "method CvComGetDeviceList", kGetDeviceList,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return o->CvComGetDeviceList(Ints(a[0]), Bytes(a[1]), rc);
     }},
    {"CvComLoginToDevice", 3, "method CvComLoginToDevice", kLoginToDevice,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return o->CvComLoginToDevice(Chars(a[0]), Chars(a[1]), Chars(a[2]), rc);
     }},
    {"CvComGetWanConfig", 4, "method CvComGetWanConfig", kGetWanConfig,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return o->CvComGetWanConfig(Bytes(a[0]), Ints(a[1]), Bytes(a[2]), Ints(a[3]), Bytes(a[4]),
                                     Ints(a[5]), Ints(a[6]), Ints(a[7]), rc);
     }},
    {"CvComSetWanConfig", 5, "method CvComSetWanConfig", kSetWanConfig,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         // Int parameters pass the slot's value unchanged, so an address given up to UINT32_MAX
         // reaches the method as its 32 bits.
         return o->CvComSetWanConfig(Byte(a[0]), Chars(a[1]), Chars(a[2]), a[3].value, a[4].value,
                                     a[5].value, rc);
     }},
    {"CvComGetLanIpAddr", 6, "method CvComGetLanIpAddr", kGetLanIpAddr,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return o->CvComGetLanIpAddr(Ints(a[0]), Ints(a[1]), rc);
     }},
    {"CvComSetLanIpAddr", 7, "method CvComSetLanIpAddr", kSetLanIpAddr,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return o->CvComSetLanIpAddr(a[0].value, a[1].value, rc);
     }},
    {"CvComReboot", 8, "method CvComReboot", kRcOnly,
     [](ICCvComIf* o, const ArgSlot*, int32_t* rc) { return o->CvComReboot(rc); }},
    {"CvComGetFlConfig", 9, "method CvComGetFlConfig", kGetFlConfig,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return o->CvComGetFlConfig(Bytes(a[0]), Bytes(a[1]), Bytes(a[2]), Ints(a[3]), Bytes(a[4]),
                                    rc);
     }},
    {"CvComSetFlConfig", 10, "method CvComSetFlConfig", kSetFlConfig,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return o->CvComSetFlConfig(Byte(a[0]), Byte(a[1]), Chars(a[2]), rc);
     }},
    {"CvComGetDeviceListExt", 11, "method CvComGetDeviceListExt", kGetDeviceListExt,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return o->CvComGetDeviceListExt(Ints(a[0]), Bytes(a[1]), Bytes(a[2]), Bytes(a[3]),
                                         Bytes(a[4]), rc);
     }},
    {"CvComGetHlConfig", 12, "method CvComGetHlConfig", kGetHlConfig,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         // No accessor exists for short pointers, so pHlPort's slot is cast here.
         return o->CvComGetHlConfig(Ints(a[0]), Bytes(a[1]), static_cast<int16_t*>(a[2].pointer),
                                    Bytes(a[3]), Ints(a[4]), Bytes(a[5]), Ints(a[6]), Bytes(a[7]),
                                    Ints(a[8]), rc);
     }},
    {"CvComSetHlConfig", 13, "method CvComSetHlConfig", kSetHlConfig,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return o->CvComSetHlConfig(Chars(a[0]), Short(a[1]), Byte(a[2]), Chars(a[3]), Chars(a[4]),
                                    a[5].value, rc);
     }},
    {"CvComGetDnsConfig", 14, "method CvComGetDnsConfig", kGetDnsConfig,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return o->CvComGetDnsConfig(Ints(a[0]), Ints(a[1]), Bytes(a[2]), Ints(a[3]), Bytes(a[4]),
                                     Bytes(a[5]), Ints(a[6]), Ints(a[7]), Bytes(a[8]), rc);
     }},
    {"CvComSetDnsConfig", 15, "method CvComSetDnsConfig", kSetDnsConfig,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return o->CvComSetDnsConfig(a[0].value, Chars(a[1]), Chars(a[2]), Byte(a[3]), a[4].value,
                                     a[5].value, Byte(a[6]), rc);
     }},
    {"CvComResetConfig", 16, "method CvComResetConfig", kRcOnly,
     [](ICCvComIf* o, const ArgSlot*, int32_t* rc) { return o->CvComResetConfig(rc); }},
    {"CvComGetIntParm", 17, "method CvComGetIntParm", kGetIntParm,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return o->CvComGetIntParm(Short(a[0]), Short(a[1]), Byte(a[2]), Ints(a[3]), rc);
     }},
    {"CvComSetIntParm", 18, "method CvComSetIntParm", kSetIntParm,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return o->CvComSetIntParm(Short(a[0]), Short(a[1]), Byte(a[2]), a[3].value, rc);
     }},
    {"CvComGetStringParm", 19, "method CvComGetStringParm", kGetStringParm,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return o->CvComGetStringParm(Short(a[0]), Short(a[1]), Ints(a[2]), Bytes(a[3]), rc);
     }},
    {"CvComSetStringParm", 20, "method CvComSetStringParm", kSetStringParm,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         // Length is passed as a number while pData points at the bytes. For a converted pData,
         // DispArgBuffers has already checked that it holds Length bytes.
         return o->CvComSetStringParm(Short(a[0]), Short(a[1]), a[2].value, Bytes(a[3]), rc);
     }},
};

}  // namespace

// The whole table, in dispatch-id order, for callers that walk every method.
std::span<const MethodDesc> InterfaceMethods() { return kMethods; }

// Maps a dispatch id to its entry by position: 17 gives kMethods[16], CvComGetIntParm, while 0,
// negatives and 21 give nullptr. The asserts, active only without NDEBUG, hold the table to that
// order and to ending each parameter list with pRc.
const MethodDesc* FindMethod(DISPID dispid)
{
    if (dispid < 1 || dispid > static_cast<DISPID>(std::size(kMethods)))
        return nullptr;
    const MethodDesc& m = kMethods[dispid - 1];
    assert(m.dispid == dispid);
    assert(!m.params.empty() && m.params.back().kind == K::Retval);
    return &m;
}

// Spells each kind as its IDL declaration for MethodSignature. The final empty string is reached
// only by a value outside the enum.
const char* ArgKindDeclaration(ArgKind kind)
{
    switch (kind) {
    case K::Short:
        return "[in] short";
    case K::Byte:
        return "[in] unsigned char";
    case K::Int:
        return "[in] int";
    case K::Text:
        return "[in] LPSTR";
    case K::BytesIn:
        return "[in] unsigned char*";
    case K::BytesInOut:
        return "[in, out] unsigned char*";
    case K::ByteOut:
        return "[out] unsigned char*";
    case K::ShortOut:
        return "[out] short*";
    case K::IntOut:
        return "[out] int*";
    case K::IntInOut:
        return "[in, out] int*";
    case K::Retval:
        return "[out, retval] int*";
    }
    return "";
}

// Joins every parameter's declaration and name with commas; for example, kSelectDevice gives "[in]
// unsigned char* pMacAddr, [out, retval] int* pRc". Testing s for emptiness works as a first-entry
// check because each appended declaration is non-empty.
std::string MethodSignature(const MethodDesc& method)
{
    std::string s;
    for (const ParamDesc& p : method.params) {
        if (!s.empty())
            s += ", ";
        s += ArgKindDeclaration(p.kind);
        s += ' ';
        s += p.name;
    }
    return s;
}

// Compares a wide name with a narrow one, folding only ASCII A-Z, so "cvcomreboot" matches
// "CvComReboot" but accented letters must match exactly. The narrow byte goes through unsigned
// char so that bytes above 0x7F compare as Latin-1 code points rather than as negative values.
bool DispSameName(const OLECHAR* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        OLECHAR ca = *a;
        char cb = *b;
        if (ca >= u'A' && ca <= u'Z')
            ca = static_cast<OLECHAR>(ca + 32);
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<char>(cb + 32);
        if (ca != static_cast<OLECHAR>(static_cast<unsigned char>(cb)))
            return false;
    }
    // The loop stops at the first terminator, and equality also needs the other name to end there,
    // so a prefix such as "CvComGet" does not match "CvComGetIntParm".
    return *a == 0 && *b == 0;
}
