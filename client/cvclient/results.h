// Result codes by name for clients. The public result codes CV_SUCCESS ..
// CV_RESOURCE_LACK are defined in the automation interface's public header
// (cvcomif.h); this is the one place that turns one into its name and a
// hint for a person, and the one place that folds a failed call into one.
//
// Every ICCvComIf method returns an HRESULT and puts its result code into
// *pRc. Fold the two with CallResult, calling first:
//
//     int32_t rc = -1;
//     const HRESULT hr = com->CvComReboot(&rc);
//     rc = CallResult(hr, rc);
//
// or, the same in one step, rc = CallCvCom(com, &ICCvComIf::CvComReboot);
// never CallResult(com->CvComReboot(&rc), rc): the order in which function
// arguments are evaluated is unspecified, so rc might be read before the call.
#pragma once

#include "cvcomif.h"

#include <cstdint>
#include <utility>

// CV_SUCCESS -> "success"; CV_SYNTAX_OR_SEMANTIC_ERROR .. CV_RESOURCE_LACK
// -> their own names ("CV_AUTHENTICATION_FAILED", ...); anything else ->
// "Unknown error".
[[nodiscard]] const char* ResultName(int32_t code);
// One line for a person: what probably went wrong (or "done").
[[nodiscard]] const char* ResultHint(int32_t code);

// A call through ICCvComIf: its HRESULT and its *pRc folded into one public
// result code. SUCCEEDED(hr): rc. FAILED(hr): a code that says the call
// itself failed: E_OUTOFMEMORY -> CV_RESOURCE_LACK, E_POINTER and
// E_INVALIDARG -> CV_SYNTAX_OR_SEMANTIC_ERROR, anything else ->
// CV_COMMUNICATION_BROKEN (no answer that can be trusted).
[[nodiscard]] int32_t CallResult(HRESULT hr, int32_t rc);

// Calls one ICCvComIf method with the given arguments and its *pRc, and
// returns CallResult of the two.
template <class... Params, class... Args>
[[nodiscard]] int32_t CallCvCom(ICCvComIf* com, HRESULT (ICCvComIf::*method)(Params...),
                                Args&&... args)
{
    int32_t rc = -1;
    const HRESULT hr = (com->*method)(std::forward<Args>(args)..., &rc);
    return CallResult(hr, rc);
}
