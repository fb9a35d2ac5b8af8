// The description table of ICCvComIfRequests, and the lookup that the
// object's IDispatch uses for the members of both interfaces.
#include "interface_desc.h"
#include "object.h"

#include <iterator>

namespace {

using K = ArgKind;

// An IntOut slot carries a pointer to the caller's int32_t; this turns it back into one for the
// getters.
int32_t* Ints(const ArgSlot& a) { return static_cast<int32_t*>(a.pointer); }

// The object's second interface, from the ICCvComIf the dispatcher holds.
ICCvComIfRequests* Requests(ICCvComIf* o)
{
    // The static_cast holds only because the dispatcher's ICCvComIf is the dispatch member of a
    // CvComObject, whose record then gives its requests member. No reference is added; the pointer
    // is used only for the call.
    return &static_cast<CvComDispatch*>(o)->self->requests;
}

// Each list gives the parameters in order: an input Int or an output IntOut, then pRc as Retval.
constexpr ParamDesc kSetReplyWait[] = {{"WaitMs", K::Int}, {"pRc", K::Retval}};
constexpr ParamDesc kGetReplyWait[] = {{"pWaitMs", K::IntOut}, {"pRc", K::Retval}};
constexpr ParamDesc kSetRetries[] = {{"Retries", K::Int}, {"pRc", K::Retval}};
constexpr ParamDesc kGetRetries[] = {{"pRetries", K::IntOut}, {"pRc", K::Retval}};
constexpr ParamDesc kGetResendCount[] = {{"pResends", K::IntOut}, {"pRc", K::Retval}};
constexpr ParamDesc kGetLastOutcome[] = {{"pOutcome", K::IntOut}, {"pRc", K::Retval}};

// The lookup by id indexes the table by dispid - kFirstId, so the entries must keep the dispids
// 101 to 106 in this order, with no gap.
constexpr DISPID kFirstId = 101;

const MethodDesc kMethods[] = {
    {"CvComSetReplyWait", 101, "method CvComSetReplyWait: the wait for each answer in ms",
     kSetReplyWait,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return Requests(o)->CvComSetReplyWait(a[0].value, rc);
     }},
    {"CvComGetReplyWait", 102, "method CvComGetReplyWait", kGetReplyWait,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return Requests(o)->CvComGetReplyWait(Ints(a[0]), rc);
     }},
    {"CvComSetRetries", 103, "method CvComSetRetries: resends of a request that is safe to repeat",
     kSetRetries,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return Requests(o)->CvComSetRetries(a[0].value, rc);
     }},
    {"CvComGetRetries", 104, "method CvComGetRetries", kGetRetries,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return Requests(o)->CvComGetRetries(Ints(a[0]), rc);
     }},
    {"CvComGetResendCount", 105, "method CvComGetResendCount: requests sent again so far",
     kGetResendCount,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return Requests(o)->CvComGetResendCount(Ints(a[0]), rc);
     }},
    {"CvComGetLastOutcome", 106, "method CvComGetLastOutcome: what became of the last request",
     kGetLastOutcome,
     [](ICCvComIf* o, const ArgSlot* a, int32_t* rc) {
         return Requests(o)->CvComGetLastOutcome(Ints(a[0]), rc);
     }},
};

}  // namespace

std::span<const MethodDesc> RequestsMethods() { return kMethods; }

// For example, 104 falls in 101..106 and gives kMethods[3], CvComGetRetries; 100 or 107 go on to
// FindMethod.
const MethodDesc* FindDispatchMethod(DISPID dispid)
{
    if (dispid >= kFirstId && dispid < kFirstId + static_cast<DISPID>(std::size(kMethods)))
        return &kMethods[dispid - kFirstId];
    return FindMethod(dispid);
}

// A null name finds nothing. ICCvComIf's table is searched before this one, so a name found in
// both resolves to the ICCvComIf member. DispSameName decides what counts as the same name.
const MethodDesc* FindDispatchMethod(const OLECHAR* name)
{
    if (!name)
        return nullptr;
    for (std::span<const MethodDesc> table : {InterfaceMethods(), RequestsMethods()})
        for (const MethodDesc& m : table)
            if (DispSameName(name, m.name))
                return &m;
    return nullptr;
}
